// Throughput of the serial terminal: a separate feeder process writes into a
// pseudo-terminal pair at a fixed rate while the terminal tab, shown on the
// offscreen platform, receives from the other end. Prints bytes received
// against bytes sent, CPU time, memory and how late a 10 ms timer fires.
//
//   bench_terminal [seconds=30] [bytes-per-second=1048576] [text|hex ...]
#include "BenchStats.h"
#include "SerialPanel.h"
#include "TerminalTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {


struct RunFigures {
    int paints = 0;
    qint64 sent = -1;
    qint64 received = 0;
    double cpu = 0;
    double worstLateMs = 0;
    double rssAt5s = 0;
    double rssMaxAfter5s = 0;
    double rssEnd = 0;
    double peak = 0;
    double seconds = 0;
};

// Runs the event loop (blocking, not spinning: the CPU figure is the
// program's own) until done() holds, checked every 50 ms, or ms passed.
void runUntil(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QElapsedTimer t;
    t.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || t.elapsed() >= ms)
            loop.quit();
    });
    check.start(50);
    loop.exec();
}

void waitMs(int ms)
{
    runUntil([] { return false; }, ms);
}

RunFigures run(TerminalTab &tab, const QString &feedEnd, bool hex, double seconds, double rate)
{
    tab.findChild<QCheckBox *>("uart_recvHex_ck")->setChecked(hex);
    tab.findChild<QPushButton *>("uart_recv_cleanButton")->click();
    tab.findChild<QPushButton *>("uart_recv_cleannumButton")->click();
    waitMs(200);

    RunFigures f;
    PaintCounter painted;
    tab.findChild<QPlainTextEdit *>("uart_recvEdit")->viewport()->installEventFilter(&painted);
    LatencyProbe probe;
    QElapsedTimer clock;
    QTimer second; // as the main window's one-second tick
    QObject::connect(&second, &QTimer::timeout, [&] {
        tab.secondTick();
        const double rss = BenchStats::currentRssMiB();
        if (clock.elapsed() >= 5000) {
            if (f.rssAt5s == 0)
                f.rssAt5s = rss;
            f.rssMaxAfter5s = qMax(f.rssMaxAfter5s, rss);
        }
    });

    QProcess feeder;
    feeder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpu0 = BenchStats::cpuSeconds();
    clock.start();
    probe.start();
    second.start(1000);
    feeder.start(QStringLiteral(PTY_FEEDER),
        {feedEnd, QString::number(rate, 'f', 0), QString::number(seconds),
            hex ? "binary" : "text"});
    runUntil([&] { return feeder.state() == QProcess::NotRunning; }, int(seconds * 1000) + 60000);
    const QByteArray out = feeder.readAllStandardOutput();
    if (out.startsWith("sent "))
        f.sent = out.mid(5).trimmed().toLongLong();
    // Let the last bytes arrive: until all came or nothing more for a second.
    qint64 last = -1;
    QElapsedTimer quiet;
    quiet.start();
    runUntil(
        [&] {
            if (tab.rxCount() != last) {
                last = tab.rxCount();
                quiet.restart();
            }
            return tab.rxCount() == f.sent || quiet.elapsed() >= 1000;
        },
        60000);
    waitMs(100); // the view's last flush
    probe.stop();
    second.stop();
    f.seconds = clock.elapsed() / 1000.0;
    f.cpu = BenchStats::cpuSeconds() - cpu0;
    f.received = tab.rxCount();
    f.worstLateMs = probe.worstLatenessMs();
    f.rssEnd = BenchStats::currentRssMiB();
    f.peak = BenchStats::peakRssMiB();
    f.paints = painted.paints;
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const double seconds = args.isEmpty() ? 30 : args.takeFirst().toDouble();
    const double rate = args.isEmpty() ? 1048576 : args.takeFirst().toDouble();
    const QStringList modes = args.isEmpty() ? QStringList {"text", "hex"} : args;

    QTemporaryDir dir;
    const QString endA = dir.filePath("ttyA"), endB = dir.filePath("ttyB");
    QProcess socat;
    socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    socat.start("socat", {"pty,raw,echo=0,link=" + endA, "pty,raw,echo=0,link=" + endB});
    QElapsedTimer t;
    t.start();
    while (!(QFileInfo::exists(endA) && QFileInfo::exists(endB)) && t.elapsed() < 5000)
        QThread::msleep(10);
    if (!QFileInfo::exists(endA)) {
        std::fprintf(stderr, "socat did not make the pseudo-terminals\n");
        return 1;
    }
    qputenv("MARLUNE_EXTRA_PORTS", endA.toUtf8());

    TerminalTab tab;
    tab.resize(834, 590);
    tab.show();
    auto *box = tab.findChild<QComboBox *>("uart_portBox");
    box->setCurrentIndex(box->findText(endA));
    tab.findChild<QPushButton *>("uart_OpenCloseButton")->click();
    if (!tab.panel()->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(endA));
        return 1;
    }
    waitMs(300);
    std::printf("terminal tab, %.0f s at %.0f bytes/s per run; start RSS %.1f MiB\n", seconds, rate,
        BenchStats::currentRssMiB());
    bool allCounted = true;
    for (const QString &mode : modes) {
        const RunFigures f = run(tab, endB, mode == "hex", seconds, rate);
        allCounted = allCounted && f.sent == f.received;
        std::printf("%-4s sent %lld received %lld (%s) | CPU %.2f s over %.1f s = %.0f%% of a core"
                    " | worst 10 ms timer lateness %.1f ms | RSS at 5 s %.1f MiB, max after 5 s"
                    " %.1f MiB, end %.1f MiB, peak so far %.1f MiB | view repainted %d times\n",
            qPrintable(mode), f.sent, f.received, f.sent == f.received ? "all counted" : "MISMATCH",
            f.cpu, f.seconds, 100.0 * f.cpu / f.seconds, f.worstLateMs, f.rssAt5s, f.rssMaxAfter5s,
            f.rssEnd, f.peak, f.paints);
        std::fflush(stdout);
    }
    tab.findChild<QPushButton *>("uart_OpenCloseButton")->click();
    socat.terminate();
    socat.waitForFinished(3000);
    return allCounted ? 0 : 1;
}

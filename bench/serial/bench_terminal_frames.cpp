// The terminal's framed receive mode under a steady stream: a feeder process
// writes AA 55 + length frames into a pseudo-terminal pair at 1 MiB/s while
// the terminal tab, shown on the offscreen platform, shows one line per
// frame from the other end, with and without the framed log file. Prints
// frames sent against frames counted, garbage, CPU time as a share of one
// core, how late a 10 ms timer fires, and what the view holds at the end.
//
//   bench_terminal_frames [seconds=30] [bytes-per-second=1048576] [frame sizes=1024,64]
#include "BenchStats.h"
#include "SerialPanel.h"
#include "TerminalTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

struct RunFigures {
    qint64 sent = -1;
    qint64 received = 0;
    quint64 frames = 0;
    quint64 garbage = 0;
    double cpu = 0;
    double seconds = 0;
    double worstLateMs = 0;
    int viewLines = 0;
    int viewChars = 0;
    qint64 fileBytes = 0;
    double rssEnd = 0;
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

template <typename T> T *field(QObject *root, const char *name)
{
    T *w = root->findChild<T *>(QLatin1String(name));
    if (!w) {
        std::fprintf(stderr, "no widget %s\n", name);
        std::exit(1);
    }
    return w;
}

// AA 55 and a two-byte payload length, low byte first, as the feeder
// writes them; lines with the time of day; the file as chosen.
void chooseFraming(TerminalTab &tab, bool fileLines)
{
    QDialog *d = tab.frameDialog();
    field<QComboBox>(d, "uart_frame_mode")->setCurrentIndex(2);
    field<QLineEdit>(d, "uart_frame_header")->setText("AA 55");
    field<QLineEdit>(d, "uart_frame_footer")->clear();
    field<QSpinBox>(d, "uart_frame_lengthOffset")->setValue(2);
    field<QComboBox>(d, "uart_frame_lengthSize")->setCurrentIndex(1);
    field<QComboBox>(d, "uart_frame_lengthOrder")->setCurrentIndex(0);
    field<QComboBox>(d, "uart_frame_lengthCounts")->setCurrentIndex(0);
    field<QSpinBox>(d, "uart_frame_max")->setValue(65536);
    field<QComboBox>(d, "uart_frame_time")->setCurrentIndex(0);
    field<QComboBox>(d, "uart_frame_file")->setCurrentIndex(fileLines ? 1 : 0);
    field<QPushButton>(d, "uart_frame_ok")->click();
    field<QComboBox>(&tab, "uart_recvMode")->setCurrentIndex(1);
}

RunFigures run(TerminalTab &tab, const QString &feedEnd, int frameSize, const QString &logPath,
    double seconds, double rate)
{
    chooseFraming(tab, !logPath.isEmpty());
    field<QPushButton>(&tab, "uart_recv_cleanButton")->click();
    field<QPushButton>(&tab, "uart_recv_cleannumButton")->click();
    if (!logPath.isEmpty()) {
        QFile::remove(logPath);
        QFile(logPath).open(QIODevice::WriteOnly); // empty: no question to answer
        field<QLineEdit>(&tab, "uart_fileEdit")->setText(logPath);
        field<QCheckBox>(&tab, "uart_file_ck")->setChecked(true);
    }
    runUntil([] { return false; }, 200);

    RunFigures f;
    LatencyProbe probe;
    QElapsedTimer clock;
    QTimer second; // as the main window's one-second tick
    QObject::connect(&second, &QTimer::timeout, [&] { tab.secondTick(); });
    QProcess feeder;
    feeder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpu0 = BenchStats::cpuSeconds();
    clock.start();
    probe.start();
    second.start(1000);
    feeder.start(QStringLiteral(PTY_FEEDER),
        {feedEnd, QString::number(rate, 'f', 0), QString::number(seconds),
            QStringLiteral("frames:%1").arg(frameSize)});
    runUntil([&] { return feeder.state() == QProcess::NotRunning; }, int(seconds * 1000) + 60000);
    const QByteArray out = feeder.readAllStandardOutput();
    if (out.startsWith("sent "))
        f.sent = out.mid(5).trimmed().toLongLong();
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
    runUntil([] { return false; }, 200); // the view's last flush
    probe.stop();
    second.stop();
    f.seconds = clock.elapsed() / 1000.0;
    f.cpu = BenchStats::cpuSeconds() - cpu0;
    f.received = tab.rxCount();
    f.frames = tab.frameLog().frames();
    f.garbage = tab.frameLog().garbageBytes();
    f.worstLateMs = probe.worstLatenessMs();
    auto *view = field<QPlainTextEdit>(&tab, "uart_recvEdit");
    f.viewLines = view->document()->blockCount();
    f.viewChars = view->document()->characterCount();
    if (!logPath.isEmpty()) {
        field<QCheckBox>(&tab, "uart_file_ck")->setChecked(false);
        f.fileBytes = QFileInfo(logPath).size();
    }
    f.rssEnd = BenchStats::currentRssMiB();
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
    QList<int> sizes;
    for (const QString &s : (args.isEmpty() ? QStringList {"1024", "64"} : args))
        sizes << s.toInt();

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
    auto *box = field<QComboBox>(&tab, "uart_portBox");
    box->setCurrentIndex(box->findText(endA));
    field<QPushButton>(&tab, "uart_OpenCloseButton")->click();
    if (!tab.panel()->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(endA));
        return 1;
    }
    std::printf("terminal tab in framed mode, %.0f s at %.0f bytes/s per run; start RSS %.1f MiB\n",
        seconds, rate, BenchStats::currentRssMiB());
    bool allCounted = true;
    for (const int size : qAsConst(sizes)) {
        for (const bool log : {false, true}) {
            const RunFigures f = run(tab, endB, size,
                log ? dir.filePath(QStringLiteral("frames-%1.txt").arg(size)) : QString(), seconds,
                rate);
            const qint64 frames = f.sent / size;
            const bool counted = f.received == f.sent && qint64(f.frames) == frames
                && f.garbage == quint64(f.sent % size);
            allCounted = allCounted && counted;
            std::printf(
                "%5d-byte frames%s | sent %lld frames, counted %llu, garbage %llu bytes (%s)"
                " | CPU %.2f s over %.1f s = %.0f%% of a core | worst 10 ms timer"
                " lateness %.1f ms | view %d lines, %d characters | log %.1f MiB"
                " | RSS %.1f MiB\n",
                size, log ? " + log" : "       ", frames, f.frames, f.garbage,
                counted ? "all counted" : "MISMATCH", f.cpu, f.seconds, 100.0 * f.cpu / f.seconds,
                f.worstLateMs, f.viewLines, f.viewChars, f.fileBytes / 1048576.0, f.rssEnd);
            std::fflush(stdout);
        }
    }
    field<QPushButton>(&tab, "uart_OpenCloseButton")->click();
    socat.terminate();
    socat.waitForFinished(3000);
    return allCounted ? 0 : 1;
}

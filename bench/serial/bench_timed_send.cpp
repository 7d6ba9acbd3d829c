// Timed send against a line slower than the timer: 100 bytes every 1 ms
// while the device at the far end reads at the pace of 115200 baud (11520
// bytes/s), then after "定时发送" is unticked, then against a device that
// reads nothing. The device is the master of a pseudo-terminal held here,
// so only the kernel's buffers lie between the program and the reader.
// Prints the port's queue (bytesToWrite), the memory, what reached the
// device after the untick, and the terminal's statistics line.
//
//   bench_timed_send [seconds=10] [reader-bytes-per-second=11520]
#include "BenchStats.h"
#include "SerialPanel.h"
#include "TerminalTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

void runFor(int ms, const std::function<void()> &every10ms)
{
    QEventLoop loop;
    QElapsedTimer t;
    t.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        every10ms();
        if (t.elapsed() >= ms)
            loop.quit();
    });
    tick.start(10);
    loop.exec();
}

// Reads at most what the pace allows since `since` started, counting into got.
qint64 readPaced(int fd, double pace, const QElapsedTimer &since, qint64 &got)
{
    const qint64 allowed = qint64(pace * since.elapsed() / 1000.0) - got;
    if (allowed <= 0)
        return 0;
    QByteArray buf(int(qMin<qint64>(allowed, 1 << 20)), '\0');
    const ssize_t n = ::read(fd, buf.data(), size_t(buf.size()));
    if (n > 0)
        got += n;
    return n > 0 ? n : 0;
}

struct Phase {
    qint64 mostQueued = 0;
    qint64 received = 0;
    double rssStart = 0, rssEnd = 0;
};

Phase sendFor(TerminalTab &tab, int fd, double pace, int ms)
{
    Phase p;
    p.rssStart = BenchStats::currentRssMiB();
    QElapsedTimer clock;
    clock.start();
    QSerialPort *port = tab.panel()->port();
    runFor(ms, [&] {
        p.mostQueued = qMax(p.mostQueued, port->bytesToWrite());
        readPaced(fd, pace, clock, p.received);
    });
    p.rssEnd = BenchStats::currentRssMiB();
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int seconds = args.size() > 0 ? args[0].toInt() : 10;
    const double pace = args.size() > 1 ? args[1].toDouble() : 11520;

    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    qputenv("MARLUNE_EXTRA_PORTS", slave.toUtf8());

    TerminalTab tab;
    tab.resize(834, 590);
    tab.show();
    auto *box = tab.findChild<QComboBox *>("uart_portBox");
    box->setCurrentIndex(box->findText(slave));
    tab.findChild<QPushButton *>("uart_OpenCloseButton")->click();
    if (!tab.panel()->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(slave));
        return 1;
    }
    auto *timed = tab.findChild<QCheckBox *>("uart_sendtimer_ck");
    auto *stats = tab.findChild<QGroupBox *>("uart_recvgroup");
    tab.findChild<QPlainTextEdit *>("uart_sendEdit")->setPlainText(QString(100, QLatin1Char('x')));
    tab.findChild<QSpinBox *>("uart_sendtime_ms")->setValue(1);
    std::printf("timed send of 100 bytes every 1 ms on %s\n", qPrintable(slave));

    const double cpu0 = BenchStats::cpuSeconds();
    timed->setChecked(true);
    Phase a = sendFor(tab, master, pace, seconds * 1000);
    tab.secondTick();
    std::printf("reader at %.0f B/s for %d s: received %lld, handed to the port %lld, most queued"
                " in the port %lld bytes, RSS %.1f -> %.1f MiB, CPU %.0f%% of a core\n",
        pace, seconds, a.received, tab.txCount(), a.mostQueued, a.rssStart, a.rssEnd,
        100.0 * (BenchStats::cpuSeconds() - cpu0) / seconds);
    std::printf("  statistics line: %s\n", qPrintable(stats->title()));

    timed->setChecked(false);
    const qint64 queuedAtStop = tab.panel()->port()->bytesToWrite();
    Phase b = sendFor(tab, master, pace, 10000);
    std::printf("after unticking: %lld bytes still queued in the port; the reader got %lld bytes"
                " in the next 10 s\n",
        queuedAtStop, b.received);
    std::fflush(stdout);

    timed->setChecked(true);
    Phase c = sendFor(tab, master, 0, 5000);
    std::printf("reader reads nothing for 5 s: most queued %lld bytes, RSS %.1f -> %.1f MiB"
                " (%.2f MiB/s)\n",
        c.mostQueued, c.rssStart, c.rssEnd, (c.rssEnd - c.rssStart) / 5.0);
    timed->setChecked(false);
    Phase d = sendFor(tab, master, 1e9, 1000);
    std::printf("after unticking, the reader reading everything got %lld bytes\n", d.received);
    tab.secondTick();
    std::printf("  statistics line: %s\n", qPrintable(stats->title()));

    tab.findChild<QPushButton *>("uart_OpenCloseButton")->click();
    ::close(master);
    return 0;
}

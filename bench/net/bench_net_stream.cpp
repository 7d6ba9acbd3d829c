// A peer streams into one of the network sub-tabs while the window runs:
// bytes received by the tab versus sent, this program's CPU time and peak
// memory, and the worst lateness of a 10 ms timer (responsiveness).
//   bench_net_stream [--tab server|client|udp] [--mode text|hex] [--rate bytes/s] [--seconds s]
// server: a client streams text lines to the TCP server sub-tab.
// client: the TCP client sub-tab connects to a server that streams to it.
// udp:    1400-byte datagrams stream to the UDP sub-tab; it also counts what
//         the message area showed and left out.
// Without --tab or --mode it runs every combination not fixed, each in a
// fresh process so that peak memory is per run. The peer is a separate
// process (net_streamer), so its CPU time is not counted here.
#include "BenchStats.h"
#include "NetTab.h"
#include "TcpClientLink.h"
#include "myTcpServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>

#include "CIPLineEdit.h"

namespace {

quint16 freePort(bool udp)
{
    if (udp) {
        QUdpSocket probe;
        probe.bind(QHostAddress::AnyIPv4, 0);
        return probe.localPort();
    }
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

void runUntil(const std::function<bool()> &done, int timeoutMs)
{
    // Sleep in the event loop between checks: a processEvents() that returns at
    // once would spin a core and count it as the tab's CPU.
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    check.start(20);
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int runOne(const QString &tab, const QString &mode, double rate, double seconds)
{
    QTextStream out(stdout);
    NetTab netTab;
    netTab.resize(834, 590);
    const int page = tab == "server" ? 0 : tab == "client" ? 1 : 2;
    netTab.findChild<QTabWidget *>(QStringLiteral("tabWidget_4"))->setCurrentIndex(page);
    netTab.show();
    const char *hexBox[] = {"ckHexReceiveServer", "ckHexReceiveClient", "ckHexReceiveUdp"};
    const char *logName[] = {"txtDataServer", "txtDataClient", "txtDataUdp"};
    netTab.findChild<QCheckBox *>(QLatin1String(hexBox[page]))->setChecked(mode == "hex");
    auto *server = netTab.findChild<myTcpServer *>();
    auto *link = netTab.findChild<TcpClientLink *>();
    const quint16 port = freePort(tab == "udp");
    const QString streamer = QCoreApplication::applicationDirPath() + "/net_streamer";
    const QStringList streamArgs
        = {QString::number(port), QString::number(rate, 'f', 0), QString::number(seconds)};

    // Sets the tab up to receive; the peer starts afterwards.
    if (tab == "server") {
        netTab.findChild<QSpinBox *>(QStringLiteral("tcp_port_s"))->setValue(port);
        netTab.findChild<QPushButton *>(QStringLiteral("tcp_server_link"))->click();
        if (!server->isListening()) {
            out << "cannot listen\n";
            return 1;
        }
    } else if (tab == "udp") {
        netTab.findChild<QSpinBox *>(QStringLiteral("udp_port_c"))->setValue(port);
        netTab.findChild<QPushButton *>(QStringLiteral("udp_link"))->click();
    }

    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(streamer,
        QStringList {tab == "server" ? "tcp"
                : tab == "client"    ? "serve"
                                     : "udp"}
            + streamArgs);
    if (tab == "client") {
        runUntil([&] { return peer.canReadLine(); }, 5000);
        if (peer.readLine().trimmed() != "ready") {
            out << "the streaming server did not start\n";
            return 1;
        }
        netTab.findChild<CIPLineEdit *>(QStringLiteral("tcp_ip_c"))
            ->setText(QStringLiteral("127.0.0.1"));
        netTab.findChild<QSpinBox *>(QStringLiteral("tcp_port_c"))->setValue(port);
        netTab.findChild<QPushButton *>(QStringLiteral("tcp_client_link"))->click();
    }

    PaintCounter painted;
    netTab.findChild<QTextEdit *>(QLatin1String(logName[page]))
        ->viewport()
        ->installEventFilter(&painted);
    const double cpuBefore = BenchStats::cpuSeconds();
    const double rssBefore = BenchStats::currentRssMiB();
    LatencyProbe probeTimer;
    probeTimer.start();

    QEventLoop loop;
    QObject::connect(&peer, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
        &QEventLoop::quit);
    if (peer.state() != QProcess::NotRunning)
        loop.exec();
    const QList<QByteArray> figures = peer.readAllStandardOutput().trimmed().split(' ');
    const qint64 sent = figures.value(0).toLongLong();

    const auto received = [&]() -> qint64 {
        if (tab == "server")
            return server->totalBytesRead();
        if (tab == "client")
            return link->bytesReceived();
        return netTab.udpCounts().bytes;
    };
    // Whatever is still on its way arrives within one gathering window.
    runUntil([&] { return received() >= sent; }, 3000);
    probeTimer.stop();
    const double cpu = BenchStats::cpuSeconds() - cpuBefore;

    auto *log = netTab.findChild<QTextEdit *>(QLatin1String(logName[page]));
    out << QStringLiteral("%1 tab, %2 mode: sent %3 bytes, received by the tab %4 bytes (%5)\n")
               .arg(tab, mode)
               .arg(sent)
               .arg(received())
               .arg(received() == sent ? "all" : "MISSING");
    if (tab == "udp") {
        const NetTab::UdpCounts &c = netTab.udpCounts();
        out << QStringLiteral("  datagrams: sent %1, received %2 (lost before the tab: %3), "
                              "shown %4, left out of the view %5\n")
                   .arg(figures.value(1).toLongLong())
                   .arg(c.datagrams)
                   .arg(figures.value(1).toLongLong() - c.datagrams)
                   .arg(c.shown)
                   .arg(c.dropped);
    }
    out << QStringLiteral("  CPU %1 s over %2 s (%3 % of one core)\n")
               .arg(cpu, 0, 'f', 2)
               .arg(seconds)
               .arg(100 * cpu / seconds, 0, 'f', 1);
    out << QStringLiteral("  memory: before %1 MiB, after %2 MiB, peak %3 MiB\n")
               .arg(rssBefore, 0, 'f', 1)
               .arg(BenchStats::currentRssMiB(), 0, 'f', 1)
               .arg(BenchStats::peakRssMiB(), 0, 'f', 1);
    out << QStringLiteral("  worst lateness of a 10 ms timer: %1 ms\n")
               .arg(probeTimer.worstLatenessMs(), 0, 'f', 1);
    out << QStringLiteral("  message area: %1 paragraphs, %2 characters, repainted %3 times = %4 "
                          "per s\n")
               .arg(log->document()->blockCount())
               .arg(log->document()->characterCount())
               .arg(painted.paints)
               .arg(double(painted.paints) / seconds, 0, 'f', 1);
    out.flush();
    return received() == sent ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"tab", "server, client or udp (default: all, one process each)", "tab"});
    parser.addOption({"mode", "text or hex (default: both, one process each)", "mode"});
    parser.addOption({"rate", "bytes per second (default 2 MiB/s)", "rate", "2097152"});
    parser.addOption({"seconds", "duration (default 20)", "seconds", "20"});
    parser.process(app);
    const double rate = parser.value("rate").toDouble();
    const double seconds = parser.value("seconds").toDouble();

    if (parser.isSet("tab") && parser.isSet("mode"))
        return runOne(parser.value("tab"), parser.value("mode"), rate, seconds);

    const QStringList tabs = parser.isSet("tab") ? QStringList {parser.value("tab")}
                                                 : QStringList {"server", "client", "udp"};
    const QStringList modes
        = parser.isSet("mode") ? QStringList {parser.value("mode")} : QStringList {"text", "hex"};
    int status = 0;
    for (const QString &tab : tabs) {
        for (const QString &mode : modes) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                {"--tab", tab, "--mode", mode, "--rate", parser.value("rate"), "--seconds",
                    parser.value("seconds")});
            child.waitForFinished(-1);
            status |= child.exitCode();
        }
    }
    return status;
}

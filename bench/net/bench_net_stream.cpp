// One client streams into the TCP server sub-tab while the window runs:
// bytes received by the tab versus sent, this program's CPU time and peak
// memory, and the worst lateness of a 10 ms timer (responsiveness).
//   bench_net_stream [--mode text|hex] [--rate bytes/s] [--seconds s]
// Without --mode it runs itself once per mode, each in a fresh process so
// that peak memory is per mode. The streaming client is a separate process
// (net_streamer), so its CPU time is not counted here.
#include "BenchStats.h"
#include "NetTab.h"
#include "myTcpServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTextEdit>
#include <QTextStream>

namespace {

int runOne(const QString &mode, double rate, double seconds)
{
    QTextStream out(stdout);
    NetTab tab;
    tab.resize(834, 590);
    tab.show();
    tab.findChild<QCheckBox *>(QStringLiteral("ckHexReceiveServer"))->setChecked(mode == "hex");

    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    tab.findChild<QSpinBox *>(QStringLiteral("tcp_port_s"))->setValue(port);
    tab.findChild<QPushButton *>(QStringLiteral("tcp_server_link"))->click();
    auto *server = tab.findChild<myTcpServer *>();
    if (!server || !server->isListening()) {
        out << "cannot listen\n";
        return 1;
    }

    const double cpuBefore = BenchStats::cpuSeconds();
    const double rssBefore = BenchStats::currentRssMiB();
    LatencyProbe probeTimer;
    probeTimer.start();

    QProcess streamer;
    streamer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    streamer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/net_streamer"),
        {QString::number(port), QString::number(rate, 'f', 0), QString::number(seconds)});
    QEventLoop loop;
    QObject::connect(&streamer, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
        &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 sent = QByteArray(streamer.readAllStandardOutput()).trimmed().toLongLong();

    // Whatever is still on its way arrives within one gathering window.
    QElapsedTimer settle;
    settle.start();
    while (server->totalBytesRead() < sent && settle.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    probeTimer.stop();

    const double cpu = BenchStats::cpuSeconds() - cpuBefore;
    auto *log = tab.findChild<QTextEdit *>(QStringLiteral("txtDataServer"));
    out << QStringLiteral("mode %1: sent %2 bytes, received by the tab %3 bytes (%4)\n")
               .arg(mode)
               .arg(sent)
               .arg(server->totalBytesRead())
               .arg(server->totalBytesRead() == sent ? "all" : "MISSING");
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
    out << QStringLiteral("  message area: %1 paragraphs, %2 characters\n")
               .arg(log->document()->blockCount())
               .arg(log->document()->characterCount());
    return server->totalBytesRead() == sent ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"mode", "text or hex (default: both, one process each)", "mode"});
    parser.addOption({"rate", "bytes per second (default 2 MiB/s)", "rate", "2097152"});
    parser.addOption({"seconds", "duration (default 20)", "seconds", "20"});
    parser.process(app);
    const double rate = parser.value("rate").toDouble();
    const double seconds = parser.value("seconds").toDouble();

    if (parser.isSet("mode"))
        return runOne(parser.value("mode"), rate, seconds);

    int status = 0;
    for (const QString &mode : {QStringLiteral("text"), QStringLiteral("hex")}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            {"--mode", mode, "--rate", parser.value("rate"), "--seconds", parser.value("seconds")});
        child.waitForFinished(-1);
        status |= child.exitCode();
    }
    return status;
}

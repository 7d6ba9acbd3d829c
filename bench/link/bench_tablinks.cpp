// The whole smart-car tab (views, oscilloscope, the source panel) on each
// kind of link at 1 MiB/s from the board simulator, then a recorded run
// replayed through the tab at 1x, 10x and as fast as possible. Prints CPU of
// this process (% of one core), frames sent and counted, the worst lateness
// of a 10 ms timer, replay times and memory.
// Usage: bench_tablinks [--seconds 10] [--record-seconds 20]
#include "BenchStats.h"
#include "CarTab.h"
#include "LinkPanel.h"
#include "PtyPair.h"
#include "Recorder.h"
#include "ReplayLink.h"
#include "SerialPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>
#include <functional>
#include <memory>

namespace {
QTextStream out(stdout);

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        // Sleeps in the event loop: a polling loop would be the CPU measured.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

quint16 freePort()
{
    for (;;) {
        QTcpServer tcp;
        tcp.listen(QHostAddress::Any, 0);
        QUdpSocket udp;
        if (udp.bind(QHostAddress::Any, tcp.serverPort()))
            return tcp.serverPort();
    }
}

template <typename T> T *w(QWidget *root, const QString &name)
{
    T *found = root->findChild<T *>(name);
    if (!found)
        qFatal("no widget %s", qPrintable(name));
    return found;
}

// A tab set for the simulator's eight float channels.
std::unique_ptr<CarTab> scopeTab()
{
    auto tab = std::make_unique<CarTab>();
    tab->resize(834, 590);
    tab->show();
    w<QComboBox>(tab.get(), "car_ware_type")->setCurrentIndex(6);
    w<QSpinBox>(tab.get(), "car_ware_num")->setValue(8);
    w<QTabWidget>(tab.get(), "tabWidget")->setCurrentIndex(2);
    return tab;
}

struct Row {
    quint64 sent = 0, counted = 0;
    double cpu = 0, lateMs = 0;
};

// One kind: the tab opened as the user opens it, the simulator at the far end.
Row live(const PtyPair &cable, Link::Kind kind, double seconds, const QString &recordTo = {})
{
    Row row;
    auto tab = scopeTab();
    const quint16 port = freePort();
    QStringList args {"--mode", "scope", "--type", "float", "--channels", "8", "--bytes-per-second",
        "1048576", "--duration", QString::number(seconds)};
    if (!recordTo.isEmpty())
        tab->links()->startRecording(recordTo);
    if (kind == Link::Kind::Serial) {
        auto *box = w<QComboBox>(tab.get(), "car_portBox");
        box->setCurrentIndex(box->findText(cable.endA()));
        tab->panel()->onOpenCloseButtonClicked();
        args << "--port" << cable.endB();
    } else {
        auto *kinds = w<QComboBox>(tab.get(), "car_link_kind");
        kinds->setCurrentIndex(kinds->findData(int(kind)));
        w<QLineEdit>(tab.get(), "car_link_host")->setText("127.0.0.1");
        emit w<QLineEdit>(tab.get(), "car_link_host")->editingFinished();
        const char *spin = kind == Link::Kind::TcpClient ? "car_link_client_port"
            : kind == Link::Kind::TcpServer              ? "car_link_server_port"
                                                         : "car_link_udp_port";
        w<QSpinBox>(tab.get(), spin)->setValue(port);
        const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
        args << (kind == Link::Kind::TcpClient ? QStringList {"--tcp-server", QString::number(port)}
                : kind == Link::Kind::TcpServer ? QStringList {"--tcp-client", target}
                                                : QStringList {"--udp", target});
        w<QPushButton>(tab.get(), "car_link_open")->click();
    }
    LatencyProbe probe;
    probe.start();
    const double cpu0 = BenchStats::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QProcess sim;
    sim.start(QStringLiteral(CARSIM_PATH), args);
    waitUntil([&] { return sim.state() == QProcess::NotRunning; }, int(seconds * 1000) + 20000);
    const QList<QByteArray> words = sim.readAllStandardOutput().split(' ');
    row.sent = words.size() > 1 ? words[1].toULongLong() : 0;
    waitUntil([&] { return tab->counters().sampleFrames >= row.sent; }, 2000);
    row.cpu = 100.0 * (BenchStats::cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
    row.lateMs = probe.worstLatenessMs();
    row.counted = tab->counters().sampleFrames;
    if (kind == Link::Kind::Serial)
        tab->panel()->onOpenCloseButtonClicked();
    else
        w<QPushButton>(tab.get(), "car_link_open")->click();
    return row;
}

void replayRow(const QString &path, const char *speedName, double speed, quint64 expected)
{
    auto tab = scopeTab();
    auto *speeds = w<QComboBox>(tab.get(), "car_replay_speed");
    speeds->setCurrentIndex(speeds->findData(speed));
    const double rss0 = BenchStats::currentRssMiB();
    const double cpu0 = BenchStats::cpuSeconds();
    QElapsedTimer t;
    t.start();
    if (!tab->links()->startReplay(path)) {
        out << "  " << speedName << ": could not open the recording\n";
        return;
    }
    ReplayLink *replay = tab->links()->replay();
    waitUntil([&] { return replay->atEnd(); }, 600000);
    const double s = double(t.nsecsElapsed()) / 1e9;
    const double mib = double(replay->byteCount()) / 1048576.0;
    out << QStringLiteral("  %1  %2 s for %3 s recorded  %4 MiB/s  frames %5 (%6)  CPU %7 %"
                          "  memory %8 -> %9 MiB\n")
               .arg(QLatin1String(speedName), -5)
               .arg(s, 7, 'f', 2)
               .arg(double(replay->durationUs()) / 1e6, 0, 'f', 2)
               .arg(mib / s, 6, 'f', 1)
               .arg(tab->counters().sampleFrames)
               .arg(tab->counters().sampleFrames == expected
                       ? QStringLiteral("as live")
                       : QStringLiteral("LIVE COUNTED %1").arg(expected))
               .arg(100.0 * (BenchStats::cpuSeconds() - cpu0) / s, 0, 'f', 0)
               .arg(rss0, 0, 'f', 0)
               .arg(BenchStats::currentRssMiB(), 0, 'f', 0);
    out.flush();
    tab->links()->stopReplay();
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    auto option = [&](const char *name, const QString &fallback) {
        const int i = a.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < a.size() ? a.at(i + 1) : fallback;
    };
    const double seconds = option("--seconds", QStringLiteral("10")).toDouble();
    const double recordSeconds = option("--record-seconds", QStringLiteral("20")).toDouble();
    PtyPair cable;
    if (!cable.start())
        out << "(no socat: the serial row is left out)\n";
    qputenv("MARLUNE_EXTRA_PORTS", cable.endA().toUtf8());

    out << "The car tab, shown, on each link: the simulator's 8 float channels at 1 MiB/s for "
        << seconds << " s (CPU: this process, % of one core; late: worst lateness of a 10 ms "
        << "timer)\n";
    for (Link::Kind kind :
        {Link::Kind::Serial, Link::Kind::TcpClient, Link::Kind::TcpServer, Link::Kind::Udp}) {
        if (kind == Link::Kind::Serial && !cable.isRunning())
            continue;
        const Row r = live(cable, kind, seconds);
        out << QStringLiteral("  %1 sent %2  counted %3  lost %4  CPU %5 %  late %6 ms\n")
                   .arg(Link::kindKey(kind), -11)
                   .arg(r.sent, 8)
                   .arg(r.counted, 8)
                   .arg(qint64(r.sent) - qint64(r.counted), 3)
                   .arg(r.cpu, 5, 'f', 1)
                   .arg(r.lateMs, 0, 'f', 1);
        out.flush();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.pcapng"));
    out << "\nRecorded through the tab (TCP client, " << recordSeconds
        << " s at 1 MiB/s), then replayed into a fresh tab:\n";
    const Row recorded = live(cable, Link::Kind::TcpClient, recordSeconds, path);
    out << QStringLiteral("  live   sent %1  counted %2  CPU %3 % while recording\n")
               .arg(recorded.sent)
               .arg(recorded.counted)
               .arg(recorded.cpu, 0, 'f', 1);
    out.flush();
    replayRow(path, "1x", 1.0, recorded.counted);
    replayRow(path, "10x", 10.0, recorded.counted);
    replayRow(path, "max", 0.0, recorded.counted);
    return 0;
}

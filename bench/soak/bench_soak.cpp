// Soak: the whole window receives on seven links at once for a long time,
// from the simulators on pseudo-terminal pairs and from streaming peers on
// 127.0.0.1:
//   terminal  <- pty-feeder (text)        car  <- marlune-carsim (camera)
//   GSM       <- pty-feeder (text)        GPS  <- marlune-gpssim --stream
//   TCP server <- net_streamer tcp        TCP client <- net_streamer serve
//   UDP        <- net_streamer udp
// Every 10 s it prints the resident memory, the CPU share since the last
// sample, the worst lateness of a 10 ms timer and what each tab has counted.
// At the end it compares each peer's count with the tab's and the memory of
// the last quarter with the plateau of the first minute.
//
//   bench_soak [--seconds N (600)] [--interval S (10)] [--growth-mib M (8)]
//
// Exits 1 when a count differs or memory kept growing, 2 when it could not
// set up.
#include "BenchStats.h"
#include "CIPLineEdit.h"
#include "CarTab.h"
#include "GpsTab.h"
#include "GsmTab.h"
#include "MainWindow.h"
#include "NetTab.h"
#include "PtyPair.h"
#include "SerialPanel.h"
#include "TcpClientLink.h"
#include "TerminalTab.h"
#include "myTcpServer.h"
#include "WebProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

QTextStream out(stdout);

void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
}

bool runUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return true;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

template <typename T> T *find(QWidget &root, const char *name)
{
    T *found = root.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// One peer process and how to read its count when it is done.
struct Peer {
    QString name;
    std::unique_ptr<QProcess> process;
    std::function<qint64(const QByteArray &output)> sent;
    std::function<qint64()> received;
    QByteArray output;
};

} // namespace

int main(int argc, char *argv[])
{
    prepare_web_engine(); // as the program does
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({"seconds", "How long the peers stream (default 600).", "n", "600"});
    options.addOption({"interval", "Seconds between samples (default 10).", "n", "10"});
    options.addOption(
        {"growth-mib", "Growth after the first minute that fails (default 8).", "n", "8"});
    options.process(app);
    const int seconds = options.value("seconds").toInt();
    const int interval = options.value("interval").toInt();
    const double allowedGrowth = options.value("growth-mib").toDouble();

    // The program keeps its settings in the working directory.
    QTemporaryDir work;
    QDir::setCurrent(work.path());

    PtyPair cables[4]; // terminal, car, GSM, GPS
    QStringList ends;
    for (PtyPair &c : cables) {
        if (!c.start()) {
            out << "socat did not start" << Qt::endl;
            return 2;
        }
        ends << c.endA();
    }
    qputenv("MARLUNE_EXTRA_PORTS", ends.join(':').toUtf8());

    MainWindow window;
    window.show();
    runFor(2000);
    auto *terminal = window.findChild<TerminalTab *>();
    auto *car = window.findChild<CarTab *>();
    auto *gsm = window.findChild<GsmTab *>();
    auto *gps = window.findChild<GpsTab *>();
    auto *net = window.findChild<NetTab *>();
    const auto open = [&](const char *page, const char *button, const QString &end) {
        window.com_scan();
        auto *box = find<QComboBox>(window, (QByteArray(page) + "_portBox").constData());
        box->setCurrentIndex(box->findText(end));
        find<QPushButton>(window, button)->click();
        return box->currentIndex() >= 0;
    };
    // The car shows camera images: 80 x 60 binary, as the simulator sends
    // them. (The oscilloscope's store is one 80 MiB block whose pages are
    // touched as it fills, growth by design that would hide a leak.)
    find<QComboBox>(window, "car_imgBox")->setCurrentIndex(0);
    find<QSpinBox>(window, "car_img_w")->setValue(80);
    find<QSpinBox>(window, "car_img_h")->setValue(60);
    if (!open("uart", "uart_OpenCloseButton", ends[0])
        || !open("car", "car_OpenCloseButton", ends[1])
        || !open("gsm", "gsm_OpenCloseButton", ends[2])
        || !open("gps", "openCloseButton_gps", ends[3])) {
        out << "a serial port did not open" << Qt::endl;
        return 2;
    }

    const quint16 serverPort = freePort();
    find<QSpinBox>(window, "tcp_port_s")->setValue(serverPort);
    find<QPushButton>(window, "tcp_server_link")->click();
    const quint16 udpPort = freePort();
    find<QSpinBox>(window, "udp_port_c")->setValue(udpPort);
    find<QPushButton>(window, "udp_link")->click();
    auto *server = net->findChild<myTcpServer *>();
    auto *link = net->findChild<TcpClientLink *>();

    const QString secs = QString::number(seconds);
    const QString feeder = QStringLiteral(FEEDER_PATH);
    const QString streamer = QStringLiteral(STREAMER_PATH);
    const auto firstNumberAfter = [](const QByteArray &text, const QByteArray &word) {
        const QList<QByteArray> words = text.simplified().split(' ');
        const int i = words.indexOf(word);
        return i >= 0 && i + 1 < words.size() ? words.at(i + 1).toLongLong() : -1;
    };
    // net_streamer's last line starts with the bytes it sent.
    const auto lastNumber = [](const QByteArray &text) {
        return text.trimmed().split('\n').last().simplified().split(' ').value(0).toLongLong();
    };

    std::vector<Peer> peers;
    const auto start
        = [&](const QString &name, const QString &program, const QStringList &args,
              std::function<qint64(const QByteArray &)> sent, std::function<qint64()> received) {
              Peer p {name, std::make_unique<QProcess>(), std::move(sent), std::move(received), {}};
              p.process->setProcessChannelMode(QProcess::SeparateChannels);
              p.process->start(program, args);
              peers.push_back(std::move(p));
          };
    // The TCP client's server comes first, so that the tab can connect to it.
    const quint16 servePort = freePort();
    start("TCP client", streamer, {"serve", QString::number(servePort), "51200", secs}, lastNumber,
        [=] { return link->bytesReceived(); });
    QProcess *serve = peers.back().process.get();
    if (!serve->waitForReadyRead(10000)) {
        out << "net_streamer serve did not start" << Qt::endl;
        return 2;
    }
    find<CIPLineEdit>(window, "tcp_ip_c")->setText(QStringLiteral("127.0.0.1"));
    find<QSpinBox>(window, "tcp_port_c")->setValue(servePort);
    find<QPushButton>(window, "tcp_client_link")->click();

    start(
        "terminal", feeder, {cables[0].endB(), "20480", secs, "text"},
        [=](const QByteArray &o) { return firstNumberAfter(o, "sent"); },
        [=] { return terminal->rxCount(); });
    start(
        "car", QStringLiteral(CARSIM_PATH),
        {"--port", cables[1].endB(), "--mode", "camera", "--image", "binary", "--width", "80",
            "--height", "60", "--rate", "25", "--duration", secs},
        [=](const QByteArray &o) { return firstNumberAfter(o, "frames"); },
        [=] { return qint64(car->counters().imageFrames); });
    start(
        "GSM", feeder, {cables[2].endB(), "5120", secs, "text"},
        [=](const QByteArray &o) { return firstNumberAfter(o, "sent"); },
        [=] { return gsm->rxCount(); });
    start(
        "GPS", QStringLiteral(GPSSIM_PATH),
        {"--port", cables[3].endB(), "--burst", "20480", "--stream", secs},
        [=](const QByteArray &o) { return firstNumberAfter(o, "streamed"); },
        [=] { return qint64(gps->parser().sentenceCount()); });
    start("TCP server", streamer, {"tcp", QString::number(serverPort), "51200", secs}, lastNumber,
        [=] { return server->totalBytesRead(); });
    start("UDP", streamer, {"udp", QString::number(udpPort), "51200", secs}, lastNumber,
        [=] { return net->udpCounts().bytes; });

    out << "soak: " << seconds << " s, samples every " << interval << " s; counts are bytes, "
        << "car frames and GPS sentences" << Qt::endl;
    out << "     s   RSS MiB   CPU %   late ms";
    for (const Peer &p : peers)
        out << " | " << p.name;
    out << Qt::endl;

    LatencyProbe probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    double lastCpu = BenchStats::cpuSeconds();
    qint64 lastMs = 0;
    QVector<QPair<double, double>> samples; // (seconds, RSS MiB)
    const auto running = [&] {
        return std::any_of(peers.begin(), peers.end(),
            [](const Peer &p) { return p.process->state() != QProcess::NotRunning; });
    };
    while (running()) {
        runUntil([&] { return !running(); },
            int(qint64(samples.size() + 1) * interval * 1000 - clock.elapsed()));
        if (!running() && clock.elapsed() < qint64(samples.size() + 1) * interval * 1000 - 500)
            break;
        const qint64 now = clock.elapsed();
        const double cpu = BenchStats::cpuSeconds();
        const double rss = BenchStats::currentRssMiB();
        samples.append({now / 1000.0, rss});
        out << QString::asprintf("%6.0f  %8.1f  %6.0f  %8.0f", now / 1000.0, rss,
            100 * (cpu - lastCpu) / qMax(0.001, (now - lastMs) / 1000.0), probe.worstLatenessMs());
        for (const Peer &p : peers)
            out << " | " << p.received();
        out << Qt::endl;
        probe.reset();
        lastCpu = cpu;
        lastMs = now;
    }
    // What is still on its way arrives within a few view windows.
    for (Peer &p : peers)
        p.output = p.process->readAllStandardOutput();
    runUntil(
        [&] {
            return std::all_of(peers.begin(), peers.end(),
                [](const Peer &p) { return p.received() >= p.sent(p.output); });
        },
        5000);

    bool ok = true;
    out << Qt::endl;
    for (const Peer &p : peers) {
        const qint64 sent = p.sent(p.output);
        const qint64 got = p.received();
        const bool same = sent > 0 && sent == got;
        ok = ok && same;
        out << QString::asprintf("%-11s sent %12lld  counted %12lld  %s", qPrintable(p.name), sent,
            got, same ? "ok" : "LOST")
            << Qt::endl;
        if (!same)
            out << "  peer said: " << p.output.trimmed() << ' '
                << p.process->readAllStandardError().trimmed() << Qt::endl;
    }

    // Memory: the plateau is the highest sample of the first minute; the
    // last quarter of the run must not rise above it by more than the margin.
    double plateau = 0, lastQuarter = 0;
    const double total = samples.isEmpty() ? 0 : samples.last().first;
    for (const auto &s : samples) {
        if (s.first <= 60)
            plateau = qMax(plateau, s.second);
        if (s.first >= total * 0.75)
            lastQuarter = qMax(lastQuarter, s.second);
    }
    if (total < 120) {
        out << "memory: run too short to judge growth (needs 2 minutes)" << Qt::endl;
    } else {
        const bool grew = lastQuarter > plateau + allowedGrowth;
        out << QString::asprintf(
            "memory: first-minute plateau %.1f MiB, last-quarter peak %.1f MiB, "
            "growth %.1f MiB (limit %.0f): %s",
            plateau, lastQuarter, lastQuarter - plateau, allowedGrowth, grew ? "GROWS" : "ok")
            << Qt::endl;
        ok = ok && !grew;
    }
    out << (ok ? "soak passed" : "soak FAILED") << Qt::endl;
    return ok ? 0 : 1;
}

// The links at work, from the board simulator (marlune-carsim) through the
// frame recogniser, as the car tab reads them:
// - each kind at 1 MiB/s: CPU of this process (share of one core), frames
//   the simulator sent and frames recognised, bytes skipped; UDP also at
//   2 MiB/s with what the system dropped;
// - the TCP client while the board's server restarts: time to reconnect;
// - a recording made over TCP: payload hash against the simulator's stream,
//   replay at 1x, 10x and as fast as possible (time, MiB/s, frames, memory);
// - the damaged-recordings table (message, records replayed before it).
//
// Usage: bench_link [--seconds S (10)] [--record-seconds S (60)]
//                   [--modes scope,camera,ccd] [--only live|restart|record|damaged]
#include "BenchStats.h"
#include "CarPatterns.h"
#include "DamagedRecordings.h"
#include "FrameRecogniser.h"
#include "PtyPair.h"
#include "Recorder.h"
#include "RecordingReader.h"
#include "ReplayLink.h"
#include "SerialLink.h"
#include "TcpConnectLink.h"
#include "TcpListenLink.h"
#include "UdpLink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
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
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

struct Mode {
    const char *name;
    CarPatternSettings settings;
};

Mode mode(const QString &name)
{
    Mode m {"scope", {}};
    if (name == QLatin1String("camera")) {
        m.name = "camera";
        m.settings.kind = CarPatternSettings::Camera;
    } else if (name == QLatin1String("ccd")) {
        m.name = "ccd";
        m.settings.kind = CarPatternSettings::Ccd;
    }
    return m;
}

// The car tab's reading of a link: the recogniser with the simulator's
// default settings, counting frames.
struct Viewer {
    FrameRecogniser r;
    quint64 frames = 0;
    explicit Viewer(Link *link)
    {
        r.setPayloadLength(CarFrame::Image, CarFrame::imagePayloadLength(0, 80, 60));
        r.setPayloadLength(CarFrame::Ccd, CarFrame::ccdPayloadLength(128, 1));
        r.setPayloadLength(CarFrame::Samples, CarFrame::samplesPayloadLength(6, 8));
        QObject::connect(link, &Link::received, [this](const QByteArray &b) {
            r.feed(b);
            FrameRecogniser::Frame f;
            while (r.next(&f))
                ++frames;
        });
    }
};

struct SimResult {
    quint64 frames = 0;
    quint64 bytes = 0;
    bool ok = false;
};

SimResult parse(const QByteArray &line)
{
    SimResult r;
    const QList<QByteArray> f = line.simplified().split(' ');
    for (int i = 0; i + 1 < f.size(); i += 2) {
        if (f.at(i) == "frames")
            r.frames = f.at(i + 1).toULongLong(&r.ok);
        else if (f.at(i) == "bytes")
            r.bytes = f.at(i + 1).toULongLong();
    }
    return r;
}

// Runs the simulator to its end while the event loop serves the link.
SimResult simulate(QProcess &sim, const QStringList &args, int timeoutMs)
{
    sim.start(QStringLiteral(CARSIM_PATH), args);
    waitUntil([&] { return sim.state() == QProcess::NotRunning; }, timeoutMs);
    if (sim.state() != QProcess::NotRunning) {
        sim.terminate();
        sim.waitForFinished(5000);
    }
    return parse(sim.readAllStandardOutput());
}

QStringList simArgs(const Mode &m, double rate, double seconds)
{
    QStringList a {QStringLiteral("--mode"), QLatin1String(m.name),
        QStringLiteral("--bytes-per-second"), QString::number(rate, 'f', 0),
        QStringLiteral("--duration"), QString::number(seconds)};
    return a;
}

struct Row {
    QString kind;
    QString mode;
    double rate;
    SimResult sim;
    quint64 frames;
    quint64 skipped;
    double cpu;
    qint64 drops = -1;
};

void printRow(const Row &r)
{
    const qint64 lost = qint64(r.sim.frames) - qint64(r.frames);
    out << QStringLiteral("  %1 %2 %3  sent %4  got %5  lost %6  skipped bytes %7  CPU %8 %%9\n")
               .arg(r.kind, -11)
               .arg(r.mode, -7)
               .arg(QStringLiteral("%1 MiB/s").arg(r.rate / 1048576, 0, 'f', 0), -8)
               .arg(r.sim.frames, 8)
               .arg(r.frames, 8)
               .arg(lost, 3)
               .arg(r.skipped, 3)
               .arg(r.cpu, 5, 'f', 1)
               .arg(r.drops >= 0 ? QStringLiteral("  system dropped %1 datagrams").arg(r.drops)
                                 : QString());
    out.flush();
}

// One kind, one stream: the link opened the way a tab would, the simulator
// on the far end.
Row live(const QString &kind, const Mode &m, double rate, double seconds)
{
    Row row {kind, QLatin1String(m.name), rate, {}, 0, 0, 0};
    QProcess sim;
    std::unique_ptr<Link> link;
    PtyPair pty;
    QSerialPort port;
    QStringList args = simArgs(m, rate, seconds);
    const quint16 p = freePort();
    if (kind == QLatin1String("serial")) {
        if (!pty.start())
            return row;
        port.setPortName(pty.endA());
        port.setBaudRate(115200);
        link = std::make_unique<SerialLink>(&port);
        args << QStringLiteral("--port") << pty.endB();
    } else if (kind == QLatin1String("tcp-client")) {
        auto *l = new TcpConnectLink;
        l->setTarget(QStringLiteral("127.0.0.1"), p);
        link.reset(l);
        args << QStringLiteral("--tcp-server") << QString::number(p);
    } else if (kind == QLatin1String("tcp-server")) {
        auto *l = new TcpListenLink;
        l->setAddress(QHostAddress::LocalHost);
        l->setPort(p);
        link.reset(l);
        args << QStringLiteral("--tcp-client") << QStringLiteral("127.0.0.1:%1").arg(p);
    } else {
        auto *l = new UdpLink;
        l->setAddress(QHostAddress::LocalHost);
        l->setPort(p);
        link.reset(l);
        args << QStringLiteral("--udp") << QStringLiteral("127.0.0.1:%1").arg(p);
    }
    Viewer viewer(link.get());
    link->open();
    const double cpu0 = BenchStats::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    row.sim = simulate(sim, args, int(seconds * 1000) + 20000);
    // The last bytes on their way.
    quint64 seen = ~quint64(0);
    waitUntil(
        [&] {
            const bool still = seen == link->bytesReceived();
            seen = link->bytesReceived();
            return still && seen >= row.sim.bytes;
        },
        2000);
    waitUntil([] { return false; }, 100);
    row.cpu = 100.0 * (BenchStats::cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
    if (auto *udp = qobject_cast<UdpLink *>(link.get()))
        row.drops = udp->droppedDatagrams();
    row.frames = viewer.frames;
    row.skipped = viewer.r.skippedBytes();
    link->close();
    return row;
}

void restartSection(double seconds)
{
    out << "\nTCP client, the board's server restarted mid-stream (scope, 1 MiB/s, " << seconds
        << " s before and after):\n";
    const quint16 p = freePort();
    TcpConnectLink link;
    link.setTarget(QStringLiteral("127.0.0.1"), p);
    Viewer viewer(&link);
    link.open();
    QStringList args = simArgs(mode(QStringLiteral("scope")), 1048576, seconds);
    args << QStringLiteral("--tcp-server") << QString::number(p);
    QProcess first;
    const SimResult a = simulate(first, args, int(seconds * 1000) + 20000);
    waitUntil([&] { return link.state() == Link::State::Waiting; }, 3000);
    waitUntil([] { return false; }, 500); // the board is rebooting
    QProcess second;
    QElapsedTimer t;
    t.start();
    second.start(QStringLiteral(CARSIM_PATH), args);
    qint64 reconnectMs = -1;
    waitUntil([&] { return link.state() == Link::State::Open; }, 10000);
    if (link.state() == Link::State::Open)
        reconnectMs = t.elapsed();
    waitUntil([&] { return second.state() == QProcess::NotRunning; }, int(seconds * 1000) + 20000);
    const SimResult b = parse(second.readAllStandardOutput());
    waitUntil([&] { return link.bytesReceived() >= a.bytes + b.bytes; }, 3000);
    out << QStringLiteral("  reconnected %1 ms after the server came back (%2 connections); "
                          "sent %3 + %4 frames, got %5, lost %6\n")
               .arg(reconnectMs)
               .arg(link.connections())
               .arg(a.frames)
               .arg(b.frames)
               .arg(viewer.frames)
               .arg(qint64(a.frames + b.frames) - qint64(viewer.frames));
}

struct Replayed {
    double seconds = 0;
    quint64 frames = 0;
    double rssStart = 0, rssEnd = 0;
};

Replayed replay(const QString &path, double speed)
{
    Replayed r;
    ReplayLink link;
    link.setFile(path);
    link.setSpeed(speed);
    Viewer viewer(&link);
    bool ended = false;
    QObject::connect(&link, &ReplayLink::ended, [&] { ended = true; });
    r.rssStart = BenchStats::currentRssMiB();
    QElapsedTimer t;
    t.start();
    link.open();
    QEventLoop loop;
    QObject::connect(&link, &ReplayLink::ended, &loop, &QEventLoop::quit);
    if (!ended)
        loop.exec();
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    r.frames = viewer.frames;
    r.rssEnd = BenchStats::currentRssMiB();
    return r;
}

void recordSection(double seconds)
{
    out << "\nRecording " << seconds << " s of scope frames at 1 MiB/s over TCP, then replay:\n";
    out.flush();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("car.pcapng"));
    const quint16 p = freePort();
    TcpConnectLink link;
    link.setTarget(QStringLiteral("127.0.0.1"), p);
    Viewer viewer(&link);
    Recorder rec;
    QObject::connect(
        &link, &Link::received, &rec, qOverload<const QByteArray &>(&Recorder::append));
    link.open();
    QStringList args = simArgs(mode(QStringLiteral("scope")), 1048576, seconds);
    args << QStringLiteral("--tcp-server") << QString::number(p);
    bool started = false;
    QObject::connect(&link, &Link::opened, [&] {
        if (!started)
            started = rec.start(path, link.properties());
    });
    QProcess sim;
    const SimResult s = simulate(sim, args, int(seconds * 1000) + 30000);
    waitUntil([&] { return link.bytesReceived() >= s.bytes; }, 3000);
    rec.stop();
    link.close();

    // What the board sent, made again from the simulator's patterns.
    const CarPatterns patterns(mode(QStringLiteral("scope")).settings);
    QCryptographicHash sent(QCryptographicHash::Sha256);
    for (quint64 i = 0; i < s.frames; ++i)
        sent.addData(patterns.frame(i));
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    RecordingReader reader(&f);
    QCryptographicHash recorded(QCryptographicHash::Sha256);
    RecordingReader::Record r;
    quint64 first = 0, last = 0;
    if (reader.open()) {
        while (reader.next(&r)) {
            if (reader.recordsRead() == 1)
                first = r.timeUs;
            last = r.timeUs;
            recorded.addData(r.bytes);
        }
    }
    const bool same = sent.result() == recorded.result();
    out << QStringLiteral("  sent %1 frames (%2 bytes); live %3 frames; recording %4 records, "
                          "%5 payload bytes over %6 s, file %7 MiB\n")
               .arg(s.frames)
               .arg(s.bytes)
               .arg(viewer.frames)
               .arg(reader.recordsRead())
               .arg(reader.bytesRead())
               .arg(double(last - first) / 1e6, 0, 'f', 3)
               .arg(double(f.size()) / 1048576, 0, 'f', 1);
    out << "  payload SHA-256 " << (same ? "equals" : "DIFFERS FROM")
        << " the board's stream: " << recorded.result().toHex().left(16) << "...\n";
    out.flush();
    const double mib = double(reader.bytesRead()) / 1048576;
    for (double speed : {1.0, 10.0, 0.0}) {
        const Replayed rp = replay(path, speed);
        out << QStringLiteral("  replay %1  %2 s (recorded %3 s)  %4 MiB/s  frames %5 (%6)  "
                              "RSS %7 -> %8 MiB\n")
                   .arg(speed > 0 ? QStringLiteral("%1x").arg(speed) : QStringLiteral("max"), -4)
                   .arg(rp.seconds, 7, 'f', 3)
                   .arg(speed > 0 ? QString::number(double(last - first) / 1e6 / speed, 'f', 3)
                                  : QStringLiteral("-"))
                   .arg(mib / rp.seconds, 6, 'f', 1)
                   .arg(rp.frames)
                   .arg(rp.frames == viewer.frames ? QStringLiteral("same as live")
                                                   : QStringLiteral("DIFFERENT"))
                   .arg(rp.rssStart, 0, 'f', 1)
                   .arg(rp.rssEnd, 0, 'f', 1);
        out.flush();
    }
}

void damagedSection()
{
    out << "\nDamaged recordings (message as the user sees it, records replayed before it; "
           "the whole file has 5):\n\n";
    out << "| case | message | replayed |\n|---|---|---|\n";
    QTemporaryDir dir;
    const DamagedRecordings::Whole w = DamagedRecordings::whole();
    int n = 0;
    for (const DamagedRecordings::Case &c : DamagedRecordings::cases()) {
        const QString path = dir.filePath(QStringLiteral("d%1.pcapng").arg(n++));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(c.make(w));
        f.close();
        ReplayLink link;
        link.setFile(path);
        link.setSpeed(0);
        int reads = 0;
        QString message;
        QObject::connect(&link, &Link::received, [&] { ++reads; });
        QObject::connect(&link, &ReplayLink::ended, [&](const QString &m) { message = m; });
        link.open();
        if (link.state() == Link::State::Failed)
            message = link.lastError();
        else
            waitUntil([&] { return link.atEnd(); }, 5000);
        out << "| " << c.name << " | " << (message.isEmpty() ? QStringLiteral("(none)") : message)
            << " | " << reads << " |\n";
    }
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Q_INIT_RESOURCE(translations);
    QTranslator english;
    if (english.load(QStringLiteral(":/translations/marlune_en.qm")))
        app.installTranslator(&english);
    const QStringList a = app.arguments();
    auto option = [&](const char *name, const QString &fallback) {
        const int i = a.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < a.size() ? a.at(i + 1) : fallback;
    };
    const double seconds = option("--seconds", QStringLiteral("10")).toDouble();
    const double recordSeconds = option("--record-seconds", QStringLiteral("60")).toDouble();
    const QStringList modes = option("--modes", QStringLiteral("scope,camera,ccd")).split(',');
    const QString only = option("--only", QString());

    if (only.isEmpty() || only == QLatin1String("live")) {
        out << "Each link kind from the board simulator through the frame recogniser, " << seconds
            << " s per row (CPU: this process, % of one core):\n";
        for (const QString &kind : {QStringLiteral("serial"), QStringLiteral("tcp-client"),
                 QStringLiteral("tcp-server"), QStringLiteral("udp")}) {
            for (const QString &m : modes)
                printRow(live(kind, mode(m), 1048576, seconds));
        }
        printRow(live(QStringLiteral("udp"), mode(QStringLiteral("scope")), 2 * 1048576, seconds));
    }
    if (only.isEmpty() || only == QLatin1String("restart"))
        restartSection(qMin(seconds, 5.0));
    if (only.isEmpty() || only == QLatin1String("record"))
        recordSection(recordSeconds);
    if (only.isEmpty() || only == QLatin1String("damaged"))
        damagedSection();
    return 0;
}

// marlune-carsim: plays a smart-car board on a serial device, as a TCP
// server or client, or over UDP. Writes camera, CCD or oscilloscope frames
// with moving test patterns at a chosen rate, then prints how many frames
// and bytes it sent.
#include "CarPatterns.h"
#include "ScopeSamples.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostInfo>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>
#include <QUdpSocket>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <memory>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int)
{
    g_stop = 1;
}

int fail(const QString &text)
{
    QTextStream(stderr) << "marlune-carsim: " << text << '\n';
    return 2;
}

int sampleTypeFromText(const QString &text)
{
    bool isNumber = false;
    const int n = text.toInt(&isNumber);
    if (isNumber)
        return n >= 0 && n <= 7 ? n : -1;
    return ScopeSamples::typeNames().indexOf(text);
}

bool splitHostPort(const QString &text, QString *host, quint16 *port)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int p = text.mid(colon + 1).toInt(&ok);
    if (colon <= 0 || !ok || p < 1 || p > 65535)
        return false;
    *host = text.left(colon);
    *port = quint16(p);
    return true;
}

// Writes what is queued on a device, waiting as long as it takes. Once
// stopped, a little longer, so that the last batch leaves whole.
bool drain(QIODevice &dev, const std::function<bool()> &connected)
{
    QElapsedTimer sinceStop;
    while (dev.bytesToWrite() > 0) {
        if (!dev.waitForBytesWritten(200) && !connected())
            return false;
        if (g_stop) {
            if (!sinceStop.isValid())
                sinceStop.start();
            else if (sinceStop.elapsed() > 2000)
                return true;
        }
    }
    return true;
}

// Where the frames go: a serial device, the PC's TCP client on our server,
// the PC's TCP server, or UDP datagrams.
class Sink {
public:
    virtual ~Sink() = default;
    // Blocks until frames can go: the device is open, a peer is there.
    // False when that cannot be (error set) or when stopped.
    virtual bool ready() = 0;
    // False when the bytes did not all go: the peer left or a write failed.
    virtual bool send(const QByteArray &bytes) = 0;
    // Whether a failed send means waiting for the peer again.
    virtual bool waitsForPeer() const { return false; }
    QString error;
};

class SerialSink : public Sink {
public:
    SerialSink(const QString &name, int baud) : m_dev(name) { m_dev.setBaudRate(baud); }
    bool ready() override
    {
        if (m_dev.isOpen() || m_dev.open(QIODevice::ReadWrite))
            return true;
        error = QStringLiteral("cannot open %1: %2").arg(m_dev.portName(), m_dev.errorString());
        return false;
    }
    bool send(const QByteArray &bytes) override
    {
        const bool ok = m_dev.write(bytes) == bytes.size() && drain(m_dev, [this] {
            return m_dev.error() == QSerialPort::NoError
                || m_dev.error() == QSerialPort::TimeoutError;
        });
        if (!ok)
            error = QStringLiteral("write failed: ") + m_dev.errorString();
        return ok;
    }

private:
    QSerialPort m_dev;
};

bool sendTcp(QTcpSocket &s, const QByteArray &bytes)
{
    if (s.state() != QAbstractSocket::ConnectedState || s.write(bytes) != bytes.size())
        return false;
    return drain(s, [&s] { return s.state() == QAbstractSocket::ConnectedState; });
}

// A board with a server: one PC client at a time; when it leaves, the next.
class TcpServerSink : public Sink {
public:
    explicit TcpServerSink(quint16 port) : m_port(port) { }
    bool ready() override
    {
        if (!m_server.isListening() && !m_server.listen(QHostAddress::AnyIPv4, m_port)) {
            error
                = QStringLiteral("cannot listen on %1: %2").arg(m_port).arg(m_server.errorString());
            return false;
        }
        m_client.reset();
        while (!g_stop) {
            if (m_server.waitForNewConnection(200)) {
                m_client.reset(m_server.nextPendingConnection());
                ++clients;
                return true;
            }
        }
        return false;
    }
    bool send(const QByteArray &bytes) override
    {
        // Only one PC at a time: later ones are turned away.
        while (m_server.hasPendingConnections())
            delete m_server.nextPendingConnection();
        return m_client && sendTcp(*m_client, bytes);
    }
    bool waitsForPeer() const override { return true; }
    int clients = 0;

private:
    quint16 m_port;
    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_client;
};

// A board that connects to the PC, and again whenever the connection ends.
class TcpClientSink : public Sink {
public:
    TcpClientSink(const QString &host, quint16 port) : m_host(host), m_port(port) { }
    bool ready() override
    {
        while (!g_stop) {
            m_socket.abort();
            m_socket.connectToHost(m_host, m_port);
            if (m_socket.waitForConnected(1000))
                return true;
            QThread::msleep(200);
        }
        return false;
    }
    bool send(const QByteArray &bytes) override { return sendTcp(m_socket, bytes); }
    bool waitsForPeer() const override { return true; }

private:
    QString m_host;
    quint16 m_port;
    QTcpSocket m_socket;
};

// Datagrams of whole frames, as many as fit in the datagram size (a frame
// longer than that goes in pieces).
class UdpSink : public Sink {
public:
    UdpSink(const QString &host, quint16 port, int frameSize, int datagramSize)
        : m_hostText(host), m_port(port)
    {
        m_piece = frameSize <= datagramSize ? datagramSize / frameSize * frameSize : datagramSize;
    }
    bool ready() override
    {
        if (m_socket.state() == QAbstractSocket::BoundState)
            return true;
        if (!m_host.setAddress(m_hostText)) {
            const QHostInfo info = QHostInfo::fromName(m_hostText);
            if (info.addresses().isEmpty()) {
                error = QStringLiteral("unknown host ") + m_hostText;
                return false;
            }
            m_host = info.addresses().constFirst();
        }
        if (!m_socket.bind()) {
            error = QStringLiteral("cannot bind: ") + m_socket.errorString();
            return false;
        }
        return true;
    }
    bool send(const QByteArray &bytes) override
    {
        for (int at = 0; at < bytes.size(); at += m_piece) {
            const QByteArray d = bytes.mid(at, m_piece);
            // A full send queue is waited out; any other error ends the run.
            int tries = 0;
            while (m_socket.writeDatagram(d, m_host, m_port) != d.size()) {
                if (m_socket.error() != QAbstractSocket::TemporaryError || ++tries > 5000) {
                    error = QStringLiteral("send failed: ") + m_socket.errorString();
                    return false;
                }
                QThread::usleep(200);
            }
            ++datagrams;
        }
        return true;
    }
    quint64 datagrams = 0;

private:
    QString m_hostText;
    QHostAddress m_host;
    quint16 m_port;
    int m_piece;
    QUdpSocket m_socket;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("marlune-carsim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Writes smart-car board frames (camera, CCD, oscilloscope) to a serial device."));
    p.addHelpOption();
    const QCommandLineOption port({"p", "port"}, "Serial device to write to.", "path");
    const QCommandLineOption tcpServer(
        "tcp-server", "Serve the frames on this TCP port, to one client at a time.", "port");
    const QCommandLineOption tcpClient(
        "tcp-client", "Connect to this TCP server and send the frames.", "host:port");
    const QCommandLineOption udp(
        "udp", "Send the frames as UDP datagrams to host:port.", "host:port");
    const QCommandLineOption datagram(
        "datagram", "Largest UDP datagram (default 1024 bytes).", "n", "1024");
    const QCommandLineOption mode("mode", "camera, ccd or scope (default scope).", "mode", "scope");
    const QCommandLineOption image(
        "image", "Camera image: binary, gray or rgb565.", "kind", "binary");
    const QCommandLineOption width("width", "Image width (default 80).", "n", "80");
    const QCommandLineOption height("height", "Image height (default 60).", "n", "60");
    const QCommandLineOption lowBit("low-bit-first", "Binary: first pixel in bit 0.");
    const QCommandLineOption zeroBlack("zero-black", "Binary: a 0 bit is black.");
    const QCommandLineOption bigEndian("big-endian", "RGB565 pixels high byte first.");
    const QCommandLineOption ccdCount("ccd-count", "Number of CCD lines, 1 or 2.", "n", "1");
    const QCommandLineOption ccdLine("ccd-line", "Points per CCD line (default 128).", "n", "128");
    const QCommandLineOption type(
        "type", "Sample type: int8_t ... double, or 0-7.", "type", "float");
    const QCommandLineOption channels("channels", "Oscilloscope channels, 1-8.", "n", "8");
    const QCommandLineOption rate("rate", "Frames per second (default 50).", "n", "50");
    const QCommandLineOption bytesPerSecond(
        "bytes-per-second", "Frame rate from a byte rate instead.", "n");
    const QCommandLineOption duration("duration", "Seconds to run (default: until stopped).", "s");
    const QCommandLineOption count("count", "Frames to send (default: until stopped).", "n");
    const QCommandLineOption garbage(
        "garbage", "Text bytes to send before the first frame.", "n", "0");
    const QCommandLineOption baud("baud", "Baud rate (default 115200).", "n", "115200");
    const QCommandLineOption writeInterval("write-interval-ms",
        "Write the frames due every N ms in one piece (default: as they fall due, at most once a "
        "millisecond).",
        "n", "0");
    p.addOptions({port, mode, image, width, height, lowBit, zeroBlack, bigEndian, ccdCount, ccdLine,
        type, channels, rate, bytesPerSecond, duration, count, garbage, baud, writeInterval,
        tcpServer, tcpClient, udp, datagram});
    p.process(app);

    const int outputs = int(p.isSet(port)) + int(p.isSet(tcpServer)) + int(p.isSet(tcpClient))
        + int(p.isSet(udp));
    if (outputs != 1)
        return fail(QStringLiteral("give one of --port, --tcp-server, --tcp-client, --udp"));

    CarPatternSettings s;
    const QString m = p.value(mode);
    if (m == QLatin1String("camera"))
        s.kind = CarPatternSettings::Camera;
    else if (m == QLatin1String("ccd"))
        s.kind = CarPatternSettings::Ccd;
    else if (m == QLatin1String("scope"))
        s.kind = CarPatternSettings::Scope;
    else
        return fail(QStringLiteral("unknown mode ") + m);
    const QString im = p.value(image);
    if (im == QLatin1String("binary"))
        s.image = CarPatternSettings::Binary;
    else if (im == QLatin1String("gray"))
        s.image = CarPatternSettings::Gray;
    else if (im == QLatin1String("rgb565"))
        s.image = CarPatternSettings::Rgb565;
    else
        return fail(QStringLiteral("unknown image kind ") + im);
    s.width = p.value(width).toInt();
    s.height = p.value(height).toInt();
    s.highBitFirst = !p.isSet(lowBit);
    s.oneIsBlack = !p.isSet(zeroBlack);
    s.bigEndian = p.isSet(bigEndian);
    s.ccdCount = p.value(ccdCount).toInt();
    s.ccdLine = p.value(ccdLine).toInt();
    s.sampleType = sampleTypeFromText(p.value(type));
    s.channels = p.value(channels).toInt();
    if (s.width < 1 || s.width > 999 || s.height < 1 || s.height > 999)
        return fail(QStringLiteral("image size must be 1 to 999"));
    if (s.ccdCount < 1 || s.ccdCount > 2 || s.ccdLine < 1 || s.ccdLine > 9999)
        return fail(QStringLiteral("CCD count must be 1 or 2, line 1 to 9999"));
    if (s.sampleType < 0 || s.channels < 1 || s.channels > 8)
        return fail(QStringLiteral("bad sample type or channel count"));

    const CarPatterns patterns(s);
    double framesPerSecond = p.value(rate).toDouble();
    if (p.isSet(bytesPerSecond))
        framesPerSecond = p.value(bytesPerSecond).toDouble() / patterns.frameSize();
    if (!(framesPerSecond > 0))
        return fail(QStringLiteral("the rate must be positive"));
    const quint64 maxFrames = p.isSet(count) ? p.value(count).toULongLong() : ~quint64(0);
    const qint64 maxNs = p.isSet(duration) ? qint64(p.value(duration).toDouble() * 1e9) : -1;
    bool intervalOk = false;
    const int intervalMs = p.value(writeInterval).toInt(&intervalOk);
    if (!intervalOk || intervalMs < 0 || intervalMs > 10000)
        return fail(QStringLiteral("the write interval must be 0 to 10000 ms"));

    std::unique_ptr<Sink> sink;
    TcpServerSink *server = nullptr;
    UdpSink *datagrams = nullptr;
    QString host;
    quint16 hostPort = 0;
    if (p.isSet(port)) {
        sink = std::make_unique<SerialSink>(p.value(port), p.value(baud).toInt());
    } else if (p.isSet(tcpServer)) {
        const int n = p.value(tcpServer).toInt();
        if (n < 1 || n > 65535)
            return fail(QStringLiteral("the TCP port must be 1 to 65535"));
        auto s = std::make_unique<TcpServerSink>(quint16(n));
        server = s.get();
        sink = std::move(s);
    } else if (p.isSet(tcpClient)) {
        if (!splitHostPort(p.value(tcpClient), &host, &hostPort))
            return fail(QStringLiteral("--tcp-client wants host:port"));
        sink = std::make_unique<TcpClientSink>(host, hostPort);
    } else {
        const int size = p.value(datagram).toInt();
        if (!splitHostPort(p.value(udp), &host, &hostPort))
            return fail(QStringLiteral("--udp wants host:port"));
        if (size < 1 || size > 65507)
            return fail(QStringLiteral("the datagram size must be 1 to 65507"));
        auto s = std::make_unique<UdpSink>(host, hostPort, patterns.frameSize(), size);
        datagrams = s.get();
        sink = std::move(s);
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    quint64 bytes = 0;
    quint64 skipped = 0;
    // A server waits for its first client, a client for its server.
    if (!sink->ready()) {
        if (!g_stop)
            return fail(sink->error);
        QTextStream(stdout) << "frames 0 bytes 0\n";
        return 0;
    }
    const int garbageBytes = p.value(garbage).toInt();
    if (garbageBytes > 0) {
        const QByteArray line("board: hello, no frames yet\r\n");
        QByteArray text;
        while (text.size() < garbageBytes)
            text += line;
        text.truncate(garbageBytes);
        if (!sink->send(text))
            return fail(sink->error);
        bytes += quint64(text.size());
    }

    // Frames are written in batches as they fall due, at most one batch a
    // millisecond: a board behind a USB serial adapter reaches the host in
    // 1 ms USB frames, never byte by byte. With a write interval, the frames
    // due are written once per interval instead, at the same byte rate.
    QElapsedTimer clock;
    clock.start();
    quint64 sent = 0;
    QByteArray batch;
    const qint64 intervalNs = qint64(intervalMs) * 1000000;
    qint64 nextWriteNs = 0;
    while (!g_stop && sent < maxFrames) {
        const qint64 now = clock.nsecsElapsed();
        if (maxNs >= 0 && now >= maxNs)
            break;
        if (intervalNs > 0 && now < nextWriteNs) {
            QThread::usleep(quint64(std::clamp<qint64>((nextWriteNs - now) / 1000, 100, 5000)));
            continue;
        }
        quint64 due = quint64(std::floor(double(now) * framesPerSecond / 1e9)) + 1;
        due = std::min(due, maxFrames);
        if (intervalNs > 0)
            nextWriteNs = (now / intervalNs + 1) * intervalNs;
        if (due <= sent) {
            if (intervalNs > 0)
                continue;
            const double nextNs = double(sent) * 1e9 / framesPerSecond;
            const auto waitUs = qint64((nextNs - double(now)) / 1000);
            QThread::usleep(quint64(std::clamp<qint64>(waitUs, 1000, 5000)));
            continue;
        }
        batch.clear();
        const quint64 first = sent;
        for (; sent < due && batch.size() < 256 * 1024; ++sent)
            batch += patterns.frame(sent);
        if (!sink->send(batch)) {
            if (!sink->waitsForPeer())
                return fail(sink->error);
            // The peer went: what it missed is lost, as a board's frames
            // would be, and the stream goes on at its pace once it is back.
            sent = first;
            if (!sink->ready())
                break;
            const quint64 now
                = quint64(std::floor(double(clock.nsecsElapsed()) * framesPerSecond / 1e9));
            if (now > sent) {
                skipped += now - sent;
                sent = now;
            }
            continue;
        }
        bytes += quint64(batch.size());
    }
    QTextStream out(stdout);
    out << "frames " << (sent - skipped) << " bytes " << bytes;
    if (skipped > 0)
        out << " skipped " << skipped;
    if (server)
        out << " clients " << server->clients;
    if (datagrams)
        out << " datagrams " << datagrams->datagrams;
    out << '\n';
    return 0;
}

// marlune-carsim: plays a smart-car board on a serial device. Writes camera,
// CCD or oscilloscope frames with moving test patterns at a chosen rate,
// then prints how many frames and bytes it sent.
#include "CarPatterns.h"
#include "ScopeSamples.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <csignal>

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

bool writeAll(QSerialPort &port, const QByteArray &bytes)
{
    if (port.write(bytes) != bytes.size())
        return false;
    while (port.bytesToWrite() > 0) {
        if (!port.waitForBytesWritten(1000) && port.error() != QSerialPort::TimeoutError)
            return false;
        if (g_stop)
            return true;
    }
    return true;
}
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
        type, channels, rate, bytesPerSecond, duration, count, garbage, baud, writeInterval});
    p.process(app);

    if (!p.isSet(port))
        return fail(QStringLiteral("--port is required"));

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

    QSerialPort dev(p.value(port));
    dev.setBaudRate(p.value(baud).toInt());
    if (!dev.open(QIODevice::ReadWrite))
        return fail(QStringLiteral("cannot open %1: %2").arg(dev.portName(), dev.errorString()));

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    quint64 bytes = 0;
    const int garbageBytes = p.value(garbage).toInt();
    if (garbageBytes > 0) {
        const QByteArray line("board: hello, no frames yet\r\n");
        QByteArray text;
        while (text.size() < garbageBytes)
            text += line;
        text.truncate(garbageBytes);
        if (!writeAll(dev, text))
            return fail(QStringLiteral("write failed: ") + dev.errorString());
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
        for (; sent < due && batch.size() < 256 * 1024; ++sent)
            batch += patterns.frame(sent);
        if (!writeAll(dev, batch))
            return fail(QStringLiteral("write failed: ") + dev.errorString());
        bytes += quint64(batch.size());
    }
    dev.close();
    QTextStream(stdout) << "frames " << sent << " bytes " << bytes << '\n';
    return 0;
}

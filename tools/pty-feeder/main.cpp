// pty-feeder: writes a steady byte stream into a serial port (in practice one
// end of a socat pseudo-terminal pair) for benchmarks of the serial tabs.
//
//   pty-feeder <port> <bytes-per-second> <seconds> <text|binary|frames:N>
//
// text:   printable lines ending in "\r\n"; binary: every byte value, zeros
// included; frames:N: frames of N bytes (at least 5) back to back, AA 55, the
// payload's length in two bytes low byte first, and a payload of counting
// bytes. Pacing is checked every 5 ms. At the end it waits until every byte
// has left and prints "sent <n>" on standard output.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {

QByteArray frames(int size)
{
    QByteArray p;
    const int payload = size - 4;
    for (quint8 n = 0; p.size() < 64 * 1024; ++n) {
        p += "\xAA\x55";
        p += char(payload & 0xFF);
        p += char(payload >> 8);
        for (int i = 0; i < payload; ++i)
            p += char(quint8(n + i));
    }
    return p;
}

QByteArray pattern(bool text)
{
    QByteArray p;
    if (text) {
        for (int line = 0; p.size() < 64 * 1024; ++line) {
            p += QByteArray::number(line).rightJustified(6, '0');
            p += " the quick brown fox jumps over the lazy dog 0123456789\r\n";
        }
    } else {
        quint32 x = 2463534242u; // xorshift: every byte value, no pattern to compress
        for (int i = 0; i < 64 * 1024; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            p.append(char(x >> 24));
        }
    }
    return p;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int frameSize
        = args.size() == 5 && args[4].startsWith("frames:") ? args[4].mid(7).toInt() : 0;
    if (args.size() != 5
        || (args[4] != "text" && args[4] != "binary" && (frameSize < 5 || frameSize > 65539))) {
        std::fprintf(stderr,
            "usage: pty-feeder <port> <bytes-per-second> <seconds> <text|binary|frames:N>\n");
        return 2;
    }
    const double rate = args[2].toDouble();
    const qint64 durationMs = qint64(args[3].toDouble() * 1000);
    // A whole number of frames, so that the pattern repeats frame by frame.
    const QByteArray data = frameSize > 0 ? frames(frameSize) : pattern(args[4] == "text");

    QSerialPort port(args[1]);
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "pty-feeder: cannot open %s: %s\n", qPrintable(args[1]),
            qPrintable(port.errorString()));
        return 1;
    }

    qint64 handed = 0; // bytes given to the port
    int offset = 0; // position in the pattern
    QElapsedTimer clock;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(5);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        const qint64 elapsed = qMin(clock.elapsed(), durationMs);
        qint64 due = qint64(rate * elapsed / 1000.0) - handed;
        // Keep at most a quarter second queued: a slow reader shows up as
        // fewer bytes sent, not as memory here.
        due = qMin(due, qint64(rate / 4) - port.bytesToWrite());
        while (due > 0) {
            const int n = int(qMin<qint64>(due, data.size() - offset));
            port.write(data.constData() + offset, n);
            offset = (offset + n) % data.size();
            handed += n;
            due -= n;
        }
        if (clock.elapsed() >= durationMs) {
            pace.stop();
            while (port.bytesToWrite() > 0 && port.waitForBytesWritten(5000)) { }
            QTextStream(stdout) << "sent " << (handed - port.bytesToWrite()) << Qt::endl;
            app.exit(port.bytesToWrite() > 0 ? 1 : 0);
        }
    });
    clock.start();
    pace.start();
    return app.exec();
}

// A TCP client that streams text lines to a server at a fixed rate, for the
// network benchmarks: net_streamer <port> <bytes per second> <seconds>.
// It runs as its own process so that its CPU time is not the program's, and
// prints the number of bytes it handed to the system.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: net_streamer <port> <bytes per second> <seconds>\n";
        return 2;
    }
    const quint16 port = args.at(1).toUShort();
    const double rate = args.at(2).toDouble();
    const qint64 durationMs = qint64(args.at(3).toDouble() * 1000);

    // Sentence-like lines, all printable, so text mode shows every byte.
    QByteArray pattern;
    for (int i = 0; pattern.size() < 64 * 1024; ++i)
        pattern += "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*"
            + QByteArray::number(i % 100) + "\r\n";

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(3000)) {
        QTextStream(stderr) << "cannot connect: " << socket.errorString() << "\n";
        return 1;
    }

    qint64 sent = 0;
    qint64 offset = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 elapsed = qMin(clock.elapsed(), durationMs);
        qint64 due = qint64(rate * elapsed / 1000.0) - sent;
        // Keep at most a little queued here, so that "sent" means handed
        // to the system, not parked in this process.
        if (socket.bytesToWrite() > 256 * 1024)
            due = 0;
        while (due > 0) {
            const qint64 n = qMin(due, qint64(pattern.size()) - offset);
            socket.write(pattern.constData() + offset, n);
            offset = (offset + n) % pattern.size();
            sent += n;
            due -= n;
        }
        socket.flush();
        if (clock.elapsed() >= durationMs) {
            tick.stop();
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) { }
            // Stay connected a moment: the server reports a client's data
            // 100 ms after it came and drops it if the client has left.
            QTimer::singleShot(500, [&] {
                socket.disconnectFromHost();
                QTextStream(stdout) << sent << "\n";
                app.quit();
            });
        }
    });
    tick.start(5);
    return app.exec();
}

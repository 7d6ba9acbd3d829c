// The far end of the network benchmarks: it streams at a fixed rate to or
// from one of the network sub-tabs, as its own process so that its CPU time
// is not the program's.
//   net_streamer [tcp] <port> <bytes/s> <seconds>   connect to a server, stream text lines
//   net_streamer serve <port> <bytes/s> <seconds>   listen, stream to the first client
//   net_streamer udp <port> <bytes/s> <seconds>     send 1400-byte datagrams to 127.0.0.1
// "serve" prints "ready" once it listens. At the end each prints the bytes it
// handed to the system ("udp" also the number of datagrams).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <QUdpSocket>

namespace {

// Sentence-like lines, all printable, so text mode shows every byte.
QByteArray textPattern()
{
    QByteArray pattern;
    for (int i = 0; pattern.size() < 64 * 1024; ++i)
        pattern += "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*"
            + QByteArray::number(i % 100) + "\r\n";
    return pattern;
}

// Writes to a connected socket at the rate, then closes it after a pause
// that lets the other side report its last gathering window.
void streamTcp(QTcpSocket *socket, double rate, qint64 durationMs)
{
    static const QByteArray pattern = textPattern();
    auto *clock = new QElapsedTimer;
    clock->start();
    auto *tick = new QTimer(socket);
    auto *sent = new qint64(0);
    auto *offset = new qint64(0);
    tick->setTimerType(Qt::PreciseTimer);
    QObject::connect(tick, &QTimer::timeout, [=] {
        const qint64 elapsed = qMin(clock->elapsed(), durationMs);
        qint64 due = qint64(rate * elapsed / 1000.0) - *sent;
        // Keep at most a little queued here, so that "sent" means handed
        // to the system, not parked in this process.
        if (socket->bytesToWrite() > 256 * 1024)
            due = 0;
        while (due > 0) {
            const qint64 n = qMin(due, qint64(pattern.size()) - *offset);
            socket->write(pattern.constData() + *offset, n);
            *offset = (*offset + n) % pattern.size();
            *sent += n;
            due -= n;
        }
        socket->flush();
        if (clock->elapsed() >= durationMs) {
            tick->stop();
            while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(1000)) { }
            QTimer::singleShot(500, [=] {
                socket->disconnectFromHost();
                QTextStream(stdout) << *sent << "\n";
                QCoreApplication::quit();
            });
        }
    });
    tick->start(5);
}

void streamUdp(quint16 port, double rate, qint64 durationMs)
{
    static const QByteArray datagram(1400, 'u');
    auto *socket = new QUdpSocket(QCoreApplication::instance());
    auto *clock = new QElapsedTimer;
    clock->start();
    auto *tick = new QTimer(socket);
    auto *datagrams = new qint64(0);
    tick->setTimerType(Qt::PreciseTimer);
    QObject::connect(tick, &QTimer::timeout, [=] {
        const qint64 elapsed = qMin(clock->elapsed(), durationMs);
        const qint64 due = qint64(rate * elapsed / 1000.0) / datagram.size();
        while (*datagrams < due) {
            socket->writeDatagram(datagram, QHostAddress::LocalHost, port);
            ++*datagrams;
        }
        if (clock->elapsed() >= durationMs) {
            tick->stop();
            QTextStream(stdout) << *datagrams * datagram.size() << " " << *datagrams << "\n";
            QCoreApplication::quit();
        }
    });
    tick->start(5);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString mode = QStringLiteral("tcp");
    if (args.size() == 4)
        mode = args.takeFirst();
    if (args.size() != 3 || !QStringList {"tcp", "serve", "udp"}.contains(mode)) {
        QTextStream(stderr) << "usage: net_streamer [tcp|serve|udp] <port> <bytes per second> "
                               "<seconds>\n";
        return 2;
    }
    const quint16 port = args.at(0).toUShort();
    const double rate = args.at(1).toDouble();
    const qint64 durationMs = qint64(args.at(2).toDouble() * 1000);

    if (mode == QLatin1String("udp")) {
        streamUdp(port, rate, durationMs);
        return app.exec();
    }

    if (mode == QLatin1String("serve")) {
        QTcpServer server;
        if (!server.listen(QHostAddress::AnyIPv4, port)) {
            QTextStream(stderr) << "cannot listen: " << server.errorString() << "\n";
            return 1;
        }
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            server.close();
            if (socket)
                streamTcp(socket, rate, durationMs);
        });
        QTextStream(stdout) << "ready\n";
        return app.exec();
    }

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(3000)) {
        QTextStream(stderr) << "cannot connect: " << socket.errorString() << "\n";
        return 1;
    }
    streamTcp(&socket, rate, durationMs);
    return app.exec();
}

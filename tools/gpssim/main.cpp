// A GPS receiver or board for the GPS tab: replays an NMEA log or makes a
// moving fix, sends the board's sentences and files, and reads back and
// checks the map snapshots the tab replies with.
#include "Conversions.h"
#include "NmeaWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkDatagram>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>
#include <cstdio>

namespace {

const char *kUsage = R"(usage: marlune-gpssim WHERE STEP...

WHERE is one of:
  --port DEVICE [--baud N]   a serial device
  --tcp HOST:PORT            connect to the GPS tab's TCP server
  --tcp-server PORT          serve on this TCP port of every address and wait
                             (--accept MS, 30000) for the tab to connect
  --udp HOST:PORT            send datagrams there, one per write; replies
                             come back to the port they were sent from

Steps run in the order given:
  --replay FILE        send the lines of an NMEA log, --hz lines a second
  --move LAT,LON       a moving fix from there: RMC, VTG, GGA, GSA, GSV, --hz
                       fixes a second, --count fixes, --speed m/s, --course deg
  --send BODY          one sentence, e.g. --send KZSET,15,N,RGB565,160,120
                       (adds "$", the checksum and CR LF)
  --file PATH          send a file with KZFLE (named --as NAME, else its name)
  --reply              read the snapshot reply to the last KZLOC and check it
                       against the last KZSET sent (default RGB565 320x240)
  --save-reply PATH    write the last reply's picture (PNG, or the JPEG itself)
  --sleep MS           wait
  --stream SECONDS     a receiver sending --hz fixes a second in real time,
                       each followed by its share of --burst bytes a second
                       of extra sentences (GPTXT); prints the number of
                       sentences and bytes sent and the last fix's time
Settings, for the steps after them:
  --hz N (10)  --count N (10)  --speed M/S (10)  --course DEG (45)
  --burst BYTES/S (102400)
  --epoch single|multi (single: RMC VTG GGA GSA GSV; multi: a GNSS receiver,
                       RMC VTG GGA and four GSA every fix, the GSV of four
                       systems once a second)
  --talker XX (GP)  --as NAME  --timeout MS (10000, for --reply)
Prints one line per step; exits 1 when a reply is wrong or missing.
)";

struct Settings {
    double hz = 10;
    int count = 10;
    double speed = 10;
    double course = 45;
    QByteArray talker = "GP";
    QString as;
    int timeoutMs = 10000;
    int burst = 100 * 1024;
    bool multi = false;
    // What the board asked for.
    bool jpg = false;
    int w = 320, h = 240;
};

QTextStream out(stdout);

int fail(const QString &text)
{
    out << "error: " << text << Qt::endl;
    return 1;
}

constexpr int kMaxDatagram = 65507;

class Link {
public:
    QIODevice *dev = nullptr;
    QSerialPort serial;
    QTcpSocket tcp;
    QTcpServer server;
    QTcpSocket *accepted = nullptr;
    QUdpSocket udp;
    QHostAddress udpTarget;
    quint16 udpPort = 0;

    bool write(const QByteArray &bytes)
    {
        if (dev == &udp) {
            // One datagram per write, as a board's network module sends.
            for (int at = 0; at < bytes.size(); at += kMaxDatagram) {
                const QByteArray part = bytes.mid(at, kMaxDatagram);
                if (udp.writeDatagram(part, udpTarget, udpPort) != part.size())
                    return false;
            }
            return true;
        }
        if (dev->write(bytes) != bytes.size())
            return false;
        while (dev->bytesToWrite() > 0) {
            if (!dev->waitForBytesWritten(5000))
                return false;
        }
        return true;
    }

    // Reads until done() says the bytes are complete, or the time is up.
    template <typename Done> QByteArray readUntil(Done done, int timeoutMs)
    {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (!done(got) && clock.elapsed() < timeoutMs) {
            if (dev == &udp) {
                if (udp.hasPendingDatagrams() || udp.waitForReadyRead(50)) {
                    while (udp.hasPendingDatagrams())
                        got += udp.receiveDatagram().data();
                }
                continue;
            }
            if (dev->bytesAvailable() > 0 || dev->waitForReadyRead(50))
                got += dev->readAll();
            auto *socket = qobject_cast<QTcpSocket *>(dev);
            if (socket && socket->state() != QAbstractSocket::ConnectedState
                && !socket->bytesAvailable())
                break;
        }
        return got;
    }
};

void applyKzset(Settings &s, const QByteArray &body)
{
    const QList<QByteArray> f = body.split(',');
    if (f.size() < 6 || f.at(0) != "KZSET")
        return;
    if (f.at(3) == "JPG")
        s.jpg = true;
    else if (f.at(3) == "RGB565")
        s.jpg = false;
    if (f.at(4).toInt() > 0 && f.at(4).toInt() <= 2048)
        s.w = f.at(4).toInt();
    if (f.at(5).toInt() > 0 && f.at(5).toInt() <= 2048)
        s.h = f.at(5).toInt();
}

// Reads one reply and checks its frame; the picture goes to *picture.
int readReply(Link &link, const Settings &s, QByteArray *picture)
{
    static const QByteArray head("\x24\x02\xFD", 3), tail("\xFD\x02", 2);
    const qint64 rgbSize = 7 + qint64(s.w) * s.h * 2 + 2;
    const QByteArray reply = link.readUntil(
        [&](const QByteArray &got) {
            if (got.size() < 7)
                return false;
            if (!got.startsWith(head))
                return true;
            return s.jpg ? got.contains(QByteArray("\xFF\xD9", 2) + tail) : got.size() >= rgbSize;
        },
        s.timeoutMs);
    if (reply.size() < 9 || !reply.startsWith(head))
        return fail(QStringLiteral("no reply (%1 bytes)").arg(reply.size()));
    const quint32 length = qFromLittleEndian<quint32>(reply.constData() + 3);
    if (!reply.endsWith(tail))
        return fail(QStringLiteral("reply of %1 bytes does not end with FD 02").arg(reply.size()));
    *picture = reply.mid(7, reply.size() - 9);
    if (s.jpg) {
        if (length != 0 || !picture->startsWith("\xFF\xD8") || !picture->endsWith("\xFF\xD9"))
            return fail(QStringLiteral("JPG reply: length %1, not a JPEG").arg(length));
        const QImage image = QImage::fromData(*picture, "JPG");
        out << "reply JPG " << image.width() << 'x' << image.height() << ' ' << reply.size()
            << " bytes ok" << Qt::endl;
        return 0;
    }
    if (reply.size() != rgbSize || length != quint32(s.w * s.h * 2))
        return fail(QStringLiteral("RGB565 reply: %1 bytes, length field %2, wanted %3x%4")
                        .arg(reply.size())
                        .arg(length)
                        .arg(s.w)
                        .arg(s.h));
    out << "reply RGB565 " << s.w << 'x' << s.h << ' ' << reply.size() << " bytes, first pixel "
        << picture->left(2).toHex(' ').toUpper() << " ok" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || args.contains(QStringLiteral("--help"))) {
        fputs(kUsage, stderr);
        return 2;
    }

    Link link;
    const QString kind = args.takeFirst();
    const QString where = args.takeFirst();
    if (kind == QLatin1String("--port")) {
        int baud = 115200;
        if (args.size() >= 2 && args.first() == QLatin1String("--baud")) {
            args.takeFirst();
            baud = args.takeFirst().toInt();
        }
        link.serial.setPortName(where);
        link.serial.setBaudRate(baud);
        if (!link.serial.open(QIODevice::ReadWrite)) {
            out << "cannot open " << where << ": " << link.serial.errorString() << Qt::endl;
            return 2;
        }
        link.dev = &link.serial;
    } else if (kind == QLatin1String("--tcp-server")) {
        int acceptMs = 30000;
        if (args.size() >= 2 && args.first() == QLatin1String("--accept")) {
            args.takeFirst();
            acceptMs = args.takeFirst().toInt();
        }
        if (!link.server.listen(QHostAddress::Any, quint16(where.toUInt()))) {
            out << "cannot listen on " << where << ": " << link.server.errorString() << Qt::endl;
            return 2;
        }
        out << "listening on " << link.server.serverPort() << Qt::endl;
        if (!link.server.waitForNewConnection(acceptMs)) {
            out << "nobody connected to " << where << Qt::endl;
            return 2;
        }
        link.accepted = link.server.nextPendingConnection();
        link.server.close(); // one tab at a time
        link.dev = link.accepted;
        out << "connected " << link.accepted->peerAddress().toString() << ':'
            << link.accepted->peerPort() << Qt::endl;
    } else if (kind == QLatin1String("--udp")) {
        const int colon = where.lastIndexOf(QLatin1Char(':'));
        link.udpTarget = QHostAddress(where.left(colon));
        link.udpPort = quint16(where.mid(colon + 1).toUInt());
        if (link.udpTarget.isNull() || !link.udpPort
            || !link.udp.bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
            out << "cannot send to " << where << ": " << link.udp.errorString() << Qt::endl;
            return 2;
        }
        link.dev = &link.udp;
    } else if (kind == QLatin1String("--tcp")) {
        const int colon = where.lastIndexOf(QLatin1Char(':'));
        link.tcp.connectToHost(where.left(colon), quint16(where.mid(colon + 1).toUInt()));
        if (!link.tcp.waitForConnected(5000)) {
            out << "cannot connect to " << where << ": " << link.tcp.errorString() << Qt::endl;
            return 2;
        }
        link.dev = &link.tcp;
    } else {
        fputs(kUsage, stderr);
        return 2;
    }

    Settings s;
    QByteArray lastPicture;
    bool lastJpg = false;
    int lastW = 0, lastH = 0;
    while (!args.isEmpty()) {
        const QString opt = args.takeFirst();
        if (args.isEmpty() && opt != QLatin1String("--reply")) {
            fputs(kUsage, stderr);
            return 2;
        }
        if (opt == QLatin1String("--reply")) {
            if (readReply(link, s, &lastPicture) != 0)
                return 1;
            lastJpg = s.jpg;
            lastW = s.w;
            lastH = s.h;
            continue;
        }
        const QString value = args.takeFirst();
        if (opt == QLatin1String("--hz")) {
            s.hz = qMax(0.1, value.toDouble());
        } else if (opt == QLatin1String("--count")) {
            s.count = value.toInt();
        } else if (opt == QLatin1String("--speed")) {
            s.speed = value.toDouble();
        } else if (opt == QLatin1String("--course")) {
            s.course = value.toDouble();
        } else if (opt == QLatin1String("--talker")) {
            s.talker = value.toLatin1().left(2);
        } else if (opt == QLatin1String("--as")) {
            s.as = value;
        } else if (opt == QLatin1String("--timeout")) {
            s.timeoutMs = value.toInt();
        } else if (opt == QLatin1String("--burst")) {
            s.burst = value.toInt();
        } else if (opt == QLatin1String("--epoch")) {
            if (value != QLatin1String("single") && value != QLatin1String("multi")) {
                fputs(kUsage, stderr);
                return 2;
            }
            s.multi = value == QLatin1String("multi");
        } else if (opt == QLatin1String("--stream")) {
            const QByteArray text = NmeaWriter::sentence(
                "GPTXT,01,01,02,burst data from a board that sends in bursts, padded to length");
            NmeaWriter::Fix fix;
            fix.speed = s.speed;
            fix.course = s.course;
            quint64 sentences = 0, bytes = 0;
            double burstOwed = 0;
            QElapsedTimer clock;
            clock.start();
            const qint64 ticks = qint64(value.toDouble() * s.hz);
            NmeaWriter::Fix last = fix;
            for (qint64 tick = 0; tick < ticks; ++tick) {
                // The GSV reports go with the first fix of each second.
                const bool satellites = qint64(tick / s.hz) != qint64((tick - 1) / s.hz) || !tick;
                QByteArray chunk = s.multi ? NmeaWriter::multiEpoch(fix, satellites)
                                           : NmeaWriter::epoch(fix, s.talker);
                sentences += chunk.count('$');
                burstOwed += s.burst / s.hz;
                for (; burstOwed >= text.size(); burstOwed -= text.size()) {
                    chunk += text;
                    ++sentences;
                }
                if (!link.write(chunk))
                    return fail(QStringLiteral("write failed"));
                bytes += chunk.size();
                last = fix;
                fix = NmeaWriter::moved(fix, 1 / s.hz);
                const qint64 due = qint64((tick + 1) * 1000 / s.hz) - clock.elapsed();
                if (due > 0)
                    QThread::msleep(ulong(due));
            }
            out << "streamed " << sentences << " sentences " << bytes << " bytes in "
                << clock.elapsed() << " ms, last fix "
                << last.utc.time().toString(QStringLiteral("hh:mm:ss.zzz")) << ' '
                << QString::number(last.lat, 'f', 7) << ',' << QString::number(last.lon, 'f', 7)
                << Qt::endl;
        } else if (opt == QLatin1String("--sleep")) {
            QThread::msleep(value.toULong());
        } else if (opt == QLatin1String("--send")) {
            const QByteArray body = text_to_bytes(value);
            applyKzset(s, body);
            if (!link.write(NmeaWriter::sentence(body)))
                return fail(QStringLiteral("write failed"));
            out << "sent " << value << Qt::endl;
        } else if (opt == QLatin1String("--file")) {
            QFile f(value);
            if (!f.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read %1").arg(value));
            const QString name = s.as.isEmpty() ? QFileInfo(value).fileName() : s.as;
            const QByteArray data = f.readAll();
            if (!link.write(NmeaWriter::file(name, data)))
                return fail(QStringLiteral("write failed"));
            out << "sent file " << name << ' ' << data.size() << " bytes" << Qt::endl;
        } else if (opt == QLatin1String("--replay")) {
            QFile f(value);
            if (!f.open(QIODevice::ReadOnly))
                return fail(QStringLiteral("cannot read %1").arg(value));
            int lines = 0;
            while (!f.atEnd()) {
                QByteArray line = f.readLine().trimmed();
                if (line.isEmpty())
                    continue;
                if (!link.write(line + "\r\n"))
                    return fail(QStringLiteral("write failed"));
                ++lines;
                QThread::msleep(ulong(1000 / s.hz));
            }
            out << "replayed " << lines << " lines" << Qt::endl;
        } else if (opt == QLatin1String("--move")) {
            NmeaWriter::Fix fix;
            fix.lat = value.section(QLatin1Char(','), 0, 0).toDouble();
            fix.lon = value.section(QLatin1Char(','), 1, 1).toDouble();
            fix.speed = s.speed;
            fix.course = s.course;
            for (int i = 0; i < s.count; ++i) {
                if (!link.write(NmeaWriter::epoch(fix, s.talker)))
                    return fail(QStringLiteral("write failed"));
                if (i + 1 < s.count) {
                    QThread::msleep(ulong(1000 / s.hz));
                    fix = NmeaWriter::moved(fix, 1 / s.hz);
                }
            }
            out << "moved " << s.count << " fixes to " << QString::number(fix.lat, 'f', 7) << ','
                << QString::number(fix.lon, 'f', 7) << Qt::endl;
        } else if (opt == QLatin1String("--save-reply")) {
            if (lastPicture.isEmpty())
                return fail(QStringLiteral("no reply to save"));
            QFile f(value);
            bool ok = false;
            if (lastJpg) {
                ok = f.open(QIODevice::WriteOnly) && f.write(lastPicture) == lastPicture.size();
            } else {
                const QImage image(reinterpret_cast<const uchar *>(lastPicture.constData()), lastW,
                    lastH, lastW * 2, QImage::Format_RGB16);
                ok = image.save(value, "PNG");
            }
            if (!ok)
                return fail(QStringLiteral("cannot write %1").arg(value));
            out << "saved " << value << Qt::endl;
        } else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    if (link.dev != &link.udp)
        link.dev->waitForBytesWritten(1000);
    link.dev->close();
    return 0;
}

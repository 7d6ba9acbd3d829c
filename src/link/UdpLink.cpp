#include "UdpLink.h"

#include "SocketTuning.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QUdpSocket>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <sys/stat.h>
#endif

UdpLink::UdpLink(QObject *parent) : Link(Kind::Udp, parent), m_socket(new QUdpSocket(this))
{
    connect(m_socket, &QUdpSocket::readyRead, this, &UdpLink::readPending);
}

quint16 UdpLink::boundPort() const
{
    return m_socket->state() == QAbstractSocket::BoundState ? m_socket->localPort() : m_port;
}

QString UdpLink::peerText() const
{
    if (m_peerPort == 0)
        return QString();
    return QStringLiteral("%1:%2").arg(m_peerAddress.toString()).arg(m_peerPort);
}

QString UdpLink::displayName() const
{
    return QStringLiteral("UDP :%1").arg(boundPort());
}

LinkProperties UdpLink::properties() const
{
    return {{QStringLiteral("kind"), kindKey(kind())}, {QStringLiteral("name"), displayName()},
        {QStringLiteral("port"), QString::number(boundPort())},
        {QStringLiteral("peer"), peerText()}};
}

void UdpLink::open()
{
    if (isActive())
        return;
    setState(State::Opening);
    m_peerAddress.clear();
    m_peerPort = 0;
    if (!m_socket->bind(m_address, m_port)) {
        setState(State::Failed, m_socket->errorString());
        return;
    }
    m_receiveBuffer = SocketTuning::growReceiveBuffer(m_socket, kReceiveBuffer);
    m_dropsAtOpen = systemDrops();
    setState(State::Open);
}

void UdpLink::close()
{
    if (state() == State::Open)
        readPending();
    m_socket->abort();
    setState(State::Closed);
}

qint64 UdpLink::write(const QByteArray &bytes)
{
    if (state() != State::Open)
        return refuseWrite(tr("UDP端口未打开"));
    if (m_peerPort == 0)
        return refuseWrite(tr("还没有收到过数据报，不知道发给谁"));
    for (int at = 0; at < bytes.size(); at += kMaxDatagram) {
        const QByteArray piece = bytes.mid(at, kMaxDatagram);
        if (m_socket->writeDatagram(piece, m_peerAddress, m_peerPort) < 0)
            return refuseWrite(m_socket->errorString());
    }
    return acceptWrite(bytes.size());
}

void UdpLink::readPending()
{
    while (state() == State::Open && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_socket->receiveDatagram();
        if (!d.isValid())
            return;
        QHostAddress from = d.senderAddress();
        bool mapped = false;
        const quint32 v4 = from.toIPv4Address(&mapped);
        if (mapped)
            from = QHostAddress(v4);
        if (from != m_peerAddress || quint16(d.senderPort()) != m_peerPort) {
            m_peerAddress = from;
            m_peerPort = quint16(d.senderPort());
            emit peerChanged(peerText());
        }
        deliver(d.data());
    }
}

qint64 UdpLink::droppedDatagrams() const
{
    if (m_dropsAtOpen < 0 || state() != State::Open)
        return -1;
    const qint64 now = systemDrops();
    return now < 0 ? -1 : now - m_dropsAtOpen;
}

// The "drops" column of this socket's line in /proc/net/udp (or udp6), found
// by the socket's inode.
qint64 UdpLink::systemDrops() const
{
#ifdef Q_OS_LINUX
    struct stat st;
    const int fd = int(m_socket->socketDescriptor());
    if (fd < 0 || fstat(fd, &st) != 0)
        return -1;
    const QByteArray inode = QByteArray::number(quint64(st.st_ino));
    for (const char *path : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile f(QString::fromLatin1(path));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        f.readLine(); // column names
        for (;;) {
            const QByteArray line = f.readLine();
            if (line.isEmpty())
                break;
            const QList<QByteArray> fields = line.simplified().split(' ');
            // sl local rem st tx:rx tr:tm retr uid timeout inode ref pointer drops
            if (fields.size() >= 13 && fields.at(9) == inode)
                return fields.at(12).toLongLong();
        }
    }
#endif
    return -1;
}

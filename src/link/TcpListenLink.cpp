#include "TcpListenLink.h"

#include "SocketTuning.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
QString endpointText(const QTcpSocket *s)
{
    QHostAddress a = s->peerAddress();
    bool mapped = false;
    const quint32 v4 = a.toIPv4Address(&mapped);
    if (mapped)
        a = QHostAddress(v4);
    return QStringLiteral("%1:%2").arg(a.toString()).arg(s->peerPort());
}
} // namespace

TcpListenLink::TcpListenLink(QObject *parent)
    : Link(Kind::TcpServer, parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TcpListenLink::onNewConnection);
}

quint16 TcpListenLink::serverPort() const
{
    return m_server->isListening() ? m_server->serverPort() : m_port;
}

QString TcpListenLink::peerText() const
{
    return m_peer ? endpointText(m_peer) : QString();
}

QString TcpListenLink::displayName() const
{
    return tr("TCP服务器 :%1").arg(serverPort());
}

LinkProperties TcpListenLink::properties() const
{
    return {{QStringLiteral("kind"), kindKey(kind())}, {QStringLiteral("name"), displayName()},
        {QStringLiteral("port"), QString::number(serverPort())},
        {QStringLiteral("peer"), peerText()}};
}

void TcpListenLink::open()
{
    if (isActive())
        return;
    setState(State::Opening);
    if (!m_server->listen(m_address, m_port)) {
        setState(State::Failed, m_server->errorString());
        return;
    }
    setState(State::Waiting);
}

void TcpListenLink::close()
{
    if (m_peer) {
        readAvailable();
        QTcpSocket *peer = m_peer;
        m_peer = nullptr;
        peer->disconnect(this);
        peer->flush();
        peer->disconnectFromHost();
        peer->abort();
        peer->deleteLater();
        emit peerChanged(QString());
    }
    // Arrivals still being decided go with the server's children.
    const auto pending = m_server->findChildren<QTcpSocket *>();
    for (QTcpSocket *s : pending)
        refuse(s);
    m_server->close();
    setState(State::Closed);
}

void TcpListenLink::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (!m_peer) {
            adopt(socket);
            continue;
        }
        // The present peer may have left already, its end not yet handled.
        socket->setParent(m_server);
        QTimer::singleShot(kArrivalWaitMs, socket, [this, socket] { decide(socket); });
    }
}

void TcpListenLink::decide(QTcpSocket *socket)
{
    if (m_peer || !m_server->isListening())
        refuse(socket);
    else
        adopt(socket);
}

void TcpListenLink::refuse(QTcpSocket *socket)
{
    const QString who = endpointText(socket);
    socket->abort();
    socket->setParent(nullptr); // no longer among the arrivals being decided
    socket->deleteLater();
    ++m_refused;
    emit peerRefused(who);
}

void TcpListenLink::adopt(QTcpSocket *socket)
{
    socket->setParent(this);
    if (socket->state() != QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0) {
        socket->deleteLater(); // it came and went before it was taken
        return;
    }
    m_peer = socket;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    SocketTuning::quickKeepAlive(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == m_peer)
            readAvailable();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket == m_peer)
            peerGone();
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        if (socket == m_peer && socket->state() != QAbstractSocket::ConnectedState)
            peerGone();
    });
    setLastError(QString());
    emit peerChanged(endpointText(socket));
    setState(State::Open);
    readAvailable();
    if (m_peer == socket && socket->state() != QAbstractSocket::ConnectedState)
        peerGone();
}

void TcpListenLink::peerGone()
{
    if (!m_peer)
        return;
    readAvailable();
    QTcpSocket *peer = m_peer;
    if (!peer)
        return;
    m_peer = nullptr;
    setLastError(peer->error() == QAbstractSocket::RemoteHostClosedError ? tr("对方断开了连接")
                                                                         : peer->errorString());
    peer->disconnect(this);
    peer->abort();
    peer->deleteLater();
    emit peerChanged(QString());
    if (state() == State::Open)
        setState(State::Waiting);
}

qint64 TcpListenLink::write(const QByteArray &bytes)
{
    if (state() != State::Open || !m_peer)
        return refuseWrite(tr("没有连接的设备"));
    const qint64 n = m_peer->write(bytes);
    if (n < 0)
        return refuseWrite(m_peer->errorString());
    return acceptWrite(n);
}

qint64 TcpListenLink::bytesToWrite() const
{
    return m_peer && state() == State::Open ? m_peer->bytesToWrite() : 0;
}

void TcpListenLink::readAvailable()
{
    while (m_peer && state() == State::Open) {
        const qint64 n = qMin<qint64>(m_peer->bytesAvailable(), kMaxRead);
        if (n <= 0)
            return;
        deliver(m_peer->read(n));
    }
}

#include "TcpConnectLink.h"

#include "SocketTuning.h"

#include <QTcpSocket>

TcpConnectLink::TcpConnectLink(QObject *parent)
    : Link(Kind::TcpClient, parent), m_socket(new QTcpSocket(this))
{
    m_retry.setSingleShot(true);
    m_attemptWindow.setSingleShot(true);
    m_attemptWindow.setInterval(kAttemptMs);
    connect(&m_retry, &QTimer::timeout, this, &TcpConnectLink::attempt);
    connect(&m_attemptWindow, &QTimer::timeout, this, [this] {
        if (state() == State::Opening)
            lost(tr("连接超时"));
    });
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        if (state() != State::Opening)
            return;
        m_attemptWindow.stop();
        m_backoffMs = kFirstBackoffMs;
        ++m_connections;
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        SocketTuning::quickKeepAlive(m_socket);
        setLastError(QString());
        setState(State::Open);
        readAvailable();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        if (state() == State::Open)
            readAvailable();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { lost(m_socket->errorString()); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (state() == State::Open)
            lost(tr("服务器断开了连接"));
    });
}

void TcpConnectLink::setTarget(const QString &host, quint16 port)
{
    m_host = host;
    m_port = port;
}

QString TcpConnectLink::displayName() const
{
    return QStringLiteral("TCP %1:%2").arg(m_host).arg(m_port);
}

LinkProperties TcpConnectLink::properties() const
{
    return {{QStringLiteral("kind"), kindKey(kind())}, {QStringLiteral("name"), displayName()},
        {QStringLiteral("host"), m_host}, {QStringLiteral("port"), QString::number(m_port)}};
}

void TcpConnectLink::open()
{
    if (isActive())
        return;
    m_backoffMs = kFirstBackoffMs;
    m_connections = 0;
    attempt();
}

void TcpConnectLink::attempt()
{
    m_retry.stop();
    m_socket->abort();
    setState(State::Opening);
    m_attemptWindow.start();
    m_socket->connectToHost(m_host, m_port);
}

void TcpConnectLink::lost(const QString &reason)
{
    if (m_closing || (state() != State::Opening && state() != State::Open))
        return;
    m_attemptWindow.stop();
    if (state() == State::Open)
        readAvailable(); // what the server sent before it went is delivered first
    if (state() != State::Opening && state() != State::Open)
        return; // a handler closed the link
    setLastError(reason);
    // Waiting before the abort, whose own reports then find nothing to do.
    setState(State::Waiting);
    m_socket->abort();
    if (state() != State::Waiting)
        return;
    m_retry.start(m_backoffMs);
    m_backoffMs = qMin(m_backoffMs * 2, kMaxBackoffMs);
}

void TcpConnectLink::close()
{
    m_retry.stop();
    m_attemptWindow.stop();
    if (state() == State::Open)
        readAvailable();
    // Queued bytes go out before the connection ends; a peer that does not
    // take them is not waited for. The socket's reports meanwhile are not
    // a lost connection.
    m_closing = true;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->flush();
        m_socket->disconnectFromHost();
    }
    m_socket->abort();
    m_closing = false;
    m_retry.stop();
    setState(State::Closed);
}

qint64 TcpConnectLink::write(const QByteArray &bytes)
{
    if (state() != State::Open)
        return refuseWrite(tr("未连接到服务器"));
    const qint64 n = m_socket->write(bytes);
    if (n < 0)
        return refuseWrite(m_socket->errorString());
    return acceptWrite(n);
}

qint64 TcpConnectLink::bytesToWrite() const
{
    return state() == State::Open ? m_socket->bytesToWrite() : 0;
}

void TcpConnectLink::readAvailable()
{
    while (state() == State::Open) {
        const qint64 n = qMin<qint64>(m_socket->bytesAvailable(), kMaxRead);
        if (n <= 0)
            return;
        deliver(m_socket->read(n));
    }
}

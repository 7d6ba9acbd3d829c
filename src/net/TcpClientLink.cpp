#include "TcpClientLink.h"

#include <QTcpSocket>

TcpClientLink::TcpClientLink(QObject *parent) : QObject(parent), m_socket(new QTcpSocket(this))
{
    m_socket->setObjectName(QStringLiteral("tcpSocket"));
    for (QTimer *timer : {&m_connectWindow, &m_closeWindow, &m_gather})
        timer->setSingleShot(true);
    m_connectWindow.setInterval(kConnectWindowMs);
    m_closeWindow.setInterval(kCloseWindowMs);
    m_gather.setInterval(kGatherMs);

    connect(&m_connectWindow, &QTimer::timeout, this, [this] {
        if (m_state == State::Connecting)
            endAttempt();
    });
    connect(&m_closeWindow, &QTimer::timeout, this, [this] {
        if (m_state == State::Closing)
            finishClose();
    });
    connect(&m_gather, &QTimer::timeout, this, &TcpClientLink::reportReceived);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        if (!m_gather.isActive())
            m_gather.start();
    });
    connect(m_socket, &QTcpSocket::connected, this, &TcpClientLink::onConnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpClientLink::onError);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpClientLink::onDisconnected);
}

void TcpClientLink::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void TcpClientLink::open(const QString &host, quint16 port)
{
    if (m_state != State::Idle)
        return;
    m_socket->abort(); // nothing of an earlier connection may linger
    m_peerAddress.clear();
    m_peerPort = 0;
    setState(State::Connecting);
    m_connectWindow.start();
    m_socket->connectToHost(host, port, QIODevice::ReadWrite);
}

void TcpClientLink::close()
{
    switch (m_state) {
    case State::Idle:
    case State::Closing:
        return;
    case State::Connecting:
        m_connectWindow.stop();
        m_socket->abort();
        setState(State::Idle);
        return;
    case State::Connected:
        break;
    }
    reportReceived();
    if (m_state != State::Connected)
        return; // the owner's handler closed it meanwhile
    setState(State::Closing);
    m_closeWindow.start();
    m_socket->disconnectFromHost();
    // Nothing left to send: the socket is closed already.
    if (m_state == State::Closing && m_socket->state() == QAbstractSocket::UnconnectedState)
        finishClose();
}

bool TcpClientLink::send(const QByteArray &data)
{
    if (m_state != State::Connected)
        return false;
    m_socket->write(data);
    return true;
}

QByteArray TcpClientLink::takeReceived()
{
    const QByteArray data = m_socket->readAll();
    m_bytesReceived += data.size();
    return data;
}

QHostAddress TcpClientLink::localAddress() const
{
    return m_socket->localAddress();
}

quint16 TcpClientLink::localPort() const
{
    return m_socket->localPort();
}

void TcpClientLink::onConnected()
{
    if (m_state != State::Connecting)
        return;
    m_connectWindow.stop();
    m_peerAddress = m_socket->peerAddress();
    m_peerPort = m_socket->peerPort();
    setState(State::Connected);
    emit connected();
}

void TcpClientLink::reportReceived()
{
    m_gather.stop();
    if (m_socket->bytesAvailable() > 0)
        emit dataReady();
}

// An attempt that did not connect is aborted: a late completion would
// otherwise carry the user's next data to a server the user gave up on.
void TcpClientLink::endAttempt()
{
    m_connectWindow.stop();
    m_socket->abort();
    setState(State::Idle);
    emit connectFailed();
}

void TcpClientLink::finishClose()
{
    m_closeWindow.stop();
    reportReceived();
    if (m_state != State::Closing)
        return; // the owner's handler ended it meanwhile
    // Idle before the abort: aborting a socket that is still closing reports
    // its disconnection at once, and that must not finish the close again.
    setState(State::Idle);
    m_socket->abort(); // a no-op once the peer has acknowledged the close
    emit closed();
}

void TcpClientLink::onError()
{
    const QString reason = m_socket->errorString();
    switch (m_state) {
    case State::Idle:
        return;
    case State::Connecting:
        emit failed(reason);
        if (m_state == State::Connecting && m_socket->state() == QAbstractSocket::UnconnectedState)
            endAttempt();
        return;
    case State::Connected:
        // What the server sent before it went away is shown first.
        reportReceived();
        if (m_state != State::Connected)
            return;
        setState(State::Idle);
        m_socket->abort();
        emit failed(reason);
        return;
    case State::Closing:
        // The peer ended it first; the close is complete either way.
        finishClose();
        return;
    }
}

void TcpClientLink::onDisconnected()
{
    if (m_state == State::Closing)
        finishClose();
    else if (m_state == State::Connected)
        onError(); // a close without an error report still ends the connection
}

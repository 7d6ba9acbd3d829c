#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// The TCP client sub-tab's one connection, with its state in one place:
// idle, connecting, connected or closing. Every path ends in a known state
// with the socket really closed:
// - an attempt that has not connected within the connect window is
//   aborted, so it cannot complete later behind the user's back;
// - a close never waits: it ends when the peer acknowledges it, or is
//   aborted after the close window (a peer that never reads);
// - received bytes are gathered for 100 ms and reported as one piece, and
//   what came before an error or a close is reported before it.
class TcpClientLink : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Connecting, Connected, Closing };
    Q_ENUM(State)

    static const int kConnectWindowMs = 1000;
    static const int kCloseWindowMs = 1000;
    static const int kGatherMs = 100;

    explicit TcpClientLink(QObject *parent = nullptr);

    State state() const { return m_state; }

    // Starts an attempt; only when idle.
    void open(const QString &host, quint16 port);
    // Ends an attempt at once, or closes a connection (see above).
    void close();
    // Queues bytes to the server; only when connected, so that nothing is
    // left to go out on some later connection. Returns false otherwise.
    bool send(const QByteArray &data);

    // Everything received and not yet taken.
    QByteArray takeReceived();
    qint64 bytesReceived() const { return m_bytesReceived; }

    // The connection's own end (null and 0 when not connected) and the
    // server it is or was last connected to.
    QHostAddress localAddress() const;
    quint16 localPort() const;
    QHostAddress peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }

signals:
    void stateChanged(TcpClientLink::State state);
    void connected();
    // The attempt ended without a connection (refused, unreachable, timed out).
    void connectFailed();
    // A close the user asked for is complete.
    void closed();
    // The socket failed: refused, unreachable, the server closed, ...
    void failed(const QString &reason);
    // Received bytes wait in takeReceived().
    void dataReady();

private:
    void setState(State state);
    void onConnected();
    void onError();
    void onDisconnected();
    void reportReceived();
    void endAttempt();
    void finishClose();

    QTcpSocket *m_socket;
    State m_state = State::Idle;
    QTimer m_connectWindow;
    QTimer m_closeWindow;
    QTimer m_gather;
    QHostAddress m_peerAddress;
    quint16 m_peerPort = 0;
    qint64 m_bytesReceived = 0;
};

#pragma once

#include "LinkProperties.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// A stream of bytes from somewhere and a way to write back: a serial port, a
// TCP connection in either direction, UDP datagrams or a recording. The
// viewers (frame recogniser, terminal, GPS parser) read received() and never
// learn which kind it is.
//
// received() comes once per read, at most kMaxRead bytes, never empty; a
// recording replays exactly these pieces. States:
// - Closed: not in use (also after close());
// - Opening: a port, socket or file is being opened, a connection tried;
// - Waiting: ready, but nobody at the far end yet (a server without its
//   peer, a client between two attempts);
// - Open: bytes flow;
// - Failed: could not open; failed() said why. open() tries again.
class Link : public QObject {
    Q_OBJECT
public:
    enum class Kind { Serial, TcpClient, TcpServer, Udp, Replay };
    Q_ENUM(Kind)
    enum class State { Closed, Opening, Waiting, Open, Failed };
    Q_ENUM(State)

    static constexpr int kMaxRead = 64 * 1024;

    Kind kind() const { return m_kind; }
    State state() const { return m_state; }
    bool isActive() const { return m_state != State::Closed && m_state != State::Failed; }

    // For the interface: "TCP 192.168.4.1:8080", "UDP :6000"...
    virtual QString displayName() const = 0;
    // kind, name and the settings, for a recording's header.
    virtual LinkProperties properties() const = 0;

    virtual void open() = 0;
    virtual void close() = 0;
    // Queues bytes to the far end. Returns how many were taken (all of
    // them), or -1 when there is nobody to send to; writeError() says why.
    virtual qint64 write(const QByteArray &bytes) = 0;
    QString writeError() const { return m_writeError; }
    // What the link took and has not passed on yet (a port's or socket's
    // buffer): a sender that keeps writing while this grows outruns the
    // far end.
    virtual qint64 bytesToWrite() const { return 0; }
    // Why the link last failed or lost its peer.
    QString lastError() const { return m_lastError; }

    // Received since construction.
    quint64 bytesReceived() const { return m_bytesReceived; }
    quint64 readsReceived() const { return m_readsReceived; }

    static QString kindKey(Kind kind); // "serial", "tcp-client"...
    static bool kindFromKey(const QString &key, Kind *kind);

signals:
    void received(const QByteArray &bytes);
    void stateChanged(Link::State state);
    void opened();
    void closed();
    void failed(const QString &reason);

protected:
    Link(Kind kind, QObject *parent);
    // Enters a state; Failed carries its reason to failed().
    void setState(State state, const QString &reason = QString());
    void setLastError(const QString &reason) { m_lastError = reason; }
    qint64 refuseWrite(const QString &reason);
    qint64 acceptWrite(qint64 n);
    void deliver(const QByteArray &bytes);

private:
    Kind m_kind;
    State m_state = State::Closed;
    QString m_lastError;
    QString m_writeError;
    quint64 m_bytesReceived = 0;
    quint64 m_readsReceived = 0;
};

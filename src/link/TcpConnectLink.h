#pragma once

#include "Link.h"

#include <QTimer>

class QTcpSocket;

// A TCP client to a board's server that keeps itself connected: when the
// connection cannot be made or is lost (the board rebooted), it tries again
// after a pause that doubles from 100 ms up to kMaxBackoffMs, so a server
// that comes back is reached within about a second. An attempt that hangs
// (no answer at all) is given up after kAttemptMs. Bytes written while not
// connected are refused, never kept for a later connection.
//
// States: Opening while an attempt runs, Open while connected, Waiting
// between attempts (lastError() says why the last one ended).
class TcpConnectLink : public Link {
    Q_OBJECT
public:
    static constexpr int kFirstBackoffMs = 100;
    static constexpr int kMaxBackoffMs = 1000;
    static constexpr int kAttemptMs = 3000;

    explicit TcpConnectLink(QObject *parent = nullptr);

    void setTarget(const QString &host, quint16 port);
    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    // Connections made since open(); more than one means it reconnected.
    int connections() const { return m_connections; }

    QString displayName() const override;
    LinkProperties properties() const override;
    void open() override;
    void close() override;
    qint64 write(const QByteArray &bytes) override;
    qint64 bytesToWrite() const override;

private:
    void attempt();
    void lost(const QString &reason);
    void readAvailable();

    QTcpSocket *m_socket;
    QTimer m_retry;
    QTimer m_attemptWindow;
    QString m_host;
    quint16 m_port = 0;
    int m_backoffMs = kFirstBackoffMs;
    int m_connections = 0;
    bool m_closing = false;
};

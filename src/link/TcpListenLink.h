#pragma once

#include "Link.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

class QTcpServer;

// A TCP server for one board at a time. While a peer is connected, a second
// one is turned away (closed at once) and reported by peerRefused(); the
// decision waits kArrivalWaitMs, so that a board that reconnects right
// after a reset is not refused because its old connection's end has not
// been handled yet. A peer that vanishes without closing is found by quick
// keep-alive probes.
//
// States: Waiting while listening without a peer, Open with one.
class TcpListenLink : public Link {
    Q_OBJECT
public:
    static constexpr int kArrivalWaitMs = 100;

    explicit TcpListenLink(QObject *parent = nullptr);

    // Port 0 picks a free one; serverPort() then tells it.
    void setPort(quint16 port) { m_port = port; }
    void setAddress(const QHostAddress &address) { m_address = address; }
    quint16 port() const { return m_port; }
    quint16 serverPort() const;

    // "address:port" of the connected peer; empty without one.
    QString peerText() const;
    int peersRefused() const { return m_refused; }

    QString displayName() const override;
    LinkProperties properties() const override;
    void open() override;
    void close() override;
    qint64 write(const QByteArray &bytes) override;
    qint64 bytesToWrite() const override;

signals:
    void peerChanged(const QString &peer);
    void peerRefused(const QString &peer);

private:
    void onNewConnection();
    void decide(QTcpSocket *socket);
    void adopt(QTcpSocket *socket);
    void refuse(QTcpSocket *socket);
    void peerGone();
    void readAvailable();

    QTcpServer *m_server;
    QPointer<QTcpSocket> m_peer;
    QHostAddress m_address = QHostAddress::AnyIPv4;
    quint16 m_port = 0;
    int m_refused = 0;
};

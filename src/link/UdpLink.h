#pragma once

#include "Link.h"

#include <QHostAddress>

class QUdpSocket;

// UDP on a bound port: each datagram from the board is one read, and
// writes go to whoever sent the last datagram (nobody before the first).
// The receive buffer is made large (kReceiveBuffer asked for) so that bursts
// fit; datagrams the system still had to drop for this socket are counted
// where the system tells (Linux: /proc/net/udp), from the moment of open().
class UdpLink : public Link {
    Q_OBJECT
public:
    static constexpr int kReceiveBuffer = 8 * 1024 * 1024;
    // A write longer than this goes out as several datagrams.
    static constexpr int kMaxDatagram = 65507;

    explicit UdpLink(QObject *parent = nullptr);

    // Port 0 picks a free one; boundPort() then tells it.
    void setPort(quint16 port) { m_port = port; }
    void setAddress(const QHostAddress &address) { m_address = address; }
    quint16 port() const { return m_port; }
    quint16 boundPort() const;

    // The last sender: where writes go.
    QHostAddress peerAddress() const { return m_peerAddress; }
    quint16 peerPort() const { return m_peerPort; }
    QString peerText() const;

    // What the system granted for the receive buffer (0 when unknown).
    int receiveBufferSize() const { return m_receiveBuffer; }
    // Datagrams the system dropped since open(); -1 when it does not say.
    qint64 droppedDatagrams() const;

    QString displayName() const override;
    LinkProperties properties() const override;
    void open() override;
    void close() override;
    qint64 write(const QByteArray &bytes) override;

signals:
    void peerChanged(const QString &peer);

private:
    void readPending();
    qint64 systemDrops() const;

    QUdpSocket *m_socket;
    QHostAddress m_address = QHostAddress::AnyIPv4;
    quint16 m_port = 0;
    QHostAddress m_peerAddress;
    quint16 m_peerPort = 0;
    int m_receiveBuffer = 0;
    qint64 m_dropsAtOpen = -1;
};

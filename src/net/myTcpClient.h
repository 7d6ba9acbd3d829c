#pragma once

#include <QTcpSocket>
#include <QTimer>

// One accepted connection of a myTcpServer. It knows its client ID and turns
// the socket's notifications into reports that carry it. Data is reported
// once, about 100 ms after the first bytes of a burst, so that the owner
// takes a whole burst in one read. Bytes still gathering when the peer
// closes (or half-closes) are reported before the departure, never dropped.
class myTcpClient : public QTcpSocket {
    Q_OBJECT
public:
    myTcpClient(QObject *parent, int clientID);
    ~myTcpClient() override;

    int clientID() const { return m_clientID; }

    // Reports now any data that is still waiting for its gathering window.
    void reportPendingData();

    // The peer's address and port, remembered: the socket forgets them once
    // it is closed.
    QString peerText();
    int rememberedPeerPort() const { return m_peerPort; }

    // Hands the object over for destruction: it is deleted through the event
    // loop, and never while one of its own reports is still running.
    void release();

signals:
    void ClientReadData(int clientID, QString IP, int Port);
    void ClientDisConnect(int clientID, QString IP, int Port);

private slots:
    void ReadData();
    void DisConnect();

private:
    void reportData();
    void beginReport() { ++m_reportDepth; }
    void endReport();

    const int m_clientID;
    QTimer m_gatherTimer;
    int m_reportDepth = 0;
    bool m_released = false;
    QString m_peerIp;
    int m_peerPort = 0;
};

#pragma once

// Helpers for tests that talk to the program through sockets on 127.0.0.1
// from the same thread: waiting must keep the event loop running.
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>

// A port nobody listens on right now.
inline quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

inline quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    return probe.localPort();
}

// Reads until n bytes came on a peer (or three seconds passed).
inline QByteArray receive(QTcpSocket &peer, int n)
{
    QByteArray got;
    (void)QTest::qWaitFor(
        [&] {
            got += peer.readAll();
            return got.size() >= n;
        },
        3000);
    return got;
}

// A listening port that never answers: its backlog is filled with
// connections nobody accepts, so the system drops further attempts without
// a reply (the way a server behind a silent firewall looks) until drain()
// accepts what is queued. Linux behaviour; the port is on 127.0.0.1.
class SilentPort {
public:
    bool open()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return false;
        m_server.pauseAccepting();
        for (int i = 0; i < 1000; ++i) {
            auto *filler = new QTcpSocket(&m_server);
            filler->connectToHost(QHostAddress::LocalHost, m_server.serverPort());
            if (!filler->waitForConnected(500)) {
                delete filler; // unanswered: the backlog is full
                return true;
            }
            m_fillerPorts.insert(filler->localPort());
        }
        return false;
    }
    quint16 port() const { return m_server.serverPort(); }
    // Accepts everything queued; returns the connections that are not the
    // port's own fillers.
    int drainStrangers()
    {
        m_server.resumeAccepting();
        QCoreApplication::processEvents();
        int strangers = 0;
        while (m_server.hasPendingConnections()) {
            QTcpSocket *s = m_server.nextPendingConnection();
            if (!m_fillerPorts.contains(s->peerPort()))
                ++strangers;
        }
        return strangers;
    }

private:
    QTcpServer m_server;
    QSet<quint16> m_fillerPorts;
};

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

#pragma once

// Each kind of link with a real far end: a socat pseudo-terminal pair, a TCP
// server or client, a UDP socket, all on 127.0.0.1. The far end plays the
// board: it writes a stream and reads what the link wrote back.
#include "Link.h"
#include "PtyPair.h"
#include "SerialLink.h"
#include "TcpConnectLink.h"
#include "TcpListenLink.h"
#include "UdpLink.h"

#include <QNetworkDatagram>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>
#include <memory>

class LinkRig {
public:
    virtual ~LinkRig() = default;
    virtual Link *link() = 0;
    // Opens the link and brings the far end in; false when that failed.
    virtual bool start() = 0;
    // The board sends; pieces are written as they are given (UDP: one
    // datagram each).
    virtual bool boardWrite(const QByteArray &bytes) = 0;
    // What the board received so far.
    virtual QByteArray boardRead() = 0;
    // Whether the link keeps the board's pieces as its reads.
    virtual bool keepsPieces() const { return false; }

    // Waits until the link has received n bytes (or five seconds passed).
    QByteArray receive(QList<QByteArray> *reads, int n)
    {
        QByteArray all;
        for (const QByteArray &r : qAsConst(*reads))
            all += r;
        (void)QTest::qWaitFor(
            [&] {
                all.clear();
                for (const QByteArray &r : qAsConst(*reads))
                    all += r;
                return all.size() >= n;
            },
            5000);
        return all;
    }
    // Waits, with the event loop running, until the device has sent all.
    static bool drain(QIODevice &device)
    {
        return QTest::qWaitFor(
            [&] {
                device.waitForBytesWritten(5);
                return device.bytesToWrite() == 0;
            },
            5000);
    }
    QByteArray boardReceive(int n)
    {
        QByteArray got;
        (void)QTest::qWaitFor(
            [&] {
                got += boardRead();
                return got.size() >= n;
            },
            5000);
        return got;
    }
};

class SerialRig : public LinkRig {
public:
    SerialRig() : m_link(&m_port) { }
    Link *link() override { return &m_link; }
    bool start() override
    {
        if (!m_pty.start())
            return false;
        m_port.setPortName(m_pty.endA());
        m_board.setPortName(m_pty.endB());
        for (QSerialPort *p : {&m_port, &m_board})
            p->setBaudRate(115200);
        if (!m_board.open(QIODevice::ReadWrite))
            return false;
        m_link.open();
        return m_link.state() == Link::State::Open;
    }
    bool boardWrite(const QByteArray &bytes) override
    {
        return m_board.write(bytes) == bytes.size() && drain(m_board);
    }
    QByteArray boardRead() override
    {
        m_board.waitForReadyRead(10);
        return m_board.readAll();
    }

    PtyPair m_pty;
    QSerialPort m_port;
    QSerialPort m_board;
    SerialLink m_link;
};

class TcpClientRig : public LinkRig {
public:
    Link *link() override { return &m_link; }
    bool start() override
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return false;
        m_link.setTarget(QStringLiteral("127.0.0.1"), m_server.serverPort());
        m_link.open();
        if (!m_server.waitForNewConnection(5000))
            return false;
        m_board.reset(m_server.nextPendingConnection());
        return QTest::qWaitFor([&] { return m_link.state() == Link::State::Open; }, 5000);
    }
    bool boardWrite(const QByteArray &bytes) override
    {
        return m_board->write(bytes) == bytes.size() && drain(*m_board);
    }
    QByteArray boardRead() override
    {
        QCoreApplication::processEvents();
        return m_board->readAll();
    }

    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_board;
    TcpConnectLink m_link;
};

class TcpServerRig : public LinkRig {
public:
    Link *link() override { return &m_link; }
    bool start() override
    {
        m_link.setAddress(QHostAddress::LocalHost);
        m_link.open();
        if (m_link.state() != Link::State::Waiting)
            return false;
        m_board.connectToHost(QHostAddress::LocalHost, m_link.serverPort());
        if (!m_board.waitForConnected(5000))
            return false;
        return QTest::qWaitFor([&] { return m_link.state() == Link::State::Open; }, 5000);
    }
    bool boardWrite(const QByteArray &bytes) override
    {
        return m_board.write(bytes) == bytes.size() && drain(m_board);
    }
    QByteArray boardRead() override
    {
        QCoreApplication::processEvents();
        return m_board.readAll();
    }

    QTcpSocket m_board;
    TcpListenLink m_link;
};

class UdpRig : public LinkRig {
public:
    Link *link() override { return &m_link; }
    bool start() override
    {
        m_link.setAddress(QHostAddress::LocalHost);
        m_link.open();
        return m_link.state() == Link::State::Open && m_board.bind(QHostAddress::LocalHost, 0);
    }
    bool boardWrite(const QByteArray &bytes) override
    {
        return m_board.writeDatagram(bytes, QHostAddress::LocalHost, m_link.boundPort())
            == bytes.size();
    }
    QByteArray boardRead() override
    {
        QCoreApplication::processEvents();
        QByteArray got;
        while (m_board.hasPendingDatagrams())
            got += m_board.receiveDatagram().data();
        return got;
    }
    bool keepsPieces() const override { return true; }

    QUdpSocket m_board;
    UdpLink m_link;
};

inline std::unique_ptr<LinkRig> makeRig(Link::Kind kind)
{
    switch (kind) {
    case Link::Kind::Serial:
        return std::make_unique<SerialRig>();
    case Link::Kind::TcpClient:
        return std::make_unique<TcpClientRig>();
    case Link::Kind::TcpServer:
        return std::make_unique<TcpServerRig>();
    case Link::Kind::Udp:
        return std::make_unique<UdpRig>();
    case Link::Kind::Replay:
        break;
    }
    return nullptr;
}

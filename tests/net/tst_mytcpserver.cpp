// The TCP endpoint against real clients on 127.0.0.1: IDs, the maximum, the
// three reports and their order, reading and writing by ID, closing all, and
// that no client object is destroyed while one of its reports runs.
#include "LoopbackPeers.h"
#include "myTcpClient.h"
#include "myTcpServer.h"

#include <QPointer>

#ifdef Q_OS_WIN
#include <winsock2.h>
const int kShutWrite = SD_SEND;
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
const int kShutWrite = SHUT_WR;
#endif
#include <QTcpSocket>
#include <QtTest>
#include <memory>

namespace {

struct Report {
    char kind; // 'C'onnect, 'R'ead, 'D'isconnect
    int id;
    QString ip;
    int port;
};

// Records every report of a server, in order.
class Reports : public QObject {
public:
    explicit Reports(myTcpServer *server)
    {
        connect(server, &myTcpServer::ClientConnect, this, [this](int id, QString ip, int port) {
            list.append({'C', id, ip, port});
        });
        connect(server, &myTcpServer::ClientReadData, this, [this](int id, QString ip, int port) {
            list.append({'R', id, ip, port});
        });
        connect(server, &myTcpServer::ClientDisConnect, this, [this](int id, QString ip, int port) {
            list.append({'D', id, ip, port});
        });
    }
    QString kinds() const
    {
        QString s;
        for (const Report &r : list)
            s += QLatin1Char(r.kind);
        return s;
    }
    int count(char kind) const
    {
        return int(std::count_if(
            list.begin(), list.end(), [kind](const Report &r) { return r.kind == kind; }));
    }
    QList<Report> list;
};

using Peer = std::unique_ptr<QTcpSocket>;

} // namespace

class TestMyTcpServer : public QObject {
    Q_OBJECT

    std::unique_ptr<myTcpServer> m_server;
    std::unique_ptr<Reports> m_reports;

    Peer connectPeer()
    {
        Peer peer(new QTcpSocket);
        peer->connectToHost(QHostAddress::LocalHost, m_server->serverPort());
        return peer;
    }
    // Connects a peer and waits until the server has listed it.
    Peer listedPeer()
    {
        const int before = m_server->clientCount();
        Peer peer = connectPeer();
        if (!QTest::qWaitFor([&] { return m_server->clientCount() == before + 1; }, 3000))
            return nullptr;
        return peer;
    }
    int lastId(char kind) const
    {
        for (int i = m_reports->list.size() - 1; i >= 0; --i)
            if (m_reports->list.at(i).kind == kind)
                return m_reports->list.at(i).id;
        return -1;
    }
#ifdef Q_OS_LINUX
    // A blocking connection made by the system alone, outside Qt's loop.
    int rawConnect() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_server->serverPort());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    static void resetAndClose(int fd)
    {
        const linger reset {1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
    }
#endif
    int clientObjects() const { return m_server->findChildren<myTcpClient *>().size(); }
    // Lets deferred deletions run.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        m_server.reset(new myTcpServer);
        m_reports.reset(new Reports(m_server.get()));
        QVERIFY(m_server->listen(QHostAddress::AnyIPv4, 0));
    }
    void cleanup()
    {
        m_reports.reset();
        m_server.reset();
    }

    void arrivalDataDeparture()
    {
        Peer peer = connectPeer();
        QVERIFY(peer->waitForConnected(3000));
        // Three writes 20 ms apart: all inside one gathering window.
        peer->write("one,");
        peer->flush();
        QTest::qWait(20);
        peer->write("two,");
        peer->flush();
        QTest::qWait(20);
        peer->write("three");
        peer->flush();
        QTRY_COMPARE(m_reports->kinds(), QStringLiteral("CR"));

        const Report c = m_reports->list.at(0);
        QCOMPARE(c.ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(c.port, int(peer->localPort()));
        QVERIFY(c.id > 0);
        const Report r = m_reports->list.at(1);
        QCOMPARE(r.id, c.id);
        QCOMPARE(r.ip, c.ip);
        QCOMPARE(r.port, c.port);
        QCOMPARE(m_server->ReadAllData(c.id), QByteArray("one,two,three"));
        QCOMPARE(m_server->ReadAllData(c.id), QByteArray());
        QCOMPARE(m_server->totalBytesRead(), qint64(13));

        // Writing by ID reaches that peer; ID 0 (broadcast) and unknown IDs
        // reach nobody.
        m_server->SendData(c.id, "hello");
        m_server->SendData(0, "nobody");
        m_server->SendData(c.id + 1000, "nobody");
        QCOMPARE(receive(*peer, 5), QByteArray("hello"));
        QCOMPARE(m_server->ReadAllData(c.id + 1000), QByteArray());

        peer->disconnectFromHost();
        QTRY_COMPARE(m_reports->kinds(), QStringLiteral("CRD"));
        const Report d = m_reports->list.at(2);
        QCOMPARE(d.id, c.id);
        QCOMPARE(d.ip, c.ip);
        QCOMPARE(d.port, c.port);
        QCOMPARE(m_server->clientCount(), 0);
        settle();
        QCOMPARE(clientObjects(), 0);
    }

    // What a peer sends just before it leaves is reported before its
    // departure, whether it closes or only stops sending, and however its
    // last bytes fall against the gathering window.
    void lastBytesBeforeLeaving_data()
    {
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("halfClose");

        QTest::newRow("one message, close at once") << 1 << 0 << false;
        QTest::newRow("ten messages 30 ms apart, close") << 10 << 30 << false;
        QTest::newRow("ten messages 30 ms apart, half-close") << 10 << 30 << true;
        QTest::newRow("ten messages 45 ms apart, close") << 10 << 45 << false;
    }
    void lastBytesBeforeLeaving()
    {
        QFETCH(int, messages);
        QFETCH(int, gapMs);
        QFETCH(bool, halfClose);

        // An owner that takes the data at each report, as the tabs do.
        QByteArray taken;
        connect(m_server.get(), &myTcpServer::ClientReadData, this,
            [&](int id) { taken += m_server->ReadAllData(id); });

        Peer peer = listedPeer();
        QVERIFY(peer);
        const int peerPort = peer->localPort();
        QByteArray sent;
        for (int i = 0; i < messages; ++i) {
            const QByteArray message = "message " + QByteArray::number(i) + ";";
            peer->write(message);
            peer->flush();
            sent += message;
            if (i + 1 < messages)
                QTest::qWait(gapMs);
        }
        if (halfClose) {
            QVERIFY(peer->waitForBytesWritten(3000) || peer->bytesToWrite() == 0);
            QCOMPARE(::shutdown(peer->socketDescriptor(), kShutWrite), 0);
        } else {
            peer->disconnectFromHost();
        }
        QTRY_COMPARE(m_reports->count('D'), 1);
        QCOMPARE(taken, sent);
        QVERIFY(m_reports->kinds().startsWith(QStringLiteral("CR")));
        QVERIFY(m_reports->kinds().endsWith(QStringLiteral("RD")));
        QTest::qWait(200); // past the gathering window: nothing more comes
        QCOMPARE(m_reports->kinds().right(1), QStringLiteral("D"));
        // The departure names the peer like every other report.
        const Report d = m_reports->list.last();
        QCOMPARE(d.ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(d.port, peerPort);
        settle();
        QCOMPARE(clientObjects(), 0);
    }

    void maximumZeroRefusesEveryone()
    {
        m_server->SetMaxConnection(0);
        Peer peer = connectPeer();
        QVERIFY(peer->waitForConnected(3000)); // accepted by the system...
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState); // ...then closed
        QCOMPARE(m_reports->kinds(), QString());
        QCOMPARE(m_server->clientCount(), 0);
        QCOMPARE(clientObjects(), 0);
    }

    // A peer that connects and resets (linger 0) before the server's event
    // loop runs: the system has completed the connection, so accept() still
    // hands it over.
    void peerGoneBeforeTakenIsNotAnnounced()
    {
#ifndef Q_OS_LINUX
        QSKIP("needs a connection the system completes and resets before accept()");
#else
        const int fd = rawConnect();
        QVERIFY(fd >= 0);
        resetAndClose(fd);

        Peer next = listedPeer(); // taken after the reset one
        QVERIFY(next);
        QCOMPARE(m_reports->kinds(), QStringLiteral("C"));
        QCOMPARE(m_reports->list.at(0).ip, QStringLiteral("127.0.0.1"));
        QCOMPARE(m_reports->list.at(0).port, int(next->localPort()));
        QCOMPARE(m_server->clientCount(), 1);
        settle();
        QCOMPARE(clientObjects(), 1);
#endif
    }

    // With one place (the GPS source), a board that reconnects right after
    // its old connection reset gets the place: the departure waiting in the
    // same round of events is handled before the arrival is judged.
    void deadClientsPlaceGoesToTheNextArrival()
    {
#ifndef Q_OS_LINUX
        QSKIP("needs a reset whose notice arrives with the next connection");
#else
        m_server->SetMaxConnection(1);
        const int fd = rawConnect();
        QVERIFY(fd >= 0);
        QTRY_COMPARE(m_server->clientCount(), 1);
        resetAndClose(fd);
        Peer board = connectPeer();
        QVERIFY(board->waitForConnected(3000));
        QTRY_COMPARE(m_reports->kinds(), QStringLiteral("CDC"));
        QCOMPARE(m_reports->list.at(2).port, int(board->localPort()));
        board->write("$GPRMC");
        QVERIFY(board->flush());
        QTRY_COMPARE(m_reports->kinds(), QStringLiteral("CDCR"));
        QCOMPARE(m_server->ReadAllData(m_reports->list.at(3).id), QByteArray("$GPRMC"));
        QCOMPARE(board->state(), QAbstractSocket::ConnectedState);

        // Still full for a live client: the next one is closed.
        Peer late = connectPeer();
        QTRY_COMPARE(late->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(m_reports->kinds(), QStringLiteral("CDCR"));
        settle();
        QCOMPARE(clientObjects(), 1);
#endif
    }

    void eleventhRefusedUntilOneLeaves()
    {
        std::vector<Peer> peers;
        for (int i = 0; i < 10; ++i) {
            peers.push_back(listedPeer());
            QVERIFY(peers.back());
        }
        Peer eleventh = connectPeer();
        QTRY_COMPARE(eleventh->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(m_reports->count('C'), 10);

        // A lower maximum does not drop anyone already listed.
        m_server->SetMaxConnection(5);
        QTest::qWait(50);
        QCOMPARE(m_server->clientCount(), 10);
        m_server->SetMaxConnection(10);

        peers.front()->disconnectFromHost();
        QTRY_COMPARE(m_server->clientCount(), 9);
        Peer next = listedPeer();
        QVERIFY(next);
        QCOMPARE(m_reports->count('C'), 11);
        QVERIFY(next->state() == QAbstractSocket::ConnectedState);
    }

    // The system hands a freed descriptor to the next connection; reports
    // and writes then concern the new client only.
    void reusedIdMeansTheNewClient()
    {
        Peer first = listedPeer();
        QVERIFY(first);
        const int firstId = lastId('C');
        first->disconnectFromHost();
        QTRY_COMPARE(m_server->clientCount(), 0);
        first.reset();
        settle();

        Peer second = listedPeer();
        QVERIFY(second);
        QCOMPARE(lastId('C'), firstId);
        m_server->SendData(firstId, "to the second");
        QCOMPARE(receive(*second, 13), QByteArray("to the second"));
        second->write("from the second");
        QTRY_COMPARE(m_reports->count('R'), 1);
        QCOMPARE(m_reports->list.last().port, int(second->localPort()));
        QCOMPARE(m_server->ReadAllData(firstId), QByteArray("from the second"));
    }

    void closeAllClients()
    {
        m_server->CloseAllClient(); // none: returns at once
        QCOMPARE(m_reports->kinds(), QString());

        std::vector<Peer> peers;
        for (int i = 0; i < 3; ++i) {
            peers.push_back(listedPeer());
            QVERIFY(peers.back());
        }
        // The third peer reads nothing, so a large reply cannot leave the
        // server: its close lingers, and the loop must still end.
        const int stuckId = lastId('C');
        m_server->SendData(stuckId, QByteArray(64 * 1024 * 1024, 'x'));
        m_server->SendData(m_reports->list.at(0).id, "last words");

        m_server->CloseAllClient();
        QCOMPARE(m_server->clientCount(), 0);
        QCOMPARE(m_reports->kinds(), QStringLiteral("CCCDDD"));
        for (const Peer &p : peers)
            QTRY_COMPARE(p->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(peers.front()->readAll(), QByteArray("last words"));
        settle();
        QCOMPARE(clientObjects(), 0);
    }

    // Owners may wait inside a report while the event loop runs (the GPS tab
    // does). The reporting client may leave, and others may come, meanwhile;
    // it must survive its own report and be destroyed afterwards.
    void departureDuringOwnReport()
    {
        Peer peer = listedPeer();
        QVERIFY(peer);
        QPointer<myTcpClient> client = m_server->findChild<myTcpClient *>();
        QVERIFY(client);

        Peer latecomer;
        bool survived = false;
        connect(m_server.get(), &myTcpServer::ClientReadData, this, [&](int id) {
            peer->disconnectFromHost();
            latecomer = connectPeer();
            QTest::qWait(150); // the departure and the arrival happen in here
            survived = !client.isNull();
            QCOMPARE(m_server->ReadAllData(id), QByteArray()); // no longer listed
        });
        peer->write("data");
        QTRY_COMPARE(m_reports->count('C'), 2);
        QCOMPARE(m_reports->kinds().left(2), QStringLiteral("CR"));
        QCOMPARE(m_reports->count('D'), 1);
        QVERIFY(survived);
        QTRY_VERIFY(client.isNull());
        QCOMPARE(m_server->clientCount(), 1);
    }

    void departureDuringOwnDepartureReport()
    {
        Peer a = listedPeer();
        Peer b = listedPeer();
        QVERIFY(a && b);
        QPointer<myTcpClient> clientA = m_server->findChildren<myTcpClient *>().first();
        bool survived = false;
        bool entered = false;
        connect(m_server.get(), &myTcpServer::ClientDisConnect, this, [&] {
            if (entered)
                return;
            entered = true;
            // An arrival while the handler waits; it may well get the
            // departing client's descriptor.
            Peer c = connectPeer();
            QTest::qWait(100);
            survived = !clientA.isNull();
            c->abort();
            QTest::qWait(50);
        });
        a->disconnectFromHost();
        QTRY_COMPARE(m_reports->kinds(), QStringLiteral("CCDCD"));
        QVERIFY(survived);
        QTRY_VERIFY(clientA.isNull());
    }
};

QTEST_GUILESS_MAIN(TestMyTcpServer)
#include "tst_mytcpserver.moc"

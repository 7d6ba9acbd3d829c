// Each kind of link against a real far end on this machine: the same table
// of streams arrives byte for byte and goes back the same way; the TCP
// client finds a restarted server again; the TCP server keeps to one board;
// UDP answers the last sender; a serial link follows its port's owner. Also
// the tabs' link choice read from damaged INI files.
#include "CarPatterns.h"
#include "FrameRecogniser.h"
#include "LinkChoice.h"
#include "LinkRigs.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(Link::Kind)

namespace {
// Waits with the event loop running, so that the link's writes go out.
QByteArray readOn(QTcpSocket &s, int n)
{
    QByteArray got;
    (void)QTest::qWaitFor(
        [&] {
            got += s.readAll();
            return got.size() >= n;
        },
        3000);
    return got;
}

QByteArray randomBytes(int n, quint32 seed)
{
    QRandomGenerator g(seed);
    QByteArray out(n, '\0');
    for (char &c : out)
        c = char(g.bounded(256));
    return out;
}

QByteArray carStream(CarPatternSettings::Kind kind, int frames)
{
    CarPatternSettings s;
    s.kind = kind;
    const CarPatterns p(s);
    QByteArray out;
    for (int i = 0; i < frames; ++i)
        out += p.frame(quint64(i));
    return out;
}

QByteArray allValues()
{
    QByteArray out;
    for (int round = 0; round < 4; ++round) {
        for (int v = 0; v < 256; ++v)
            out.append(char(v));
    }
    return out;
}

QList<QByteArray> cut(const QByteArray &bytes, int piece)
{
    QList<QByteArray> out;
    for (int at = 0; at < bytes.size(); at += piece)
        out.append(bytes.mid(at, piece));
    return out;
}

const Link::Kind kLiveKinds[]
    = {Link::Kind::Serial, Link::Kind::TcpClient, Link::Kind::TcpServer, Link::Kind::Udp};
} // namespace

class tst_links : public QObject {
    Q_OBJECT
private slots:
    void streams_data();
    void streams();
    void simulatorOverEachKind_data();
    void simulatorOverEachKind();
    void tcpClientFindsRestartedServer();
    void tcpClientRefusesWritesWhileAway();
    void tcpServerTakesOneBoard();
    void udpAnswersLastSender();
    void serialFollowsPortOwner();
    void serialDeviceGone();
    void busyPortsFail();
    void linkChoice_data();
    void linkChoice();
    void linkChoiceRoundTrip();
    void linkChoiceMakesItsLink();
};

void tst_links::streams_data()
{
    QTest::addColumn<Link::Kind>("kind");
    QTest::addColumn<QByteArray>("stream");
    struct Stream {
        const char *name;
        QByteArray bytes;
    };
    const Stream streams[] = {
        {"text", QByteArrayLiteral("$GPRMC,board hello\r\n")},
        {"all byte values", allValues()},
        {"scope frames", carStream(CarPatternSettings::Scope, 400)},
        {"camera frames", carStream(CarPatternSettings::Camera, 40)},
        {"256 KiB random", randomBytes(256 * 1024, 7)},
    };
    for (Link::Kind kind : kLiveKinds) {
        for (const Stream &s : streams) {
            QTest::addRow("%s, %s", qPrintable(Link::kindKey(kind)), s.name) << kind << s.bytes;
        }
    }
}

void tst_links::streams()
{
    QFETCH(Link::Kind, kind);
    QFETCH(QByteArray, stream);
    std::unique_ptr<LinkRig> rig = makeRig(kind);
    QList<QByteArray> reads;
    QObject::connect(rig->link(), &Link::received, [&](const QByteArray &b) { reads.append(b); });
    QVERIFY2(rig->start(), qPrintable(rig->link()->lastError()));
    QCOMPARE(rig->link()->kind(), kind);

    // UDP datagrams must fit a datagram; the others take any piece.
    const QList<QByteArray> pieces = cut(stream, rig->keepsPieces() ? 1400 : 4096);
    for (const QByteArray &p : pieces) {
        QVERIFY(rig->boardWrite(p));
        if (rig->keepsPieces())
            QCoreApplication::processEvents(); // do not outrun the socket buffer
    }
    const QByteArray got = rig->receive(&reads, stream.size());
    QCOMPARE(got.size(), stream.size());
    QVERIFY2(got == stream, "the bytes differ");
    for (const QByteArray &r : qAsConst(reads))
        QVERIFY(!r.isEmpty() && r.size() <= Link::kMaxRead);
    if (rig->keepsPieces())
        QCOMPARE(reads, pieces);
    QCOMPARE(rig->link()->bytesReceived(), quint64(stream.size()));

    // And back to the board.
    const QList<QByteArray> back = cut(stream, rig->keepsPieces() ? 1400 : 65536);
    QByteArray echoed;
    for (const QByteArray &p : back) {
        QCOMPARE(rig->link()->write(p), qint64(p.size()));
        if (rig->keepsPieces())
            echoed += rig->boardRead(); // the board's socket buffer is small
    }
    echoed += rig->boardReceive(stream.size() - echoed.size());
    QCOMPARE(echoed.size(), stream.size());
    QVERIFY2(echoed == stream, "the bytes written back differ");

    QSignalSpy closed(rig->link(), &Link::closed);
    rig->link()->close();
    QCOMPARE(rig->link()->state(), Link::State::Closed);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(rig->link()->write("x"), qint64(-1));
    QVERIFY(!rig->link()->writeError().isEmpty());
}

void tst_links::simulatorOverEachKind_data()
{
    QTest::addColumn<Link::Kind>("kind");
    for (Link::Kind kind : kLiveKinds)
        QTest::newRow(qPrintable(Link::kindKey(kind))) << kind;
}

// The board simulator's stream over each way it can send, through the link
// and the car tab's recogniser: the same frames, in order, none lost.
void tst_links::simulatorOverEachKind()
{
    QFETCH(Link::Kind, kind);
    const int frames = 400;
    CarPatternSettings settings;
    settings.kind = CarPatternSettings::Camera; // 604-byte frames
    const CarPatterns patterns(settings);
    QStringList args {QStringLiteral("--mode"), QStringLiteral("camera"), QStringLiteral("--rate"),
        QStringLiteral("2000"), QStringLiteral("--count"), QString::number(frames)};

    PtyPair pty;
    QSerialPort port;
    std::unique_ptr<Link> link;
    const quint16 p = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }();
    const QString target = QStringLiteral("127.0.0.1:%1").arg(p);
    switch (kind) {
    case Link::Kind::Serial:
        QVERIFY(pty.start());
        port.setPortName(pty.endA());
        link = std::make_unique<SerialLink>(&port);
        args << QStringLiteral("--port") << pty.endB();
        break;
    case Link::Kind::TcpClient: {
        auto *l = new TcpConnectLink;
        l->setTarget(QStringLiteral("127.0.0.1"), p);
        link.reset(l);
        args << QStringLiteral("--tcp-server") << QString::number(p);
        break;
    }
    case Link::Kind::TcpServer: {
        auto *l = new TcpListenLink;
        l->setAddress(QHostAddress::LocalHost);
        l->setPort(p);
        link.reset(l);
        args << QStringLiteral("--tcp-client") << target;
        break;
    }
    default: {
        auto *l = new UdpLink;
        l->setAddress(QHostAddress::LocalHost);
        l->setPort(p);
        link.reset(l);
        args << QStringLiteral("--udp") << target << QStringLiteral("--datagram")
             << QStringLiteral("1400");
        break;
    }
    }
    FrameRecogniser r;
    r.setPayloadLength(CarFrame::Image, CarFrame::imagePayloadLength(0, 80, 60));
    QList<QByteArray> payloads;
    connect(link.get(), &Link::received, [&](const QByteArray &b) {
        r.feed(b);
        FrameRecogniser::Frame f;
        while (r.next(&f))
            payloads << QByteArray(f.payload, f.length);
    });
    link->open();
    QVERIFY(link->isActive());
    QProcess sim;
    sim.start(QStringLiteral(CARSIM_PATH), args);
    QVERIFY(QTest::qWaitFor([&] { return sim.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(sim.readAllStandardOutput().startsWith("frames 400 bytes 241600"));
    QVERIFY(QTest::qWaitFor([&] { return payloads.size() >= frames; }, 5000));
    QCOMPARE(payloads.size(), frames);
    for (int i = 0; i < frames; ++i)
        QVERIFY2(payloads.at(i) == patterns.payload(quint64(i)), qPrintable(QString::number(i)));
    QCOMPARE(r.skippedBytes(), quint64(0));
}

void tst_links::tcpClientFindsRestartedServer()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    TcpConnectLink link;
    QByteArray got;
    connect(&link, &Link::received, [&](const QByteArray &b) { got += b; });
    link.setTarget(QStringLiteral("127.0.0.1"), port);
    link.open();
    QVERIFY(server.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> board(server.nextPendingConnection());
    QVERIFY(QTest::qWaitFor([&] { return link.state() == Link::State::Open; }, 5000));
    board->write("before ");
    QVERIFY(QTest::qWaitFor([&] { return got == "before "; }, 5000));

    // The board reboots: its server goes away, and is back a moment later.
    board->close();
    server.close();
    QVERIFY(QTest::qWaitFor([&] { return link.state() == Link::State::Waiting; }, 5000));
    QVERIFY(!link.lastError().isEmpty());
    QTest::qWait(700); // several refused attempts
    QVERIFY(link.state() != Link::State::Open);
    QVERIFY(server.listen(QHostAddress::LocalHost, port));
    QVERIFY(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    board.reset(server.nextPendingConnection());
    QVERIFY(QTest::qWaitFor([&] { return link.state() == Link::State::Open; }, 5000));
    QCOMPARE(link.connections(), 2);
    board->write("after");
    QVERIFY(QTest::qWaitFor([&] { return got == "before after"; }, 5000));
    QCOMPARE(link.write("ok"), qint64(2));
    QCOMPARE(readOn(*board, 2), QByteArray("ok"));

    // close() ends the retries too.
    link.close();
    board->close();
    QTest::qWait(300);
    QVERIFY(!server.hasPendingConnections());
    QCOMPARE(link.state(), Link::State::Closed);
}

void tst_links::tcpClientRefusesWritesWhileAway()
{
    // Nobody listens: the link keeps trying and never queues a write for a
    // later connection.
    const quint16 port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }();
    TcpConnectLink link;
    link.setTarget(QStringLiteral("127.0.0.1"), port);
    link.open();
    QVERIFY(QTest::qWaitFor([&] { return link.state() == Link::State::Waiting; }, 5000));
    QCOMPARE(link.write("lost"), qint64(-1));
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, port));
    QVERIFY(QTest::qWaitFor([&] { return link.state() == Link::State::Open; }, 5000));
    QVERIFY(server.waitForNewConnection(1000) || server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> board(server.nextPendingConnection());
    QVERIFY(!board->waitForReadyRead(300)); // "lost" never arrives
}

void tst_links::tcpServerTakesOneBoard()
{
    TcpListenLink link;
    link.setAddress(QHostAddress::LocalHost);
    QByteArray got;
    QStringList refused;
    connect(&link, &Link::received, [&](const QByteArray &b) { got += b; });
    connect(&link, &TcpListenLink::peerRefused, [&](const QString &p) { refused << p; });
    link.open();
    QCOMPARE(link.state(), Link::State::Waiting);
    QCOMPARE(link.write("nobody"), qint64(-1));

    QTcpSocket a;
    a.connectToHost(QHostAddress::LocalHost, link.serverPort());
    QVERIFY(a.waitForConnected(3000));
    QVERIFY(QTest::qWaitFor([&] { return link.state() == Link::State::Open; }, 3000));
    QCOMPARE(link.peerText(), QStringLiteral("127.0.0.1:%1").arg(a.localPort()));

    QTcpSocket b;
    b.connectToHost(QHostAddress::LocalHost, link.serverPort());
    QVERIFY(b.waitForConnected(3000));
    const quint16 bPort = b.localPort();
    b.write("intruder");
    QVERIFY(QTest::qWaitFor([&] { return b.state() == QAbstractSocket::UnconnectedState; }, 3000));
    QCOMPARE(refused, QStringList {QStringLiteral("127.0.0.1:%1").arg(bPort)});

    a.write("board a");
    QVERIFY(QTest::qWaitFor([&] { return got == "board a"; }, 3000));
    QCOMPARE(link.write("to a"), qint64(4));
    QCOMPARE(readOn(a, 4), QByteArray("to a"));

    // Once a leaves, the next board is taken.
    a.disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return link.state() == Link::State::Waiting; }, 3000));
    QTcpSocket c;
    c.connectToHost(QHostAddress::LocalHost, link.serverPort());
    QVERIFY(c.waitForConnected(3000));
    c.write(" board c");
    QVERIFY(QTest::qWaitFor([&] { return got == "board a board c"; }, 3000));
    QCOMPARE(refused.size(), 1);

    // A board that leaves and comes back at once (reset) is let in even
    // when its new connection is seen before the old one's end.
    c.abort();
    QTcpSocket d;
    d.connectToHost(QHostAddress::LocalHost, link.serverPort());
    QVERIFY(d.waitForConnected(3000));
    d.write("!");
    QVERIFY(QTest::qWaitFor([&] { return got == "board a board c!"; }, 3000));
    QCOMPARE(refused.size(), 1);

    link.close();
    QVERIFY(QTest::qWaitFor([&] { return d.state() == QAbstractSocket::UnconnectedState; }, 3000));
    QCOMPARE(link.state(), Link::State::Closed);
}

void tst_links::udpAnswersLastSender()
{
    UdpLink link;
    link.setAddress(QHostAddress::LocalHost);
    QList<QByteArray> reads;
    connect(&link, &Link::received, [&](const QByteArray &b) { reads << b; });
    link.open();
    QCOMPARE(link.state(), Link::State::Open);
    QCOMPARE(link.write("to whom?"), qint64(-1));
    QVERIFY(link.receiveBufferSize() > 0);
#ifdef Q_OS_LINUX
    QCOMPARE(link.droppedDatagrams(), qint64(0));
#endif

    QUdpSocket a, b;
    QVERIFY(a.bind(QHostAddress::LocalHost, 0) && b.bind(QHostAddress::LocalHost, 0));
    a.writeDatagram("from a", QHostAddress::LocalHost, link.boundPort());
    QVERIFY(QTest::qWaitFor([&] { return reads.size() == 1; }, 3000));
    b.writeDatagram("from b", QHostAddress::LocalHost, link.boundPort());
    QVERIFY(QTest::qWaitFor([&] { return reads.size() == 2; }, 3000));
    QCOMPARE(reads, (QList<QByteArray> {"from a", "from b"}));
    QCOMPARE(link.peerText(), QStringLiteral("127.0.0.1:%1").arg(b.localPort()));

    QCOMPARE(link.write("reply"), qint64(5));
    QVERIFY(QTest::qWaitFor([&] { return b.hasPendingDatagrams(); }, 3000));
    QCOMPARE(b.receiveDatagram().data(), QByteArray("reply"));
    QTest::qWait(100);
    QVERIFY(!a.hasPendingDatagrams());

    // A long write goes out in datagrams no longer than one may be.
    const QByteArray big = randomBytes(UdpLink::kMaxDatagram + 10, 3);
    QCOMPARE(link.write(big), qint64(big.size()));
    QByteArray back;
    QVERIFY(QTest::qWaitFor(
        [&] {
            while (b.hasPendingDatagrams())
                back += b.receiveDatagram().data();
            return back.size() >= big.size();
        },
        3000));
    QVERIFY(back == big);
}

void tst_links::serialFollowsPortOwner()
{
    // The panel's way: the owner opens and closes the port; the link reads.
    PtyPair pty;
    QVERIFY(pty.start());
    QSerialPort port(pty.endA()), board(pty.endB());
    QVERIFY(board.open(QIODevice::ReadWrite));
    SerialLink link(&port);
    QByteArray got;
    connect(&link, &Link::received, [&](const QByteArray &b) { got += b; });
    QVERIFY(port.open(QIODevice::ReadWrite));
    board.write("early");
    QVERIFY(board.waitForBytesWritten(3000));
    QTest::qWait(100); // already waiting when the link starts reading
    link.open();
    QCOMPARE(link.state(), Link::State::Open);
    QVERIFY(QTest::qWaitFor([&] { return got == "early"; }, 3000));
    QCOMPARE(link.displayName(), pty.endA() + QStringLiteral(" 9600"));
    QCOMPARE(linkProperty(link.properties(), QStringLiteral("baud")), QStringLiteral("9600"));

    QSignalSpy closed(&link, &Link::closed);
    port.close();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(link.state(), Link::State::Closed);
    QCOMPARE(link.write("x"), qint64(-1));

    // close() of a link on someone else's port leaves the port alone.
    QVERIFY(port.open(QIODevice::ReadWrite));
    link.open();
    link.close();
    QVERIFY(port.isOpen());
}

void tst_links::serialDeviceGone()
{
    PtyPair pty;
    QVERIFY(pty.start());
    QSerialPort port(pty.endA());
    SerialLink link(&port);
    QSignalSpy failed(&link, &Link::failed);
    link.open();
    QCOMPARE(link.state(), Link::State::Open);
    QVERIFY(port.isOpen());
    pty.stop();
    QVERIFY(QTest::qWaitFor([&] { return failed.count() > 0; }, 5000));
    QCOMPARE(link.state(), Link::State::Failed);
    QVERIFY(!port.isOpen()); // no flood of read errors left behind
    QTest::qWait(100);
    QCOMPARE(failed.count(), 1);

    // A port that does not exist fails at once with the reason.
    QSerialPort none(pty.dir() + QStringLiteral("/nothing"));
    SerialLink missing(&none);
    missing.open();
    QCOMPARE(missing.state(), Link::State::Failed);
    QVERIFY(!missing.lastError().isEmpty());
}

void tst_links::busyPortsFail()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    TcpListenLink server;
    server.setAddress(QHostAddress::LocalHost);
    server.setPort(taken.serverPort());
    QSignalSpy failed(&server, &Link::failed);
    server.open();
    QCOMPARE(server.state(), Link::State::Failed);
    QCOMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());

    QUdpSocket udpTaken;
    QVERIFY(udpTaken.bind(QHostAddress::LocalHost, 0));
    UdpLink udp;
    udp.setAddress(QHostAddress::LocalHost);
    udp.setPort(udpTaken.localPort());
    udp.open();
    QCOMPARE(udp.state(), Link::State::Failed);
    QVERIFY(!udp.lastError().isEmpty());
}

void tst_links::linkChoice_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("clientPort");
    QTest::addColumn<int>("serverPort");
    QTest::addColumn<int>("udpPort");
    // The defaults the tab passes: GPS-like server port 6000.
    QTest::newRow("missing") << QByteArray() << int(Link::Kind::Serial)
                             << QStringLiteral("192.168.4.1") << 8080 << 6000 << 6000;
    QTest::newRow("good") << QByteArray("[car]\nkind=udp\ntcp_client_host=board.local\n"
                                        "tcp_client_port=9000\ntcp_server_port=7000\n"
                                        "udp_port=7001\n")
                          << int(Link::Kind::Udp) << QStringLiteral("board.local") << 9000 << 7000
                          << 7001;
    QTest::newRow("out of range") << QByteArray("[car]\nkind=replay\ntcp_client_port=0\n"
                                                "tcp_server_port=65536\nudp_port=-4\n")
                                  << int(Link::Kind::Serial) << QStringLiteral("192.168.4.1")
                                  << 8080 << 6000 << 6000;
    QTest::newRow("wrong types") << QByteArray("[car]\nkind=7\ntcp_client_host=\"a b<c>\"\n"
                                               "tcp_client_port=80x\ntcp_server_port=@Variant(x)\n"
                                               "udp_port=1, 2\n")
                                 << int(Link::Kind::Serial) << QStringLiteral("192.168.4.1") << 8080
                                 << 6000 << 6000;
    QTest::newRow("half good") << QByteArray("[car]\nkind=tcp-server\ntcp_server_port= 7100 \n"
                                             "udp_port=99999\n\x01\x02 junk = \n")
                               << int(Link::Kind::TcpServer) << QStringLiteral("192.168.4.1")
                               << 8080 << 7100 << 6000;
    QTest::newRow("random bytes") << randomBytes(3000, 11) << int(Link::Kind::Serial)
                                  << QStringLiteral("192.168.4.1") << 8080 << 6000 << 6000;
    QByteArray longHost("[car]\nkind=tcp-client\ntcp_client_host=");
    longHost += QByteArray(300, 'a') + "\n";
    QTest::newRow("host too long") << longHost << int(Link::Kind::TcpClient)
                                   << QStringLiteral("192.168.4.1") << 8080 << 6000 << 6000;
}

void tst_links::linkChoice()
{
    QFETCH(QByteArray, ini);
    QTemporaryDir dir;
    const QString path = LinkChoice::fileBeside(dir.filePath(QStringLiteral("soft_cfg.bin")));
    QCOMPARE(path, dir.filePath(QStringLiteral("soft_cfg.links.ini")));
    if (!ini.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    const QSettings s(path, QSettings::IniFormat);
    const LinkChoice c = LinkChoice::read(s, QStringLiteral("car"));
    QTEST(int(c.kind), "kind");
    QTEST(c.clientHost, "host");
    QTEST(int(c.clientPort), "clientPort");
    QTEST(int(c.serverPort), "serverPort");
    QTEST(int(c.udpPort), "udpPort");
}

void tst_links::linkChoiceRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("links.ini"));
    LinkChoice car;
    car.kind = Link::Kind::TcpClient;
    car.clientHost = QStringLiteral("10.0.0.7");
    car.clientPort = 2000;
    LinkChoice gps;
    gps.kind = Link::Kind::TcpServer;
    gps.serverPort = 6100;
    {
        QSettings s(path, QSettings::IniFormat);
        car.write(s, QStringLiteral("car"));
        gps.write(s, QStringLiteral("gps"));
    }
    const QSettings s(path, QSettings::IniFormat);
    QVERIFY(LinkChoice::read(s, QStringLiteral("car")) == car);
    QVERIFY(LinkChoice::read(s, QStringLiteral("gps")) == gps);
    // A tab's own defaults fill in what its group lacks.
    LinkChoice terminalDefaults;
    terminalDefaults.udpPort = 7777;
    QCOMPARE(
        LinkChoice::read(s, QStringLiteral("terminal"), terminalDefaults).udpPort, quint16(7777));
}

void tst_links::linkChoiceMakesItsLink()
{
    QSerialPort port(QStringLiteral("/dev/ttyS9"));
    LinkChoice c;
    c.clientHost = QStringLiteral("10.1.2.3");
    c.clientPort = 2001;
    c.serverPort = 2002;
    c.udpPort = 2003;
    const struct {
        Link::Kind kind;
        const char *port;
    } cases[] = {{Link::Kind::Serial, "ttyS9"}, {Link::Kind::TcpClient, "2001"},
        {Link::Kind::TcpServer, "2002"}, {Link::Kind::Udp, "2003"}};
    for (const auto &k : cases) {
        c.kind = k.kind;
        std::unique_ptr<Link> link(c.createLink(&port));
        QCOMPARE(link->kind(), k.kind);
        QCOMPARE(link->state(), Link::State::Closed);
        const LinkProperties p = link->properties();
        QCOMPARE(linkProperty(p, QStringLiteral("kind")), Link::kindKey(k.kind));
        QCOMPARE(linkProperty(p, QStringLiteral("port")), QLatin1String(k.port));
    }
    c.kind = Link::Kind::TcpClient;
    std::unique_ptr<Link> client(c.createLink(&port));
    QCOMPARE(client->displayName(), QStringLiteral("TCP 10.1.2.3:2001"));
}

QTEST_GUILESS_MAIN(tst_links)
#include "tst_links.moc"

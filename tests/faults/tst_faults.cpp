// Faults from outside while the whole window runs: a device that vanishes in
// the middle of a stream and comes back, network peers that reset, a board
// that falls silent inside a frame, a file announced far too big, a settings
// file of random bytes. After each the window must still serve its timers on
// time, spend no CPU while nothing comes in, and have written nothing but its
// settings file.
#include "CIPLineEdit.h"
#include "Calm.h"
#include "CarScope.h"
#include "CarTab.h"
#include "DialogRecorder.h"
#include "FrameRecogniser.h"
#include "GpsTab.h"
#include "MainWindow.h"
#include "NetTab.h"
#include "NmeaWriter.h"
#include "PtyPair.h"
#include "SerialPanel.h"
#include "SoftCfg.h"
#include "TerminalTab.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextEdit>
#include <QUdpSocket>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kSettings = Sandbox::work() + QStringLiteral("/soft_cfg.bin");
// The tabs' source choices, written beside the settings on the way out.
const QString kLinkSettings = Sandbox::work() + QStringLiteral("/soft_cfg.links.ini");

// The board's end of the cable, written without a notifier: when the cable
// goes, the test's own writes fail quietly and cost no CPU.
class BoardEnd {
public:
    ~BoardEnd() { close(); }
    bool open(const QString &path)
    {
        close();
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        return m_fd >= 0;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // False once the cable is gone.
    bool write(const QByteArray &bytes)
    {
        if (m_fd < 0)
            return false;
        const ssize_t n = ::write(m_fd, bytes.constData(), size_t(bytes.size()));
        if (n < 0 && errno != EAGAIN) {
            close();
            return false;
        }
        return true;
    }

private:
    int m_fd = -1;
};

void resetAndClose(QTcpSocket &socket)
{
    // SO_LINGER 0: closing sends RST instead of FIN.
    const linger reset {1, 0};
    setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    socket.abort();
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// Lines of text, kib KiB in all.
QByteArray burst(int kib)
{
    QByteArray line("burst 0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
    return line.repeated(kib * 1024 / line.size());
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

    const QString m_root;
    PtyPair m_cable;
    std::unique_ptr<DialogRecorder> m_dialogs;
    std::unique_ptr<MainWindow> m_window;
    FileTree m_before;
    QStringList m_allowed;

    template <typename T> T *w(const QString &name)
    {
        T *found = m_window->findChild<T *>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }
    template <typename T> T *tab() { return m_window->findChild<T *>(); }
    SerialPanel *panelOf(const QString &page)
    {
        return w<QWidget>(page + "_tab")->findChild<SerialPanel *>();
    }

    // The window serves a 20 ms timer on time and idles without spending
    // CPU: generous bounds for a loaded two-core machine; a spin after a
    // fault takes a whole core and lets timers wait for seconds.
    void expectCalm(const char *when)
    {
        const Calm calm = measureCalm(1500);
        qInfo("%s: timer at most %lld ms late, %.0f %% CPU while idle", when, calm.worstLatenessMs,
            calm.cpuShare * 100);
        QVERIFY2(calm.worstLatenessMs < 1000, when);
        QVERIFY2(calm.cpuShare < 0.5, when);
    }

    void startWindow()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
    }

    bool openSerial(const QString &page)
    {
        m_window->com_scan();
        auto *box = w<QComboBox>(page + "_portBox");
        box->setCurrentIndex(box->findText(m_cable.endA()));
        if (box->currentIndex() < 0)
            return false;
        QTest::mouseClick(openButton(page), Qt::LeftButton);
        return panelOf(page)->isOpen();
    }
    QPushButton *openButton(const QString &page)
    {
        return w<QPushButton>(page == "gps" ? "openCloseButton_gps" : page + "_OpenCloseButton");
    }

    QString text(const QString &view)
    {
        if (auto *plain = m_window->findChild<QPlainTextEdit *>(view))
            return plain->toPlainText();
        return w<QTextEdit>(view)->toPlainText();
    }

public:
    explicit TestFaults(const QString &root) : m_root(root) { }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cable.start());
        qputenv("MARLUNE_EXTRA_PORTS", m_cable.endA().toUtf8());
    }

    void init()
    {
        QVERIFY(m_cable.isRunning() || m_cable.start());
        // The cable's links come and go in a folder of the test's own.
        m_allowed = QStringList {
            kSettings, kLinkSettings, QDir(m_root).relativeFilePath(m_cable.dir()) + '/'};
        m_dialogs = std::make_unique<DialogRecorder>();
        m_before = fileTree(m_root);
    }

    void cleanup()
    {
        m_window.reset();
        m_dialogs.reset();
        const QStringList changes = treeChanges(m_before, fileTree(m_root), m_allowed);
        QVERIFY2(changes.isEmpty(), qPrintable(changes.join(", ")));
    }

    // The cable goes while the board streams, then comes back. The terminal
    // and car tabs open the port again by themselves; the GSM and GPS tabs
    // when the user asks. Either way the next bytes are shown.
    void deviceVanishesMidStream_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("reopensItself");
        QTest::newRow("terminal") << "uart" << true;
        QTest::newRow("car") << "car" << true;
        QTest::newRow("GSM") << "gsm" << false;
        QTest::newRow("GPS serial source") << "gps" << false;
    }
    void deviceVanishesMidStream()
    {
        QFETCH(QString, page);
        QFETCH(bool, reopensItself);
        startWindow();

        QByteArray chunk, marker;
        std::function<bool()> streaming, markerShown;
        if (page == "uart") {
            chunk = "stream line 0123456789\r\n";
            marker = "back again\r\n";
            streaming = [this] { return tab<TerminalTab>()->rxCount() > 0; };
            markerShown = [this] { return text("uart_recvEdit").contains("back again"); };
        } else if (page == "car") {
            w<QSpinBox>("car_ware_num")->setValue(1);
            w<QComboBox>("car_ware_type")->setCurrentIndex(0); // int8_t
            chunk = CarFrame::encode(CarFrame::Samples, "\x05");
            marker = CarFrame::encode(CarFrame::Samples, "\x07");
            streaming = [this] { return tab<CarTab>()->counters().sampleFrames > 0; };
            markerShown = [this] {
                const SampleStore &store = tab<CarTab>()->scope()->store();
                return store.size() > 0 && store.yData(0)[store.size() - 1] == 7.0;
            };
        } else if (page == "gsm") {
            chunk = "+CSQ: 20,0\r\n\r\nOK\r\n";
            marker = "RING again\r\n";
            streaming = [this] { return text("gsm_recvEdit").contains("+CSQ"); };
            markerShown = [this] { return text("gsm_recvEdit").contains("RING again"); };
        } else {
            chunk = NmeaWriter::sentence("GPGSV,1,1,03");
            marker = NmeaWriter::sentence("GPGSV,1,1,07");
            streaming = [this] { return w<QLabel>("label_gps_num_view")->text() == "03"; };
            markerShown = [this] { return w<QLabel>("label_gps_num_view")->text() == "07"; };
        }
        QVERIFY(openSerial(page));
        SerialPanel *panel = panelOf(page);

        BoardEnd board;
        QVERIFY(board.open(m_cable.endB()));
        QTimer feeder;
        connect(&feeder, &QTimer::timeout, [&] {
            if (!board.write(chunk.repeated(8)))
                feeder.stop();
        });
        feeder.start(5);
        QTRY_VERIFY(streaming());
        m_cable.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isOpen(), 5000);
        feeder.stop();
        board.close();
        expectCalm("after the cable went");
        // At most one box says so; the default terminal and car settings say nothing.
        QVERIFY2(m_dialogs->requests().size() <= (reopensItself ? 0 : 1),
            qPrintable(m_dialogs->texts().join('|')));

        QVERIFY(m_cable.start());
        if (reopensItself) {
            QTRY_VERIFY_WITH_TIMEOUT(panel->isOpen(), 5000);
        } else {
            QVERIFY(openSerial(page));
        }
        QVERIFY(board.open(m_cable.endB()));
        QVERIFY(board.write(marker));
        QTRY_VERIFY(markerShown());
        expectCalm("after the cable came back");
        QTest::mouseClick(openButton(page), Qt::LeftButton);
    }

    // A peer resets its connection in the middle of a burst: the tab logs
    // the end, keeps serving, and takes the next connection's data.
    void tcpPeerResetsMidBurst_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("TCP server, the client resets") << true;
        QTest::newRow("TCP client, the server resets") << false;
    }
    void tcpPeerResetsMidBurst()
    {
        QFETCH(bool, server);
        startWindow();
        const QString log = server ? "txtDataServer" : "txtDataClient";
        QTcpServer peerServer; // the client sub-tab's far end
        std::unique_ptr<QTcpSocket> peer;
        quint16 port = 0;
        auto connectPeer = [&]() -> bool {
            if (server) {
                peer = std::make_unique<QTcpSocket>();
                peer->connectToHost(QHostAddress::LocalHost, port);
                return peer->waitForConnected(3000)
                    && QTest::qWaitFor(
                        [&] { return w<QComboBox>("cboxClient")->count() == 2; }, 5000);
            }
            QTest::mouseClick(w<QPushButton>("tcp_client_link"), Qt::LeftButton);
            if (!peerServer.waitForNewConnection(5000))
                return false;
            peer.reset(peerServer.nextPendingConnection());
            peer->setParent(nullptr);
            return QTest::qWaitFor(
                [&] { return w<QPushButton>("tcp_client_link")->text() == "断开"; }, 5000);
        };
        if (server) {
            port = freePort();
            w<QSpinBox>("tcp_port_s")->setValue(port);
            QTest::mouseClick(w<QPushButton>("tcp_server_link"), Qt::LeftButton);
        } else {
            QVERIFY(peerServer.listen(QHostAddress::LocalHost, 0));
            w<CIPLineEdit>("tcp_ip_c")->setText("127.0.0.1");
            w<QSpinBox>("tcp_port_c")->setValue(peerServer.serverPort());
        }
        QVERIFY(connectPeer());
        // The peer keeps writing until it resets.
        const QByteArray chunk = burst(64);
        QTimer stream;
        connect(&stream, &QTimer::timeout, [&] { peer->write(chunk); });
        stream.start(1);
        QTRY_VERIFY(text(log).contains("burst 0123"));
        QTest::qWait(100);
        stream.stop();
        resetAndClose(*peer);
        if (server)
            QTRY_COMPARE(w<QComboBox>("cboxClient")->count(), 1);
        else
            QTRY_COMPARE(w<QPushButton>("tcp_client_link")->text(), QString("连接"));
        expectCalm("after the reset");

        QVERIFY(connectPeer());
        peer->write("after the reset\r\n");
        QTRY_VERIFY(text(log).contains("after the reset"));
        expectCalm("after the next connection");
        peer->disconnectFromHost();
    }

    // Datagrams that cannot be delivered while a peer streams to the tab: to
    // a port nobody listens on (the system answers with ICMP port
    // unreachable), or too big for a datagram. The endpoint stays open and
    // keeps receiving.
    void udpTargetUnreachable_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("size");
        QTest::newRow("closed port") << "127.0.0.1" << 13;
        QTest::newRow("too big for a datagram") << "127.0.0.1" << 70000;
    }
    void udpTargetUnreachable()
    {
        QFETCH(QString, target);
        QFETCH(int, size);
        startWindow();
        const quint16 local = freePort();
        w<QSpinBox>("udp_port_c")->setValue(local);
        QTest::mouseClick(w<QPushButton>("udp_link"), Qt::LeftButton);
        QCOMPARE(w<QPushButton>("udp_link")->text(), QString("断开"));
        QUdpSocket closed;
        QVERIFY(closed.bind(QHostAddress::LocalHost, 0));
        const quint16 nobody = closed.localPort();
        closed.close();
        w<CIPLineEdit>("udp_ip_d")->setText(target);
        w<QSpinBox>("udp_port_d")->setValue(nobody);
        w<QPlainTextEdit>("udp_textEdit")->setPlainText(QString(size, 'a'));

        QUdpSocket peer;
        const NetTab::UdpCounts &counts = tab<NetTab>()->udpCounts();
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 20; ++i)
                peer.writeDatagram(QByteArray(1000, 'u'), QHostAddress::LocalHost, local);
            QTest::mouseClick(w<QPushButton>("udp_send"), Qt::LeftButton);
            QTest::qWait(10);
        }
        QTRY_COMPARE(counts.datagrams, qint64(400));
        if (size > 65507) // the user is told
            QVERIFY(text("txtDataUdp").contains(QString::fromUtf8("错误,原因")));
        expectCalm("after the unreachable sends");
        QCOMPARE(w<QPushButton>("udp_link")->text(), QString("断开"));
        peer.writeDatagram("still listening", QHostAddress::LocalHost, local);
        QTRY_VERIFY(text("txtDataUdp").contains("still listening"));
        QTest::mouseClick(w<QPushButton>("udp_link"), Qt::LeftButton);
    }

    // The board sends a frame's header and falls silent: nothing spins or
    // grows while it is silent, and the next good frame is shown.
    void carHeaderThenSilence_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("image") << int(CarFrame::Image);
        QTest::newRow("CCD") << int(CarFrame::Ccd);
        QTest::newRow("samples") << int(CarFrame::Samples);
    }
    void carHeaderThenSilence()
    {
        QFETCH(int, command);
        startWindow();
        w<QSpinBox>("car_ware_num")->setValue(1);
        w<QComboBox>("car_ware_type")->setCurrentIndex(0);
        QVERIFY(openSerial("car"));
        CarTab *car = tab<CarTab>();
        BoardEnd board;
        QVERIFY(board.open(m_cable.endB()));
        const QByteArray header = CarFrame::encode(command, QByteArray()).left(2);
        QVERIFY(board.write(header));
        QTRY_COMPARE(car->frames().buffered(), qsizetype(2));
        expectCalm("while the board is silent");
        QCOMPARE(car->frames().buffered(), qsizetype(2));

        QVERIFY(board.write(CarFrame::encode(CarFrame::Samples, "\x07")));
        const SampleStore &store = car->scope()->store();
        QTRY_COMPARE(store.size(), quint64(1));
        QCOMPARE(store.yData(0)[0], 7.0);
        QVERIFY(car->frames().buffered() <= 1);
        QTest::mouseClick(openButton("car"), Qt::LeftButton);
    }

    // A file announced at 4 GiB or more is refused: nothing is written, and
    // the sentences after it count.
    void kzfleAnnouncesFourGiB_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::newRow("4 GiB") << QByteArray("4294967296");
        QTest::newRow("4 GiB less one") << QByteArray("4294967295");
        QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616");
        QTest::newRow("negative 4 GiB") << QByteArray("-4294967296");
    }
    void kzfleAnnouncesFourGiB()
    {
        QFETCH(QByteArray, size);
        startWindow();
        QVERIFY(openSerial("gps"));
        BoardEnd board;
        QVERIFY(board.open(m_cable.endB()));
        QByteArray data(16 * 1024, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char('A' + i % 26);
        QVERIFY(board.write("$KZFLE," + size + ",big.bin*"));
        for (int at = 0; at < data.size(); at += 4096) {
            QVERIFY(board.write(data.mid(at, 4096)));
            QTest::qWait(2);
        }
        QVERIFY(board.write(NmeaWriter::sentence("GPGSV,1,1,07")));
        QTRY_COMPARE_WITH_TIMEOUT(w<QLabel>("label_gps_num_view")->text(), QString("07"), 10000);
        QVERIFY(text("recvEdit_gps").contains(QString::fromUtf8("不被接受")));
        QVERIFY(!tab<GpsTab>()->parser().receivingFile());
        QVERIFY(tab<GpsTab>()->parser().buffered() <= GpsParser::kMaxSentence);
        expectCalm("after the announcement");
        QTest::mouseClick(openButton("gps"), Qt::LeftButton);
    }

    // A settings file of random bytes of the right length: the window starts
    // with a valid choice in every box, keeps every stored choice that was
    // valid, and writes back a record that reads the same the next time.
    void randomSettingsFile()
    {
        const QString path = QDir(m_root).filePath(kSettings);
        QRandomGenerator random(1613);
        for (int n = 0; n < 4; ++n) {
            QByteArray bytes(SoftCfg::size, '\0');
            for (char &c : bytes)
                c = char(random.bounded(256));
            if (n % 3 != 2) // most of them in the program's own format
                bytes.replace(0, 4, QByteArray::fromHex("73000000"));
            if (n % 3 == 1) // valid indexes, so that keeping them shows
                for (int at : {19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 31, 296, 297, 298, 299})
                    bytes[at] = char(random.bounded(2));
            {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(bytes);
            }
            startWindow();
            QHash<QString, int> counts;
            for (QComboBox *box : m_window->findChildren<QComboBox *>()) {
                counts.insert(box->objectName(), box->count());
                if (box->count() > 0)
                    QVERIFY2(box->currentIndex() >= 0 && box->currentIndex() < box->count(),
                        qPrintable(box->objectName()));
            }
            const QStringList octets = w<CIPLineEdit>("gsm_IP")->text().split('.');
            QCOMPARE(octets.size(), 4);
            for (const QString &o : octets)
                QVERIFY2(o.toInt() >= 0 && o.toInt() <= 255, qPrintable(o));
            expectCalm("with the random settings");
            m_window.reset();

            const auto written = SoftCfg::readFile(path);
            QVERIFY(written);
            const auto out = SoftCfg::decode(*written);
            QVERIFY(out);
            if (const auto in = SoftCfg::decode(bytes)) {
                const auto kept = [&](const QString &box, quint8 before, quint8 after) {
                    if (before < counts.value(box))
                        QVERIFY2(after == before, qPrintable(box));
                };
                const char *port[4] = {"baudRateBox", "dataBitsBox", "parityBox", "stopBitsBox"};
                for (int i = 0; i < 4; ++i) {
                    kept(QString("uart_") + port[i], in->uart[i], out->uart[i]);
                    kept(QString("car_") + port[i], in->car[i], out->car[i]);
                    kept(QString("gsm_") + port[i], in->gsm[i], out->gsm[i]);
                }
                kept("car_imgBox", in->carImgBox, out->carImgBox);
                kept("car_ccd_num", in->carCcdNum, out->carCcdNum);
                kept("car_ware_type", in->carWareType, out->carWareType);
            }
            startWindow();
            m_window.reset();
            QCOMPARE(SoftCfg::readFile(path), written);
        }
    }
};

int main(int argc, char *argv[])
{
    // The sandbox comes first, so the cable's links (made by the test)
    // stay outside it and every file the program writes lands inside.
    Sandbox sandbox;
    if (!sandbox.isValid())
        qFatal("no sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestFaults test(sandbox.root());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"

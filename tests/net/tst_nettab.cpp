// The three network sub-tabs against real peers on 127.0.0.1: what the user
// sees at start, the server's clients coming and going, data both ways in
// text and hex, the client's connect and failure paths, UDP binding,
// datagrams and the target history, and the bounded message areas.
#include "AddressFit.h"
#include "CIPLineEdit.h"
#include "DialogRecorder.h"
#include "Language.h"
#include "LoopbackPeers.h"
#include "MessageLog.h"
#include "NetTab.h"
#include "NetText.h"
#include "TextFit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QUdpSocket>
#include <QtTest>
#include <atomic>
#include <memory>

namespace {

const QString kTime = QStringLiteral("hh:mm:ss");

// Sends 1400-byte datagrams to a port on 127.0.0.1 at a given rate from its
// own thread, as a streaming device on the network would.
class UdpFlood : public QThread {
public:
    UdpFlood(quint16 port, double bytesPerSecond, int durationMs)
        : m_port(port), m_rate(bytesPerSecond), m_durationMs(durationMs)
    {
    }
    qint64 sent() const { return m_sent; }

protected:
    void run() override
    {
        QUdpSocket socket;
        const QByteArray datagram(1400, 'u');
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < m_durationMs) {
            const qint64 due = qint64(m_rate * clock.elapsed() / 1000 / datagram.size());
            while (m_sent < due) {
                socket.writeDatagram(datagram, QHostAddress::LocalHost, m_port);
                ++m_sent;
            }
            QThread::usleep(1000);
        }
    }

private:
    const quint16 m_port;
    const double m_rate;
    const int m_durationMs;
    std::atomic<qint64> m_sent {0};
};

} // namespace

class TestNetTab : public QObject {
    Q_OBJECT

    std::unique_ptr<NetTab> m_tab;
    std::unique_ptr<DialogRecorder> m_dialogs;

    template <class T> T *w(const char *name) const
    {
        T *found = m_tab->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QPushButton *button(const char *name) const { return w<QPushButton>(name); }
    QCheckBox *check(const char *name) const { return w<QCheckBox>(name); }

    // The message area's paragraphs as a user reads them, with every time
    // stamp shown as "hh:mm:ss" and line breaks as "\n".
    QStringList lines(const char *area) const
    {
        static const QRegularExpression time(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
        QStringList out;
        const QTextDocument *doc = w<QTextEdit>(area)->document();
        if (doc->isEmpty())
            return out;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            QString text = b.text();
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            text.replace(time, kTime);
            out << text;
        }
        return out;
    }
    QString lastLine(const char *area) const
    {
        const QStringList l = lines(area);
        return l.isEmpty() ? QString() : l.last();
    }
    QStringList clientItems() const
    {
        QStringList out;
        auto *box = w<QComboBox>("cboxClient");
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    quint16 listen()
    {
        const quint16 port = freeTcpPort();
        w<QSpinBox>("tcp_port_s")->setValue(port);
        button("tcp_server_link")->click();
        return port;
    }
    std::unique_ptr<QTcpSocket> serverPeer(quint16 port)
    {
        const int before = w<QComboBox>("cboxClient")->count();
        std::unique_ptr<QTcpSocket> peer(new QTcpSocket);
        peer->connectToHost(QHostAddress::LocalHost, port);
        if (!QTest::qWaitFor(
                [&] { return w<QComboBox>("cboxClient")->count() == before + 1; }, 3000))
            return nullptr;
        return peer;
    }
    // Lets the client sub-tab connect to a server of the test's own; returns
    // the server's end once the tab shows the connection.
    std::unique_ptr<QTcpSocket> connectClientTo(QTcpServer &server)
    {
        if (!server.listen(QHostAddress::AnyIPv4, 0))
            return nullptr;
        w<CIPLineEdit>("tcp_ip_c")->setText(QStringLiteral("127.0.0.1"));
        w<QSpinBox>("tcp_port_c")->setValue(server.serverPort());
        button("tcp_client_link")->click();
        if (!QTest::qWaitFor(
                [&] {
                    return server.hasPendingConnections()
                        && button("tcp_client_link")->text() == QStringLiteral("断开");
                },
                3000))
            return nullptr;
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        peer->setParent(nullptr);
        return peer;
    }
    static QString peerText(const QTcpSocket &peer)
    {
        return QStringLiteral("127.0.0.1:%1").arg(peer.localPort());
    }

private slots:
    void init()
    {
        m_dialogs.reset(new DialogRecorder);
        m_tab.reset(new NetTab);
    }
    void cleanup()
    {
        m_tab.reset();
        m_dialogs.reset();
    }

    void startState()
    {
        QCOMPARE(m_tab->objectName(), QStringLiteral("net_tab"));
        auto *tabs = w<QTabWidget>("tabWidget_4");
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->tabShape(), QTabWidget::Triangular);
        QCOMPARE(tabs->tabText(0), QStringLiteral("TCP服务器"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("TCP客户端"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("UDP"));

        QCOMPARE(button("tcp_server_link")->text(), QStringLiteral("监听"));
        QCOMPARE(button("tcp_client_link")->text(), QStringLiteral("连接"));
        QCOMPARE(button("udp_link")->text(), QStringLiteral("打开"));
        QVERIFY(button("tcp_server_send")->isEnabled());
        QVERIFY(button("tcp_client_send")->isEnabled());
        QVERIFY(!button("udp_send")->isEnabled());

        QCOMPARE(clientItems(), QStringList {QStringLiteral("广播")});
        QCOMPARE(w<QComboBox>("cboxClient")->itemData(0).toInt(), 0);
        QCOMPARE(w<QComboBox>("udp_send_obj")->count(), 0);

        const QString local = localIPv4Text();
        for (const char *ip : {"tcp_ip_s", "tcp_ip_c", "udp_ip_d", "udp_ip_c"})
            QCOMPARE(w<CIPLineEdit>(ip)->text(), local);
        for (QWidget *f : w<CIPLineEdit>("tcp_ip_s")->findChildren<QLineEdit *>())
            QVERIFY(!f->isEnabled());
        QVERIFY(w<CIPLineEdit>("tcp_ip_c")->findChild<QLineEdit *>()->isEnabled());

        QCOMPARE(w<QSpinBox>("tcp_port_s")->value(), 6000);
        QCOMPARE(w<QSpinBox>("tcp_port_c")->value(), 6000);
        QCOMPARE(w<QSpinBox>("udp_port_c")->value(), 6000);
        QCOMPARE(w<QSpinBox>("udp_port_d")->value(), 6001);
        QCOMPARE(w<QSpinBox>("tcp_link_maxnum")->value(), 10);
        QCOMPARE(w<QSpinBox>("tcp_link_maxnum")->minimum(), 0);
        for (const char *box : {"ckHexReceiveServer", "ckHexSendServer", "server_send_clean",
                 "ckHexReceiveClient", "ckHexSendClient", "client_send_clean", "ckHexReceiveUdp",
                 "ckHexSendUdp", "udp_send_clean"})
            QVERIFY(!check(box)->isChecked());
        for (const char *area : {"txtDataServer", "txtDataClient", "txtDataUdp"})
            QVERIFY(w<QTextEdit>(area)->isReadOnly());
    }

    // In English the box under the port is labelled as a limit, not as a
    // number of clients (that it fits, the window's forms test checks).
    void englishLabels()
    {
        QList<QTranslator *> installed;
        const auto removeTranslators = qScopeGuard([&] {
            for (QTranslator *t : qAsConst(installed)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        });
        QVERIFY(Language::install(qApp, QStringLiteral("en"), &installed));
        NetTab tab;
        auto *label = tab.findChild<QLabel *>(QStringLiteral("label_57"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Max clients:"));
    }

    // ------------------------------------------------------------ server

    void serverListenAndStop()
    {
        // A port in use: nothing changes but the reason is logged.
        QTcpServer blocker;
        QVERIFY(blocker.listen(QHostAddress::AnyIPv4, 0));
        w<QSpinBox>("tcp_port_s")->setValue(blocker.serverPort());
        button("tcp_server_link")->click();
        QCOMPARE(button("tcp_server_link")->text(), QStringLiteral("监听"));
        QCOMPARE(lines("txtDataServer").size(), 1);
        QVERIFY2(lines("txtDataServer").first().startsWith(QStringLiteral("监听失败,原因:")),
            qPrintable(lines("txtDataServer").first()));
        w<QTextEdit>("txtDataServer")->clear();

        const quint16 port = listen();
        QCOMPARE(button("tcp_server_link")->text(), QStringLiteral("停止"));
        QCOMPARE(lines("txtDataServer"), QStringList {QStringLiteral("监听成功")});

        // Two clients from one address differ by port; the one that leaves
        // takes only its own item.
        auto a = serverPeer(port);
        auto b = serverPeer(port);
        QVERIFY(a && b);
        QCOMPARE(clientItems(), (QStringList {QStringLiteral("广播"), peerText(*a), peerText(*b)}));
        QCOMPARE(
            lastLine("txtDataServer"), QStringLiteral("上线通知:[%1] %2").arg(peerText(*b), kTime));
        QCOMPARE(w<QComboBox>("cboxClient")->itemData(1).toInt() > 0, true);

        const QString aText = peerText(*a);
        a->disconnectFromHost();
        QTRY_COMPARE(clientItems(), (QStringList {QStringLiteral("广播"), peerText(*b)}));
        QCOMPARE(lastLine("txtDataServer"), QStringLiteral("下线通知:[%1] %2").arg(aText, kTime));

        // Stopping with a client online: its offline line, then the stop.
        button("tcp_server_link")->click();
        QCOMPARE(clientItems(), QStringList {QStringLiteral("广播")});
        const QStringList l = lines("txtDataServer");
        QCOMPARE(l.mid(l.size() - 2),
            (QStringList {QStringLiteral("下线通知:[%1] %2").arg(peerText(*b), kTime),
                QStringLiteral("停止监听成功")}));
        QCOMPARE(button("tcp_server_link")->text(), QStringLiteral("监听"));
        QVERIFY(!button("tcp_server_send")->isEnabled());
        QTRY_COMPARE(b->state(), QAbstractSocket::UnconnectedState);
    }

    // What a client sends, as the server's message area shows it.
    void serverReceives_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("body");

        QTest::newRow("hex") << true << QByteArray("A\r\n") << "41 0D 0A ";
        QTest::newRow("text line break") << false << QByteArray("A\r\n") << "A\n";
        QTest::newRow("text lone LF") << false << QByteArray("ab\ncd") << "ab\ncd";
        QTest::newRow("zero byte cuts") << false << QByteArray("ab\0cd", 5) << "ab";
        QTest::newRow("hex keeps zero") << true << QByteArray("a\0", 2) << "61 00 ";
        QTest::newRow("markup is data") << false << QByteArray("<b>x</b> & <i") << "<b>x</b> & <i";
        QTest::newRow("placeholders are data") << false << QByteArray("%1 %2 %3") << "%1 %2 %3";
        QTest::newRow("GB18030") << false << QByteArray("\xC4\xE3\xBA\xC3") << "你好";
    }
    void serverReceives()
    {
        QFETCH(bool, hex);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, body);

        check("ckHexReceiveServer")->setChecked(hex);
        auto peer = serverPeer(listen());
        QVERIFY(peer);
        peer->write(bytes);
        // The blanks of the line format collapse in rich text, as they always did.
        const QString head
            = QStringLiteral("[%1] %2%3\n").arg(peerText(*peer), kTime, hex ? " HEX" : "");
        QTRY_COMPARE(lastLine("txtDataServer"), head + body);

        // Nothing of the data became formatting.
        QTextBlock last = w<QTextEdit>("txtDataServer")->document()->lastBlock();
        for (QTextBlock::iterator it = last.begin(); !it.atEnd(); ++it) {
            QVERIFY(it.fragment().charFormat().fontWeight() <= QFont::Normal);
            QVERIFY(!it.fragment().charFormat().fontItalic());
        }
    }

    void serverSends_data()
    {
        QTest::addColumn<bool>("hexSend");
        QTest::addColumn<bool>("hexEcho");
        QTest::addColumn<bool>("toAll");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("echoBody");

        QTest::newRow("text to one")
            << false << false << false << "l1\nl2" << QByteArray("l1\r\nl2") << "l1\nl2 ";
        QTest::newRow("text echoed as hex") << false << true << false << "A\n"
                                            << QByteArray("A\r\n") << "41 0D 0A ";
        QTest::newRow("hex to all")
            << true << false << true << "41 42" << QByteArray("AB") << "AB ";
        QTest::newRow("markup escaped in echo")
            << false << false << true << "<b>hi</b>" << QByteArray("<b>hi</b>") << "<b>hi</b> ";
    }
    void serverSends()
    {
        QFETCH(bool, hexSend);
        QFETCH(bool, hexEcho);
        QFETCH(bool, toAll);
        QFETCH(QString, typed);
        QFETCH(QByteArray, wire);
        QFETCH(QString, echoBody);

        const quint16 port = listen();
        auto a = serverPeer(port);
        auto b = serverPeer(port);
        QVERIFY(a && b);
        check("ckHexSendServer")->setChecked(hexSend);
        check("ckHexReceiveServer")->setChecked(hexEcho);
        check("server_send_clean")->setChecked(true);
        w<QComboBox>("cboxClient")->setCurrentIndex(toAll ? 0 : 2);
        w<QPlainTextEdit>("tcp_server_textEdit")->setPlainText(typed);
        button("tcp_server_send")->click();

        QCOMPARE(receive(*b, wire.size()), wire);
        if (toAll)
            QCOMPARE(receive(*a, wire.size()), wire);
        else
            QCOMPARE(a->readAll(), QByteArray()); // b's bytes came, so a's would have too
        const QString label
            = toAll ? QStringLiteral("To 广播") : QStringLiteral("To [%1]").arg(peerText(*b));
        QCOMPARE(lastLine("txtDataServer"),
            QStringLiteral("[%1:%2] %3 %4%5\n%6")
                .arg(localIPv4Text())
                .arg(port)
                .arg(label, kTime, hexEcho ? " HEX" : "", echoBody));
        QVERIFY(w<QPlainTextEdit>("tcp_server_textEdit")->toPlainText().isEmpty());
    }

    void serverBroadcastWithNobody()
    {
        const int before = lines("txtDataServer").size();
        w<QPlainTextEdit>("tcp_server_textEdit")->setPlainText(QStringLiteral("x"));
        button("tcp_server_send")->click(); // not listening: port 0
        QCOMPARE(lines("txtDataServer").size(), before + 1);
        QCOMPARE(lastLine("txtDataServer"),
            QStringLiteral("[%1:0] To 广播 %2\nx ").arg(localIPv4Text(), kTime));
        QCOMPARE(w<QPlainTextEdit>("tcp_server_textEdit")->toPlainText(), QStringLiteral("x"));

        // An empty send area sends and logs nothing.
        w<QPlainTextEdit>("tcp_server_textEdit")->clear();
        button("tcp_server_send")->click();
        QCOMPARE(lines("txtDataServer").size(), before + 1);

        button("tcp_server_rx_clean")->click();
        QVERIFY(lines("txtDataServer").isEmpty());
    }

    // Ten messages 30 ms apart, then the peer closes: every message is
    // shown, and before the offline line.
    void serverShowsLastBytesBeforeOffline()
    {
        auto peer = serverPeer(listen());
        QVERIFY(peer);
        const QString who = peerText(*peer);
        QByteArray sent;
        for (int i = 0; i < 10; ++i) {
            const QByteArray message = "m" + QByteArray::number(i) + ";";
            peer->write(message);
            peer->flush();
            sent += message;
            QTest::qWait(30);
        }
        peer->disconnectFromHost();
        QTRY_VERIFY(lastLine("txtDataServer").startsWith(QStringLiteral("下线通知")));
        QStringList data = lines("txtDataServer").filter(QStringLiteral("[%1] ").arg(who));
        QString shown;
        for (const QString &line : qAsConst(data))
            shown += line.section(QLatin1Char('\n'), 1);
        QCOMPARE(shown, QString::fromLatin1(sent));
        QCOMPARE(lastLine("txtDataServer"), QStringLiteral("下线通知:[%1] %2").arg(who, kTime));
    }

    // The chosen client leaves before the user presses send: the selector
    // goes back to "广播" where the user sees it, the log says so, and sends
    // reach the clients still online, also after a stop and a new listen.
    void serverChosenClientLeftBeforeSend()
    {
        const quint16 port = listen();
        auto a = serverPeer(port);
        auto b = serverPeer(port);
        auto c = serverPeer(port);
        QVERIFY(a && b && c);
        auto *selector = w<QComboBox>("cboxClient");
        const QString bText = peerText(*b);
        selector->setCurrentIndex(selector->findText(bText));
        b->disconnectFromHost();
        QTRY_COMPARE(selector->count(), 3);
        QCOMPARE(selector->currentText(), QStringLiteral("广播"));
        const QStringList l = lines("txtDataServer");
        QCOMPARE(l.mid(l.size() - 2),
            (QStringList {QStringLiteral("下线通知:[%1] %2").arg(bText, kTime),
                QStringLiteral("[%1] 已下线,发送对象改为广播").arg(bText)}));

        const auto send = [&](const char *text) {
            w<QPlainTextEdit>("tcp_server_textEdit")->setPlainText(QString::fromLatin1(text));
            button("tcp_server_send")->click();
        };
        send("all");
        QCOMPARE(receive(*a, 3), QByteArray("all"));
        QCOMPARE(receive(*c, 3), QByteArray("all"));

        // A client chosen afresh gets what is sent to it, and nobody else.
        selector->setCurrentIndex(selector->findText(peerText(*c)));
        send("to c");
        QCOMPARE(receive(*c, 4), QByteArray("to c"));
        QTest::qWait(50);
        QCOMPARE(a->readAll(), QByteArray());

        // Stopping takes every client, the chosen one too; after a new
        // listen, the next client gets what is sent.
        button("tcp_server_link")->click();
        QCOMPARE(selector->currentText(), QStringLiteral("广播"));
        button("tcp_server_link")->click();
        QCOMPARE(button("tcp_server_link")->text(), QStringLiteral("停止"));
        auto d = serverPeer(port);
        QVERIFY(d);
        send("to d");
        QCOMPARE(receive(*d, 4), QByteArray("to d"));
        QVERIFY(!lines("txtDataServer").join('|').contains(QStringLiteral("未发送")));
    }

    // ------------------------------------------------------------ client

    void clientClosedPort()
    {
        w<CIPLineEdit>("tcp_ip_c")->setText(QStringLiteral("127.0.0.1"));
        w<QSpinBox>("tcp_port_c")->setValue(freeTcpPort());
        button("tcp_client_link")->click();
        QTRY_COMPARE(lines("txtDataClient").size(), 2);
        QCOMPARE(lines("txtDataClient"),
            (QStringList {QStringLiteral("连接服务器失败,原因:Connection refused"),
                QStringLiteral("连接服务器失败")}));
        QCOMPARE(button("tcp_client_link")->text(), QStringLiteral("连接"));
    }

    void clientAgainstLiveServer()
    {
        QTcpServer server;
        auto peer = connectClientTo(server);
        QVERIFY(peer);
        QCOMPARE(lines("txtDataClient"), QStringList {QStringLiteral("连接服务器成功")});
        const QString local
            = QStringLiteral("127.0.0.1:%1").arg(peer->peerPort()); // the tab's ephemeral port

        peer->write("ab\r\ncd<");
        QTRY_COMPARE(lastLine("txtDataClient"),
            QStringLiteral("[127.0.0.1:%1] %2\nab\ncd< ").arg(server.serverPort()).arg(kTime));
        check("ckHexReceiveClient")->setChecked(true);
        peer->write("hi");
        QTRY_COMPARE(lastLine("txtDataClient"),
            QStringLiteral("[127.0.0.1:%1] %2 HEX\n68 69 ").arg(server.serverPort()).arg(kTime));

        // Sending: the echo names the connection's own address and port.
        check("ckHexSendClient")->setChecked(true);
        w<QPlainTextEdit>("tcp_client_textEdit")->setPlainText(QStringLiteral("01 ff"));
        button("tcp_client_send")->click();
        QCOMPARE(receive(*peer, 2), QByteArray("\x01\xff"));
        QCOMPARE(
            lastLine("txtDataClient"), QStringLiteral("[%1] %2 HEX\n01 FF ").arg(local, kTime));
        check("ckHexSendClient")->setChecked(false);
        check("ckHexReceiveClient")->setChecked(false);
        w<QPlainTextEdit>("tcp_client_textEdit")->setPlainText(QStringLiteral("a\nb"));
        button("tcp_client_send")->click();
        QCOMPARE(receive(*peer, 4), QByteArray("a\r\nb"));
        QCOMPARE(lastLine("txtDataClient"), QStringLiteral("[%1] %2\na\nb ").arg(local, kTime));

        // The user disconnects.
        button("tcp_client_link")->click();
        QCOMPARE(lastLine("txtDataClient"), QStringLiteral("断开连接成功"));
        QCOMPARE(button("tcp_client_link")->text(), QStringLiteral("连接"));
        QVERIFY(!button("tcp_client_send")->isEnabled());
    }

    void clientServerCloses()
    {
        QTcpServer server;
        auto peer = connectClientTo(server);
        QVERIFY(peer);
        peer->close();
        QTRY_COMPARE(button("tcp_client_link")->text(), QStringLiteral("连接"));
        QCOMPARE(lastLine("txtDataClient"),
            QStringLiteral("连接服务器失败,原因:The remote host closed the connection"));
        QVERIFY(button("tcp_client_send")->isEnabled());
    }

    // An attempt at a port that never answers is given up after the connect
    // window; the corrected port then connects at once, the user's data goes
    // there, and the abandoned attempt never reaches its server later.
    void clientSilentPortThenGoodOne()
    {
        SilentPort silent;
        QVERIFY2(silent.open(), "cannot make a port that does not answer");
        w<CIPLineEdit>("tcp_ip_c")->setText(QStringLiteral("127.0.0.1"));
        w<QSpinBox>("tcp_port_c")->setValue(silent.port());
        auto *link = button("tcp_client_link");
        link->click();
        // While trying, the button offers nothing it cannot do.
        QCOMPARE(link->text(), QStringLiteral("连接"));
        QVERIFY(!link->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(
            lines("txtDataClient"), QStringList {QStringLiteral("连接服务器失败")}, 5000);
        QVERIFY(link->isEnabled());
        QCOMPARE(link->text(), QStringLiteral("连接"));

        QTcpServer good;
        auto peer = connectClientTo(good);
        QVERIFY2(peer, "the corrected port was not connected");
        QCOMPARE(lastLine("txtDataClient"), QStringLiteral("连接服务器成功"));
        w<QPlainTextEdit>("tcp_client_textEdit")->setPlainText(QStringLiteral("hello"));
        button("tcp_client_send")->click();
        QCOMPARE(receive(*peer, 5), QByteArray("hello"));

        // The silent server starts answering: a live old attempt would now
        // complete (the system retries it after 1 s and 3 s).
        QCOMPARE(silent.drainStrangers(), 0);
        QTest::qWait(3500);
        QCOMPARE(silent.drainStrangers(), 0);
        QCOMPARE(link->text(), QStringLiteral("断开"));
    }

    // Disconnecting from a server that reads nothing: the window goes on at
    // once, the button says the connection is still closing, the connection
    // really ends (the server sees it go), and the next connect works.
    void clientDisconnectFromServerThatNeverReads()
    {
        QTcpServer server;
        auto peer = connectClientTo(server);
        QVERIFY(peer);
        peer->setReadBufferSize(4096); // the server stops reading
        // More than the system's buffers take: the close cannot complete.
        auto *socket = m_tab->findChild<QTcpSocket *>(QStringLiteral("tcpSocket"));
        QVERIFY(socket);
        w<QPlainTextEdit>("tcp_client_textEdit")
            ->setPlainText(QString(1024 * 1024, QLatin1Char('x')));
        for (int i = 0; i < 48; ++i)
            button("tcp_client_send")->click();
        QTest::qWait(50);

        auto *link = button("tcp_client_link");
        link->click();
        // The click returned with the connection still up and says so.
        QVERIFY(socket->state() != QAbstractSocket::UnconnectedState);
        QCOMPARE(link->text(), QStringLiteral("断开"));
        QVERIFY(!link->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(link->text(), QStringLiteral("连接"), 5000);
        QVERIFY(link->isEnabled());
        QCOMPARE(lastLine("txtDataClient"), QStringLiteral("断开连接成功"));
        QCOMPARE(lines("txtDataClient").count(QStringLiteral("断开连接成功")), 1);
        QVERIFY(!button("tcp_client_send")->isEnabled());
        QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);

        // The server, reading again, finds the connection gone.
        peer->setReadBufferSize(0);
        QTRY_COMPARE_WITH_TIMEOUT(
            (peer->readAll(), peer->state()), QAbstractSocket::UnconnectedState, 5000);

        QTcpServer next;
        auto nextPeer = connectClientTo(next);
        QVERIFY2(nextPeer, "no new connection after the close");
        w<QPlainTextEdit>("tcp_client_textEdit")->setPlainText(QStringLiteral("again"));
        button("tcp_client_send")->click();
        QCOMPARE(receive(*nextPeer, 5), QByteArray("again"));
    }

    // Bursts from the server are shown as one line per gathering window,
    // like the server tab's, and what the server sent just before it closed
    // is shown before the error line.
    void clientShowsLastBytesBeforeServerCloses()
    {
        QTcpServer server;
        auto peer = connectClientTo(server);
        QVERIFY(peer);
        for (const char *piece : {"a;", "b;", "c;"}) {
            peer->write(piece);
            peer->flush();
        }
        peer->disconnectFromHost();
        QTRY_COMPARE(button("tcp_client_link")->text(), QStringLiteral("连接"));
        QCOMPARE(lines("txtDataClient"),
            (QStringList {QStringLiteral("连接服务器成功"),
                QStringLiteral("[127.0.0.1:%1] %2\na;b;c; ").arg(server.serverPort()).arg(kTime),
                QStringLiteral("连接服务器失败,原因:The remote host closed the connection")}));
    }

    // ------------------------------------------------------------ UDP

    void udpBindReceiveClose()
    {
        QUdpSocket blocker;
        QVERIFY(blocker.bind(QHostAddress::AnyIPv4, 0));
        w<QSpinBox>("udp_port_c")->setValue(blocker.localPort());
        button("udp_link")->click();
        // The socket reports the failed bind as an error, too.
        QCOMPARE(lines("txtDataUdp").size(), 2);
        QVERIFY(lines("txtDataUdp").first().startsWith(QStringLiteral("错误,原因:")));
        QCOMPARE(lastLine("txtDataUdp"), QStringLiteral("打开端口失败"));
        QCOMPARE(button("udp_link")->text(), QStringLiteral("打开"));
        QVERIFY(!button("udp_send")->isEnabled());

        const quint16 port = freeUdpPort();
        w<QSpinBox>("udp_port_c")->setValue(port);
        button("udp_link")->click();
        QCOMPARE(lastLine("txtDataUdp"), QStringLiteral("打开端口成功"));
        QCOMPARE(button("udp_link")->text(), QStringLiteral("断开"));
        QVERIFY(button("udp_send")->isEnabled());

        // Three datagrams queued together: three lines. An empty one: none.
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress::LocalHost, 0));
        const QString from = QStringLiteral("127.0.0.1:%1").arg(peer.localPort());
        for (const char *d : {"one", "", "two<%3", "three"})
            peer.writeDatagram(QByteArray(d), QHostAddress::LocalHost, port);
        QTRY_COMPARE(lines("txtDataUdp").size(), 6);
        QCOMPARE(lines("txtDataUdp").mid(3),
            (QStringList {QStringLiteral("[%1] %2\none ").arg(from, kTime),
                QStringLiteral("[%1] %2\ntwo<%3 ").arg(from, kTime),
                QStringLiteral("[%1] %2\nthree ").arg(from, kTime)}));
        check("ckHexReceiveUdp")->setChecked(true);
        peer.writeDatagram(QByteArray("hi"), QHostAddress::LocalHost, port);
        QTRY_COMPARE(
            lastLine("txtDataUdp"), QStringLiteral("[%1] %2 HEX\n68 69 ").arg(from, kTime));

        button("udp_link")->click();
        QCOMPARE(lastLine("txtDataUdp"), QStringLiteral("断开端口成功"));
        QCOMPARE(button("udp_link")->text(), QStringLiteral("打开"));
        QVERIFY(!button("udp_send")->isEnabled());
    }

    void udpSendAndTargetHistory()
    {
        w<QSpinBox>("udp_port_c")->setValue(freeUdpPort());
        button("udp_link")->click();
        QVERIFY(button("udp_send")->isEnabled());
        auto *history = w<QComboBox>("udp_send_obj");
        auto *ip = w<CIPLineEdit>("udp_ip_d");
        auto *port = w<QSpinBox>("udp_port_d");

        QUdpSocket target1, target2;
        QVERIFY(target1.bind(QHostAddress::LocalHost, 0));
        QVERIFY(target2.bind(QHostAddress::LocalHost, 0));
        const QString t1 = QStringLiteral("127.0.0.1:%1").arg(target1.localPort());
        const QString t2 = QStringLiteral("127.0.0.1:%1").arg(target2.localPort());

        // An empty send area still records the target.
        ip->setText(QStringLiteral("127.0.0.1"));
        port->setValue(target1.localPort());
        const int logged = lines("txtDataUdp").size();
        button("udp_send")->click();
        QCOMPARE(history->count(), 1);
        QCOMPARE(history->itemText(0), t1);
        QCOMPARE(lines("txtDataUdp").size(), logged);

        w<QPlainTextEdit>("udp_textEdit")->setPlainText(QStringLiteral("x\ny"));
        button("udp_send")->click();
        QCOMPARE(history->count(), 1);
        QTRY_VERIFY(target1.hasPendingDatagrams());
        QCOMPARE(target1.receiveDatagram().data(), QByteArray("x\r\ny"));
        auto *socket = m_tab->findChild<QUdpSocket *>(QStringLiteral("udpSocket"));
        QCOMPARE(lastLine("txtDataUdp"),
            QStringLiteral("[%1:%2] %3\nx\ny ")
                .arg(localIPv4Text())
                .arg(socket->localPort())
                .arg(kTime));

        // The sent line has no HEX marker; the receive-hex box picks the body.
        check("ckHexSendUdp")->setChecked(true);
        check("ckHexReceiveUdp")->setChecked(true);
        check("udp_send_clean")->setChecked(true);
        port->setValue(target2.localPort());
        w<QPlainTextEdit>("udp_textEdit")->setPlainText(QStringLiteral("7a 7B"));
        button("udp_send")->click();
        QCOMPARE(history->count(), 2);
        QCOMPARE(history->itemText(1), t2);
        QTRY_VERIFY(target2.hasPendingDatagrams());
        QCOMPARE(target2.receiveDatagram().data(), QByteArray("z{"));
        QCOMPARE(lastLine("txtDataUdp"),
            QStringLiteral("[%1:%2] %3\n7A 7B ")
                .arg(localIPv4Text())
                .arg(socket->localPort())
                .arg(kTime));
        QVERIFY(w<QPlainTextEdit>("udp_textEdit")->toPlainText().isEmpty());

        // Choosing an earlier target puts it back into the address fields.
        ip->setText(QStringLiteral("10.1.2.3"));
        history->setCurrentIndex(1);
        history->setCurrentIndex(0);
        QCOMPARE(ip->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(port->value(), int(target1.localPort()));
    }

    // A flood of datagrams from another thread: the window's timers keep
    // running while it lasts, every datagram read is counted as shown or
    // left out (and the log says how many were left out), and the flood's
    // newest datagrams and one sent after it are shown.
    void udpFloodKeepsTheWindowLive()
    {
        // On screen, so that showing a line costs what it costs the user.
        m_tab->resize(834, 590);
        w<QTabWidget>("tabWidget_4")->setCurrentIndex(2);
        m_tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tab.get()));
        const quint16 port = freeUdpPort();
        w<QSpinBox>("udp_port_c")->setValue(port);
        button("udp_link")->click();
        QCOMPARE(button("udp_link")->text(), QStringLiteral("断开"));

        UdpFlood flood(port, 4 * 1024 * 1024, 2000);
        int ticks = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);
        flood.start();
        QVERIFY(QTest::qWaitFor([&] { return flood.isFinished(); }, 30000));
        const int ticksDuringFlood = ticks;
        timer.stop();
        // About 200 ticks are due in the 2 s; a window that takes every
        // waiting datagram at once gets next to none. A loaded machine gets
        // far fewer than 200, so only liveness is asked for.
        QVERIFY2(ticksDuringFlood >= 10,
            qPrintable(QStringLiteral("timer ticked %1 times").arg(ticksDuringFlood)));

        // Once the tab has taken what the flood left queued, a last datagram
        // has room and is the newest: it ends the log.
        auto *socket = m_tab->findChild<QUdpSocket *>(QStringLiteral("udpSocket"));
        QTRY_VERIFY_WITH_TIMEOUT(!socket->hasPendingDatagrams(), 20000);
        // The flood's own newest datagrams are on screen, not only counted.
        QTest::qWait(2 * NetTab::kUdpViewWindowMs + 50);
        QVERIFY2(lastLine("txtDataUdp").endsWith(QStringLiteral("uu ")),
            qPrintable(lastLine("txtDataUdp").left(80)));
        QUdpSocket last;
        last.writeDatagram(QByteArray("the end"), QHostAddress::LocalHost, port);
        QTRY_VERIFY_WITH_TIMEOUT(
            lastLine("txtDataUdp").endsWith(QStringLiteral("the end ")), 10000);
        QTest::qWait(2 * NetTab::kUdpViewWindowMs + 50); // the last notice comes out
        QVERIFY(lastLine("txtDataUdp").endsWith(QStringLiteral("the end ")));

        const NetTab::UdpCounts counts = m_tab->udpCounts();
        QVERIFY(counts.datagrams > 0 && counts.datagrams <= flood.sent() + 1);
        QVERIFY(counts.dropped > 0); // the flood was more than the view shows
        QCOMPARE(counts.shown + counts.dropped, counts.datagrams);
        // What the user reads agrees with the counts.
        static const QRegularExpression notice(QStringLiteral("^\\[(\\d+) 个数据报未显示\\]$"));
        qint64 noted = 0, dataLines = 0;
        for (const QString &line : lines("txtDataUdp")) {
            const QRegularExpressionMatch m = notice.match(line);
            if (m.hasMatch())
                noted += m.captured(1).toLongLong();
            else if (line.startsWith(QLatin1Char('[')))
                ++dataLines;
        }
        QCOMPARE(noted, counts.dropped);
        QCOMPARE(dataLines, counts.shown);
    }

    // More datagrams at once than the view shows: when they stop, the
    // newest are on screen after the notice of those left out, in order.
    void udpBurstEndsWithItsNewest()
    {
        const quint16 port = freeUdpPort();
        w<QSpinBox>("udp_port_c")->setValue(port);
        button("udp_link")->click();
        QCOMPARE(button("udp_link")->text(), QStringLiteral("断开"));
        const int burst = 3 * NetTab::kMaxDatagramsPerWindow + 7;
        QUdpSocket peer;
        for (int i = 0; i < burst; ++i)
            peer.writeDatagram(QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1(),
                QHostAddress::LocalHost, port);
        const QString newest = QStringLiteral("n%1 ").arg(burst - 1, 3, 10, QLatin1Char('0'));
        QTRY_VERIFY_WITH_TIMEOUT(lastLine("txtDataUdp").endsWith(newest), 10000);
        QTest::qWait(2 * NetTab::kUdpViewWindowMs + 50);
        QVERIFY(lastLine("txtDataUdp").endsWith(newest));

        static const QRegularExpression notice(QStringLiteral("^\\[(\\d+) 个数据报未显示\\]$"));
        static const QRegularExpression data(QStringLiteral("\nn(\\d+) $"));
        int noted = 0, shown = 0, previous = -1;
        QList<int> sinceNotice;
        for (const QString &line : lines("txtDataUdp")) {
            if (const auto m = notice.match(line); m.hasMatch()) {
                noted += m.captured(1).toInt();
                sinceNotice.clear();
            } else if (const auto d = data.match(line); d.hasMatch()) {
                const int n = d.captured(1).toInt();
                QVERIFY2(n > previous, "datagrams shown out of order");
                previous = n;
                ++shown;
                sinceNotice << n;
            }
        }
        QVERIFY(noted > 0);
        QCOMPARE(noted + shown, burst);
        // After the last notice come the newest datagrams, none left out.
        QVERIFY(!sinceNotice.isEmpty());
        QCOMPARE(sinceNotice.last() - sinceNotice.first() + 1, sinceNotice.size());
    }

    // The selector shows the target the address fields hold, and choosing
    // the item it shows puts that target back into the fields.
    void udpSelectorShowsTheTargetInUse()
    {
        w<QSpinBox>("udp_port_c")->setValue(freeUdpPort());
        button("udp_link")->click();
        auto *history = w<QComboBox>("udp_send_obj");
        auto *ip = w<CIPLineEdit>("udp_ip_d");
        auto *port = w<QSpinBox>("udp_port_d");
        ip->setText(QStringLiteral("127.0.0.1"));
        for (int p : {7001, 7002, 7003, 7002}) {
            port->setValue(p);
            button("udp_send")->click();
            QCOMPARE(history->currentText(), QStringLiteral("127.0.0.1:%1").arg(p));
        }
        QCOMPARE(history->count(), 3);

        // The user edits the fields, then picks the item the selector shows.
        ip->setText(QStringLiteral("10.0.0.9"));
        port->setValue(9999);
        history->showPopup();
        QTest::keyClick(history->view(), Qt::Key_Return);
        QCOMPARE(history->currentText(), QStringLiteral("127.0.0.1:7002"));
        QCOMPARE(ip->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(port->value(), 7002);
    }

    // At the window's size and font, the longest UDP target can be read
    // whole in the selector, and every address editor shows whole octets.
    void longTextsReadable()
    {
        QFont font = m_tab->font();
        font.setPointSize(9); // as the window sets it
        m_tab->setFont(font);
        m_tab->resize(834, 590);
        w<QTabWidget>("tabWidget_4")->setCurrentIndex(2);
        m_tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tab.get()));
        w<QSpinBox>("udp_port_c")->setValue(freeUdpPort());
        button("udp_link")->click();
        w<CIPLineEdit>("udp_ip_d")->setText(QStringLiteral("223.255.255.254"));
        w<QSpinBox>("udp_port_d")->setValue(65535);
        button("udp_send")->click();
        QCOMPARE(
            w<QComboBox>("udp_send_obj")->currentText(), QStringLiteral("223.255.255.254:65535"));
        const QStringList target = clippedTexts(m_tab.get()).filter(QStringLiteral("udp_send_obj"));
        QVERIFY2(target.isEmpty(), qPrintable(target.join('\n')));

        const QStringList fields = clippedAddressFields(m_tab.get());
        QVERIFY2(fields.isEmpty(), qPrintable(fields.join('\n')));
    }

    // ------------------------------------------------------------ log bounds

    // A chunk too long for one line shows its newest bytes after a notice of
    // how many were left out; text starts at a line when one begins soon.
    void longChunkShowsItsNewestBytes()
    {
        const int max = kMaxShownBytes;
        QByteArray hex(max + 3, 'A');
        hex[3] = 'B';
        QCOMPARE(data_html(hex, DataView::Hex),
            QStringLiteral("<font color=\"Gray \">[前 3 字节未显示]</font><br>")
                + QStringLiteral("42 ") + QStringLiteral("41 ").repeated(max - 1));
        QCOMPARE(
            data_html(QByteArray(max, 'A'), DataView::Hex), QStringLiteral("41 ").repeated(max));

        QByteArray text = QByteArray(100, 'x') + "\r\n" + QByteArray(max, 'y');
        QCOMPARE(data_html(text, DataView::ReceivedText),
            QStringLiteral("<font color=\"Gray \">[前 102 字节未显示]</font><br>")
                + QString(max, QLatin1Char('y')));
        // Text is cut at its first zero byte before its length counts.
        text = QByteArray(max, '<') + '\0' + QByteArray(max, 'z');
        QCOMPARE(data_html(text, DataView::EchoText), QStringLiteral("&lt;").repeated(max));
    }

    void messageAreaBounded()
    {
        QTextEdit view;
        MessageLog::prepare(&view);
        for (int i = 0; i < MessageLog::kMaxParagraphs + 100; ++i)
            MessageLog::append(&view, QStringLiteral("<font color=\"Blue \">%1</font>").arg(i),
                MessageLog::Scroll::BeforeAndAfter);
        QCOMPARE(view.document()->blockCount(), MessageLog::kMaxParagraphs);
        QCOMPARE(
            view.document()->lastBlock().text(), QString::number(MessageLog::kMaxParagraphs + 99));
        QVERIFY(!view.document()->isUndoAvailable());

        // Big paragraphs: the size is bounded too, the newest kept whole.
        const QString big(MessageLog::kMaxCharacters / 4, QLatin1Char('x'));
        for (int i = 0; i < 10; ++i)
            MessageLog::append(&view, QString::number(i) + big, MessageLog::Scroll::None);
        QVERIFY(view.document()->characterCount() <= MessageLog::kMaxCharacters);
        QCOMPARE(view.document()->lastBlock().text(), QString::number(9) + big);
    }
};

QTEST_MAIN(TestNetTab)
#include "tst_nettab.moc"

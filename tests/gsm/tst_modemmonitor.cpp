// What the GSM tab learns from the modem's lines, without a window: unasked
// lines told from answers, calls, new and read messages joined in the
// inbox, signal and registration. Each stream is fed whole, cut at every
// position and byte by byte, with the same outcome.
#include "ModemMonitor.h"
#include "SimPdu.h"

#include <QtTest>

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString shown(const ModemMonitor::Event &e)
{
    using Kind = ModemMonitor::Event::Kind;
    switch (e.kind) {
    case Kind::Unsolicited:
        return "urc: " + ModemMonitor::describe(e.urc);
    case Kind::Ringing:
        return ("ringing " + e.urc.number).trimmed();
    case Kind::CallEnded:
        return "call ended";
    case Kind::NewMessage:
        return QStringLiteral("new %1 %2").arg(QString::fromLatin1(e.urc.storage)).arg(e.urc.index);
    case Kind::Received:
        return QStringLiteral("inbox %1").arg(e.entry);
    case Kind::Signal:
        return QStringLiteral("signal %1,%2").arg(e.rssi).arg(e.ber);
    case Kind::Registration:
        return QStringLiteral("registered %1").arg(e.status);
    }
    return QString();
}

QStringList inbox(const ModemMonitor &m)
{
    QStringList out;
    for (const SmsInbox::Entry &e : m.inbox().entries())
        out << e.sender + ": " + e.text();
    return out;
}

QByteArray pduLine(int index, const QByteArray &pdu)
{
    return "\r\n+CMGL: " + QByteArray::number(index) + ",1,,"
        + QByteArray::number(pdu.size() / 2 - 9) + "\r\n" + pdu + "\r\n";
}
} // namespace

class TestModemMonitor : public QObject {
    Q_OBJECT

private slots:
    void streams_data()
    {
        QTest::addColumn<QByteArrayList>("written");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("inbox");
        const QString sender = "+8613912345678";
        const QString time = "24/05/01,12:00:00+32";

        QTest::newRow("RING inside an answer")
            << QByteArrayList {"AT+CSQ\r"}
            << QByteArray("AT+CSQ\r\r\n+CSQ: 20,0\r\n\r\nRING\r\n\r\nOK\r\n")
            << QStringList {u("urc: 来电"), "ringing", "signal 20,0"} << QStringList {};
        QTest::newRow("caller")
            << QByteArrayList {}
            << QByteArray("\r\nRING\r\n\r\n+CLIP: \"13800000000\",129,\"\",0,\"\",0\r\n")
            << QStringList {u("urc: 来电"), "ringing", u("urc: 来电号码 13800000000"),
                   "ringing 13800000000"}
            << QStringList {};
        QTest::newRow("caller, UCS2 character set")
            << QByteArrayList {"AT+CSCS=\"UCS2\"\r"}
            << QByteArray("\r\n+CLIP: \"00310033003800300030\",129,\"\",0,\"\",0\r\n")
            << QStringList {u("urc: 来电号码 13800"), "ringing 13800"} << QStringList {};
        QTest::newRow("caller hung up")
            << QByteArrayList {} << QByteArray("\r\nNO CARRIER\r\n")
            << QStringList {u("urc: 通话结束"), "call ended"} << QStringList {};
        QTest::newRow("answering too late is an answer")
            << QByteArrayList {"ATA\r"} << QByteArray("\r\nNO CARRIER\r\n") << QStringList {}
            << QStringList {};
        QTest::newRow("new message")
            << QByteArrayList {} << QByteArray("\r\n+CMTI: \"SM\",3\r\n")
            << QStringList {u("urc: 新短信，存在 SM 第 3 条"), "new SM 3"} << QStringList {};
        const QByteArray hi = SimPdu::deliver(sender, time, "hi");
        QTest::newRow("message shown at once, PDU mode")
            << QByteArrayList {"AT+CSQ\r"}
            << "\r\n+CMT: ," + QByteArray::number(hi.size() / 2 - 9) + "\r\n" + hi
                + "\r\n\r\n+CSQ: 5,0\r\n\r\nOK\r\n"
            << QStringList {u("urc: 收到短信"), "inbox 0", "signal 5,0"}
            << QStringList {sender + ": hi"};
        QTest::newRow("message shown at once, UCS2 text mode")
            << QByteArrayList {"AT+CSCS=\"UCS2\"\r", "AT+CSQ\r"}
            << QByteArray("\r\n+CMT: \"002B00380036\",\"\",\"24/05/01,12:00:00+32\"\r\n4F60597D\r\n"
                          "\r\n+CSQ: 31,0\r\n\r\nOK\r\n")
            << QStringList {u("urc: 收到短信"), "inbox 0", "signal 31,0"}
            << QStringList {u("+86: 你好")};
        // Three parts listed out of order, a message from someone else
        // between them.
        const QString longText = u("长") + QString(140, 'x');
        QByteArray list;
        for (int part : {3, 1})
            list += pduLine(
                part, SimPdu::deliver(sender, time, longText.mid((part - 1) * 67, 67), 9, 3, part));
        list += pduLine(4, SimPdu::deliver("10086", time, u("余额")));
        list += pduLine(2, SimPdu::deliver(sender, time, longText.mid(67, 67), 9, 3, 2));
        QTest::newRow("list in PDU mode, parts joined")
            << QByteArrayList {"AT+CMGL=4\r"} << list + "\r\nOK\r\n"
            << QStringList {"inbox 0", "inbox 0", "inbox 1", "inbox 0"}
            << QStringList {sender + ": " + longText, u("10086: 余额")};
        QTest::newRow("read in text mode")
            << QByteArrayList {"AT+CMGR=1\r"}
            << QByteArray("\r\n+CMGR: \"REC UNREAD\",\"+8610086\",\"\",\"24/05/01,10:20:30+32\"\r\n"
                          "balance 12.5\r\nRING\r\n\r\nOK\r\n")
            << QStringList {"inbox 0"} << QStringList {"+8610086: balance 12.5\nRING"};
        QTest::newRow("registration, asked and unasked")
            << QByteArrayList {"AT+CREG?\r"}
            << QByteArray("\r\n+CREG: 0,1\r\n\r\nOK\r\n\r\n+CREG: 5\r\n")
            << QStringList {"registered 1", u("urc: 网络：已注册，漫游"), "registered 5"}
            << QStringList {};
        QTest::newRow("signal unknown")
            << QByteArrayList {"AT+CSQ\r"} << QByteArray("\r\n+CSQ: 99,99\r\n\r\nOK\r\n")
            << QStringList {"signal 99,99"} << QStringList {};
        QTest::newRow("network time")
            << QByteArrayList {}
            << QByteArray("\r\n*PSUTTZ: 24,5,1,4,0,0,\"+32\",0\r\n\r\n+CTZV: -14\r\n")
            << QStringList {u("urc: 网络时间 2024-05-01T12:00:00+08:00"),
                   u("urc: 网络时区 UTC-03:30")}
            << QStringList {};
    }

    void streams()
    {
        QFETCH(QByteArrayList, written);
        QFETCH(QByteArray, read);
        QFETCH(QStringList, events);
        QFETCH(QStringList, inbox);
        const auto run = [&](const QList<QByteArray> &pieces) {
            ModemMonitor m;
            QStringList got;
            for (const QByteArray &w : written)
                m.sent(w);
            for (const QByteArray &p : pieces) {
                for (const ModemMonitor::Event &e : m.feed(p))
                    got << shown(e);
            }
            return qMakePair(got, ::inbox(m));
        };
        QList<QList<QByteArray>> cuts {{read}};
        QList<QByteArray> bytes;
        for (char c : read)
            bytes << QByteArray(1, c);
        cuts << bytes;
        for (int at = 1; at < read.size(); ++at)
            cuts << QList<QByteArray> {read.left(at), read.mid(at)};
        for (const auto &pieces : qAsConst(cuts)) {
            const auto got = run(pieces);
            QCOMPARE(got.first, events);
            QCOMPARE(got.second, inbox);
        }
    }

    // Text mode in the character set last chosen, whatever came between.
    void charsetFollowsTheWrites()
    {
        ModemMonitor m;
        QCOMPARE(m.charset(), SmsReply::Charset::Ira);
        m.sent("AT+CSCS=\"UCS2\"\r");
        m.sent("AT+CMGF=1\r");
        QCOMPARE(m.charset(), SmsReply::Charset::Ucs2);
        m.sent("at+cscs=\"gsm\"\r\n");
        QCOMPARE(m.charset(), SmsReply::Charset::Gsm);
        m.sent("AT+CSCS?\r");
        QCOMPARE(m.charset(), SmsReply::Charset::Gsm);
    }
};

QTEST_GUILESS_MAIN(TestModemMonitor)
#include "tst_modemmonitor.moc"

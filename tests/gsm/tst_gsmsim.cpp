// The modem simulator's answers, byte for byte, without a port: the tests
// of the tab rely on it behaving like a SIM900A.
#include "ModemSimulator.h"
#include "SimPdu.h"
#include "SmsPdu.h"

#include <QtTest>

namespace {
QByteArray joined(const QList<ModemSimulator::Piece> &pieces)
{
    QByteArray out;
    for (const auto &p : pieces)
        out += p.bytes;
    return out;
}
} // namespace

class TestGsmSim : public QObject {
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArrayList>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("echo then answer")
            << QByteArrayList {"AT+CSQ\r"} << QByteArray("AT+CSQ\r\r\n+CSQ: 16,0\r\n\r\nOK\r\n");
        QTest::newRow("echo off, own echo still shown") << QByteArrayList {
            "ATE0\r", "AT+CPIN?\r"} << QByteArray("ATE0\r\r\nOK\r\n\r\n+CPIN: READY\r\n\r\nOK\r\n");
        QTest::newRow("command split, CR LF line end") << QByteArrayList {"ATE0\r\n", "AT+CG",
            "MM\r\n"} << QByteArray("ATE0\r\r\nOK\r\n\r\nSIMCOM_SIM900A\r\n\r\nOK\r\n");
        QTest::newRow("unknown") << QByteArrayList {"ATE0\r", "AT+FOO\r"}
                                 << QByteArray("ATE0\r\r\nOK\r\n\r\nERROR\r\n");
        QTest::newRow("own number stored")
            << QByteArrayList {"ATE0\r", "AT+CNUM\r", "AT+CPBS=\"ON\"\r", "AT+CPBW=1,\"150\"\r",
                   "AT+CNUM\r"}
            << QByteArray("ATE0\r\r\nOK\r\n\r\nOK\r\n\r\nOK\r\n\r\nOK\r\n\r\n+CNUM: "
                          "\"\",\"150\",129,7,4\r\n\r\nOK\r\n");
        QTest::newRow("read sms, then read again")
            << QByteArrayList {"ATE0\r", "AT+CMGR=1\r", "AT+CMGR=1\r", "AT+CMGR=2\r",
                   "AT+CMGR=abc\r"}
            << QByteArray(
                   "ATE0\r\r\nOK\r\n"
                   "\r\n+CMGR: \"REC UNREAD\",\"+8613912345678\",\"\",\"24/05/01,10:20:30+32\"\r\n"
                   "This is a test\r\n\r\nOK\r\n"
                   "\r\n+CMGR: \"REC READ\",\"+8613912345678\",\"\",\"24/05/01,10:20:30+32\"\r\n"
                   "This is a test\r\n\r\nOK\r\n"
                   "\r\nOK\r\n\r\nERROR\r\n");
        QTest::newRow("sms in gsm") << QByteArrayList {"ATE0\r", "AT+CMGF=1\r", "AT+CMGS=\"112\"\r",
            "hi\x1A"} << QByteArray("ATE0\r\r\nOK\r\n\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n");
        QTest::newRow("sms prompt per line, echo on")
            << QByteArrayList {"AT+CMGF=1\r", "AT+CMGS=\"1\"\r", "a\rb\x1A"}
            << QByteArray("AT+CMGF=1\r\r\nOK\r\nAT+CMGS=\"1\"\r\r\n> a\r\r\n> b\r\n+CMGS: "
                          "1\r\n\r\nOK\r\n");
        QTest::newRow("sms cancelled")
            << QByteArrayList {"ATE0\r", "AT+CMGF=1\r", "AT+CMGS=\"1\"\r", "abc\x1B", "AT\r"}
            << QByteArray("ATE0\r\r\nOK\r\n\r\nOK\r\n\r\n> \r\nOK\r\n\r\nOK\r\n");
        QTest::newRow("send without a link") << QByteArrayList {"ATE0\r", "AT+CIPSEND\r"}
                                             << QByteArray("ATE0\r\r\nOK\r\n\r\nERROR\r\n");
        QTest::newRow("link, send, close")
            << QByteArrayList {"ATE0\r", "AT+CIPSTART=\"TCP\",\"1.2.3.4\",\"80\"\r",
                   "AT+CIPSTART=\"TCP\",\"1.2.3.4\",\"80\"\r", "AT+CIPSEND\r",
                   QByteArray("A\0B\x1A", 4), "AT+CIPSTATUS\r", "AT+CIPCLOSE=1\r"}
            << QByteArray("ATE0\r\r\nOK\r\n\r\nOK\r\n\r\nCONNECT OK\r\n\r\nERROR\r\n\r\nALREADY "
                          "CONNECT\r\n\r\n> \r\nSEND OK\r\n\r\nOK\r\n\r\nSTATE: CONNECT "
                          "OK\r\n\r\nCLOSE OK\r\n");
        // A length takes exactly that many bytes, Ctrl-Z and Esc included.
        QTest::newRow("send with a length")
            << QByteArrayList {"ATE0\r", "AT+CIPSTART=\"TCP\",\"1.2.3.4\",\"80\"\r",
                   "AT+CIPSEND=0\r", "AT+CIPSEND=1353\r", "AT+CIPSEND=7\r",
                   QByteArray("\x31\x1A\x32\x1B\x33\x00", 6), "\x34", "AT+CIPSEND=1\r", "\x1A"}
            << QByteArray("ATE0\r\r\nOK\r\n\r\nOK\r\n\r\nCONNECT OK\r\n\r\nERROR\r\n\r\nERROR\r\n"
                          "\r\n> \r\nSEND OK\r\n\r\n> \r\nSEND OK\r\n");
        QTest::newRow("sms to a number that is none")
            << QByteArrayList {"ATE0\r", "AT+CMGF=1\r", "AT+CMGS=\"abc\"\r", "AT\r"}
            << QByteArray("ATE0\r\r\nOK\r\n\r\nOK\r\n\r\n+CMS ERROR: 304\r\n\r\nOK\r\n");
        // The well-known "hellohello" SMS-SUBMIT to +46708251358: 23 octets
        // after the empty service centre field.
        const QByteArray hello = "0011000B916407281553F80000AA0AE8329BFD4697D9EC37";
        QTest::newRow("sms in pdu mode")
            << QByteArrayList {"ATE0\r", "AT+CMGF=0\r", "AT+CMGS=23\r", hello + "\x1A",
                   "AT+CMGS=22\r", hello + "\x1A", "AT+CMGS=\"112\"\r", "AT+CMGF?\r"}
            << QByteArray("ATE0\r\r\nOK\r\n\r\nOK\r\n\r\n> \r\n+CMGS: 1\r\n\r\nOK\r\n"
                          "\r\n> \r\n+CMS ERROR: 304\r\n\r\n+CMS ERROR: 304\r\n"
                          "\r\n+CMGF: 0\r\n\r\nOK\r\n");
        // The stored message in PDU mode: its SMS-DELIVER, 23 octets after
        // the service centre's, its time stamp 24/05/01 10:20:30 +08:00.
        const QByteArray stored = "0891683108200105F0040D91683119325476F8"
                                  "0000425010010203230E54747A0E4ACF416110BD3CA703";
        QTest::newRow("list in pdu mode, then in text mode")
            << QByteArrayList {"ATE0\r", "AT+CMGF=0\r", "AT+CMGL=4\r", "AT+CMGL=0\r", "AT+CMGF=1\r",
                   "AT+CMGL=\"ALL\"\r", "AT+CMGL=4\r"}
            << QByteArray("ATE0\r\r\nOK\r\n\r\nOK\r\n\r\n+CMGL: 1,0,,33\r\n" + stored
                   + "\r\n\r\nOK\r\n\r\nOK\r\n\r\nOK\r\n"
                     "\r\n+CMGL: 1,\"REC "
                     "READ\",\"+8613912345678\",\"\",\"24/05/01,10:20:30+32\"\r\n"
                     "This is a test\r\n\r\nOK\r\n\r\nERROR\r\n");
        QTest::newRow("registration and signal")
            << QByteArrayList {"ATE0\r", "AT+CREG?\r", "AT+CREG=1\r", "AT+CREG?\r", "AT+CREG=3\r"}
            << QByteArray("ATE0\r\r\nOK\r\n\r\n+CREG: 0,1\r\n\r\nOK\r\n\r\nOK\r\n"
                          "\r\n+CREG: 1,1\r\n\r\nOK\r\n\r\nERROR\r\n");
        QTest::newRow("calls")
            << QByteArrayList {"ATE0\r", "ATA\r", "ATDL\r", "AT+COLP=1\r", "ATD112;\r", "ATH\r",
                   "ATDL\r"}
            << QByteArray(
                   "ATE0\r\r\nOK\r\n\r\nNO CARRIER\r\n\r\nNO CARRIER\r\n\r\nOK\r\n\r\n+COLP: "
                   "\"112\",129,\"\",0,\"\"\r\n\r\nOK\r\n\r\nOK\r\n\r\n+COLP: "
                   "\"112\",129,\"\",0,\"\"\r\n\r\nOK\r\n");
    }

    void answers()
    {
        QFETCH(QByteArrayList, input);
        QFETCH(QByteArray, expected);
        ModemSimulator modem;
        QByteArray out;
        for (const QByteArray &in : input)
            out += joined(modem.feed(in));
        QCOMPARE(out, expected);
    }

    // What reaches the server: exactly the bytes AT+CIPSEND=<n> announced.
    void sendWithALength()
    {
        ModemSimulator modem;
        for (const QByteArray &in :
            QByteArrayList {"ATE0\r", "AT+CIPSTART=\"TCP\",\"1.2.3.4\",\"80\"\r", "AT+CIPSEND=7\r",
                QByteArray("\x31\x1A\x32\x1B\x33\x00\x34", 7), "AT+CIPSEND=1\r", "\x1A"})
            modem.feed(in);
        QCOMPARE(modem.takeEvents(),
            (QStringList {"link TCP to 1.2.3.4:80", "link data 7 bytes: 31 1A 32 1B 33 00 34",
                "link data 1 bytes: 1A"}));
    }

    // The module keeps the data coding of AT+CSMP: after a UCS2 message, a
    // plain text is read as UCS2 hex and refused unless the coding is set
    // back.
    void smsCodingIsKept()
    {
        ModemSimulator modem;
        const auto send = [&](const QList<QByteArray> &lines) {
            QByteArray out;
            for (const QByteArray &l : lines)
                out += joined(modem.feed(l));
            return out;
        };
        send({"ATE0\r"});
        QVERIFY(send({"AT+CSCS=\"UCS2\"\r", "AT+CMGF=1\r", "AT+CSMP=17,167,0,8\r",
                         "AT+CMGS=\"003100310032\"\r", "4f60597d\r", "\x1A"})
                    .endsWith("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
        QCOMPARE(modem.takeEvents(), QStringList {QString::fromUtf8("sms ucs2 to 112: 你好")});
        QCOMPARE(modem.dataCoding(), 8);

        QVERIFY(send({"AT+CSCS=\"GSM\"\r", "AT+CMGF=1\r", "AT+CMGS=\"112\"\r", "hello\x1A"})
                    .endsWith("\r\n+CMS ERROR: 305\r\n"));
        modem.takeEvents();
        QVERIFY(send({"AT+CSCS=\"GSM\"\r", "AT+CMGF=1\r", "AT+CSMP=17,167,0,0\r",
                         "AT+CMGS=\"112\"\r", "hello\x1A"})
                    .endsWith("\r\n+CMGS: 2\r\n\r\nOK\r\n"));
        QCOMPARE(modem.takeEvents(), QStringList {"sms gsm to 112: hello"});
    }

    // What the modem makes of the PDUs it is given, and the PDUs it makes,
    // read by the program's decoder: two implementations that agree.
    void pdus()
    {
        ModemSimulator modem;
        modem.setTrace(true);
        modem.feed("ATE0\rAT+CMGF=0\r");
        modem.feed("AT+CMGS=23\r0011000B916407281553F80000AA0AE8329BFD4697D9EC37\x1A");
        QVERIFY(modem.takeEvents().contains("sms pdu to +46708251358 gsm: hellohello"));
        const QString text = QString::fromUtf8("长短信：") + QString(200, QChar(0x4E2D));
        const QVector<SmsPdu::SubmitPart> parts = SmsPdu::encodeSubmit("+8613800000000", text, 42);
        QCOMPARE(parts.size(), 4);
        modem.takeEvents();
        QString joinedText;
        for (const SmsPdu::SubmitPart &p : parts) {
            modem.feed("AT+CMGS=" + QByteArray::number(p.length) + "\r");
            modem.feed(p.hex + "\x1A");
            const QStringList events = modem.takeEvents();
            QCOMPARE(events.size(), 3);
            QCOMPARE(events.at(1), "text " + QString::fromLatin1(p.hex));
            const QRegularExpression re(
                "^sms pdu to \\+8613800000000 ucs2 part (\\d)/4 ref 42: (.*)$");
            const auto m = re.match(events.at(2));
            QVERIFY2(m.hasMatch(), qPrintable(events.at(2)));
            joinedText += m.captured(2);
        }
        QCOMPARE(joinedText, text);

        // Incoming: a long text in parts, each announced and stored.
        modem.feed("AT+CMGD=1\r");
        const QString in = QString::fromUtf8("你好") + QString(150, QLatin1Char('x'));
        QCOMPARE(joined(modem.receiveSms("+8613912345678", in)),
            QByteArray("\r\n+CMTI: \"SM\",1\r\n\r\n+CMTI: \"SM\",2\r\n\r\n+CMTI: \"SM\",3\r\n"));
        const QList<QByteArray> lines = joined(modem.feed("AT+CMGL=0\r")).split('\n');
        QString got;
        int count = 0;
        for (int i = 0; i + 1 < lines.size(); ++i) {
            if (!lines.at(i).startsWith("+CMGL: "))
                continue;
            const auto m = SmsPdu::decode(lines.at(i + 1).trimmed());
            QVERIFY(m);
            QCOMPARE(m->address, QString("+8613912345678"));
            QCOMPARE(m->concat.total, 3);
            QCOMPARE(m->concat.sequence, ++count);
            QCOMPARE(m->timestamp,
                QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::OffsetFromUTC, 8 * 3600));
            got += m->text;
        }
        QCOMPARE(count, 3);
        QCOMPARE(got, in);

        // Shown at once after AT+CNMI=2,2, in either mode.
        modem.feed("AT+CNMI=2,2,0,0,0\r");
        const QByteArray cmt = joined(modem.receiveSms("+86100", "hi"));
        QVERIFY2(cmt.startsWith("\r\n+CMT: ,"), cmt.constData());
        const auto m = SmsPdu::decode(cmt.split('\n').value(2).trimmed());
        QVERIFY(m);
        QCOMPARE(m->text, QString("hi"));
        modem.feed("AT+CMGF=1\r");
        QCOMPARE(joined(modem.receiveSms("+86100", "hi")),
            QByteArray("\r\n+CMT: \"+86100\",\"\",\"24/05/01,12:00:00+32\"\r\nhi\r\n"));
        QVERIFY(modem.takeEvents().contains("cmd AT+CMGF=1"));
    }

    void unsolicited()
    {
        ModemSimulator modem;
        modem.feed("ATE0\rAT+CLIP=1\r");
        QCOMPARE(joined(modem.ring("139")),
            QByteArray("\r\nRING\r\n\r\n+CLIP: \"139\",129,\"\",0,\"\",0\r\n"));
        QCOMPARE(joined(modem.feed("ATA\r")), QByteArray("\r\nOK\r\n"));
        QCOMPARE(joined(modem.receiveSms("+86100", "hi")), QByteArray("\r\n+CMTI: \"SM\",2\r\n"));
        // Queued for the middle of the next answer with an information line.
        modem.queueInAnswer("RING");
        QCOMPARE(joined(modem.feed("AT\r")), QByteArray("\r\nOK\r\n"));
        QCOMPARE(
            joined(modem.feed("AT+CSQ\r")), QByteArray("\r\n+CSQ: 16,0\r\n\r\nRING\r\n\r\nOK\r\n"));
        QCOMPARE(joined(modem.feed("AT+CPMS?\r")),
            QByteArray("\r\n+CPMS: \"SM\",2,50,\"SM\",2,50,\"SM\",2,50\r\n\r\nOK\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestGsmSim)
#include "tst_gsmsim.moc"

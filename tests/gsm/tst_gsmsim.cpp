// The modem simulator's answers, byte for byte, without a port: the tests
// of the tab rely on it behaving like a SIM900A.
#include "ModemSimulator.h"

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

// SMS in PDU mode: the GSM 7-bit alphabet, SMS-SUBMIT parts for AT+CMGS
// (single, concatenated 7-bit and UCS2), SMS-DELIVER decoding, +CMGR/+CMGL
// replies in PDU and text mode, and the inbox that joins parts.
#include "Gsm7.h"
#include "SmsInbox.h"
#include "SmsPdu.h"
#include "SmsReply.h"

#include <QtTest>
#include <algorithm>

using SmsPdu::Message;

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// "sender|time|coding|ref/total/seq|text" of a decoded message.
QString describe(const Message &m)
{
    static const char *const codings[] = {"7bit", "8bit", "ucs2"};
    return QStringLiteral("%1|%2|%3|%4/%5/%6|%7")
        .arg(m.address, m.timestamp.toString(Qt::ISODate), QLatin1String(codings[int(m.coding)]))
        .arg(m.concat.reference)
        .arg(m.concat.total)
        .arg(m.concat.sequence)
        .arg(m.text);
}

// Received from the network (SMS-DELIVER with service centre), made by an
// implementation of their own outside this program.
const QByteArray kLong1
    = "0891683108200505F0440D91683119325476F800004250211154352323050003420301A061391"
      "DF47697416F33280C62BFDD6750BB3C9F87CF651608";
const QByteArray kLong2
    = "0891683108200505F0440D91683119325476F80000425021115435231C050003420302E8E8B21"
      "B44479741F3F2F8ED2683E061391D04";
const QByteArray kLong3 = "0891683108200505F0440D91683119325476F800004250211154352313050003420303C2"
                          "6E32888E2E83CA6EB20B";
const QString kLongText = "Part one of a long message, then the second part and the end.";

// A message read back from the inbox of a PDU-mode listing.
QList<QByteArray> listing(const QList<QByteArray> &pdus)
{
    QList<QByteArray> lines;
    int index = 1;
    for (const QByteArray &pdu : pdus) {
        const int smsc = QByteArray::fromHex(pdu.left(2)).at(0) + 1;
        lines << "+CMGL: " + QByteArray::number(index++) + ",1,,"
                + QByteArray::number(pdu.size() / 2 - smsc)
              << pdu;
    }
    return lines;
}

} // namespace

class TestSmsPdu : public QObject {
    Q_OBJECT

private slots:
    void gsm7()
    {
        // Every character of the default alphabet and of the extension
        // table comes back as it went.
        QString all;
        for (int code = 0; code < 128; ++code) {
            if (code != Gsm7::kEscape)
                all += Gsm7::decode(QByteArray(1, char(code)));
        }
        all += u("€[]^{}\\~|\f");
        const auto septets = Gsm7::encode(all);
        QVERIFY(septets);
        QCOMPARE(septets->size(), 127 + 2 * 10);
        QCOMPARE(Gsm7::decode(*septets), all);
        QCOMPARE(Gsm7::unpack(Gsm7::pack(*septets), septets->size()), *septets);
        QCOMPARE(Gsm7::unpack(Gsm7::pack(*septets, 3), septets->size(), 3), *septets);

        QCOMPARE(Gsm7::encode(u("€[]^")).value(), QByteArray("\x1B\x65\x1B\x3C\x1B\x3E\x1B\x14"));
        QCOMPARE(Gsm7::encode(u("@£$¥èé")).value(), QByteArray("\x00\x01\x02\x03\x04\x05", 6));
        QVERIFY(!Gsm7::encode(u("中")));
        QVERIFY(!Gsm7::encode(u("`"))); // not in the GSM alphabet
        // The example of the GSM 03.40 tutorials: "hellohello" in 9 octets.
        QCOMPARE(Gsm7::pack(Gsm7::encode(u("hellohello")).value()).toHex().toUpper(),
            QByteArray("E8329BFD4697D9EC37"));
        // An unknown escape gives the default character; a lone escape at the end goes.
        QCOMPARE(Gsm7::decode(QByteArray("\x1B\x41\x42\x1B", 4)), u("AB"));
    }

    // The well-known SMS-SUBMIT and SMS-DELIVER of "hellohello".
    void knownPdus()
    {
        const auto parts = SmsPdu::encodeSubmit(u("+46708251358"), u("hellohello"), 0, 0xAA);
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts.at(0).hex, QByteArray("0011000B916407281553F80000AA0AE8329BFD4697D9EC37"));
        QCOMPARE(parts.at(0).length, 23);

        const auto m = SmsPdu::decode(
            "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37");
        QVERIFY(m);
        QCOMPARE(m->serviceCentre, u("+27381000015"));
        QCOMPARE(describe(*m), u("27838890001|1999-03-29T15:16:59+02:00|7bit|-1/0/0|hellohello"));
        QVERIFY(m->kind == Message::Kind::Deliver);
    }

    void submit_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("partTexts");
        QTest::addColumn<QByteArray>("firstHexStart"); // after "00"

        const QString ascii160 = QString(160, 'a');
        QTest::newRow("hello world! to 112")
            << "112"
            << "hello world!" << QStringList {"hello world!"} << QByteArray("1100038111F20000A70C");
        QTest::newRow("160 septets: one message")
            << "+8613800138000" << ascii160 << QStringList {ascii160}
            << QByteArray("11000D91683108108300F00000A7A0");
        QTest::newRow("161 septets: two parts")
            << "10086" << ascii160 + "b" << QStringList {QString(153, 'a'), QString(7, 'a') + "b"}
            << QByteArray("51000581"
                          "0180F6"
                          "0000A7A0"
                          "050003");
        // 152 letters then "€" (an escape and a code) would put the escape
        // last in part 1: the euro goes whole to part 2.
        QTest::newRow("escape not split")
            << "10086" << QString(152, 'x') + u("€") + QString(10, 'y')
            << QStringList {QString(152, 'x'), u("€") + QString(10, 'y')} << QByteArray("51");
        QTest::newRow("extension characters")
            << "10086" << u("€5 [a] ^b^ {c} ~|\\") << QStringList {u("€5 [a] ^b^ {c} ~|\\")}
            << QByteArray("11000581"
                          "0180F6"
                          "0000A7");
        const QString chinese70 = QString(70, QChar(0x4E2D));
        QTest::newRow("70 Chinese: one message") << "112" << chinese70 << QStringList {chinese70}
                                                 << QByteArray("1100038111F20008A78C4E2D");
        QTest::newRow("71 Chinese: two parts")
            << "112" << chinese70 + u("文")
            << QStringList {QString(67, QChar(0x4E2D)), QString(3, QChar(0x4E2D)) + u("文")}
            << QByteArray("5100038111F20008A78C050003");
        // 66 units, then a pair that would straddle units 67 and 68.
        const QString smile = u("😀");
        QTest::newRow("surrogate pair not split")
            << "112" << QString(66, QChar(0x4E2D)) + smile + QString(10, QChar(0x6587))
            << QStringList {QString(66, QChar(0x4E2D)), smile + QString(10, QChar(0x6587))}
            << QByteArray("5100038111F20008A78A050003");
    }
    void submit()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QStringList, partTexts);
        QFETCH(QByteArray, firstHexStart);
        const auto parts = SmsPdu::encodeSubmit(number, text, 0x5A);
        QCOMPARE(parts.size(), partTexts.size());
        QVERIFY2(parts.at(0).hex.startsWith("00" + firstHexStart), parts.at(0).hex.constData());
        QString joined;
        for (int i = 0; i < parts.size(); ++i) {
            const auto &p = parts.at(i);
            QCOMPARE(p.length, p.hex.size() / 2 - 1);
            QVERIFY(p.length <= 140 + 24);
            const auto m = SmsPdu::decode(p.hex);
            QVERIFY2(m, p.hex.constData());
            QVERIFY(m->kind == Message::Kind::Submit);
            QCOMPARE(m->address, number);
            QCOMPARE(m->text, partTexts.at(i));
            if (parts.size() > 1) {
                QCOMPARE(m->concat.reference, 0x5A);
                QCOMPARE(m->concat.total, parts.size());
                QCOMPARE(m->concat.sequence, i + 1);
            } else {
                QCOMPARE(m->concat.reference, -1);
            }
            joined += m->text;
        }
        QCOMPARE(joined, text);
    }

    // 200 Chinese characters leave as 3 PDUs with one reference; their
    // decoded parts, joined by the inbox in any order, are the text.
    void chineseTwoHundred()
    {
        QString text;
        const QString phrase = u("北京时间今天上午十点，测试短信长文本分段发送与接收是否完整。");
        while (text.size() < 200)
            text += phrase;
        text.truncate(200);
        const auto parts = SmsPdu::encodeSubmit(u("+8613912345678"), text, 0xC3);
        QCOMPARE(parts.size(), 3);
        QList<Message> decoded;
        for (int i = 0; i < parts.size(); ++i) {
            const QByteArray &hex = parts.at(i).hex;
            QVERIFY(hex.startsWith("0051000D91683119325476F80008A7"));
            // UDL, then IEI 00: reference C3, 3 parts, this one's number.
            QCOMPARE(hex.mid(32, 12), "050003C3030" + QByteArray::number(i + 1));
            decoded << SmsPdu::decode(hex).value();
        }
        QCOMPARE(
            decoded.at(0).text.size() + decoded.at(1).text.size() + decoded.at(2).text.size(), 200);
        std::reverse(decoded.begin(), decoded.end());
        SmsInbox inbox;
        for (const auto &m : decoded)
            inbox.add(m);
        QCOMPARE(inbox.entries().size(), 1);
        QVERIFY(inbox.entries().at(0).isComplete());
        QCOMPARE(inbox.entries().at(0).text(), text);
    }

    void badSubmit()
    {
        for (const char *number : {"", "+", "12a", "+86 139", "123456789012345678901"})
            QVERIFY2(SmsPdu::encodeSubmit(u(number), u("x"), 1).isEmpty(), number);
        QCOMPARE(SmsPdu::encodeSubmit(u("*#06#"), u("x"), 1).at(0).hex.mid(2, 14),
            QByteArray("11000581BA60FB"));
        // 256 parts would not fit the part number.
        QVERIFY(SmsPdu::encodeSubmit(u("112"), QString(255 * 67 + 1, QChar(0x4E2D)), 1).isEmpty());
        QCOMPARE(SmsPdu::encodeSubmit(u("112"), QString(255 * 67, QChar(0x4E2D)), 1).size(), 255);
    }

    void deliver_data()
    {
        QTest::addColumn<QByteArray>("pdu");
        QTest::addColumn<QString>("expected"); // empty: not a message
        QTest::newRow("7-bit part 1 of 3")
            << kLong1
            << "+8613912345678|2024-05-12T11:45:53+08:00|7bit|66/3/1|"
               "Part one of a long message, ";
        QTest::newRow("alphanumeric sender")
            << QByteArray(
                   "0891683108200505F0040CD041761A1ECE0300004250211154352309C337B90C8AC96634")
            << "Alipay|2024-05-12T11:45:53+08:00|7bit|-1/0/0|Code 1234";
        QTest::newRow("UCS2, 16-bit reference")
            << QByteArray(
                   "0891683108200505F04405810180F60008425021115435230D060804123402014F60597DFF0C")
            << u("10086|2024-05-12T11:45:53+08:00|ucs2|4660/2/1|你好，");
        QTest::newRow("8-bit data")
            << QByteArray("0891683108200505F0040D91683119325476F8000442502111543523030102FF")
            << u("+8613912345678|2024-05-12T11:45:53+08:00|8bit|-1/0/0|\x01\x02ÿ");
        QTest::newRow("class 0 (F0)")
            << QByteArray("0891683108200505F0040D91683119325476F800F04250211154352302E834")
            << "+8613912345678|2024-05-12T11:45:53+08:00|7bit|-1/0/0|hi";
        QTest::newRow("zone west of UTC")
            << QByteArray("0891683108200505F0040D91683119325476F800F04250211154352B02E834")
            << "+8613912345678|2024-05-12T11:45:53-08:00|7bit|-1/0/0|hi";
        QTest::newRow("lower-case hex")
            << QByteArray(
                   "07917283010010f5040bc87238880900f10000993092516195800ae8329bfd4697d9ec37")
            << "27838890001|1999-03-29T15:16:59+02:00|7bit|-1/0/0|hellohello";
        QTest::newRow("odd length") << kLong3.left(kLong3.size() - 1) << QString();
        QTest::newRow("not hex") << QByteArray(kLong3).replace(20, 1, "G") << QString();
        QTest::newRow("user data cut short") << kLong3.left(kLong3.size() - 2) << QString();
        QTest::newRow("header longer than the data")
            << QByteArray("0891683108200505F0440D91683119325476F80000425021115435230109") + "00"
            << QString();
        QTest::newRow("161 septets")
            << QByteArray("0891683108200505F0040D91683119325476F80000425021115435A3A1")
                + QByteArray(282, '0')
            << QString();
        QTest::newRow("status report")
            << QByteArray("0891683108200505F006") + QByteArray(40, '0') << QString();
        QTest::newRow("service centre of 20 octets")
            << QByteArray("14") + kLong3.mid(2) << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void deliver()
    {
        QFETCH(QByteArray, pdu);
        QFETCH(QString, expected);
        const auto m = SmsPdu::decode(pdu);
        QCOMPARE(m ? describe(*m) : QString(), expected);
        if (m)
            QCOMPARE(m->serviceCentre.isEmpty() ? u("none") : m->serviceCentre,
                pdu.startsWith("07917283") ? u("+27381000015") : u("+8613800250500"));
    }

    // A 3-part message joined whatever the order, from a PDU-mode listing.
    void threePartsJoined()
    {
        QList<QByteArray> pdus {kLong1, kLong2, kLong3};
        std::sort(pdus.begin(), pdus.end());
        do {
            const auto stored = SmsReply::parse(listing(pdus), SmsReply::Charset::Gsm);
            QCOMPARE(stored.size(), 3);
            SmsInbox inbox;
            for (const auto &s : stored)
                inbox.add(s.message, s.index);
            QCOMPARE(inbox.entries().size(), 1);
            const SmsInbox::Entry &e = inbox.entries().at(0);
            QCOMPARE(e.text(), kLongText);
            QCOMPARE(e.sender, u("+8613912345678"));
            QCOMPARE(e.storageIndices.size(), 3);
            QCOMPARE(stored.at(0).status, u("REC READ"));
        } while (std::next_permutation(pdus.begin(), pdus.end()));
    }

    void inbox()
    {
        const Message p1 = SmsPdu::decode(kLong1).value();
        const Message p2 = SmsPdu::decode(kLong2).value();
        const Message p3 = SmsPdu::decode(kLong3).value();
        SmsInbox inbox;
        inbox.add(p3);
        inbox.add(p1);
        QCOMPARE(inbox.entries().size(), 1);
        QVERIFY(!inbox.entries().at(0).isComplete());
        QCOMPARE(inbox.entries().at(0).received(), 2);
        QCOMPARE(inbox.entries().at(0).text(), p1.text + u("…") + p3.text);
        // The same parts read again change nothing; the last one completes it.
        inbox.add(p1);
        inbox.add(p3);
        inbox.add(p2);
        QCOMPARE(inbox.entries().size(), 1);
        QCOMPARE(inbox.entries().at(0).text(), kLongText);
        // Another sender's part with the same reference is another message.
        Message other = p2;
        other.address = u("+8613000000000");
        inbox.add(other);
        QCOMPARE(inbox.entries().size(), 2);
        QCOMPARE(inbox.entries().at(1).text(), u("…") + p2.text + u("…"));
        // The reference come round again with another text: a new message.
        Message again = p1;
        again.text = u("Another first part");
        inbox.add(again);
        QCOMPARE(inbox.entries().size(), 3);
        QCOMPARE(inbox.entries().at(0).text(), kLongText);
        // Single messages: read twice, kept once.
        const Message single = SmsPdu::decode(
            "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37")
                                   .value();
        inbox.add(single, 7);
        inbox.add(single, 7);
        QCOMPARE(inbox.entries().size(), 4);
        QCOMPARE(inbox.entries().last().text(), u("hellohello"));
        QCOMPARE(inbox.entries().last().storageIndices, QVector<int> {7});

        // Bounded: the oldest go.
        for (int i = 0; i < SmsInbox::kMaxEntries + 10; ++i) {
            Message m = single;
            m.text = QString::number(i);
            inbox.add(m);
        }
        QCOMPARE(inbox.entries().size(), SmsInbox::kMaxEntries);
        QCOMPARE(inbox.entries().first().text(), u("10"));
    }

    void textMode_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QStringList>("expected"); // index|status|sender|time|text

        QTest::newRow("+CMGR, GSM")
            << QList<QByteArray> {"+CMGR: \"REC UNREAD\", \"+86139xxxxxxxx\", "
                                  ",,\"02/01/30,20:40:31+00\"",
                   "This is a test"}
            << int(SmsReply::Charset::Gsm)
            << QStringList {"-1|REC UNREAD|+86139xxxxxxxx|2002-01-30T20:40:31Z|This is a test"};
        QTest::newRow("+CMGR, UCS2, two lines")
            << QList<QByteArray> {"+CMGR: \"REC "
                                  "READ\","
                                  "\"002B0038003600310033003900310032003300340035003600370038\","
                                  "\"\",\"24/05/12,11:45:53+32\"",
                   "4F60597D", "4E16754C", ""}
            << int(SmsReply::Charset::Ucs2)
            << QStringList {u("-1|REC READ|+8613912345678|2024-05-12T11:45:53+08:00|你好\n世界")};
        // AT+CSDH=1 shows the coding: UCS2 text in hex under the GSM set.
        QTest::newRow("+CMGR with header values, dcs 8")
            << QList<QByteArray> {"+CMGR: \"REC "
                                  "UNREAD\",\"10086\",,\"24/05/"
                                  "12,11:45:53+32\",129,4,0,8,\"+8613800250500\",145,4",
                   "4F60597D"}
            << int(SmsReply::Charset::Gsm)
            << QStringList {u("-1|REC UNREAD|10086|2024-05-12T11:45:53+08:00|你好")};
        QTest::newRow("+CMGL, two messages, GSM codes")
            << QList<QByteArray> {"+CMGL: 1,\"REC "
                                  "READ\",\"+8613912345678\",,\"24/05/12,11:45:53-16\"",
                   "Price: 5\x02, see you", "+CMGL: 4,\"STO UNSENT\",\"10086\",,", "RING", ""}
            << int(SmsReply::Charset::Gsm)
            << QStringList {
                   "1|REC READ|+8613912345678|2024-05-12T11:45:53-04:00|Price: 5$, see you",
                   "4|STO UNSENT|10086||RING"};
        QTest::newRow("damaged header skipped")
            << QList<QByteArray> {"+CMGL: x,\"REC READ\",\"1\",,\"24/05/12,11:45:53+32\"", "lost",
                   "+CMGL: 2,0,,5", "00112233",
                   "+CMGL: 3,\"REC READ\",\"2\",,\"24/05/12,11:45:53+32\"", "kept"}
            << int(SmsReply::Charset::Ira)
            << QStringList {"3|REC READ|2|2024-05-12T11:45:53+08:00|kept"};
    }
    void textMode()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(int, charset);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const auto &s : SmsReply::parse(lines, SmsReply::Charset(charset))) {
            got << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(s.index)
                       .arg(s.status, s.message.address, s.message.timestamp.toString(Qt::ISODate),
                           s.message.text);
        }
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestSmsPdu)
#include "tst_smspdu.moc"

// The modem's unasked lines told from the answers to the commands in
// flight: URCs between a command and its OK, the +CREG/+CGREG forms, lines
// that are URCs or answers depending on the command, message bodies that
// look like anything else, and the fields of each URC.
#include "UrcRecogniser.h"

#include <QMetaEnum>
#include <QtTest>

namespace {

const char *typeName(Urc::Type t)
{
    static const char *const names[] = {"Ring", "CallerId", "NewMessage", "Message", "NetworkTime",
        "CallEnded", "LinkOpened", "LinkFailed", "LinkClosed", "PdpDeactivated", "SimState",
        "CallReady", "SmsReady", "ModemStarted", "PowerDown", "Registration", "PacketRegistration"};
    return names[int(t)];
}

QString describe(const ModemLine &l)
{
    switch (l.kind) {
    case ModemLine::Kind::Echo:
        return "echo " + l.command;
    case ModemLine::Kind::Reply:
        return "reply " + l.command + " " + l.text;
    case ModemLine::Kind::Final:
        return "final " + l.command + " " + l.text + " [" + l.reply.join('|') + "]";
    case ModemLine::Kind::Stray:
        return "stray " + l.text;
    case ModemLine::Kind::Urc:
        break;
    }
    const Urc &u = l.urc;
    QString s = QStringLiteral("urc ") + typeName(u.type);
    switch (u.type) {
    case Urc::Type::CallerId:
        return s + QStringLiteral(" %1 %2").arg(u.number).arg(u.numberType);
    case Urc::Type::NewMessage:
        return s + QStringLiteral(" %1 %2").arg(QString::fromLatin1(u.storage)).arg(u.index);
    case Urc::Type::Message:
        return s
            + QStringLiteral(" %1 %2 len=%3 body=%4")
                  .arg(u.number, u.timestamp.toString(Qt::ISODate))
                  .arg(u.length)
                  .arg(QString::fromLatin1(u.body));
    case Urc::Type::NetworkTime:
        return s
            + QStringLiteral(" %1 tz=%2 dst=%3")
                  .arg(u.time.toString(Qt::ISODate))
                  .arg(u.hasZone ? QString::number(u.zoneQuarters) : QStringLiteral("-"))
                  .arg(u.dst);
    case Urc::Type::LinkOpened:
    case Urc::Type::LinkFailed:
    case Urc::Type::LinkClosed:
        return s + QStringLiteral(" link=%1").arg(u.link);
    case Urc::Type::SimState:
    case Urc::Type::CallEnded:
    case Urc::Type::PowerDown:
        return s + " " + u.text;
    case Urc::Type::Registration:
    case Urc::Type::PacketRegistration:
        return s
            + QStringLiteral(" %1 %2 %3")
                  .arg(u.status)
                  .arg(QString::fromLatin1(u.area), QString::fromLatin1(u.cell));
    default:
        return s;
    }
}

// Steps: "> text" is written (with CR), "< text" comes from the modem (with
// CR LF), "abandon" gives the command up. byteByByte: the modem's bytes
// arrive one at a time.
QStringList run(const QStringList &steps, bool byteByByte)
{
    UrcRecogniser r;
    QVector<ModemLine> out;
    for (const QString &step : steps) {
        if (step == QLatin1String("abandon")) {
            r.abandonCommand();
            continue;
        }
        const QByteArray text = step.mid(2).toUtf8();
        if (step.startsWith('>')) {
            r.sent(text + "\r");
            continue;
        }
        const QByteArray bytes = "\r\n" + text + "\r\n";
        if (!byteByByte) {
            r.feed(bytes, out);
        } else {
            for (char c : bytes)
                r.feed(QByteArray(1, c), out);
        }
    }
    QStringList got;
    for (const ModemLine &l : out)
        got << describe(l);
    return got;
}

} // namespace

class TestUrc : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("URCs between a command and its OK")
            << QStringList {"> AT+CSQ", "< AT+CSQ", "< +CSQ: 16,0", "< RING",
                   "< +CLIP: \"13800138000\",129,\"\",0,\"\",0", "< +CMTI: \"SM\",3", "< OK"}
            << QStringList {"echo +CSQ", "reply +CSQ +CSQ: 16,0", "urc Ring",
                   "urc CallerId 13800138000 129", "urc NewMessage SM 3",
                   "final +CSQ OK [+CSQ: 16,0]"};
        QTest::newRow("+CREG: answer or unasked")
            << QStringList {"> AT+CREG?", "< +CREG: 1", "< +CREG: 0,1", "< +CREG: 5", "< OK",
                   "< +CREG: 0,1", "< +CREG: 1,\"1A2B\",\"0C3D\"", "> AT+CREG=2", "< +CREG: 2",
                   "< OK", "> AT+CREG?", "< +CREG: 2,1,\"1A2B\",\"0C3D\"", "< OK",
                   // Without quotes: the answer only while it is asked for.
                   "> AT+CREG?", "< +CREG: 1,1A2B,0C3D", "< +CREG: 2,1,1A2B,0C3D", "< OK",
                   "< +CREG: 5,1A2B,0C3D,7"}
            << QStringList {"urc Registration 1  ", "reply +CREG +CREG: 0,1",
                   "urc Registration 5  ", "final +CREG OK [+CREG: 0,1]", "stray +CREG: 0,1",
                   "urc Registration 1 1A2B 0C3D", "urc Registration 2  ", "final +CREG OK []",
                   "reply +CREG +CREG: 2,1,\"1A2B\",\"0C3D\"",
                   "final +CREG OK [+CREG: 2,1,\"1A2B\",\"0C3D\"]", "urc Registration 1 1A2B 0C3D",
                   "reply +CREG +CREG: 2,1,1A2B,0C3D", "final +CREG OK [+CREG: 2,1,1A2B,0C3D]",
                   "urc Registration 5 1A2B 0C3D"};
        QTest::newRow("+CGREG with location while asked")
            << QStringList {"> AT+CGREG?", "< +CGREG: 1,\"1A2B\",\"0C3D\"",
                   "< +CGREG: 2,1,\"1A2B\",\"0C3D\"", "< OK"}
            << QStringList {"urc PacketRegistration 1 1A2B 0C3D",
                   "reply +CGREG +CGREG: 2,1,\"1A2B\",\"0C3D\"",
                   "final +CGREG OK [+CGREG: 2,1,\"1A2B\",\"0C3D\"]"};
        QTest::newRow("start-up and +CPIN")
            << QStringList {"< RDY", "< +CFUN: 1", "< +CPIN: READY", "< Call Ready", "< SMS Ready",
                   "> AT+CPIN?", "< +CPIN: READY", "< OK", "< +CPIN: NOT READY",
                   "< NORMAL POWER DOWN"}
            << QStringList {"urc ModemStarted", "stray +CFUN: 1", "urc SimState READY",
                   "urc CallReady", "urc SmsReady", "reply +CPIN +CPIN: READY",
                   "final +CPIN OK [+CPIN: READY]", "urc SimState NOT READY",
                   "urc PowerDown NORMAL POWER DOWN"};
        QTest::newRow("calls") << QStringList {"> ATD10086;", "< OK", "< NO CARRIER", "> ATD112;",
            "< NO CARRIER", "> AT+CLIP?", "< +CLIP: 1,1", "< OK", "< BUSY", "> ATH", "< OK"}
                               << QStringList {"final D OK []", "urc CallEnded NO CARRIER",
                                      "final D NO CARRIER []", "reply +CLIP +CLIP: 1,1",
                                      "final +CLIP OK [+CLIP: 1,1]", "urc CallEnded BUSY",
                                      "final H OK []"};
        // A text-mode message whose text is "RING" stays text.
        QTest::newRow("+CMGR body")
            << QStringList {"> AT+CMGR=3", "< AT+CMGR=3",
                   "< +CMGR: \"REC UNREAD\",\"+8613912345678\",\"\",\"24/05/12,11:45:53+32\"",
                   "< RING", "< OK", "< RING"}
            << QStringList {"echo +CMGR",
                   "reply +CMGR +CMGR: \"REC "
                   "UNREAD\",\"+8613912345678\",\"\",\"24/05/12,11:45:53+32\"",
                   "reply +CMGR RING",
                   "final +CMGR OK [+CMGR: \"REC "
                   "UNREAD\",\"+8613912345678\",\"\",\"24/05/12,11:45:53+32\"|RING]",
                   "urc Ring"};
        // In PDU mode the message is its one line of hex: what else comes
        // before the final result and is known unasked is unasked.
        QTest::newRow("PDU-mode +CMGR and +CMGL")
            << QStringList {"> AT+CMGR=30", "< +CMGR: 1,,29", "< RING", "< 0891683108200505F0",
                   "< +CMTI: \"SM\",31", "< +CMT: ,23", "< 00AB", "< CLOSED", "< OK", "> AT+CMGL=4",
                   "< +CMGL: 1,0,,23", "< 07AB", "< RING", "< +CMGL: 2,1,,24", "< SMS Ready",
                   "< 07CD", "< +CMGL: 3,\"REC READ\",\"10086\"", "< RING", "< OK"}
            << QStringList {"reply +CMGR +CMGR: 1,,29", "urc Ring",
                   "reply +CMGR 0891683108200505F0", "urc NewMessage SM 31",
                   "urc Message   len=23 body=00AB", "urc LinkClosed link=-1",
                   "final +CMGR OK [+CMGR: 1,,29|0891683108200505F0]", "reply +CMGL +CMGL: 1,0,,23",
                   "reply +CMGL 07AB", "urc Ring", "reply +CMGL +CMGL: 2,1,,24", "urc SmsReady",
                   "reply +CMGL 07CD", "reply +CMGL +CMGL: 3,\"REC READ\",\"10086\"",
                   "reply +CMGL RING",
                   "final +CMGL OK [+CMGL: 1,0,,23|07AB|+CMGL: 2,1,,24|07CD|+CMGL: 3,\"REC "
                   "READ\",\"10086\"|RING]"};
        // +CMT's next line is its body, even "OK" in the middle of a command.
        QTest::newRow("+CMT")
            << QStringList {"< +CMT: ,23", "< 0011000B916407281553F80000AA0AE8329BFD4697D9EC37",
                   "> AT+CSQ", "< +CMT: \"+8613912345678\",\"\",\"24/05/12,11:45:53+32\"", "< OK",
                   "< +CSQ: 20,0", "< OK"}
            << QStringList {
                   "urc Message   len=23 body=0011000B916407281553F80000AA0AE8329BFD4697D9EC37",
                   "urc Message +8613912345678 2024-05-12T11:45:53+08:00 len=-1 body=OK",
                   "reply +CSQ +CSQ: 20,0", "final +CSQ OK [+CSQ: 20,0]"};
        QTest::newRow("network time")
            << QStringList {"< *PSUTTZ: 2013,10,30,7,5,39,\"+32\",0", "< +CTZV: +32",
                   "< +CTZV: -20", "< +CTZE: \"+32\",0,\"2024/05/12,11:45:53\"", "< DST: 0"}
            << QStringList {"urc NetworkTime 2013-10-30T15:05:39+08:00 tz=32 dst=0",
                   "urc NetworkTime  tz=32 dst=-1", "urc NetworkTime  tz=-20 dst=-1",
                   "urc NetworkTime 2024-05-12T11:45:53+08:00 tz=32 dst=0", "stray DST: 0"};
        QTest::newRow("GPRS links")
            << QStringList {"> AT+CIPSTART=\"TCP\",\"1.2.3.4\",\"80\"", "< OK", "< CONNECT OK",
                   "< CLOSED", "< 0, CONNECT OK", "< 0, CLOSED", "< CONNECT FAIL", "< +PDP: DEACT",
                   "> AT+CIPCLOSE=1", "< CLOSE OK", "> AT+CIPSHUT", "< SHUT OK"}
            << QStringList {"final +CIPSTART OK []", "urc LinkOpened link=-1",
                   "urc LinkClosed link=-1", "urc LinkOpened link=0", "urc LinkClosed link=0",
                   "urc LinkFailed link=-1", "urc PdpDeactivated", "final +CIPCLOSE CLOSE OK []",
                   "final +CIPSHUT SHUT OK []"};
        QTest::newRow("given up, lower case, errors")
            << QStringList {"> AT+CSQ", "abandon", "< +CSQ: 20,0", "> at+cmgs=23", "< at+cmgs=23",
                   "< +CMS ERROR: 304", "> ATI", "< SIM900 R11.0", "< ERROR"}
            << QStringList {"stray +CSQ: 20,0", "echo +CMGS", "final +CMGS +CMS ERROR: 304 []",
                   "reply I SIM900 R11.0", "final I ERROR [SIM900 R11.0]"};
    }
    void lines()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QCOMPARE(run(steps, false), expected);
        QCOMPARE(run(steps, true), expected);
    }

    // Line bound: a line without end is cut, the next lines still come.
    void longLine()
    {
        UrcRecogniser r;
        QVector<ModemLine> out;
        r.feed(QByteArray(100000, 'x'), out);
        r.feed("\r\nRING\r\n", out);
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.at(0).text.size(), UrcRecogniser::kMaxLine);
        QVERIFY(out.at(1).kind == ModemLine::Kind::Urc);
    }
};

QTEST_GUILESS_MAIN(TestUrc)
#include "tst_urc.moc"

// The GSM assistant's rules without a window: the exact bytes of every fixed
// and built command, the catalogue's texts, the log text and the converters.
#include "AtCatalogue.h"
#include "Conversions.h"
#include "GsmCommands.h"
#include "GsmText.h"
#include "SendSequence.h"
#include "SequenceText.h"

#include <QtTest>

using Steps = QVector<GsmCommands::Step>;
Q_DECLARE_METATYPE(GsmCommands::Step)

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QList<QByteArray> writes(const Steps &steps)
{
    QList<QByteArray> out;
    for (const auto &s : steps)
        out << s.bytes;
    return out;
}

// What each step waits for: "pause 100", "prompt 5000", "result 60000" or
// "-", with "text" for a write that is not a command.
QStringList waits(const Steps &steps)
{
    QStringList out;
    for (const auto &s : steps) {
        const char *names[] = {"-", "pause", "prompt", "result", "success"};
        QString w = QLatin1String(names[int(s.after)]);
        if (s.after != GsmCommands::After::Nothing)
            w += QStringLiteral(" %1").arg(s.ms);
        out << (s.command ? w : "text " + w);
    }
    return out;
}
} // namespace

class TestGsmCore : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("firstLine");
        const auto row = [](const char *button, const char *cmd, const char *title,
                             const char *sample, const char *first) {
            QTest::newRow(button) << QByteArray(cmd) << u(title) << u(sample) << u(first);
        };
        row("gsm_CNUMButton", "AT+CNUM\r", "AT+CNUM 本机号码",
            "+CNUM: \"\",\"150xxxxxxxx\",129,7,4\r\n\r\nOK",
            "+CNUM: [<alpha1>],<number1>,<type1>[,<speed>,<service>] "
            "[<CR><LF>+CNUM:[<alpha2>],<number2>,<type2>[,<speed>,<service>] [...]]");
        row("gsm_COPSButton", "AT+COPS?\r", "AT+COPS?  查询运营商",
            "+COPS: 0,0,\"CHINA MOBILE\"\r\nOK",
            "TA 返回当前的模式和当前选择的运营商。如果没有运营商，<format> 和<oper>会被省略掉。 ");
        row("gsm_CPINButton", "AT+CPIN?\r", "AT+CPIN? 查询SIM卡的PIN码", "+CPIN: READY\r\nOK",
            "用户终端返回一个字符串，用以指示是否需要密码。 ");
        row("gsm_CSQButton", "AT+CSQ\r", "AT+CSQ  信号质量查询", "+CSQ: 16,0\r\nOK",
            "+CSQ: <rssi>,<ber> ");
        row("gsm_CGMIButton", "AT+CGMI\r", "AT+CGMI    查询制造商名称", "SIMCOM_Ltd\r\nOK",
            "TA 返回生产厂商名称 ");
        row("gsm_CGMMButton", "AT+CGMM\r", "AT+CGMM  查询模块型号", "SIMCOM_SIM900A\r\nOK",
            "TA 返回模块型号 ");
        row("gsm_CGSNButton", "AT+CGSN\r", "AT+CGSN 查询产品序列号", "862118028960xxx\r\nOK",
            "参考命令  AT+GSN ");
        row("gsm_ATE1Button", "ATE1\r", "ATE1 开启回显", "",
            "此命令设置 TA 在命令模式下，回显从 TE 接收到的字符。 ");
        row("gsm_ATE0Button", "ATE0\r", "ATE0 关闭回显", "",
            "此命令设置 TA 在命令模式下，不回显从 TE 接收到的字符。 ");
        const char *clip = "用户终端使能或者屏蔽 TE 上 CLIP 的显示，但对附加业务 CLIP "
                           "在网络中的执行没有影响。 ";
        row("gsm_CLIP1Button", "AT+CLIP=1\r", "AT+CLIP  设置指示来电号码", "OK", clip);
        row("gsm_CLIP0Button", "AT+CLIP=0\r", "AT+CLIP  设置指示来电号码", "OK", clip);
        const char *colp = "当主叫方在发起呼叫时，使用该命令可启用或禁在被叫侧显示 "
                           "CLI。它对于网络侧的补充业务 COLR 没有效果。 在任何的+CR 或者 "
                           "V.25ter 响应之前，中间结果码直接从 TA 返回给 TE。";
        row("gsm_COLP1Button", "AT+COLP=1\r", "AT+COLP    设置被叫号码显示", "OK", colp);
        row("gsm_COLP0Button", "AT+COLP=0\r", "AT+COLP    设置被叫号码显示", "OK", colp);
        row("gsm_ATDLButton", "ATDL\r", "ATDL  重拨上次呼叫号码",
            "+COLP: \"10086\",129,\"\",0,\"y@R@[@g\"\r\n\r\nOK",
            "此命令用于重拨 ATD 上次呼叫号码。 ");
        row("gsm_answerButton", "ATA\r", "ATA    呼叫应答", "OK",
            "若语音呼叫连接建立成功，响应为 :");
        row("gsm_hangoffButton", "ATH\r", "ATH    挂机控制", "OK",
            "通过本地 TE 挂断当前呼叫连接。 ");
        row("gsm_querysmsButton", "AT+CPMS?\r", "AT+CPMS  优选消息存储器",
            "+CPMS:<mem1>,<used1>,<total1>,<mem2>,<used2>,<total2>,<mem3>,<used3>,<total3>\nOK ",
            "参数说明 ");
    }

    void catalogue()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, title);
        QFETCH(QString, sample);
        QFETCH(QString, firstLine);
        const AtEntry *e = atEntry(QLatin1String(QTest::currentDataTag()));
        QVERIFY(e);
        QCOMPARE(e->command, command);
        QCOMPARE(e->info.titleText(), title);
        QCOMPARE(e->info.sampleText(), sample);
        const QString explanation = e->info.explanationText();
        const QStringList lines = explanation.split(QLatin1String("\r\n"));
        QCOMPARE(lines.first(), firstLine);
        // A manual's excerpt, not a single line; breaks are CR LF only.
        QVERIFY2(lines.size() >= 3, qPrintable(explanation));
        QCOMPARE(explanation.count(QLatin1Char('\n')), explanation.count(QLatin1String("\r\n")));
        QCOMPARE(explanation.count(QLatin1Char('\r')), explanation.count(QLatin1String("\r\n")));
    }

    void catalogueIsOneEntryPerButton()
    {
        QSet<QString> buttons;
        for (const AtEntry &e : atCatalogue()) {
            buttons.insert(QLatin1String(e.button));
            QVERIFY(e.command.endsWith('\r'));
            QCOMPARE(e.command.count('\r'), 1);
            QVERIFY(!e.command.contains('\n'));
        }
        QCOMPARE(buttons.size(), atCatalogue().size());
        QCOMPARE(buttons.size(), 17);
        QVERIFY(!atEntry(QStringLiteral("gsm_callButton")));
    }

    void builtCommandInfo_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("dial")
            << 0 << u("ATD    移动台呼叫某一号码")
            << u("+COLP: \"10086\",129,\"\",0,\"y@R@[@g\"\r\n\r\nOK")
            << u("执行命令用于建立语音、数据或传真的主叫，还可以用于控制补充业务。");
        QTest::newRow("read sms")
            << 1 << u("AT+CMGR  读取短消息")
            << u("+CMGR: \"REC UNREAD\", \"+86139xxxxxxxx\", ,,\"02/01/30,20:40:31+00\" This is a "
                 "test \n\r \n\rOK\n\r")
            << u("命令说明");
        QTest::newRow("send sms") << 2 << QString() << QString() << u("AT+CSCS  选择TE字符集。");
    }

    void builtCommandInfo()
    {
        QFETCH(int, which);
        QFETCH(QString, title);
        QFETCH(QString, sample);
        QFETCH(QString, firstLine);
        const CommandInfo &info = which == 0 ? dialInfo()
            : which == 1                     ? readSmsInfo()
                                             : sendSmsInfo();
        QCOMPARE(info.titleText(), title);
        QCOMPARE(info.sampleText(), sample);
        QCOMPARE(info.explanationText().section(QLatin1String("\r\n"), 0, 0), firstLine);
    }

    void callCommands_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("expected");
        using namespace GsmCommands;
        QTest::newRow("dial 112") << dial(QStringLiteral("112")) << QByteArray("ATD112;\r");
        QTest::newRow("dial +86") << dial(QStringLiteral("+8613912345678"))
                                  << QByteArray("ATD+8613912345678;\r");
        QTest::newRow("read sms 1") << readSms(QStringLiteral("1")) << QByteArray("AT+CMGR=1\r");
        QTest::newRow("read sms abc")
            << readSms(QStringLiteral("abc")) << QByteArray("AT+CMGR=abc\r");
        QTest::newRow("read sms latin-1") << readSms(u("1中")) << QByteArray("AT+CMGR=1?\r");
        QTest::newRow("volume 0") << volume(0) << QByteArray("AT+CLVL=0\r");
        QTest::newRow("volume 100") << volume(100) << QByteArray("AT+CLVL=100\r");
        QTest::newRow("own number book") << selectOwnNumberBook() << QByteArray("AT+CPBS=\"ON\"\r");
        QTest::newRow("own number") << writeOwnNumber(QStringLiteral("13912345678"))
                                    << QByteArray("AT+CPBW=1,\"13912345678\"\r");
        QTest::newRow("own number empty")
            << writeOwnNumber(QString()) << QByteArray("AT+CPBW=1,\"\"\r");
    }

    void callCommands()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, expected);
        QCOMPARE(bytes, expected);
    }

    void sms_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QByteArray>>("expected");
        const QByteArray gsm[] = {"AT+CSCS=\"GSM\"\r", "AT+CMGF=1\r", "AT+CSMP=17,167,0,0\r"};
        const QByteArray ucs2[] = {"AT+CSCS=\"UCS2\"\r", "AT+CMGF=1\r", "AT+CSMP=17,167,0,8\r"};
        QTest::newRow("defaults, gsm")
            << "112"
            << "hello world!"
            << QList<QByteArray> {gsm[0], gsm[1], gsm[2], "AT+CMGS=\"112\"\r", "hello world!\x1A"};
        QTest::newRow("empty text, gsm")
            << "112"
            << "" << QList<QByteArray> {gsm[0], gsm[1], gsm[2], "AT+CMGS=\"112\"\r", "\x1A"};
        QTest::newRow("DEL is still gsm")
            << "10086"
            << "a\x7F"
            << QList<QByteArray> {gsm[0], gsm[1], gsm[2], "AT+CMGS=\"10086\"\r", "a\x7F\x1A"};
        QTest::newRow("chinese, ucs2") << "112" << u("你好")
                                       << QList<QByteArray> {ucs2[0], ucs2[1], ucs2[2],
                                              "AT+CMGS=\"003100310032\"\r", "4f60597d\r", "\x1A"};
        QTest::newRow("one accent makes all ucs2")
            << "+86" << u("caf\xc3\xa9!")
            << QList<QByteArray> {ucs2[0], ucs2[1], ucs2[2], "AT+CMGS=\"002b00380036\"\r",
                   "00630061006600e90021\r", "\x1A"};
        QTest::newRow("line break and surrogates")
            << "1" << u("中\n\xf0\x9f\x98\x80")
            << QList<QByteArray> {
                   ucs2[0], ucs2[1], ucs2[2], "AT+CMGS=\"0031\"\r", "4e2d000ad83dde00\r", "\x1A"};
    }

    void sms()
    {
        QFETCH(QString, number);
        QFETCH(QString, text);
        QFETCH(QList<QByteArray>, expected);
        const Steps steps = GsmCommands::sendSms(number, text);
        QCOMPARE(writes(steps), expected);
        // Commands 100 ms apart; the text only after the prompt, and the
        // send ends with the modem's result.
        QStringList w {"pause 100", "pause 100", "pause 100", "prompt 5000"};
        if (expected.size() == 5)
            w << "text result 60000";
        else
            w << "text pause 100"
              << "text result 60000";
        QCOMPARE(waits(steps), w);
    }

    // One message on the text-mode path, or more in PDU mode.
    void fitsOneMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("160 gsm") << QString(160, 'a') << true;
        QTest::newRow("161 gsm") << QString(161, 'a') << false;
        QTest::newRow("extension characters count twice") << QString(80, '{') << true;
        QTest::newRow("81 of them do not fit") << QString(81, '[') << false;
        QTest::newRow("backquote: the modem's business") << QString(160, '`') << true;
        QTest::newRow("70 ucs2") << QString(70, QChar(0x4E2D)) << true;
        QTest::newRow("71 ucs2") << QString(71, QChar(0x4E2D)) << false;
        // The text-mode path sends an accent in UCS2: 70 units at most.
        QTest::newRow("accent") << u("\xc3\xa9") + QString(70, 'a') << false;
    }
    void fitsOneMessage()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(GsmCommands::fitsOneMessage(text), fits);
    }

    void pduJobs()
    {
        const QVector<SmsPdu::SubmitPart> parts {{23, "0041"}, {12, "0042"}};
        Steps steps = GsmCommands::sendPduSms(parts);
        QCOMPARE(writes(steps),
            (QList<QByteArray> {"AT+CMGF=0\r", "AT+CMGS=23\r", "0041\x1A", "AT+CMGS=12\r",
                "0042\x1A", "AT+CMGF=1\r"}));
        QCOMPARE(waits(steps),
            (QStringList {"success 5000", "prompt 5000", "text success 60000", "prompt 5000",
                "text success 60000", "-"}));
        steps = GsmCommands::readStored({3, 4});
        QCOMPARE(writes(steps),
            (QList<QByteArray> {"AT+CMGF=0\r", "AT+CMGR=3\r", "AT+CMGR=4\r", "AT+CMGF=1\r"}));
        QCOMPARE(waits(steps), (QStringList {"success 5000", "result 30000", "result 30000", "-"}));
        QCOMPARE(writes(GsmCommands::listStored()),
            (QList<QByteArray> {"AT+CMGF=0\r", "AT+CMGL=4\r", "AT+CMGF=1\r"}));
        steps = GsmCommands::signalPoll(2000);
        QCOMPARE(writes(steps), (QList<QByteArray> {"AT+CSQ\r", "AT+CREG?\r"}));
        QCOMPARE(waits(steps), (QStringList {"result 2000", "result 2000"}));
    }

    // The loop line moves between the editor and the passes box.
    void sequenceLoop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("loops"); // -1: none taken
        const QString head = "marlune-sequence 1\nsend \"AT\\r\"\n";
        QTest::newRow("none") << head << head << -1;
        QTest::newRow("count") << head + "loop 5\nwait \"OK\" 1s\n"
                               << head + "wait \"OK\" 1s\n"
                               << 5;
        QTest::newRow("forever, indented, last") << head + "  loop forever" << head.chopped(1) << 0;
        QTest::newRow("in a comment") << head + "# loop 5\n" << head + "# loop 5\n" << -1;
        QTest::newRow("damaged stays") << head + "loop 0\n" << head + "loop 0\n" << -1;
        QTest::newRow("two stay") << head + "loop 2\nloop 3\n" << head + "loop 2\nloop 3\n" << -1;
    }
    void sequenceLoop()
    {
        QFETCH(QString, text);
        QFETCH(QString, steps);
        QFETCH(int, loops);
        const SequenceText::Split split = SequenceText::takeLoop(text);
        QCOMPARE(split.steps, steps);
        QCOMPARE(split.loops.value_or(-1), loops);
        if (loops < 0)
            return;
        // Written back, the file reads as the same sequence.
        QString error;
        const auto before = SendSequence::parse(text.toUtf8(), &error);
        const auto after
            = SendSequence::parse(SequenceText::withLoop(split.steps, loops).toUtf8(), &error);
        QVERIFY2(before && after, qPrintable(error));
        QCOMPARE(*after, *before);
    }

    void phoneNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        QTest::newRow("grouped by blanks") << "139 1234 5678"
                                           << "13912345678";
        QTest::newRow("dashes and a tab") << "+86-139\t1234-5678"
                                          << "+8613912345678";
        QTest::newRow("only blanks") << "  - "
                                     << "";
        QTest::newRow("as typed otherwise") << "*#06#"
                                            << "*#06#";
    }

    void phoneNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QCOMPARE(GsmCommands::phoneNumber(typed), number);
    }

    void gprs_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QList<QByteArray>>("expected");
        using namespace GsmCommands;
        QTest::newRow("init") << gprsInit()
                              << QList<QByteArray> {"AT+CGCLASS=\"B\"\r",
                                     "AT+CGDCONT=1,\"IP\",\"CMNET\"\r", "AT+CGATT=1\r",
                                     "AT+CIPCSGP=1,\"CMNET\"\r"};
        QTest::newRow("tcp") << Steps {{localPort(Transport::Tcp, "8000")},
            {startLink(Transport::Tcp, "192.168.1.20", "8080")}}
                             << QList<QByteArray> {"AT+CLPORT=\"TCP\",\"8000\"\r",
                                    "AT+CIPSTART=\"TCP\",\"192.168.1.20\",\"8080\"\r"};
        QTest::newRow("udp") << Steps {{localPort(Transport::Udp, "0")},
            {startLink(Transport::Udp, "0.0.0.0", "65535")}}
                             << QList<QByteArray> {"AT+CLPORT=\"UDP\",\"0\"\r",
                                    "AT+CIPSTART=\"UDP\",\"0.0.0.0\",\"65535\"\r"};
        QTest::newRow("single commands")
            << Steps {{closeLink()}, {shutContext()}, {linkStatus()}, {startSend()}}
            << QList<QByteArray> {
                   "AT+CIPCLOSE=1\r", "AT+CIPSHUT\r", "AT+CIPSTATUS\r", "AT+CIPSEND\r"};
    }

    void gprs()
    {
        QFETCH(Steps, steps);
        QFETCH(QList<QByteArray>, expected);
        QCOMPARE(writes(steps), expected);
    }

    void gprsInitPauses()
    {
        QCOMPARE(waits(GsmCommands::gprsInit()),
            (QStringList {"pause 100", "pause 100", "pause 100", "-"}));
    }

    void payload_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("newLine");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("valid");
        QTest::newRow("text, line break, new line")
            << "a\nb" << true << false << QByteArray("a\r\nb\r\n") << true;
        QTest::newRow("text with CR LF already")
            << "a\r\nb" << false << false << QByteArray("a\r\nb") << true;
        QTest::newRow("text, chinese") << u("中a") << false << false
                                       << QByteArray("\xD6\xD0"
                                                     "a")
                                       << true;
        QTest::newRow("empty") << "" << false << false << QByteArray() << true;
        QTest::newRow("empty, new line") << "" << true << false << QByteArray("\r\n") << true;
        QTest::newRow("hex keeps zeros")
            << "41 00 42" << false << true << QByteArray("\x41\x00\x42", 3) << true;
        QTest::newRow("hex not valid gb18030")
            << "81 FF 80 00" << false << true << QByteArray("\x81\xFF\x80\x00", 4) << true;
        QTest::newRow("hex, new line adds nothing")
            << "41 42" << true << true << QByteArray("\x41\x42") << true;
        QTest::newRow("hex over lines, no blanks")
            << "4142\n1a 1B" << false << true << QByteArray("\x41\x42\x1A\x1B") << true;
        QTest::newRow("hex empty") << "" << true << true << QByteArray() << true;
        QTest::newRow("hex zz") << "zz" << false << true << QByteArray() << false;
        QTest::newRow("hex bad pair") << "41 4G 42" << false << true << QByteArray() << false;
        QTest::newRow("hex lone digit") << "41 4" << false << true << QByteArray() << false;
        QTest::newRow("hex with prefix") << "0x41" << false << true << QByteArray() << false;
    }

    void payload()
    {
        QFETCH(QString, text);
        QFETCH(bool, newLine);
        QFETCH(bool, hex);
        QFETCH(QByteArray, payload);
        QFETCH(bool, valid);
        const auto got = GsmCommands::gprsPayload(text, newLine, hex);
        QCOMPARE(bool(got), valid);
        if (valid)
            QCOMPARE(*got, payload);
    }

    // Ctrl-Z ends the data of a plain AT+CIPSEND and Esc cancels it, so a
    // payload holding either goes with its length and no terminator.
    void gprsSend_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::newRow("text") << QByteArray("hi\r\n")
                              << QList<QByteArray> {"AT+CIPSEND\r", "hi\r\n\x1A"};
        QTest::newRow("zero byte") << QByteArray("A\0B", 3)
                                   << QList<QByteArray> {"AT+CIPSEND\r", QByteArray("A\0B\x1A", 4)};
        QTest::newRow("empty") << QByteArray() << QList<QByteArray> {"AT+CIPSEND\r", "\x1A"};
        const QByteArray both("\x31\x1A\x32\x1B\x33\x00\x34", 7);
        QTest::newRow("1A and 1B") << both << QList<QByteArray> {"AT+CIPSEND=7\r", both};
        QTest::newRow("1B alone") << QByteArray("\x1B")
                                  << QList<QByteArray> {"AT+CIPSEND=1\r", "\x1B"};
    }

    void gprsSend()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QList<QByteArray>, expected);
        const Steps steps = GsmCommands::gprsSend(payload);
        QCOMPARE(writes(steps), expected);
        QCOMPARE(waits(steps), (QStringList {"prompt 5000", "text result 60000"}));
    }

    void shownText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QByteArray("AT+CSQ\r") << false << "AT+CSQ\r";
        QTest::newRow("hex") << QByteArray("AT+CSQ\r") << true << "41 54 2B 43 53 51 0D ";
        QTest::newRow("log text marks zeros") << QByteArray("AB\0C\0", 5) << false << "AB\\0C\\0";
        QTest::newRow("hex keeps zero") << QByteArray("A\0B", 3) << true << "41 00 42 ";
        QTest::newRow("gb18030") << QByteArray("\xD6\xD0") << false << u("中");
    }

    void shownText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, hex);
        QFETCH(QString, expected);
        QCOMPARE(GsmText::shown(bytes, hex), expected);
    }

    void lineBreaks_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("expected");
        QTest::newRow("modem reply") << QStringList {"\r\nOK\r\n"} << "\nOK\n";
        QTest::newRow("CR LF split") << QStringList {"\r\n+CSQ\r", "\nOK"} << "\n+CSQ\nOK";
        QTest::newRow("lone CR and LF") << QStringList {"a\rb\nc\n\r"} << "a\nb\nc\n\n";
        QTest::newRow("LF CR LF") << QStringList {"\n\r", "\n", "\n"} << "\n\n\n";
    }

    void lineBreaks()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, expected);
        bool afterCr = false;
        QString got;
        for (const QString &p : pieces)
            got += GsmText::unifyLineBreaks(p, afterCr);
        QCOMPARE(got, expected);
    }

    void timeMark()
    {
        QCOMPARE(GsmText::timeMark(QTime(9, 5, 7)), QStringLiteral("\n[09:05:07]"));
        QCOMPARE(GsmText::timeMark(QTime(23, 59, 0)), QStringLiteral("\n[23:59:00]"));
    }

    void converters_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ucs2: 中") << "to ucs2" << u("中") << "4E2D";
        QTest::newRow("ucs2: A1") << "to ucs2"
                                  << "A1"
                                  << "00410031";
        QTest::newRow("ucs2: empty") << "to ucs2"
                                     << ""
                                     << "";
        QTest::newRow("ucs2: line break") << "to ucs2"
                                          << "a\nb"
                                          << "0061000A0062";
        QTest::newRow("ucs2: surrogates") << "to ucs2" << u("\xf0\x9f\x98\x80") << "D83DDE00";
        QTest::newRow("chars: 4e2d") << "from ucs2"
                                     << "4e2d" << u("中");
        QTest::newRow("chars: 4E 2D") << "from ucs2"
                                      << "4E 2D" << u("中");
        QTest::newRow("chars: odd byte") << "from ucs2"
                                         << "4E2D00" << u("中");
        QTest::newRow("chars: zero unit") << "from ucs2"
                                          << "0041 0000 0042"
                                          << "AB";
        QTest::newRow("chars: byte-order marks") << "from ucs2"
                                                 << "FEFF0041FFFE"
                                                 << "A";
        QTest::newRow("chars: surrogate pair") << "from ucs2"
                                               << "D83DDE00" << u("\xf0\x9f\x98\x80");
        QTest::newRow("chars: markup stays text") << "from ucs2"
                                                  << "003C0062003E"
                                                  << "<b>";
        QTest::newRow("hex: AB") << "to hex"
                                 << "AB"
                                 << "41 42 ";
        QTest::newRow("hex: 中") << "to hex" << u("中") << "D6 D0 ";
        QTest::newRow("hex: line break") << "to hex"
                                         << "a\nb"
                                         << "61 0A 62 ";
        QTest::newRow("hex: empty") << "to hex"
                                    << ""
                                    << "";
        QTest::newRow("string: 41 00 42") << "from hex"
                                          << "41 00 42"
                                          << "A";
        QTest::newRow("string: D6 D0") << "from hex"
                                       << "D6 D0" << u("中");
        QTest::newRow("string: bad pair") << "from hex"
                                          << "41 4x"
                                          << "A";
    }

    void converters()
    {
        QFETCH(QString, direction);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QString got;
        if (direction == "to ucs2")
            got = GsmText::textToUcs2(input);
        else if (direction == "from ucs2")
            got = GsmText::ucs2ToText(input);
        else if (direction == "to hex")
            got = GsmText::textToHex(input);
        else
            got = GsmText::hexToText(input);
        QCOMPARE(got, expected);
    }

    void ucs2RoundTrip()
    {
        const QString text = u("短信 SMS\n€ \xf0\x9f\x98\x80") + QChar(0xFEFF) + QChar(0) + "z";
        QString expected = text;
        expected.remove(QChar(0xFEFF)).remove(QChar(0));
        QCOMPARE(GsmText::ucs2ToText(GsmText::textToUcs2(text)), expected);
    }

    // The view decodes a stream: a character split between two polls is
    // shown whole; a zero byte ends what is shown of its piece.
    void streamDecoder_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QStringList>("expected");
        const QByteArray zhong("\xD6\xD0");
        const QByteArray fourByte = text_to_bytes(u("\xf0\x9f\x98\x80"));
        QTest::newRow("two-byte split") << QList<QByteArray> {"a" + zhong.left(1),
            zhong.mid(1) + "b"} << QStringList {"a", u("中b")};
        QTest::newRow("four-byte split") << QList<QByteArray> {fourByte.left(1), fourByte.mid(1, 2),
            fourByte.mid(3)} << QStringList {"", "", u("\xf0\x9f\x98\x80")};
        QTest::newRow("zero ends the piece")
            << QList<QByteArray> {QByteArray("A\0B", 3), "C"} << QStringList {"A", "C"};
        QTest::newRow("zero drops an unfinished character") << QList<QByteArray> {
            zhong.left(1) + QByteArray(1, '\0') + "x", "y"} << QStringList {"", "y"};
    }

    // The receive view: a zero from a noisy line is marked, and what follows
    // it in the same read is still shown.
    void receivedText()
    {
        Gb18030StreamDecoder decoder;
        const QString zero("\\0");
        QCOMPARE(GsmText::receivedText(decoder, QByteArray("\0\r\n+CSQ: 16,0\r\n", 15)),
            zero + "\r\n+CSQ: 16,0\r\n");
        QCOMPARE(
            GsmText::receivedText(decoder, QByteArray("A\0\0B\xD6", 5)), "A" + zero + zero + "B");
        QCOMPARE(GsmText::receivedText(decoder, "\xD0"), u("中"));
        // A character cut by a zero is dropped, not glued to what follows.
        QCOMPARE(GsmText::receivedText(decoder, QByteArray("\xD6\0\xD0", 3)), zero);
    }

    void streamDecoder()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, expected);
        Gb18030StreamDecoder decoder;
        QStringList got;
        for (const QByteArray &p : pieces)
            got << decoder.decode(p);
        QCOMPARE(got, expected);
    }
};

QTEST_GUILESS_MAIN(TestGsmCore)
#include "tst_gsmcore.moc"

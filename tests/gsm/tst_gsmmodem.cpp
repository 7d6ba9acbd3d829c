// The GSM tab end to end against the modem simulator: the tab's port is one
// end of a socat pair, marlune-gsmsim plays the modem on the other.
#include "../serial/TestFiles.h"
#include "CIPLineEdit.h"
#include "DialogRecorder.h"
#include "GsmTab.h"
#include "PtyPair.h"
#include "ReceiveView.h"
#include "SequenceRunner.h"
#include "SerialPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

class TestGsmModem : public QObject {
    Q_OBJECT

    PtyPair m_cable;
    QTemporaryDir m_dir;
    GsmTab *m_tab = nullptr;
    QProcess *m_sim = nullptr;
    QString m_simOut;

    template <typename T> T *w(const char *name)
    {
        T *widget = m_tab->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    void click(const char *name) { w<QPushButton>(name)->click(); }

    bool startSim(const QStringList &extra = {})
    {
        m_sim = new QProcess;
        m_sim->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_sim->start(QStringLiteral(GSMSIM_PATH), QStringList {"--port", m_cable.endB()} + extra);
        return m_sim->waitForStarted(5000) && simSaid("ready");
    }
    void stopSim()
    {
        if (!m_sim)
            return;
        if (m_sim->state() != QProcess::NotRunning) {
            m_sim->write("quit\n");
            if (!m_sim->waitForFinished(3000)) {
                m_sim->kill();
                m_sim->waitForFinished(3000);
            }
        }
        delete m_sim;
        m_sim = nullptr;
    }
    // Waits until the simulator has printed a line containing the text.
    bool simSaid(const QString &text, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!m_simOut.contains(text) && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            m_sim->waitForReadyRead(10);
            m_simOut += QString::fromUtf8(m_sim->readAllStandardOutput());
        }
        return m_simOut.contains(text);
    }
    // Waits for this line's own "ok", not for one an earlier line of the same
    // kind left.
    void control(const QByteArray &line)
    {
        const QString ok = "ok " + QString::fromUtf8(line.split(' ').first()) + '\n';
        const int before = simText().count(ok);
        m_sim->write(line + '\n');
        QTRY_VERIFY(simText().count(ok) > before);
    }
    bool openTab()
    {
        QComboBox *box = w<QComboBox>("gsm_portBox");
        box->setCurrentIndex(box->findText(m_cable.endA()));
        click("gsm_OpenCloseButton");
        return m_tab->panel()->isOpen();
    }
    QString received()
    {
        m_tab->receiveView()->flush();
        return w<QTextBrowser>("gsm_recvEdit")->toPlainText();
    }
    bool shows(const QString &text, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!received().contains(text) && t.elapsed() < ms)
            QTest::qWait(20);
        return received().contains(text);
    }
    // What the simulator printed so far.
    QString simText()
    {
        m_simOut += QString::fromUtf8(m_sim->readAllStandardOutput());
        return m_simOut;
    }
    // Its lines (with --trace: every command it got, in order).
    QStringList simLines() { return simText().split('\n', Qt::SkipEmptyParts); }
    QString logged()
    {
        m_tab->sentLog()->flush();
        return w<QTextBrowser>("gsm_txEdit")->toPlainText();
    }
    QStringList urcRows()
    {
        QStringList rows;
        auto *list = w<QTreeWidget>("gsm_urcList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(1) + " | " + list->topLevelItem(i)->text(2);
        return rows;
    }
    QStringList inboxRows()
    {
        QStringList rows;
        auto *list = w<QTreeWidget>("gsm_inboxList");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + ": " + list->topLevelItem(i)->text(2);
        return rows;
    }
    QString notice()
    {
        QWidget *bar = w<QWidget>("gsm_noticeBar");
        if (!bar->isVisible())
            return QString();
        return w<QLabel>("gsm_noticeLabel")->text() + " ["
            + w<QPushButton>("gsm_noticeButton")->text() + "]";
    }
    // The parts of messages sent in PDU mode, as the modem read them:
    // (reference, part, total, text), in the order they went.
    struct Part {
        int reference, sequence, total;
        QString text;
    };
    QVector<Part> pduParts(const QString &to)
    {
        QVector<Part> parts;
        const QRegularExpression re("^sms pdu to " + QRegularExpression::escape(to)
            + " ucs2 part (\\d+)/(\\d+) ref (\\d+): (.*)$");
        for (const QString &l : simLines()) {
            const auto m = re.match(l);
            if (m.hasMatch())
                parts.append({m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt(),
                    m.captured(4)});
        }
        return parts;
    }
    // The commands the modem got from first to last (inclusive).
    QStringList commandsBetween(const QString &first, const QString &last)
    {
        QStringList cmds;
        for (const QString &l : simLines()) {
            if (l.startsWith("cmd "))
                cmds << l.mid(4);
        }
        const int from = cmds.indexOf(first);
        const int to = cmds.indexOf(last, from);
        return from < 0 || to < 0 ? QStringList() : cmds.mid(from, to - from + 1);
    }
    void runSequence(const QString &text, int loops)
    {
        w<QTabWidget>("tabWidget_3")->setCurrentWidget(w<QWidget>("tab_10"));
        w<QTabWidget>("gsm_toolTabs")->setCurrentWidget(w<QWidget>("gsm_sequencePage"));
        w<QPlainTextEdit>("gsm_seqEdit")->setPlainText(text);
        w<QSpinBox>("gsm_seqLoops")->setValue(loops);
        click("gsm_seqRunButton");
    }

private slots:
    void initTestCase() { qputenv("MARLUNE_EXTRA_PORTS", m_cable.dir().toUtf8() + "/ttyA"); }

    void init()
    {
        QVERIFY(m_cable.start());
        m_simOut.clear();
        m_tab = new GsmTab;
        m_tab->resize(834, 590);
        m_tab->show();
    }

    void cleanup()
    {
        delete m_tab;
        m_tab = nullptr;
        stopSim();
        m_cable.stop();
    }

    void catalogueShowsTheAnswer()
    {
        QVERIFY(startSim());
        QVERIFY(openTab());
        click("gsm_CSQButton");
        QVERIFY(shows("AT+CSQ\n\n+CSQ: 16,0\n\nOK\n"));
        click("gsm_ATE0Button");
        QVERIFY(shows("ATE0\n\nOK\n"));
        click("gsm_CGMMButton");
        // Echo off: the answer alone.
        QVERIFY(shows("ATE0\n\nOK\n\nSIMCOM_SIM900A\n\nOK\n"));
        QVERIFY(w<QTextEdit>("gsm_cmd_info")->toPlainText().startsWith(u("AT+CGMM  查询模块型号")));
    }

    void smsInBothCodings()
    {
        QVERIFY(startSim({"--no-echo"}));
        QVERIFY(openTab());
        click("gsm_sendsmsButton");
        QVERIFY(shows("> "));
        QVERIFY(shows("+CMGS: 1"));
        QVERIFY(simSaid("sms gsm to 112: hello world!"));

        w<QPlainTextEdit>("gsm_smstextEdit")->setPlainText(u("你好"));
        click("gsm_sendsmsButton");
        QVERIFY(shows("+CMGS: 2"));
        QVERIFY(simSaid(u("sms ucs2 to 112: 你好")));

        // After a UCS2 message the modem still has coding 8; the GSM
        // sequence sets it back, so plain text goes through.
        w<QPlainTextEdit>("gsm_smstextEdit")->setPlainText("back to plain");
        click("gsm_sendsmsButton");
        QVERIFY(shows("+CMGS: 3"));
        QVERIFY(simSaid("sms gsm to 112: back to plain"));
        QVERIFY(!received().contains("ERROR"));
    }

    void readStoredSms()
    {
        QVERIFY(startSim({"--no-echo"}));
        QVERIFY(openTab());
        control("sms +8610086 balance 12.5");
        QVERIFY(shows("+CMTI: \"SM\",2"));
        w<QLineEdit>("gsm_smsnum")->setText("2");
        click("gsm_readsmsButton");
        QVERIFY(shows("\"REC UNREAD\",\"+8610086\""));
        QVERIFY(shows("balance 12.5\n\nOK"));
    }

    void gprsConnectAndSend()
    {
        QVERIFY(startSim({"--no-echo"}));
        QVERIFY(openTab());
        click("gsm_IPinit");
        w<CIPLineEdit>("gsm_IP")->setText("10.1.2.3");
        QTest::qWait(400);
        click("gsm_TCPIPlink");
        QVERIFY(shows("CONNECT OK"));
        QVERIFY(simSaid("link TCP to 10.1.2.3:8080"));
        w<QPlainTextEdit>("gsm_GPRStext")->setPlainText("41 00 42");
        w<QCheckBox>("gsm_gprssendHex_ck")->setChecked(true);
        click("gsm_GPRSsend");
        QVERIFY(shows("SEND OK"));
        QVERIFY(simSaid("link data 3 bytes: 41 00 42"));
        control("data reply from server");
        QVERIFY(shows("reply from server"));
        // Ctrl-Z and Esc are data too; the command after them is whole.
        w<QPlainTextEdit>("gsm_GPRStext")->setPlainText("31 1A 32 1B 33 00 34");
        click("gsm_GPRSsend");
        click("gsm_CSQButton");
        QVERIFY(simSaid("link data 7 bytes: 31 1A 32 1B 33 00 34"));
        QVERIFY(shows("SEND OK\n\n+CSQ: 16,0\n\nOK\n"));
        QVERIFY(!received().contains("ERROR"));
    }

    // Clicks during an SMS wait for it: both messages go out as typed, and
    // the signal query is answered, not sent as text.
    void writesWaitForTheMessage()
    {
        QVERIFY(startSim({"--no-echo"}));
        QVERIFY(openTab());
        click("gsm_sendsmsButton");
        click("gsm_CSQButton");
        w<QPlainTextEdit>("gsm_smstextEdit")->setPlainText("second");
        click("gsm_sendsmsButton");
        QVERIFY(shows("+CMGS: 2"));
        QVERIFY(simSaid("sms gsm to 112: second"));
        QVERIFY2(m_simOut.contains("sms gsm to 112: hello world!\n"), qPrintable(m_simOut));
        QVERIFY(received().contains("+CMGS: 1\n\nOK\n\n+CSQ: 16,0\n\nOK\n"));
        QVERIFY(!received().contains("ERROR"));
    }

    // A refused prompt leaves the payload unsent, and the modem's command
    // line clean for the next command.
    void refusedPrompt()
    {
        QVERIFY(startSim({"--no-echo"}));
        QVERIFY(openTab());
        w<QPlainTextEdit>("gsm_GPRStext")->setPlainText("payload");
        click("gsm_GPRSsend"); // no link
        click("gsm_CSQButton");
        QVERIFY(shows("ERROR\n\n+CSQ: 16,0\n\nOK\n"));
        w<QLineEdit>("gsm_numEdit")->setText("abc");
        click("gsm_sendsmsButton");
        click("gsm_CPINButton");
        QVERIFY(shows("+CMS ERROR: 304\n\n+CPIN: READY\n\nOK\n"));
        QVERIFY(!m_simOut.contains("sms"));
        m_tab->sentLog()->flush();
        const QString log = w<QTextBrowser>("gsm_txEdit")->toPlainText();
        QVERIFY2(log.contains(u("未发送：模块回答 ERROR")), qPrintable(log));
        QVERIFY2(log.contains(u("未发送：模块回答 +CMS ERROR: 304")), qPrintable(log));
        QVERIFY(!log.contains("payload"));
    }

    // A module slower than the pacing: it answers each read 300 ms late and
    // loses what comes before its prompt.
    void slowModem()
    {
        QVERIFY(startSim({"--no-echo", "--slow", "300"}));
        QVERIFY(openTab());
        click("gsm_sendsmsButton");
        QVERIFY(shows("+CMGS: 1", 8000));
        QVERIFY(simSaid("sms gsm to 112: hello world!"));
        QVERIFY2(!m_simOut.contains("lost"), qPrintable(m_simOut));
    }

    void stampPerPollBatch()
    {
        // The modem takes 150 ms between the lines of an answer.
        QVERIFY(startSim({"--no-echo", "--split", "150"}));
        QVERIFY(openTab());
        w<QCheckBox>("gsm_sendtime_ck")->setChecked(true);
        click("gsm_CPINButton");
        QVERIFY(shows("OK"));
        const QRegularExpression shape(
            "^\n\\[\\d\\d:\\d\\d:\\d\\d\\]\n\\+CPIN: READY\n\n\\[\\d\\d:\\d\\d:\\d\\d\\]\nOK\n$");
        QVERIFY2(shape.match(received()).hasMatch(), qPrintable(received()));
    }

    void receiveToFileKeepsEveryByte()
    {
        DialogRecorder dialogs;
        QVERIFY(startSim({"--no-echo"}));
        QVERIFY(openTab());
        const QString path = m_dir.filePath("modem.log");
        QVERIFY(writeFile(path, QByteArray()));
        w<QLineEdit>("gsm_fileEdit")->setText(path);
        w<QCheckBox>("gsm_file_ck")->setChecked(true);
        QVERIFY(w<QCheckBox>("gsm_file_ck")->isChecked());
        control("raw 41004200FF0D0A");
        QVERIFY(shows("A"));
        click("gsm_CSQButton");
        QVERIFY(shows("+CSQ: 16,0\n\nOK"));
        m_tab->secondTick();
        QCOMPARE(readFile(path), QByteArray("A\0B\0\xFF\r\n", 7) + "\r\n+CSQ: 16,0\r\n\r\nOK\r\n");
        // The view marks the zeros and shows what follows them.
        QVERIFY2(received().startsWith(QString("A\\0B\\0")), qPrintable(received()));
        QVERIFY(dialogs.requests().isEmpty());
    }

    void ringInTheMiddleOfAnAnswer()
    {
        QVERIFY(startSim({"--no-echo"}));
        QVERIFY(openTab());
        click("gsm_CLIP1Button");
        QVERIFY(shows("OK"));
        control("ring-in-answer");
        click("gsm_CSQButton");
        QVERIFY(shows("+CSQ: 16,0\n\nRING\n\nOK\n"));
        control("ring 13800000000");
        QVERIFY(shows("RING\n\n+CLIP: \"13800000000\",129,\"\",0,\"\",0\n"));
        click("gsm_answerButton");
        QVERIFY(shows("+CLIP: \"13800000000\",129,\"\",0,\"\",0\n\nOK\n"));
    }

    // 200 Chinese characters leave as three PDUs with one reference; the
    // modem reads them back into the text, and is in text mode afterwards.
    void longMessageInParts()
    {
        QVERIFY(startSim({"--no-echo", "--trace"}));
        QVERIFY(openTab());
        QString text;
        const QString phrase = u("长短信分成几条发出去，对方手机再拼回原样。");
        while (text.size() < 200)
            text += phrase;
        text.truncate(200);
        w<QLineEdit>("gsm_numEdit")->setText("+86 138-0000-0000");
        w<QPlainTextEdit>("gsm_smstextEdit")->setPlainText(text);
        click("gsm_sendsmsButton");
        QVERIFY(simSaid("cmd AT+CMGF=1"));
        const QVector<Part> parts = pduParts("+8613800000000");
        QCOMPARE(parts.size(), 3);
        QString joined;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(parts.at(i).reference, parts.first().reference);
            QCOMPARE(parts.at(i).sequence, i + 1);
            QCOMPARE(parts.at(i).total, 3);
            joined += parts.at(i).text;
        }
        QCOMPARE(joined, text);
        QCOMPARE(commandsBetween("AT+CMGF=0", "AT+CMGF=1"),
            (QStringList {"AT+CMGF=0", "AT+CMGS=155", "AT+CMGS=155", "AT+CMGS=153", "AT+CMGF=1"}));
        QVERIFY(shows("+CMGS: 3\n\nOK\n\nOK\n"));

        // The next long message has another reference; a short one goes as
        // before, in text mode.
        click("gsm_sendsmsButton");
        QTRY_COMPARE_WITH_TIMEOUT(pduParts("+8613800000000").size(), 6, 10000);
        QVERIFY(pduParts("+8613800000000").at(3).reference != parts.first().reference);
        w<QPlainTextEdit>("gsm_smstextEdit")->setPlainText(u("你好"));
        click("gsm_sendsmsButton");
        QVERIFY(simSaid(u("sms ucs2 to +8613800000000: 你好")));
        QVERIFY(!received().contains("ERROR"));

        // The network refuses the first part: the rest stays, and the modem
        // goes back to text mode all the same.
        w<QPlainTextEdit>("gsm_smstextEdit")->setPlainText(text);
        control("refuse-sms 500");
        m_simOut.clear();
        click("gsm_sendsmsButton");
        QVERIFY(simSaid("cmd AT+CMGF=1"));
        QCOMPARE(commandsBetween("AT+CMGF=0", "AT+CMGF=1"),
            (QStringList {"AT+CMGF=0", "AT+CMGS=155", "AT+CMGF=1"}));
        QVERIFY(pduParts("+8613800000000").isEmpty());
        QTRY_VERIFY(logged().contains(u("模块回答 +CMS ERROR: 500，后面的命令不再发送")));
    }

    // A poll due while a message goes out waits until the message's job
    // is done; polls go on after it.
    void pollingStaysOutOfAMessage()
    {
        // Answers in pieces 100 ms apart: the message takes over a second.
        QVERIFY(startSim({"--no-echo", "--trace", "--split", "100"}));
        QVERIFY(openTab());
        w<QSpinBox>("gsm_pollInterval")->setValue(1);
        // A poll due while a command is answered waits for the answer's end:
        // the answer is read as the command's, not as unasked lines.
        click("gsm_CPINButton");
        w<QCheckBox>("gsm_pollCheck")->setChecked(true);
        QVERIFY(simSaid("cmd AT+CREG?"));
        QVERIFY(shows("+CPIN: READY\n\nOK\n\n+CSQ: 16,0\n\nOK\n"));
        QVERIFY2(urcRows().isEmpty(), qPrintable(urcRows().join('\n')));
        w<QPlainTextEdit>("gsm_smstextEdit")->setPlainText(QString(300, QChar(0x4E2D)));
        click("gsm_sendsmsButton");
        QVERIFY(simSaid("cmd AT+CMGF=1", 10000));
        const QStringList during = commandsBetween("AT+CMGF=0", "AT+CMGF=1");
        QCOMPARE(during.size(), 7);
        QVERIFY2(!during.join(' ').contains("CSQ") && !during.join(' ').contains("CREG"),
            qPrintable(during.join(' ')));
        const int before = simText().count("cmd AT+CSQ");
        QTRY_VERIFY_WITH_TIMEOUT(simText().count("cmd AT+CSQ") >= before + 2, 5000);
        QVERIFY(!received().contains("ERROR"));
        // The chart's line, from the polls' answers.
        QCOMPARE(
            w<QLabel>("gsm_signalLabel")->text(), u("信号 -81 dBm（16），网络：已注册本地网络"));
        w<QCheckBox>("gsm_pollCheck")->setChecked(false);
        QTest::qWait(200);
        const int polls = simText().count("cmd AT+CSQ");
        QTest::qWait(1500);
        QCOMPARE(simText().count("cmd AT+CSQ"), polls);
    }

    // Unasked lines in the middle of an answer: listed with their meaning,
    // left in the received data as they came, and the answer still read.
    // A call raises a notice whose button answers it.
    void unaskedLines()
    {
        QVERIFY(startSim({"--no-echo", "--trace"}));
        QVERIFY(openTab());
        control("in-answer *PSUTTZ: 24,5,1,4,0,0,\"+32\",0");
        click("gsm_CSQButton");
        QVERIFY(shows("+CSQ: 16,0\n\n*PSUTTZ: 24,5,1,4,0,0,\"+32\",0\n\nOK\n"));
        control("signal 20");
        control("in-answer +CREG: 5");
        click("gsm_CSQButton");
        QVERIFY(shows("+CSQ: 20,0\n\n+CREG: 5\n\nOK\n"));
        QTRY_COMPARE(urcRows(),
            (QStringList {u("网络时间 2024-05-01T12:00:00+08:00 | *PSUTTZ: 24,5,1,4,0,0,\"+32\",0"),
                u("网络：已注册，漫游 | +CREG: 5")}));
        QCOMPARE(w<QLabel>("gsm_signalLabel")->text(), u("信号 -73 dBm（20），网络：已注册，漫游"));
        QCOMPARE(w<QTreeWidget>("gsm_urcList")->topLevelItem(0)->text(0).size(), 8);
        QVERIFY(notice().isEmpty());

        click("gsm_CLIP1Button");
        QVERIFY(simSaid("cmd AT+CLIP=1"));
        control("ring 13800000000");
        QTRY_COMPARE(notice(), u("来电：13800000000 [接听]"));
        QCOMPARE(urcRows().mid(2),
            (QStringList {u("来电 | RING"),
                u("来电号码 13800000000 | +CLIP: \"13800000000\",129,\"\",0,\"\",0")}));
        w<QPushButton>("gsm_noticeButton")->click();
        QVERIFY(simSaid("cmd ATA"));
        QVERIFY(shows("+CLIP: \"13800000000\",129,\"\",0,\"\",0\n\nOK\n"));
        QVERIFY(notice().isEmpty());
        // A call that ends before it is answered takes its notice along.
        control("ring 13800000001");
        QTRY_COMPARE(notice(), u("来电：13800000001 [接听]"));
        control("hangup");
        QTRY_VERIFY(notice().isEmpty());
    }

    // A message in three parts, announced part by part, is read back on the
    // notice's button and joined; "read all" lists it again with the rest.
    void messageInPartsJoined()
    {
        QVERIFY(startSim({"--no-echo", "--trace"}));
        QVERIFY(openTab());
        const QString text = u("今晚八点在老地方见，") + QString(140, QLatin1Char('x'));
        control("sms +8613912345678 " + text.toUtf8());
        QTRY_COMPARE(notice(), u("收到 3 条新短信 [读取]"));
        QCOMPARE(urcRows().size(), 3);
        w<QPushButton>("gsm_noticeButton")->click();
        QVERIFY(simSaid("cmd AT+CMGF=1"));
        QCOMPARE(commandsBetween("AT+CMGF=0", "AT+CMGF=1"),
            (QStringList {"AT+CMGF=0", "AT+CMGR=2", "AT+CMGR=3", "AT+CMGR=4", "AT+CMGF=1"}));
        QTRY_COMPARE(inboxRows(), QStringList {"+8613912345678: " + text});
        QVERIFY(notice().isEmpty());
        QCOMPARE(
            w<QTabWidget>("gsm_toolTabs")->currentWidget()->objectName(), QString("gsm_inboxPage"));
        QVERIFY(w<QPlainTextEdit>("gsm_inboxText")->toPlainText().endsWith(text));

        click("gsm_inboxClearButton");
        QVERIFY(inboxRows().isEmpty());
        click("gsm_inboxListButton");
        QTRY_COMPARE(inboxRows(),
            (QStringList {"+8613912345678: " + text, "+8613912345678: This is a test"}));
        QVERIFY(simSaid("cmd AT+CMGL=4"));

        // Shown at once (AT+CNMI=2,2): in the inbox without a read.
        w<QPlainTextEdit>("gsm_sendEdit")->setPlainText("AT+CNMI=2,2,0,0,0");
        click("gsm_sendButton");
        QVERIFY(simSaid("cmd AT+CNMI=2,2,0,0,0"));
        control("sms 10086 balance 12.5");
        QTRY_COMPARE(inboxRows().value(0), QString("10086: balance 12.5"));
        QCOMPARE(notice(), u("收到新短信 [查看]"));
        QVERIFY(!received().contains("ERROR"));
    }

    // Send sequences through the modem's queue: a run that gets its
    // replies, one that stops at the step whose reply does not come, and
    // one that loops until stopped.
    void sequences()
    {
        QVERIFY(startSim({"--no-echo", "--trace"}));
        QVERIFY(openTab());
        const QString head = "marlune-sequence 1\n";
        runSequence(
            head + "send \"AT\\r\"\nwait \"OK\" 1s\nsend \"AT+CSQ\\r\"\nwait \"+CSQ\" 1s\n", 2);
        QTRY_COMPARE(w<QLabel>("gsm_seqStatus")->text(), u("发送序列完成（2 遍）"));
        QCOMPARE(commandsBetween("AT", "AT+CSQ"), (QStringList {"AT", "AT+CSQ"}));
        QCOMPARE(simText().count("cmd AT+CSQ"), 2);

        runSequence(
            head + "send \"AT\\r\"\nwait \"OK\" 1s\nsend \"AT+FOO\\r\"\nwait \"+FOO:\" 1s\n", 1);
        QTRY_VERIFY_WITH_TIMEOUT(!m_tab->sequenceRunner()->isRunning(), 5000);
        const QString stopped = u("1s 内没有等到回复，停在第 4 步（第 5 行）：wait \"+FOO:\" 1s");
        QCOMPARE(w<QLabel>("gsm_seqStatus")->text(), stopped);
        QVERIFY(logged().contains(u("发送序列：") + stopped));
        QVERIFY(simSaid("cmd AT+FOO"));

        // Until stopped; a loop line in the text goes into the passes box.
        runSequence(head + "send \"AT\\r\"\nwait \"OK\" 1s\npause 50ms\nloop forever\n", 5);
        QCOMPARE(w<QSpinBox>("gsm_seqLoops")->value(), 0);
        QVERIFY(!w<QPlainTextEdit>("gsm_seqEdit")->toPlainText().contains("loop"));
        QTRY_VERIFY(simText().count("cmd AT\n") >= 5);
        QVERIFY(m_tab->sequenceRunner()->isRunning());
        QVERIFY(!w<QPushButton>("gsm_seqRunButton")->isEnabled());
        click("gsm_seqStopButton");
        QVERIFY(w<QLabel>("gsm_seqStatus")->text().startsWith(u("已停止")));
        QTest::qWait(100);
        const int sent = simText().count("cmd AT\n");
        QTest::qWait(300);
        QCOMPARE(simText().count("cmd AT\n"), sent);
        QVERIFY(w<QPushButton>("gsm_seqRunButton")->isEnabled());
    }

    void pullingTheCable()
    {
        DialogRecorder dialogs;
        QVERIFY(startSim());
        QVERIFY(openTab());
        m_cable.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!m_tab->panel()->isOpen(), 5000);
        // Later ticks and scans do not repeat the message.
        QTest::qWait(300);
        m_tab->panel()->scan({}, true);
        QCOMPARE(dialogs.texts(), QStringList {u("端口已卸载！")});
        QVERIFY(!w<QPushButton>("gsm_CSQButton")->isEnabled());
        QCOMPARE(w<QPushButton>("gsm_OpenCloseButton")->text(), u("打开串口"));
    }
};

QTEST_MAIN(TestGsmModem)
#include "tst_gsmmodem.moc"

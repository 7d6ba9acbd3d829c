// The GSM tab end to end against the modem simulator: the tab's port is one
// end of a socat pair, marlune-gsmsim plays the modem on the other.
#include "../serial/TestFiles.h"
#include "CIPLineEdit.h"
#include "DialogRecorder.h"
#include "GsmTab.h"
#include "PtyPair.h"
#include "ReceiveView.h"
#include "SerialPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextBrowser>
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
    void control(const QByteArray &line)
    {
        m_sim->write(line + '\n');
        QVERIFY(simSaid("ok " + line.split(' ').first()));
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

// The GSM tab seen from both sides: its form, and the bytes that reach the
// far end of a socat pseudo-terminal pair when each control is used.
#include "../net/AddressFit.h"
#include "../serial/TestFiles.h"
#include "AtCatalogue.h"
#include "CIPLineEdit.h"
#include "Dialogs.h"
#include "GsmTab.h"
#include "PtyPair.h"
#include "ReceiveView.h"
#include "SerialPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Answers the tab's dialogs in order and can act while one is "open" (the
// real dialogs keep the event loop running).
class ScriptedDialogs {
public:
    std::function<void()> whileOpen;
    QStringList answers;
    QList<Dialogs::Request> requests;

    ScriptedDialogs()
    {
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            requests.append(r);
            if (whileOpen
                && (r.kind == Dialogs::Kind::Question || r.kind == Dialogs::Kind::OpenFile))
                whileOpen();
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~ScriptedDialogs() { Dialogs::setResponder({}); }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &r : requests)
            out << (r.kind == Dialogs::Kind::OpenFile ? r.title : r.title + "|" + r.text);
        return out;
    }
};

using Action = std::function<void(GsmTab *)>;
} // namespace

Q_DECLARE_METATYPE(Action)

class TestGsmTab : public QObject {
    Q_OBJECT

    PtyPair m_cable;
    QTemporaryDir m_dir;
    GsmTab *m_tab = nullptr;
    QSerialPort *m_peer = nullptr;

    template <typename T> T *w(const QString &name)
    {
        T *widget = m_tab->findChild<T *>(name);
        if (!widget)
            qFatal("no widget %s", qPrintable(name));
        return widget;
    }
    QPushButton *button(const QString &name) { return w<QPushButton>(name); }
    QCheckBox *check(const QString &name) { return w<QCheckBox>(name); }

    bool openTab()
    {
        QComboBox *box = w<QComboBox>("gsm_portBox");
        box->setCurrentIndex(box->findText(m_cable.endA()));
        if (!m_tab->panel()->isOpen())
            button("gsm_OpenCloseButton")->click();
        if (!m_tab->panel()->isOpen())
            return false;
        // Whatever an earlier case left in the line is not this case's.
        m_tab->panel()->port()->clear();
        return true;
    }
    void closeTab()
    {
        if (m_tab->panel()->isOpen())
            button("gsm_OpenCloseButton")->click();
    }
    // Reads until nothing more comes for quietMs.
    QByteArray peerDrain(int quietMs = 400)
    {
        QByteArray got;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            QCoreApplication::processEvents();
            m_peer->waitForReadyRead(10);
            const QByteArray b = m_peer->readAll();
            if (!b.isEmpty()) {
                got += b;
                quiet.restart();
            }
        }
        return got;
    }
    void peerWrite(const QByteArray &bytes)
    {
        m_peer->write(bytes);
        m_peer->flush();
        m_peer->waitForBytesWritten(1000);
    }
    QString received()
    {
        m_tab->receiveView()->flush();
        return w<QTextBrowser>("gsm_recvEdit")->toPlainText();
    }
    QString logged()
    {
        m_tab->sentLog()->flush();
        return w<QTextBrowser>("gsm_txEdit")->toPlainText();
    }
    QString pane() { return w<QTextEdit>("gsm_cmd_info")->toPlainText(); }
    // Reads what the tab writes until `command` has come, then answers it.
    bool peerAnswer(const QByteArray &command, const QByteArray &answer)
    {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (!got.contains(command) && t.elapsed() < 5000) {
            QCoreApplication::processEvents();
            m_peer->waitForReadyRead(10);
            got += m_peer->readAll();
        }
        if (!got.contains(command))
            return false;
        peerWrite(answer);
        return true;
    }
    QString notice()
    {
        if (!w<QWidget>("gsm_noticeBar")->isVisible())
            return QString();
        return w<QLabel>("gsm_noticeLabel")->text() + " [" + button("gsm_noticeButton")->text()
            + "]";
    }
    // Column: 1 what the line means, 2 the line; 0 of the inbox the sender.
    QStringList rows(const QString &list, int column)
    {
        QStringList out;
        auto *tree = w<QTreeWidget>(list);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(column);
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cable.start());
        qputenv("MARLUNE_EXTRA_PORTS", m_cable.endA().toUtf8());
    }

    void init()
    {
        m_tab = new GsmTab;
        QFont font = m_tab->font();
        font.setPointSize(9); // as the window sets it
        m_tab->setFont(font);
        m_tab->resize(834, 590);
        m_tab->show();
        m_peer = new QSerialPort(m_cable.endB());
        QVERIFY(m_peer->open(QIODevice::ReadWrite));
        m_peer->clear();
    }

    void cleanup()
    {
        Dialogs::setResponder({});
        delete m_tab;
        m_tab = nullptr;
        delete m_peer;
        m_peer = nullptr;
    }

    // ---- form --------------------------------------------------------------

    void formDefaults_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        const auto row = [](const char *obj, const char *prop, const QVariant &v) {
            QTest::addRow("%s.%s", obj, prop) << QString(obj) << QByteArray(prop) << v;
        };
        row("groupBox_3", "title", u("串口配置"));
        row("groupBox_4", "title", u("常用功能"));
        row("gsm_OpenCloseButton", "text", u("打开串口"));
        row("gsm_COPSButton", "toolTip", u(" 返回当前的模式和当前选择的运营商。如果没有运营商"));
        row("gsm_CGSNButton", "text", u("模块IMEI号"));
        row("gsm_ATE0Button", "text", u("关闭回显"));
        row("gsm_file_ck", "text", u("接收数据到文件:"));
        row("gsm_fileEdit", "text", QString());
        row("gsm_sendtime_ck", "text", u("显示时间戳"));
        row("gsm_sendtime_ck", "checked", false);
        row("tabWidget_3", "currentIndex", 0);
        row("tabWidget_3", "tabShape", int(QTabWidget::Triangular));
        row("tabWidget_3", "tabPosition", int(QTabWidget::North));
        row("groupBox_5", "title", u("电话功能"));
        row("gsm_numEdit", "text", u("112"));
        row("gsm_numEdit", "toolTip", u("免费电话：112"));
        row("gsm_set_myphonenum", "text", u("存储为本机号码"));
        row("gsm_smstextEdit", "plainText", u("hello world!"));
        row("gsm_hangoffButton", "text", u("挂断电话"));
        row("gsm_querysmsButton", "text", u("查询短信容量"));
        row("gsm_COLP0Button", "text", u("关闭拨号显示"));
        row("gsm_smsnum", "text", u("1"));
        row("gsm_volumeslider", "minimum", 0);
        row("gsm_volumeslider", "maximum", 100);
        row("gsm_volumeslider", "value", 0);
        row("gsm_volumeslider", "tracking", false);
        row("gsm_volumeslider", "tickPosition", int(QSlider::NoTicks));
        row("gsm_volumeslider", "orientation", int(Qt::Horizontal));
        row("gsm_volumetest", "text", u("无效"));
        row("groupBox_47", "title", u("常见命令解析"));
        row("gsm_cmd_info", "readOnly", true);
        row("gsm_cmd_info", "plainText", QString());
        row("groupBox_7", "title", u("网络设置"));
        row("gsm_lipport", "minimum", 0);
        row("gsm_lipport", "maximum", 65535);
        row("gsm_lipport", "value", 8000);
        row("gsm_lipport", "buttonSymbols", int(QAbstractSpinBox::NoButtons));
        row("gsm_ipport", "maximum", 65535);
        row("gsm_ipport", "value", 8080);
        row("gsm_ipport", "buttonSymbols", int(QAbstractSpinBox::NoButtons));
        row("gsm_IP", "frameShape", int(QFrame::Box));
        row("gsm_IPinit", "text", u("GPRS初始化"));
        row("gsm_CIPSHUTButton", "text", u("关闭移动场景"));
        row("gsm_CIPSTATUSButton", "text", u("查询IP状态 "));
        row("gsm_gprssendnewline_ck", "checked", false);
        row("gsm_gprssendHex_ck", "text", u("hex"));
        row("groupBox_24", "title", u("单项发送"));
        row("gsm_send_clean", "toolTip", u("输入内容都直接发送出去"));
        row("gsm_send_clean", "checked", false);
        row("gsm_sendnewline_ck", "checked", true);
        row("gsm_sendHex_ck", "checked", false);
        row("gsm_send_cleanButton", "text", u("清发送区"));
        row("groupBox_25", "title", u("多项发送"));
        row("gsm_sendHex_ck1", "toolTip", u("16进制发送"));
        row("gsm_sendHex_ck8", "text", u("hex"));
        row("gsm_sendButton8", "text", u("发送"));
        row("gsm_sendd_clean", "toolTip", u("输入内容都直接发送出去"));
        row("gsm_senddnewline_ck", "checked", true);
        row("gsm_ch2ucs2Button", "text", u("汉字转UCS2"));
        row("gsm_ucs22chButton", "text", u("UCS2转汉字"));
        row("gsm_string2hexButton", "text", u("字符串转十六进制"));
        row("gsm_gsm_hex2stringButton", "text", u("十六进制转字符串"));
        row("gsm_recvEdit", "readOnly", true);
        row("gsm_txEdit", "readOnly", true);
        row("gsm_recvHex_ck", "text", u("16进制显示"));
        row("gsm_recvHex_ck", "checked", false);
        row("gsm_recv_cleanButton", "text", u("清接收区"));
        row("gsm_tx_cleanButton", "text", u("清接历史发送"));
        row("gsm_txEdit", "toolTip",
            u("<html><head/><body><p>常见十六进制与按键对应关系：</p><p>0x1A == ctrl-Z </p><p>0x1B "
              "== ESC </p><p>0x0D == CR (即C语言里的'\\r') </p><p>0x0A == Enter "
              "(即C语言里的'\\n')</p></body></html>"));
    }

    void formDefaults()
    {
        QFETCH(QString, object);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QObject *o = m_tab->findChild<QObject *>(object);
        QVERIFY2(o, qPrintable(object));
        QVariant actual = o->property(property);
        if (actual.userType() != value.userType())
            actual.convert(value.userType());
        QCOMPARE(actual, value);
    }

    void formStructure()
    {
        // Widget kinds, and the four pages in order, then the tools page.
        QVERIFY(qobject_cast<QTextBrowser *>(w<QWidget>("gsm_recvEdit")));
        QVERIFY(qobject_cast<QTextBrowser *>(w<QWidget>("gsm_txEdit")));
        QVERIFY(qobject_cast<CIPLineEdit *>(w<QWidget>("gsm_IP")));
        QVERIFY(qobject_cast<QPlainTextEdit *>(w<QWidget>("gsm_GPRStext")));
        QVERIFY(!qobject_cast<QPlainTextEdit *>(w<QWidget>("gsm_chtextEdit")));
        auto *pages = w<QTabWidget>("tabWidget_3");
        QCOMPARE(pages->count(), 5);
        const QStringList titles {
            u("电话功能"), u("上网功能"), u("手动发送"), u("编码转换"), u("工具")};
        const QStringList names {"tab_6", "tab_7", "tab_9", "tab_8", "tab_10"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(pages->tabText(i), titles.at(i));
            QCOMPARE(pages->widget(i)->objectName(), names.at(i));
        }
        // Labels: texts and the UCS2 note.
        QStringList labels;
        QString note;
        for (QLabel *l : m_tab->findChildren<QLabel *>()) {
            labels << l->text();
            if (l->text() == u("UCS2(Unicode)") || l->text() == u("十六进制")) {
                QVERIFY(l->toolTip().startsWith(
                    u("<html><head/><body><p><span style=\" color:#ff0000;\">UCS2码</span>")));
                QVERIFY(l->toolTip().contains(u("即 65536 个字符。</p></body></html>")));
                QVERIFY(note.isEmpty() || note == l->toolTip());
                note = l->toolTip();
            }
        }
        QVERIFY(!note.isEmpty());
        for (const char *t : {"端口:", "波特率:", "数据位:", "校验:", "停止位:", "手机号码:",
                 "短信内容:", "位置:", "调节音量", "本地端口：", "服务器IP地址：", "服务器端口：",
                 "汉字", "UCS2(Unicode)", "字符串", "十六进制"})
            QVERIFY2(labels.contains(u(t)), t);
        // Black views with white text.
        for (const char *v : {"gsm_recvEdit", "gsm_txEdit"}) {
            const QPalette p = w<QWidget>(v)->palette();
            for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                QCOMPARE(p.color(g, QPalette::Base), QColor(Qt::black));
                QCOMPARE(p.color(g, QPalette::Text), QColor(Qt::white));
            }
        }
        // Every button's text fits, on every page.
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (QPushButton *b : m_tab->findChildren<QPushButton *>()) {
                if (b->isVisible())
                    QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) + 4,
                        qPrintable(b->objectName()));
            }
        }
    }

    void controlsFollowThePort()
    {
        QStringList openOnly {"gsm_set_myphonenum", "gsm_volumeslider", "gsm_sendButton",
            "gsm_IPinit", "gsm_TCPIPlink", "gsm_UDPIPlink", "gsm_IPlinkclose", "gsm_CIPSHUTButton",
            "gsm_CIPSTATUSButton", "gsm_GPRSsend", "gsm_callButton", "gsm_sendsmsButton",
            "gsm_readsmsButton", "gsm_inboxListButton", "gsm_seqRunButton"};
        for (const AtEntry &e : atCatalogue())
            openOnly << e.button;
        for (int i = 1; i <= 8; ++i)
            openOnly << QString("gsm_sendButton%1").arg(i);
        const QStringList closedOnly {"gsm_portBox", "gsm_baudRateBox", "gsm_dataBitsBox",
            "gsm_parityBox", "gsm_stopBitsBox"};
        const QStringList always {"gsm_OpenCloseButton", "gsm_ch2ucs2Button", "gsm_ucs22chButton",
            "gsm_string2hexButton", "gsm_gsm_hex2stringButton", "gsm_recv_cleanButton",
            "gsm_tx_cleanButton", "gsm_send_cleanButton", "gsm_numEdit", "gsm_smsnum",
            "gsm_file_ck", "gsm_sendtime_ck", "gsm_recvHex_ck", "gsm_lipport", "gsm_IP",
            "gsm_sendEdit1", "gsm_sendHex_ck1", "gsm_GPRStext", "gsm_urcClearButton",
            "gsm_inboxClearButton", "gsm_pollCheck", "gsm_pollInterval", "gsm_signalClearButton",
            "gsm_seqLoadButton", "gsm_seqSaveButton", "gsm_seqLoops", "gsm_seqEdit"};
        const auto expect = [&](bool open) {
            for (const QString &n : openOnly)
                QVERIFY2(w<QWidget>(n)->isEnabled() == open, qPrintable(n));
            for (const QString &n : closedOnly)
                QVERIFY2(w<QWidget>(n)->isEnabled() == !open, qPrintable(n));
            for (const QString &n : always)
                QVERIFY2(w<QWidget>(n)->isEnabled(), qPrintable(n));
            QCOMPARE(button("gsm_OpenCloseButton")->text(), open ? u("关闭串口") : u("打开串口"));
        };
        expect(false);
        QVERIFY(openTab());
        expect(true);
        closeTab();
        expect(false);
    }

    // At the window's font the server address shows whole octets.
    void addressEditorReadable()
    {
        const QStringList fields = clippedAddressFields(m_tab);
        QVERIFY2(fields.isEmpty(), qPrintable(fields.join('\n')));
        QCOMPARE(w<CIPLineEdit>("gsm_IP")->text(), QStringLiteral("192.168.100.200"));
        // The page has the room its layout needs, so nothing on it is
        // squeezed, and the box is drawn whole: no field or dot lies on its
        // frame.
        QWidget *page = w<QWidget>("tab_7");
        QVERIFY2(page->minimumSizeHint().width() <= page->width(),
            qPrintable(QStringLiteral("needs %1 px, has %2")
                           .arg(page->minimumSizeHint().width())
                           .arg(page->width())));
        auto *ip = w<CIPLineEdit>("gsm_IP");
        for (QWidget *part : ip->findChildren<QWidget *>())
            QVERIFY2(ip->contentsRect().contains(part->geometry()),
                qPrintable(QStringLiteral("%1 at %2..%3, frame inside %4..%5")
                               .arg(part->objectName())
                               .arg(part->geometry().left())
                               .arg(part->geometry().right())
                               .arg(ip->contentsRect().left())
                               .arg(ip->contentsRect().right())));
    }

    // ---- exact bytes at the far end ----------------------------------------

    void writes_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("log");

        for (const AtEntry &e : atCatalogue()) {
            const QString name = e.button;
            QTest::newRow(e.button)
                << Action([name](GsmTab *t) { t->findChild<QPushButton *>(name)->click(); })
                << e.command << QStringList {QString::fromLatin1(e.command.chopped(1)), ""};
        }
        const auto click = [](const char *name) {
            return Action([name](GsmTab *t) { t->findChild<QPushButton *>(name)->click(); });
        };
        QTest::newRow("dial 112") << click("gsm_callButton") << QByteArray("ATD112;\r")
                                  << QStringList {"ATD112;", ""};
        QTest::newRow("dial, grouped number") << Action([](GsmTab *t) {
            t->findChild<QLineEdit *>("gsm_numEdit")->setText("139 1234-5678");
            t->findChild<QPushButton *>("gsm_callButton")->click();
        }) << QByteArray("ATD13912345678;\r") << QStringList {"ATD13912345678;", ""};
        QTest::newRow("read sms abc") << Action([](GsmTab *t) {
            t->findChild<QLineEdit *>("gsm_smsnum")->setText("abc");
            t->findChild<QPushButton *>("gsm_readsmsButton")->click();
        }) << QByteArray("AT+CMGR=abc\r")
                                      << QStringList {"AT+CMGR=abc", ""};
        QTest::newRow("volume page step") << Action([](GsmTab *t) {
            t->findChild<QSlider *>("gsm_volumeslider")
                ->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }) << QByteArray("AT+CLVL=10\r") << QStringList {"AT+CLVL=10", ""};
        QTest::newRow("gprs init")
            << click("gsm_IPinit")
            << QByteArray("AT+CGCLASS=\"B\"\rAT+CGDCONT=1,\"IP\",\"CMNET\"\rAT+CGATT=1\rAT+"
                          "CIPCSGP=1,\"CMNET\"\r")
            << QStringList {"AT+CGCLASS=\"B\"", "", "AT+CGDCONT=1,\"IP\",\"CMNET\"", "",
                   "AT+CGATT=1", "", "AT+CIPCSGP=1,\"CMNET\"", ""};
        QTest::newRow("tcp connect") << Action([](GsmTab *t) {
            t->findChild<CIPLineEdit *>("gsm_IP")->setText("10.0.0.7");
            t->findChild<QPushButton *>("gsm_TCPIPlink")->click();
        }) << QByteArray("AT+CLPORT=\"TCP\",\"8000\"\rAT+CIPSTART=\"TCP\",\"10.0.0.7\",\"8080\"\r")
                                     << QStringList {"AT+CLPORT=\"TCP\",\"8000\"", "",
                                            "AT+CIPSTART=\"TCP\",\"10.0.0.7\",\"8080\"", ""};
        QTest::newRow("udp connect") << Action([](GsmTab *t) {
            t->findChild<QSpinBox *>("gsm_lipport")->setValue(0);
            t->findChild<QSpinBox *>("gsm_ipport")->setValue(65535);
            t->findChild<CIPLineEdit *>("gsm_IP")->setText("192.168.1.1");
            t->findChild<QPushButton *>("gsm_UDPIPlink")->click();
        }) << QByteArray("AT+CLPORT=\"UDP\",\"0\"\rAT+CIPSTART=\"UDP\",\"192.168.1.1\",\"65535\"\r")
                                     << QStringList {"AT+CLPORT=\"UDP\",\"0\"", "",
                                            "AT+CIPSTART=\"UDP\",\"192.168.1.1\",\"65535\"", ""};
        QTest::newRow("link commands") << Action([](GsmTab *t) {
            for (const char *b : {"gsm_IPlinkclose", "gsm_CIPSHUTButton", "gsm_CIPSTATUSButton"})
                t->findChild<QPushButton *>(b)->click();
        }) << QByteArray("AT+CIPCLOSE=1\rAT+CIPSHUT\rAT+CIPSTATUS\r")
                                       << QStringList {"AT+CIPCLOSE=1", "", "AT+CIPSHUT", "",
                                              "AT+CIPSTATUS", ""};
        QTest::newRow("manual send, hex and new line") << Action([](GsmTab *t) {
            t->findChild<QPlainTextEdit *>("gsm_sendEdit")->setPlainText("41 00 0d");
            t->findChild<QCheckBox *>("gsm_sendHex_ck")->setChecked(true);
            t->findChild<QPushButton *>("gsm_sendButton")->click();
        }) << QByteArray("A\0\r\r\n", 5) << QStringList {"A\\0", "", ""};
        QTest::newRow("manual send, text") << Action([](GsmTab *t) {
            t->findChild<QCheckBox *>("gsm_sendtime_ck")->setChecked(true);
            t->findChild<QCheckBox *>("gsm_sendnewline_ck")->setChecked(false);
            t->findChild<QCheckBox *>("gsm_send_clean")->setChecked(true);
            t->findChild<QPlainTextEdit *>("gsm_sendEdit")->setPlainText(u("AT<b>中\nx"));
            t->findChild<QPushButton *>("gsm_sendButton")->click();
        }) << QByteArray("AT<b>\xD6\xD0\nx")
                                           << QStringList {u("AT<b>中"), "x"};
        QTest::newRow("stored lines are not logged") << Action([](GsmTab *t) {
            t->findChild<QLineEdit *>("gsm_sendEdit3")->setText("AT");
            t->findChild<QCheckBox *>("gsm_sendHex_ck5")->setChecked(true);
            t->findChild<QLineEdit *>("gsm_sendEdit5")->setText("1a 00");
            t->findChild<QCheckBox *>("gsm_senddnewline_ck")->setChecked(false);
            t->findChild<QPushButton *>("gsm_sendButton3")->click();
            t->findChild<QPushButton *>("gsm_sendButton5")->click();
            t->findChild<QPushButton *>("gsm_sendButton1")->click(); // empty
        }) << QByteArray("AT\x1A\x00", 4) << QStringList {""};
    }

    void writes()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, log);
        QVERIFY(openTab());
        action(m_tab);
        QCOMPARE(peerDrain(), expected);
        // One paragraph per write; time stamps only where asked for.
        const QRegularExpression stamp("^\\[\\d\\d:\\d\\d:\\d\\d\\]$");
        QStringList lines;
        for (const QString &l : logged().split('\n')) {
            if (!stamp.match(l).hasMatch())
                lines << l;
        }
        QCOMPARE(lines, log);
    }

    void refusedInput()
    {
        ScriptedDialogs dialogs;
        QVERIFY(openTab());
        w<QLineEdit>("gsm_numEdit")->clear();
        button("gsm_callButton")->click();
        w<QLineEdit>("gsm_numEdit")->setText(" - ");
        button("gsm_sendsmsButton")->click();
        w<QLineEdit>("gsm_smsnum")->clear();
        button("gsm_readsmsButton")->click();
        // Not hex: a message, not an empty packet.
        w<QPlainTextEdit>("gsm_GPRStext")->setPlainText("zz");
        check("gsm_gprssendHex_ck")->setChecked(true);
        button("gsm_GPRSsend")->click();
        // Nor a bare line end or the part before the fault.
        w<QPlainTextEdit>("gsm_sendEdit")->setPlainText("zz");
        check("gsm_sendHex_ck")->setChecked(true);
        check("gsm_sendnewline_ck")->setChecked(true);
        button("gsm_sendButton")->click();
        w<QLineEdit>("gsm_sendEdit4")->setText("41 4x 42");
        check("gsm_sendHex_ck4")->setChecked(true);
        check("gsm_senddnewline_ck")->setChecked(true);
        button("gsm_sendButton4")->click();
        QCOMPARE(peerDrain(), QByteArray());
        const QString notHex = u("出错啦！|发送内容不是十六进制数：请输入成对的十六进制数字（0-9、"
                                 "A-F），可用空格分隔。");
        QCOMPARE(dialogs.texts(),
            (QStringList {u("出错啦！|没有电话号码！"), u("出错啦！|没有电话号码！"),
                u("错误|没有指定短信存储位置！"), notHex, notHex, notHex}));
        QCOMPARE(logged(), QString());
    }

    void ownNumber()
    {
        ScriptedDialogs dialogs;
        QVERIFY(openTab());
        w<QLineEdit>("gsm_numEdit")->setText("13900000000");
        button("gsm_set_myphonenum")->click(); // cancelled
        QCOMPARE(peerDrain(), QByteArray());
        QCOMPARE(dialogs.texts(),
            QStringList {
                u("询问|存储为本机号码，是在查询本机号码时没识别到号码时使用。请确保你配置的"
                  "号码13900000000与本机号码一致。是否继续？")});

        dialogs.answers << "ok";
        button("gsm_set_myphonenum")->click();
        // The number is read again when its command is due.
        w<QLineEdit>("gsm_numEdit")->setText(u("139 中"));
        QCOMPARE(peerDrain(), QByteArray("AT+CPBS=\"ON\"\rAT+CPBW=1,\"139?\"\r"));
        QCOMPARE(pane(), QString());
    }

    void serverIsReadWhenDue()
    {
        QVERIFY(openTab());
        w<CIPLineEdit>("gsm_IP")->setText("1.2.3.4");
        button("gsm_TCPIPlink")->click();
        w<QSpinBox>("gsm_lipport")->setValue(1);
        w<CIPLineEdit>("gsm_IP")->setText("5.6.7.8");
        w<QSpinBox>("gsm_ipport")->setValue(9);
        QCOMPARE(peerDrain(),
            QByteArray("AT+CLPORT=\"TCP\",\"8000\"\rAT+CIPSTART=\"TCP\",\"5.6.7.8\",\"9\"\r"));
    }

    // While a sequence runs, every other write waits behind it, in click
    // order: commands, typed lines and stored lines.
    void writesWaitForTheSequence()
    {
        QVERIFY(openTab());
        button("gsm_IPinit")->click();
        QTest::qWait(150); // between the second and the third command
        button("gsm_CSQButton")->click();
        w<QPlainTextEdit>("gsm_sendEdit")->setPlainText("AT");
        button("gsm_sendButton")->click();
        w<QLineEdit>("gsm_sendEdit2")->setText("ATI");
        button("gsm_sendButton2")->click();
        QCOMPARE(peerDrain(),
            QByteArray("AT+CGCLASS=\"B\"\rAT+CGDCONT=1,\"IP\",\"CMNET\"\rAT+CGATT=1\rAT+"
                       "CIPCSGP=1,\"CMNET\"\rAT+CSQ\rAT\r\nATI\r\n"));
    }

    // Message text and link data go out only once the modem's prompt has
    // come (here long after the pacing), and the next command only after
    // the modem's result.
    void promptedWrites_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QStringList>("log");
        const auto gprs = [](const char *text, bool hex, bool newLine) {
            return Action([=](GsmTab *t) {
                t->findChild<QPlainTextEdit *>("gsm_GPRStext")->setPlainText(text);
                t->findChild<QCheckBox *>("gsm_gprssendHex_ck")->setChecked(hex);
                t->findChild<QCheckBox *>("gsm_gprssendnewline_ck")->setChecked(newLine);
                t->findChild<QPushButton *>("gsm_GPRSsend")->click();
            });
        };
        const QByteArray smsResult("\r\n+CMGS: 1\r\n\r\nOK\r\n");
        QTest::newRow("sms, defaults")
            << Action([](GsmTab *t) { t->findChild<QPushButton *>("gsm_sendsmsButton")->click(); })
            << QByteArray("AT+CSCS=\"GSM\"\rAT+CMGF=1\rAT+CSMP=17,167,0,0\rAT+CMGS=\"112\"\r")
            << QByteArray("hello world!\x1A") << smsResult
            << QStringList {"AT+CSCS=\"GSM\"", "", "AT+CMGF=1", "", "AT+CSMP=17,167,0,0", "",
                   "AT+CMGS=\"112\"", "", "hello world!\x1A"};
        QTest::newRow("sms, ucs2, grouped number")
            << Action([](GsmTab *t) {
                   t->findChild<QLineEdit *>("gsm_numEdit")->setText("1 1-2");
                   t->findChild<QPlainTextEdit *>("gsm_smstextEdit")->setPlainText(u("你好"));
                   t->findChild<QPushButton *>("gsm_sendsmsButton")->click();
               })
            << QByteArray("AT+CSCS=\"UCS2\"\rAT+CMGF=1\rAT+CSMP=17,167,0,8\rAT+CMGS="
                          "\"003100310032\"\r")
            << QByteArray("4f60597d\r\x1A") << smsResult
            << QStringList {"AT+CSCS=\"UCS2\"", "", "AT+CMGF=1", "", "AT+CSMP=17,167,0,8", "",
                   "AT+CMGS=\"003100310032\"", "", "4f60597d", "", "\x1A"};
        const QByteArray sent("\r\nSEND OK\r\n");
        QTest::newRow("gprs text") << gprs("a\nb", false, true) << QByteArray("AT+CIPSEND\r")
                                   << QByteArray("a\r\nb\r\n\x1A") << sent
                                   << QStringList {"AT+CIPSEND", "", "a", "b", "\x1A"};
        // 1A would end the data and 1B cancel it: the length goes instead.
        QTest::newRow("gprs hex with 1A and 1B")
            << gprs("31 1A 32 1B 33 00 34", true, false) << QByteArray("AT+CIPSEND=7\r")
            << QByteArray("\x31\x1A\x32\x1B\x33\x00\x34", 7) << sent
            << QStringList {"AT+CIPSEND=7", "",
                   "1\x1A"
                   "2\x1B"
                   "3\\04"};
        QTest::newRow("gprs hex keeps zeros")
            << gprs("41 00 42", true, true) << QByteArray("AT+CIPSEND\r")
            << QByteArray("\x41\x00\x42\x1A", 4) << sent
            << QStringList {"AT+CIPSEND", "", "A\\0B\x1A"};
        QTest::newRow("gprs empty")
            << gprs("", false, false) << QByteArray("AT+CIPSEND\r") << QByteArray("\x1A") << sent
            << QStringList {"AT+CIPSEND", "", "\x1A"};
    }

    void promptedWrites()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, result);
        QFETCH(QStringList, log);
        QVERIFY(openTab());
        action(m_tab);
        QCOMPARE(peerDrain(), command);
        button("gsm_CSQButton")->click();
        peerWrite("\r\n> ");
        QCOMPARE(peerDrain(), data);
        peerWrite(result);
        QCOMPARE(peerDrain(), QByteArray("AT+CSQ\r"));
        const QRegularExpression stamp("^\\[\\d\\d:\\d\\d:\\d\\d\\]$");
        QStringList lines;
        for (const QString &l : logged().split('\n')) {
            if (!stamp.match(l).hasMatch())
                lines << l;
        }
        const QStringList expected = log + QStringList {"AT+CSQ", ""};
        QCOMPARE(lines, expected);
    }

    // A modem that refuses the prompt, or never gives it: the payload is
    // dropped with a line in the sent log, and the next command goes out
    // into a clean command line.
    void promptNotGiven_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("note");
        const Action gprs([](GsmTab *t) {
            t->findChild<QPlainTextEdit *>("gsm_GPRStext")->setPlainText("data");
            t->findChild<QPushButton *>("gsm_GPRSsend")->click();
        });
        QTest::newRow("no link") << gprs << QByteArray("AT+CIPSEND\r")
                                 << QByteArray("\r\nERROR\r\n") << QByteArray()
                                 << u("未发送：模块回答 ERROR，没有给出 \"> \" 提示");
        QTest::newRow("bad number")
            << Action([](GsmTab *t) {
                   t->findChild<QLineEdit *>("gsm_numEdit")->setText("abc");
                   t->findChild<QPushButton *>("gsm_sendsmsButton")->click();
               })
            << QByteArray("AT+CSCS=\"GSM\"\rAT+CMGF=1\rAT+CSMP=17,167,0,0\rAT+CMGS=\"abc\"\r")
            << QByteArray("\r\nOK\r\n\r\nOK\r\n\r\nOK\r\n\r\n+CMS ERROR: 304\r\n") << QByteArray()
            << u("未发送：模块回答 +CMS ERROR: 304，没有给出 \"> \" 提示");
        // Esc cancels a prompt that might still come.
        QTest::newRow("silent modem")
            << gprs << QByteArray("AT+CIPSEND\r") << QByteArray() << QByteArray("\x1B")
            << u("未发送：5 秒内没有等到模块的 \"> \" 提示，已发 Esc 取消");
    }

    void promptNotGiven()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, after);
        QFETCH(QString, note);
        QVERIFY(openTab());
        action(m_tab);
        QCOMPARE(peerDrain(), command);
        if (!answer.isEmpty())
            peerWrite(answer);
        QCOMPARE(peerDrain(answer.isEmpty() ? 5500 : 400), after);
        QTRY_VERIFY2(logged().endsWith(note), qPrintable(logged()));
        button("gsm_CSQButton")->click();
        QCOMPARE(peerDrain(), QByteArray("AT+CSQ\r"));
    }

    void closingDropsTheRest()
    {
        QVERIFY(openTab());
        button("gsm_sendsmsButton")->click();
        QTest::qWait(30); // the first command leaves the port
        closeTab();
        // Opened again during the pauses: the old sequence still stays quiet.
        QVERIFY(openTab());
        QCOMPARE(peerDrain(600), QByteArray("AT+CSCS=\"GSM\"\r"));
        // The explanation is still written at the end.
        QVERIFY(pane().contains(u("AT+CSCS  选择TE字符集。")));
    }

    // Closing the port while the modem's prompt is awaited or open: the
    // prompt is left first (Esc, or the text already written goes out
    // whole), so that the next session's commands are not message text.
    void closingLeavesThePrompt_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<bool>("promptCame");
        QTest::addColumn<QByteArray>("leaving");
        const Action sms(
            [](GsmTab *t) { t->findChild<QPushButton *>("gsm_sendsmsButton")->click(); });
        const QByteArray cmgs("AT+CSCS=\"GSM\"\rAT+CMGF=1\rAT+CSMP=17,167,0,0\rAT+CMGS=\"112\"\r");
        const Action gprs([](GsmTab *t) {
            t->findChild<QPlainTextEdit *>("gsm_GPRStext")->setPlainText("data");
            t->findChild<QPushButton *>("gsm_GPRSsend")->click();
        });
        QTest::newRow("sms, prompt awaited") << sms << cmgs << false << QByteArray("\x1B");
        QTest::newRow("sms, prompt open") << sms << cmgs << true << QByteArray("hello world!\x1A");
        QTest::newRow("gprs, prompt awaited")
            << gprs << QByteArray("AT+CIPSEND\r") << false << QByteArray("\x1B");
        QTest::newRow("gprs, prompt open")
            << gprs << QByteArray("AT+CIPSEND\r") << true << QByteArray("data\x1A");
    }

    void closingLeavesThePrompt()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, command);
        QFETCH(bool, promptCame);
        QFETCH(QByteArray, leaving);
        QVERIFY(openTab());
        action(m_tab);
        QCOMPARE(peerDrain(), command);
        if (promptCame) {
            // The tab takes the prompt and is closed before its text has
            // left the port.
            peerWrite("\r\n> ");
            QThread::msleep(50);
            QVERIFY(m_tab->panel()->port()->waitForReadyRead(1000));
        }
        closeTab();
        QCOMPARE(peerDrain(), leaving);
        // A prompt that comes late moves nothing of the old job.
        QVERIFY(openTab());
        peerWrite("\r\n> ");
        button("gsm_CSQButton")->click();
        QCOMPARE(peerDrain(), QByteArray("AT+CSQ\r"));
    }

    // ---- explanation pane and logs -----------------------------------------

    void paneLayout_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        const AtEntry *csq = atEntry("gsm_CSQButton");
        QTest::newRow("with sample")
            << "gsm_CSQButton"
            << u("AT+CSQ  信号质量查询\n\n响应实例：\n\n+CSQ: 16,0\nOK\n\n响应详解：\n\n")
                + csq->info.explanationText().replace("\r\n", "\n");
        const AtEntry *ate = atEntry("gsm_ATE1Button");
        QTest::newRow("no sample") << "gsm_ATE1Button"
                                   << u("ATE1 开启回显\n响应详解：\n\n")
                + ate->info.explanationText().replace("\r\n", "\n");
        // LF CR breaks count twice; the text stays text.
        QTest::newRow("read sms")
            << "gsm_readsmsButton"
            << u("AT+CMGR  读取短消息\n\n响应实例：\n\n+CMGR: \"REC UNREAD\", \"+86139xxxxxxxx\", "
                 ",,\"02/01/30,20:40:31+00\" This is a test \n\n \n\nOK\n\n\n\n响应详解：\n\n")
                + readSmsInfo().explanationText().replace("\r\n", "\n").replace("\n\r", "\n\n");
        QTest::newRow("sms") << "gsm_sendsmsButton"
                             << u("\n响应详解：\n\n")
                + sendSmsInfo().explanationText().replace("\r\n", "\n");
    }

    void paneLayout()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        QVERIFY(openTab());
        this->button(button)->click();
        // The SMS waits for a prompt that never comes; closing ends it.
        closeTab();
        QTRY_COMPARE(pane(), expected);
        // Red title, blue labels, black text; the pane shows its top.
        QTextDocument *doc = w<QTextEdit>("gsm_cmd_info")->document();
        QHash<QString, QColor> colours;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QString text = f.text().trimmed();
                if (!text.isEmpty())
                    colours[text] = f.charFormat().foreground().color();
            }
        }
        const QString title = expected.section('\n', 0, 0);
        if (!title.isEmpty())
            QCOMPARE(colours.value(title), QColor(Qt::red));
        QCOMPARE(colours.value(u("响应详解：")), QColor(Qt::blue));
        if (expected.contains(u("响应实例：")))
            QCOMPARE(colours.value(u("响应实例：")), QColor(Qt::blue));
        QCOMPARE(doc->lastBlock().charFormat().foreground().color(), QColor(Qt::black));
        QCOMPARE(w<QTextEdit>("gsm_cmd_info")->textCursor().position(), 0);
        QVERIFY(!doc->toHtml().contains("<b>"));
    }

    void logFormats()
    {
        QVERIFY(openTab());
        check("gsm_recvHex_ck")->setChecked(true);
        button("gsm_CSQButton")->click();
        check("gsm_recvHex_ck")->setChecked(false);
        check("gsm_sendtime_ck")->setChecked(true);
        button("gsm_CPINButton")->click();
        const QStringList lines = logged().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QString("41 54 2B 43 53 51 0D "));
        QVERIFY(QRegularExpression("^\\[\\d\\d:\\d\\d:\\d\\d\\]$").match(lines.at(1)).hasMatch());
        QCOMPARE(lines.at(2), QString("AT+CPIN?"));
        QCOMPARE(lines.at(3), QString());
        button("gsm_tx_cleanButton")->click();
        QCOMPARE(logged(), QString());
        button("gsm_ATE0Button")->click();
        QVERIFY(logged().startsWith("\n["));
    }

    // ---- receive -----------------------------------------------------------

    void receiveView()
    {
        QVERIFY(openTab());
        // A zero is marked, and what follows it in the same read is shown.
        peerWrite(QByteArray("\r\nOK\r\nA\0B", 9));
        QTRY_COMPARE(received(), QString("\nOK\nA\\0B"));
        // A character split between two polls is shown whole, and so is a
        // CR LF.
        peerWrite("\xD6");
        QTest::qWait(100);
        peerWrite("\xD0!\r");
        QTest::qWait(100);
        peerWrite("\n\r\r");
        QTRY_COMPARE(received(), u("\nOK\nA\\0B中!\n\n\n"));
        check("gsm_recvHex_ck")->setChecked(true);
        peerWrite(QByteArray("\x00\xFF", 2));
        QTRY_COMPARE(received(), u("\nOK\nA\\0B中!\n\n\n00 FF "));
        button("gsm_recv_cleanButton")->click();
        QCOMPARE(received(), QString());
    }

    void stampPerBatch()
    {
        QVERIFY(openTab());
        check("gsm_sendtime_ck")->setChecked(true);
        peerWrite("\r\n+CSQ: 1");
        QTRY_VERIFY(received().contains("+CSQ: 1"));
        QTest::qWait(100);
        peerWrite("6,0\r\n");
        QTRY_VERIFY(received().contains("6,0"));
        const QRegularExpression shape(
            "^\n\\[\\d\\d:\\d\\d:\\d\\d\\]\n\\+CSQ: 1\n\\[\\d\\d:\\d\\d:\\d\\d\\]6,0\n$");
        QVERIFY2(shape.match(received()).hasMatch(), qPrintable(received()));
    }

    void viewsAreBounded()
    {
        QVERIFY(openTab());
        QByteArray lines;
        for (int i = 1; i <= 2000; ++i)
            lines += "+CMTI: \"SM\"," + QByteArray::number(i) + "\r\n";
        peerWrite(lines);
        QTRY_VERIFY(received().contains("\"SM\",2000"));
        const auto limits = m_tab->receiveView()->limits();
        QTextDocument *doc = w<QTextBrowser>("gsm_recvEdit")->document();
        QVERIFY(doc->blockCount() <= limits.maxLines);
        QVERIFY(doc->characterCount() <= limits.maxChars + 1);
        // One huge line is broken and cut as well.
        peerWrite(QByteArray(600 * 1024, 'x') + "END");
        QTRY_VERIFY_WITH_TIMEOUT(received().endsWith("END"), 20000);
        QVERIFY(doc->characterCount() <= limits.maxChars + 1);

        for (int i = 0; i < 1500; ++i)
            button("gsm_ATE1Button")->click();
        QVERIFY(w<QTextBrowser>("gsm_txEdit")->document()->blockCount() <= limits.maxLines);
        peerDrain(100);
    }

    // A message read back in PDU mode is one line of hex: what else the
    // modem says before the OK is listed and acted on as unasked, and the
    // answer is still read whole.
    void unaskedLinesInAMessageRead()
    {
        QVERIFY(openTab());
        const QByteArray pdu
            = "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37";
        peerWrite("\r\n+CMTI: \"SM\",30\r\n");
        QTRY_COMPARE(notice(), u("收到 1 条新短信 [读取]"));
        button("gsm_noticeButton")->click();
        QVERIFY(peerAnswer("AT+CMGF=0\r", "\r\nOK\r\n"));
        QVERIFY(peerAnswer("AT+CMGR=30\r",
            "\r\n+CMGR: 1,,28\r\n" + pdu + "\r\nRING\r\n\r\n+CMTI: \"SM\",31\r\n\r\nOK\r\n"));
        QVERIFY(peerAnswer("AT+CMGF=1\r", "\r\nOK\r\n"));
        QTRY_COMPARE(rows("gsm_inboxList", 2), QStringList {"hellohello"});
        QCOMPARE(
            rows("gsm_urcList", 2), (QStringList {"+CMTI: \"SM\",30", "RING", "+CMTI: \"SM\",31"}));
        // The call's notice goes first, and goes once RING stops coming.
        QCOMPARE(notice(), u("来电 [接听]"));
        QTRY_COMPARE_WITH_TIMEOUT(notice(), u("收到 1 条新短信 [读取]"), 15000);
        button("gsm_noticeButton")->click();
        QVERIFY(peerAnswer("AT+CMGF=0\r", "\r\nOK\r\n"));
        QVERIFY(peerAnswer("AT+CMGR=31\r", "\r\nOK\r\n"));
        QVERIFY(peerAnswer("AT+CMGF=1\r", "\r\nOK\r\n"));

        // Reading all: between the entries and after the last one.
        button("gsm_inboxListButton")->click();
        QVERIFY(peerAnswer("AT+CMGF=0\r", "\r\nOK\r\n"));
        QVERIFY(peerAnswer("AT+CMGL=4\r",
            "\r\n+CMGL: 1,1,,28\r\n" + pdu
                + "\r\n+CMTI: \"SM\",32\r\n+CMGL: 2,1,,27\r\n0891683108200505F0040CD041761A1ECE03"
                  "00004250211154352309C337B90C8AC96634\r\nRING\r\n\r\nOK\r\n"));
        QVERIFY(peerAnswer("AT+CMGF=1\r", "\r\nOK\r\n"));
        QTRY_COMPARE(rows("gsm_urcList", 2).mid(3), (QStringList {"+CMTI: \"SM\",32", "RING"}));
        QTRY_COMPARE(rows("gsm_inboxList", 2), (QStringList {"Code 1234", "hellohello"}));
        w<QAbstractButton>("gsm_noticeClose")->click();
        QCOMPARE(notice(), u("收到 1 条新短信 [读取]"));
        QVERIFY(received().contains("+CMTI: \"SM\",32\n+CMGL: 2,1,,27"));
        closeTab();
    }

    // ---- receive to file ---------------------------------------------------

    void receiveToFile()
    {
        ScriptedDialogs dialogs;
        QVERIFY(openTab());
        const QString path = m_dir.filePath("modem.bin");
        QVERIFY(writeFile(path, "old"));
        // Bytes that arrive while the dialogs are open come first.
        dialogs.answers << path << QString(); // chosen file; overwrite
        dialogs.whileOpen = [this] {
            peerWrite(QByteArray("\x00\x01", 2));
            QTest::qWait(60);
        };
        check("gsm_file_ck")->setChecked(true);
        QVERIFY(check("gsm_file_ck")->isChecked());
        QCOMPARE(w<QLineEdit>("gsm_fileEdit")->text(), QDir::toNativeSeparators(path));
        dialogs.whileOpen = nullptr;
        peerWrite(QByteArray("\r\nA\0B", 5));
        QTRY_VERIFY(received().endsWith("A\\0B"));
        m_tab->secondTick();
        QCOMPARE(readFile(path), QByteArray("\x00\x01\x00\x01\r\nA\0B", 9));
        check("gsm_file_ck")->setChecked(false);
        peerWrite("zz");
        QTRY_VERIFY(received().endsWith("zz"));
        QCOMPARE(readFile(path).size(), 9);

        // Non-empty file, "确定": append.
        dialogs.answers << "ok";
        check("gsm_file_ck")->setChecked(true);
        peerWrite("C");
        QTRY_VERIFY(received().endsWith("C"));
        check("gsm_file_ck")->setChecked(false);
        QCOMPARE(readFile(path), QByteArray("\x00\x01\x00\x01\r\nA\0BC", 10));
    }

    // Sequence files: saved as edited with the passes as a loop line, read
    // back into the editor and the passes box; a damaged file or editor
    // gives a message and changes nothing.
    void sequenceFiles()
    {
        ScriptedDialogs dialogs;
        QVERIFY(openTab());
        auto *edit = w<QPlainTextEdit>("gsm_seqEdit");
        auto *loops = w<QSpinBox>("gsm_seqLoops");
        const QString steps = "marlune-sequence 1\n# 注释\nsend \"AT\\r\"\nwait \"OK\" 1s\n";
        edit->setPlainText(steps);
        loops->setValue(3);
        const QString path = m_dir.filePath(u("序列.txt"));
        dialogs.answers << path;
        button("gsm_seqSaveButton")->click();
        QCOMPARE(readFile(path), (steps + "loop 3\n").toUtf8());

        const QString damaged = m_dir.filePath("damaged.txt");
        QVERIFY(writeFile(damaged, "marlune-sequence 1\nsned \"AT\\r\"\n"));
        dialogs.requests.clear();
        dialogs.answers << damaged;
        button("gsm_seqLoadButton")->click();
        QCOMPARE(dialogs.requests.size(), 2);
        QCOMPARE(dialogs.requests.at(1).title, u("出错啦！"));
        QVERIFY2(dialogs.requests.at(1).text.contains(u("第 2 行")),
            qPrintable(dialogs.requests.at(1).text));
        QCOMPARE(edit->toPlainText(), steps);
        QCOMPARE(loops->value(), 3);

        // Read back, the loop line goes into the passes box.
        edit->setPlainText("marlune-sequence 1\n");
        loops->setValue(1);
        dialogs.answers << path;
        button("gsm_seqLoadButton")->click();
        QCOMPARE(edit->toPlainText(), steps);
        QCOMPARE(loops->value(), 3);
        QCOMPARE(w<QLabel>("gsm_seqStatus")->text(), u("已打开 序列.txt"));
        // A file that says nothing of passes runs once.
        const QString once = m_dir.filePath("once.txt");
        QVERIFY(writeFile(once, "marlune-sequence 1\nsend \"AT\\r\"\n"));
        dialogs.answers << once;
        button("gsm_seqLoadButton")->click();
        QCOMPARE(loops->value(), 1);
        dialogs.answers << path;
        button("gsm_seqLoadButton")->click();

        // A damaged editor neither runs nor saves.
        edit->setPlainText("marlune-sequence 1\nwait \"OK\"\n");
        dialogs.requests.clear();
        button("gsm_seqRunButton")->click();
        button("gsm_seqSaveButton")->click();
        QCOMPARE(dialogs.requests.size(), 2);
        QVERIFY(dialogs.requests.at(0).text.startsWith(u("发送序列有误，没有运行：第 2 行")));
        QVERIFY(dialogs.requests.at(1).text.startsWith(u("发送序列有误，没有保存：第 2 行")));
        QCOMPARE(readFile(path), (steps + "loop 3\n").toUtf8());
        QCOMPARE(peerDrain(), QByteArray());
    }

    void receiveToFileFailures()
    {
        ScriptedDialogs dialogs;
        // Empty path, dialog cancelled: unticked, no message.
        check("gsm_file_ck")->setChecked(true);
        QVERIFY(!check("gsm_file_ck")->isChecked());
        QCOMPARE(dialogs.texts(), QStringList {u("选择文件")});
        dialogs.requests.clear();

        // Missing file, "确定", dialog cancelled: the path goes, the box unticks.
        w<QLineEdit>("gsm_fileEdit")->setText(m_dir.filePath("missing/none.bin"));
        dialogs.answers << "ok";
        check("gsm_file_ck")->setChecked(true);
        QVERIFY(!check("gsm_file_ck")->isChecked());
        QCOMPARE(w<QLineEdit>("gsm_fileEdit")->text(), QString());
        QCOMPARE(dialogs.texts(),
            (QStringList {
                u("询问|打开文件失败，是否重新选择文件"), u("选择文件"), u("错误|打开文件失败")}));
    }

    // A choice given up with the mouse leaves the box ready for the next one:
    // that session's bytes reach the disk.
    void receiveToFileAfterCancel_data()
    {
        QTest::addColumn<bool>("missingPath");
        QTest::addColumn<QStringList>("cancelAnswers");
        QTest::addRow("empty path, dialog closed") << false << QStringList {QString()};
        QTest::addRow("missing path, dialog closed") << true << QStringList {"ok", QString()};
    }
    void receiveToFileAfterCancel()
    {
        QFETCH(bool, missingPath);
        QFETCH(QStringList, cancelAnswers);
        ScriptedDialogs dialogs;
        QVERIFY(openTab());
        QCheckBox *box = check("gsm_file_ck");
        const auto click
            = [box] { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); };
        w<QLineEdit>("gsm_fileEdit")
            ->setText(missingPath ? m_dir.filePath("gone/x.bin") : QString());
        dialogs.answers = cancelAnswers;
        click();
        QVERIFY(!box->isChecked());

        const QString path = m_dir.filePath("after-cancel.bin");
        QVERIFY(writeFile(path, QByteArray()));
        w<QLineEdit>("gsm_fileEdit")->setText(path);
        dialogs.answers.clear();
        click();
        QVERIFY(box->isChecked());
        peerWrite("session two\r\n");
        QTRY_VERIFY(received().contains("session two"));
        m_tab->secondTick();
        QCOMPARE(readFile(path), QByteArray("session two\r\n"));
        click();
        QVERIFY(!box->isChecked());
        peerWrite("after");
        QTRY_VERIFY(received().endsWith("after"));
        QCOMPARE(readFile(path), QByteArray("session two\r\n"));
    }

    // ---- converters --------------------------------------------------------

    void converters()
    {
        // Closed port: the converters still work.
        w<QTextEdit>("gsm_chtextEdit")->setPlainText(u("中A1"));
        button("gsm_ch2ucs2Button")->click();
        QCOMPARE(w<QTextEdit>("gsm_ucs2textEdit")->toPlainText(), QString("4E2D00410031"));
        w<QTextEdit>("gsm_ucs2textEdit")->setPlainText("003C0062003E0078003C002F0062003E");
        button("gsm_ucs22chButton")->click();
        QCOMPARE(w<QTextEdit>("gsm_chtextEdit")->toPlainText(), QString("<b>x</b>"));
        w<QPlainTextEdit>("gsm_stringEdit")->setPlainText(u("中"));
        button("gsm_string2hexButton")->click();
        QCOMPARE(w<QPlainTextEdit>("gsm_hexEdit")->toPlainText(), QString("D6 D0 "));
        w<QPlainTextEdit>("gsm_hexEdit")->setPlainText("41 00 42");
        button("gsm_gsm_hex2stringButton")->click();
        QCOMPARE(w<QPlainTextEdit>("gsm_stringEdit")->toPlainText(), QString("A"));
        w<QPlainTextEdit>("gsm_hexEdit")->clear();
        button("gsm_gsm_hex2stringButton")->click();
        QCOMPARE(w<QPlainTextEdit>("gsm_stringEdit")->toPlainText(), QString());
        QCOMPARE(peerDrain(100), QByteArray());
    }
};

QTEST_MAIN(TestGsmTab)
#include "tst_gsmtab.moc"

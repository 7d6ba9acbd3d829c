// Renders the GSM tab talking to the modem simulator into PNG files
// (gsm-phone.png, gsm-gprs.png, and of the page "工具": gsm-urc.png,
// gsm-inbox.png, gsm-signal.png, gsm-sequence.png).
// Argument: the output directory (default: the source tree's docs/).
// MARLUNE_LANG=en gives the English window (files named en-gsm-...).
#include "CIPLineEdit.h"
#include "GsmTab.h"
#include "Language.h"
#include "MainWindow.h"
#include "PtyPair.h"
#include "SerialPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>

namespace {
void run(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool shoot(QWidget *window, const QString &path)
{
    run(300);
    const bool ok = window->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}
} // namespace

int main(int argc, char **argv)
{
    PtyPair cable;
    if (!cable.start())
        return 1;
    qputenv("MARLUNE_EXTRA_PORTS", cable.endA().toUtf8());
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DOCS_DIR);
    QDir().mkpath(dir);
    const bool english = qEnvironmentVariable("MARLUNE_LANG") == QLatin1String("en");
    if (english)
        Language::install(&app, QStringLiteral("en"));
    const QString prefix = dir + (english ? "/en-gsm-" : "/gsm-");

    QProcess sim;
    sim.start(QStringLiteral(GSMSIM_PATH), {"--port", cable.endB()});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return 1;

    MainWindow window;
    window.setWindowTitle(MainWindow::appTitle());
    window.show();
    auto *gsm = window.findChild<GsmTab *>();
    window.findChild<QTabWidget *>("tabWidget_main")->setCurrentWidget(gsm);
    const auto click = [gsm](const char *name) {
        gsm->findChild<QPushButton *>(QLatin1String(name))->click();
        run(250);
    };
    QComboBox *ports = gsm->findChild<QComboBox *>("gsm_portBox");
    ports->setCurrentIndex(ports->findText(cable.endA()));
    click("gsm_OpenCloseButton");
    if (!gsm->panel()->isOpen())
        return 1;

    gsm->findChild<QCheckBox *>("gsm_sendtime_ck")->setChecked(true);
    click("gsm_CGMMButton");
    click("gsm_CPINButton");
    sim.write("sms +8613912345678 see you at 8\n");
    run(200);
    gsm->findChild<QPlainTextEdit *>("gsm_smstextEdit")
        ->setPlainText(QString::fromUtf8("你好，世界"));
    click("gsm_sendsmsButton");
    run(700);
    click("gsm_CSQButton");
    bool ok = shoot(&window, prefix + "phone.png");

    gsm->findChild<QTabWidget *>("tabWidget_3")->setCurrentIndex(1);
    click("gsm_recv_cleanButton");
    click("gsm_tx_cleanButton");
    gsm->findChild<CIPLineEdit *>("gsm_IP")->setText("116.62.10.20");
    click("gsm_IPinit");
    run(300);
    click("gsm_TCPIPlink");
    run(400);
    gsm->findChild<QPlainTextEdit *>("gsm_GPRStext")->setPlainText("hello server");
    gsm->findChild<QCheckBox *>("gsm_gprssendnewline_ck")->setChecked(true);
    click("gsm_GPRSsend");
    run(400);
    sim.write("data +OK hello modem\r\n\n");
    run(300);
    ok &= shoot(&window, prefix + "gprs.png");

    // The page "工具": what the modem says unasked, with a notice.
    const auto say = [&sim](const QByteArray &line) {
        sim.write(line + '\n');
        run(150);
    };
    auto *tools = gsm->findChild<QTabWidget *>("gsm_toolTabs");
    gsm->findChild<QTabWidget *>("tabWidget_3")->setCurrentIndex(4);
    tools->setCurrentIndex(0);
    click("gsm_recv_cleanButton");
    click("gsm_tx_cleanButton");
    gsm->findChild<QCheckBox *>("gsm_sendtime_ck")->setChecked(false);
    click("gsm_CLIP1Button");
    say("urc *PSUTTZ: 24,5,1,4,0,0,\"+32\",0");
    say("urc +CREG: 1,\"1A2B\",\"0C3D\"");
    say("ring 13912345678");
    say("hangup");
    say(QString::fromUtf8("sms +8613912345678 明天上午九点在公司门口集合，记得带上测试板、"
                          "串口线和两块充好电的电池。GSM 模块的天线也一起带上，我们要在楼顶测一下"
                          "信号强度，顺便把短信收发和 GPRS 连接都试一遍。测完以后把记录发给我。")
            .toUtf8());
    run(500);
    ok &= shoot(&window, prefix + "urc.png");

    // Read on the notice's button: the parts joined in the inbox.
    click("gsm_noticeButton");
    run(1500);
    say("sms 10086 balance 12.5");
    click("gsm_noticeButton");
    run(1500);
    ok &= shoot(&window, prefix + "inbox.png");

    // Polled signal for half a minute.
    tools->setCurrentIndex(2);
    click("gsm_recv_cleanButton");
    click("gsm_tx_cleanButton");
    gsm->findChild<QSpinBox *>("gsm_pollInterval")->setValue(1);
    gsm->findChild<QCheckBox *>("gsm_pollCheck")->setChecked(true);
    const int rssi[] = {18, 19, 21, 20, 17, 14, 12, 99, 11, 13, 16, 19, 22, 24, 23, 22, 21, 23,
        25, 26, 24, 22, 20, 21, 23, 24, 22, 21, 20, 19};
    for (int r : rssi) {
        say("signal " + QByteArray::number(r));
        run(850);
    }
    ok &= shoot(&window, prefix + "signal.png");
    gsm->findChild<QCheckBox *>("gsm_pollCheck")->setChecked(false);

    // A send sequence that stops at the reply that did not come.
    tools->setCurrentIndex(3);
    click("gsm_recv_cleanButton");
    click("gsm_tx_cleanButton");
    gsm->findChild<QPlainTextEdit *>("gsm_seqEdit")
        ->setPlainText(QStringLiteral("marlune-sequence 1\n"
                                      "send \"AT\\r\"\n"
                                      "wait \"OK\" 1s\n"
                                      "send \"AT+CSQ\\r\"\n"
                                      "wait \"+CSQ:\" 1s\n"
                                      "send \"AT+CGATT?\\r\"\n"
                                      "wait \"+CGATT: 1\" 1s\n"));
    gsm->findChild<QSpinBox *>("gsm_seqLoops")->setValue(3);
    click("gsm_seqRunButton");
    run(2000);
    ok &= shoot(&window, prefix + "sequence.png");

    click("gsm_OpenCloseButton");
    sim.write("quit\n");
    sim.waitForFinished(3000);
    return ok ? 0 : 1;
}

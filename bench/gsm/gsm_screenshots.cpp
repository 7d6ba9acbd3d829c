// Renders the GSM tab talking to the modem simulator into PNG files
// (gsm-phone.png, gsm-gprs.png).
// Argument: the output directory (default: the source tree's docs/).
#include "CIPLineEdit.h"
#include "GsmTab.h"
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
    bool ok = shoot(&window, dir + "/gsm-phone.png");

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
    ok &= shoot(&window, dir + "/gsm-gprs.png");

    click("gsm_OpenCloseButton");
    sim.write("quit\n");
    sim.waitForFinished(3000);
    return ok ? 0 : 1;
}

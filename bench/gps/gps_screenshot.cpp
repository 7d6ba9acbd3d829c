// Renders the main window on the GPS page with a TCP client streaming a
// moving fix into docs/gps.png. Argument: the output file.
#include "GpsTab.h"
#include "MainWindow.h"
#include "NmeaWriter.h"
#include "myTcpServer.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

namespace {
void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gps.png");

    MainWindow window;
    window.setWindowTitle(MainWindow::appTitle());
    window.show();
    auto *tabs = window.findChild<QTabWidget *>("tabWidget_main");
    auto *gps = window.findChild<GpsTab *>("gps_tab");
    tabs->setCurrentWidget(gps);
    QElapsedTimer clock;
    clock.start();
    while (!gps->mapReady() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    gps->findChild<QComboBox *>("gps_com")->setCurrentIndex(1);
    gps->findChild<QSpinBox *>("gps_tcp_port_s")->setValue(port);
    gps->findChild<QPushButton *>("gps_tcp_server_link")->click();

    QTcpSocket board;
    board.connectToHost(QHostAddress::LocalHost, port);
    board.waitForConnected(3000);
    board.write(NmeaWriter::sentence("KZSET,16,N,RGB565,320,240"));
    NmeaWriter::Fix fix;
    fix.lat = 39.9087;
    fix.lon = 116.3975;
    fix.speed = 12.5;
    fix.course = 60;
    fix.utc = QDateTime(QDate(2024, 5, 1), QTime(4, 30, 12), Qt::UTC);
    for (int i = 0; i < 20; ++i) {
        board.write(NmeaWriter::epoch(fix, "GN"));
        fix = NmeaWriter::moved(fix, 0.1);
        runFor(100);
    }
    runFor(1500);
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok ? 0 : 1;
}

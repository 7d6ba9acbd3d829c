// Renders the main window on the GPS page with a TCP client streaming a
// moving fix into docs/gps.png.
//   gps_screenshot FILE [--lang zh|en] [--long-values] [--view sky|signal]
// --long-values: a fast plane below sea level in the south-west, for the
// longest values the labels must show. --view: a receiver of four systems,
// its sky view or its signal bars in the map's place (docs/gps-sky.png).
#include "GpsTab.h"
#include "Language.h"
#include "MainWindow.h"
#include "NmeaWriter.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QToolButton>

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
    const QStringList args = app.arguments();
    const QString path = args.size() > 1 ? args.at(1) : QStringLiteral("gps.png");
    const int lang = args.indexOf(QStringLiteral("--lang"));
    if (lang > 0 && lang + 1 < args.size())
        Language::install(&app, args.at(lang + 1));
    const bool longValues = args.contains(QStringLiteral("--long-values"));
    const int viewAt = args.indexOf(QStringLiteral("--view"));
    const QString view = viewAt > 0 && viewAt + 1 < args.size() ? args.at(viewAt + 1) : QString();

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
    if (longValues) {
        fix.lat = -33.0472;
        fix.lon = -171.6127;
        fix.speed = 250;
        fix.altitude = -12345.6;
    }
    fix.utc = QDateTime(QDate(2024, 5, 1), QTime(4, 30, 12), Qt::UTC);
    if (auto *button = gps->findChild<QToolButton *>(QStringLiteral("gps_view_") + view))
        button->click();
    for (int i = 0; i < 20; ++i) {
        board.write(view.isEmpty() ? NmeaWriter::epoch(fix, "GN")
                                   : NmeaWriter::multiEpoch(fix, i % 10 == 0));
        fix = NmeaWriter::moved(fix, 0.1);
        runFor(100);
    }
    runFor(1500);
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok ? 0 : 1;
}

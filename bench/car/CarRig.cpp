#include "CarRig.h"

#include "CarTab.h"
#include "MainWindow.h"
#include "SerialPanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

CarRig::CarRig()
{
    if (!m_cable.start()) {
        QTextStream(stderr) << "socat did not start\n";
        return;
    }
    qputenv("MARLUNE_EXTRA_PORTS", m_cable.endA().toUtf8());
    // A settings file left from another run must not change the rig's setup.
    QDir::setCurrent(m_cable.dir());
    m_window = new MainWindow;
    m_window->setWindowTitle(MainWindow::appTitle());
    m_tab = m_window->findChild<CarTab *>(QStringLiteral("car_tab"));
    m_window->show();
    m_ready = m_tab != nullptr;
}

CarRig::~CarRig()
{
    delete m_window;
}

QWidget *CarRig::widget(const char *name) const
{
    QWidget *found = m_tab->findChild<QWidget *>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

bool CarRig::open()
{
    auto *box = w<QComboBox>("car_portBox");
    m_window->com_scan();
    box->setCurrentIndex(box->findText(m_cable.endA()));
    if (!m_tab->panel()->isOpen())
        w<QPushButton>("car_OpenCloseButton")->click();
    return m_tab->panel()->isOpen();
}

void CarRig::close()
{
    if (m_tab->panel()->isOpen())
        w<QPushButton>("car_OpenCloseButton")->click();
}

qint64 CarRig::simulate(const QStringList &args, int timeoutMs)
{
    QProcess sim;
    sim.start(QStringLiteral(CARSIM_PATH), QStringList {"--port", m_cable.endB()} + args);
    {
        // A real event loop, so that the window works as it would for a user
        // and the wait itself costs no CPU.
        QEventLoop loop;
        QObject::connect(&sim, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
            &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        if (sim.state() != QProcess::NotRunning)
            loop.exec();
    }
    if (sim.state() != QProcess::NotRunning) {
        sim.kill();
        sim.waitForFinished();
        return -1;
    }
    if (sim.exitCode() != 0) {
        QTextStream(stderr) << sim.readAllStandardError();
        return -1;
    }
    const QList<QByteArray> words = sim.readAllStandardOutput().split(' ');
    return words.size() > 1 ? words[1].toLongLong() : -1;
}

void CarRig::run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

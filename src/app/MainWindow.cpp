#include "MainWindow.h"

#include "CarTab.h"
#include "GpsTab.h"
#include "GsmTab.h"
#include "LinkChoice.h"
#include "NetTab.h"
#include "SerialPanel.h"
#include "SoftCfgWidgets.h"
#include "TerminalTab.h"
#include "ToolTab.h"
#include "TutorialTab.h"
#include "Updater.h"
#include "ui_MainWindow.h"

#include <QDebug>
#include <QSettings>
#include <QTimer>

MainWindow::MainWindow(QWidget *parent, Updater *updates)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_portWatcher(new PortWatcher(this))
{
    Q_INIT_RESOURCE(resources);
    ui->setupUi(this);
    // The fixed-size pages are laid out for a 9 pt font; desktops default to larger ones.
    QFont small = font();
    small.setPointSize(9);
    setFont(small);

    addPage(new TerminalTab, "uart_tab", tr("串口调试助手"));
    addPage(new CarTab, "car_tab", tr("智能车助手"));
    addPage(new GsmTab, "gsm_tab", tr("GSM调试助手"));
    addPage(new GpsTab, "gps_tab", tr("GPS定位系统"));
    addPage(new NetTab, "net_tab", tr("网络调试助手"));
    addPage(new TutorialTab, "tab", tr("教程"));
    ui->tabWidget_main->setCurrentIndex(1);

    // Every serial tab owns one panel; the tick scans the ports for all.
    for (ToolTab *tab : qAsConst(m_tabs))
        m_panels += tab->findChildren<SerialPanel *>();

    if (updates)
        updates->start();
    soft_cfg_read();
    {
        const QSettings links(LinkChoice::fileBeside(QStringLiteral("soft_cfg.bin")),
            QSettings::IniFormat);
        for (ToolTab *tab : qAsConst(m_tabs))
            tab->readLinkChoice(links);
    }
    for (ToolTab *tab : qAsConst(m_tabs))
        tab->useFilesBeside(QStringLiteral("soft_cfg.bin"));

    // A device that comes or goes is seen at once, not at the next tick.
    connect(m_portWatcher, &PortWatcher::changed, this, &MainWindow::scanPorts);
    scan_timer = new QTimer(this);
    connect(scan_timer, &QTimer::timeout, this, &MainWindow::com_scan);
    scan_timer->start(1000);
}

MainWindow::~MainWindow()
{
    soft_cfg_write();
    {
        QSettings links(LinkChoice::fileBeside(QStringLiteral("soft_cfg.bin")),
            QSettings::IniFormat);
        for (ToolTab *tab : qAsConst(m_tabs))
            tab->writeLinkChoice(links);
        links.sync();
        if (links.status() != QSettings::NoError)
            qDebug() << tr("FileWrite 打开文件失败");
    }
    delete ui;
}

QString MainWindow::appTitle()
{
    return tr("Marlune多功能调试助手") + tr("V%1.%2.%3").arg(1).arg(1).arg(5);
}

void MainWindow::addPage(ToolTab *page, const char *objectName, const QString &text)
{
    page->setObjectName(QLatin1String(objectName));
    ui->tabWidget_main->addTab(page, text);
    m_tabs.append(page);
}

void MainWindow::com_scan()
{
    scanPorts();
    for (ToolTab *tab : qAsConst(m_tabs))
        tab->secondTick();
}

void MainWindow::scanPorts()
{
    const QList<PortInfo> ports = m_portWatcher->ports();
    const bool changed = !PortEnumerator::samePorts(ports, m_portSnapshot);
    if (changed)
        m_portSnapshot = ports;
    for (SerialPanel *panel : qAsConst(m_panels))
        panel->scan(ports, changed);
}

void MainWindow::soft_cfg_read()
{
    SoftCfg::removeStrayTemporaries(QStringLiteral("soft_cfg.bin"));
    const auto data = SoftCfg::readFile(QStringLiteral("soft_cfg.bin"));
    if (!data)
        qDebug() << tr("FileRead 打开文件失败");
    for (int i = 0; i < 6; ++i)
        tab_pages[i] = ui->tabWidget_main->widget(i);
    const auto cfg = data ? SoftCfg::decode(*data) : std::nullopt;
    if (!cfg)
        return;
    m_softCfg = *cfg;
    SoftCfgWidgets::apply(*cfg, this, ui->tabWidget_main, tab_pages);
}

void MainWindow::soft_cfg_write()
{
    const auto cfg = SoftCfgWidgets::collect(m_softCfg, this, ui->tabWidget_main, tab_pages);
    if (!cfg)
        return;
    if (!SoftCfg::writeFile(QStringLiteral("soft_cfg.bin"), cfg->encode()))
        qDebug() << tr("FileWrite 打开文件失败");
}

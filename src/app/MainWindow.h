#pragma once

#include "PortEnumerator.h"
#include "PortWatcher.h"
#include "SoftCfg.h"

#include <QList>
#include <QMainWindow>

#include <array>

class QTimer;
class SerialPanel;
class ToolTab;
class Updater;
namespace Ui {
class MainWindow;
}

// The shell: composes the six tool tabs and runs the one-second tick that
// scans the serial ports and lets each tab do its housekeeping.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // updates, when given, starts its check once the tabs are set up.
    explicit MainWindow(QWidget *parent = nullptr, Updater *updates = nullptr);
    ~MainWindow() override;

    static QString appTitle();

public slots:
    void com_scan();

private:
    // The port part of the tick: refills the lists and notices removals.
    void scanPorts();
    void addPage(ToolTab *page, const char *objectName, const QString &text);
    // The settings file "soft_cfg.bin" in the working directory: read once
    // the tabs are set up, written when the window goes.
    void soft_cfg_read();
    void soft_cfg_write();

    Ui::MainWindow *ui;
    QList<ToolTab *> m_tabs;
    QList<SerialPanel *> m_panels;
    QList<PortInfo> m_portSnapshot;
    PortWatcher *m_portWatcher;
    QTimer *scan_timer;
    std::array<QWidget *, 6> tab_pages {}; // the main tabs in creation order
    SoftCfg m_softCfg; // as read; fields without a widget are written back unchanged
};

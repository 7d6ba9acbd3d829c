#pragma once

#include <QWidget>

class QSettings;

// One page of the main tab widget. The window calls secondTick() once a
// second, after the port lists have been scanned.
class ToolTab : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void secondTick() {}
    // The tab's choice of link, kept in an INI file beside the settings
    // file: read once the tabs are set up, written when the window goes.
    virtual void readLinkChoice(const QSettings &) {}
    virtual void writeLinkChoice(QSettings &) const {}
    // The tab's own files beside the settings file, named after it
    // ("soft_cfg.bin" gives "soft_cfg.params.txt"): read once the tabs are
    // set up; the tab writes them as they change and when it goes.
    virtual void useFilesBeside(const QString &) {}
};

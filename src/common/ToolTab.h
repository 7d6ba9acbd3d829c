#pragma once

#include <QWidget>

// One page of the main tab widget. The window calls secondTick() once a
// second, after the port lists have been scanned.
class ToolTab : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void secondTick() {}
};

#pragma once

#include "ToolTab.h"

class SerialPanel;
namespace Ui {
class TerminalTab;
}

class TerminalTab : public ToolTab
{
    Q_OBJECT
public:
    explicit TerminalTab(QWidget *parent = nullptr);
    ~TerminalTab() override;

    SerialPanel *panel() const { return m_panel; }

private:
    Ui::TerminalTab *ui;
    SerialPanel *m_panel;
};

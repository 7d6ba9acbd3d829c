#include "TerminalTab.h"

#include "SerialPanel.h"
#include "ui_TerminalTab.h"

TerminalTab::TerminalTab(QWidget *parent) : ToolTab(parent), ui(new Ui::TerminalTab)
{
    ui->setupUi(this);
    SerialPanelWidgets w;
    w.portBox = ui->uart_portBox;
    w.baudRateBox = ui->uart_baudRateBox;
    w.dataBitsBox = ui->uart_dataBitsBox;
    w.parityBox = ui->uart_parityBox;
    w.stopBitsBox = ui->uart_stopBitsBox;
    w.openCloseButton = ui->uart_OpenCloseButton;
    w.noErrorCheck = ui->uart_iserror_check;
    w.relinkCheck = ui->uart_is_relink_check;
    m_panel = new SerialPanel(w, SerialPanel::Kind::Terminal, this);
}

TerminalTab::~TerminalTab()
{
    delete ui;
}

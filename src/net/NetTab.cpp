#include "NetTab.h"

NetTab::NetTab(QWidget *parent) : ToolTab(parent)
{
    setObjectName(QStringLiteral("net_tab"));
}

#include "CarTab.h"

CarTab::CarTab(QWidget *parent) : ToolTab(parent)
{
    setObjectName(QStringLiteral("car_tab"));
}

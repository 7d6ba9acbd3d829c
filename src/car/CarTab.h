#pragma once

#include "ToolTab.h"

class CarTab : public ToolTab
{
    Q_OBJECT
public:
    explicit CarTab(QWidget *parent = nullptr);
};

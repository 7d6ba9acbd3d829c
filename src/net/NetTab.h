#pragma once

#include "ToolTab.h"

class NetTab : public ToolTab
{
    Q_OBJECT
public:
    explicit NetTab(QWidget *parent = nullptr);
};

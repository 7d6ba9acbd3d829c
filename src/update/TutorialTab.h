#pragma once

#include "ToolTab.h"

#include <QUrl>

namespace Ui {
class TutorialTab;
}

// The tutorial tab: one page, shown in an embedded view; links open in the
// desktop's browser.
class TutorialTab : public ToolTab {
    Q_OBJECT
public:
    // The page the build is set up to show: our own page in the resources,
    // or an online one.
    static QUrl tutorialPageUrl();

    explicit TutorialTab(const QUrl &page = tutorialPageUrl(), QWidget *parent = nullptr);
    ~TutorialTab() override;

private slots:
    void on_tutorial_webView_linkClicked(const QUrl &url);

private:
    Ui::TutorialTab *ui;
};

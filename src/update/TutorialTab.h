#pragma once

#include "ToolTab.h"

#include <QUrl>

class TutorialView;

namespace Ui {
class TutorialTab;
}

// The tutorial tab: one page, shown in an embedded view; links open in the
// desktop's browser. The view, and with it the web engine, is made when the
// tab is first shown: most runs never look at it.
class TutorialTab : public ToolTab {
    Q_OBJECT
public:
    // The page the build is set up to show: our own page in the resources,
    // or an online one.
    static QUrl tutorialPageUrl();

    explicit TutorialTab(const QUrl &page = tutorialPageUrl(), QWidget *parent = nullptr);
    ~TutorialTab() override;

    // The view, made now if the tab has not been shown yet; null when the web
    // engine cannot start here (a notice stands in its place).
    TutorialView *view();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void on_tutorial_webView_linkClicked(const QUrl &url);

    Ui::TutorialTab *ui;
    QUrl m_page;
    TutorialView *m_view = nullptr;
    bool m_made = false;
};

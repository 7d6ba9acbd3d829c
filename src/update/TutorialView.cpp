#include "TutorialView.h"

#include "WebProfile.h"

#include <QWebEnginePage>

namespace {

// Lets the address the program sets load, with the redirects on its way
// there, and turns every clicked link into a report. Once the page is shown,
// nothing but a reload moves the main frame.
class TutorialPage : public QWebEnginePage {
public:
    TutorialPage(TutorialView *view) : QWebEnginePage(web_profile(), view), m_view(view)
    {
        connect(this, &QWebEnginePage::loadFinished, this, [this] { m_shown = true; });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (type == NavigationTypeLinkClicked) {
            emit m_view->linkClicked(url);
            return false;
        }
        if (!isMainFrame)
            return true;
        if (type == NavigationTypeTyped) {
            m_shown = false;
            return true;
        }
        return type == NavigationTypeReload || (type == NavigationTypeRedirect && !m_shown);
    }

    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    TutorialView *m_view;
    bool m_shown = false;
};

// Stands in for the new window a link with a target asks for: it reports
// the address that window would load and goes away.
class NewWindowCatcher : public QWebEnginePage {
public:
    NewWindowCatcher(TutorialView *view) : QWebEnginePage(web_profile(), view), m_view(view) { }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool) override
    {
        if (!m_done && type == NavigationTypeLinkClicked)
            emit m_view->linkClicked(url);
        m_done = true;
        deleteLater();
        return false;
    }

private:
    TutorialView *m_view;
    bool m_done = false;
};

QWebEnginePage *TutorialPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(m_view);
}

} // namespace

TutorialView::TutorialView(QWidget *parent) : QWebEngineView(parent)
{
    setPage(new TutorialPage(this));
    setContextMenuPolicy(Qt::NoContextMenu);
}

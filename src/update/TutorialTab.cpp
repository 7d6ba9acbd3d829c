#include "TutorialTab.h"

#include "TutorialBuildSettings.h"
#include "TutorialView.h"
#include "WebProfile.h"
#include "ui_TutorialTab.h"

#include <QDesktopServices>
#include <QLabel>

static void initTutorialResources()
{
    Q_INIT_RESOURCE(tutorial);
}

QUrl TutorialTab::tutorialPageUrl()
{
    const QString url = QString::fromUtf8(MARLUNE_TUTORIAL_URL);
    // Our own page comes in each language of the window.
    if (url == QLatin1String("qrc:/tutorial/index.html")) {
        //: File name of the built-in tutorial page in this language (in src/update/tutorial)
        return QUrl(QStringLiteral("qrc:/tutorial/") + tr("index.html"));
    }
    return QUrl(url);
}

TutorialTab::TutorialTab(const QUrl &page, QWidget *parent)
    : ToolTab(parent), ui(new Ui::TutorialTab), m_page(page)
{
    initTutorialResources();
    ui->setupUi(this);
}

TutorialTab::~TutorialTab()
{
    delete ui;
}

TutorialView *TutorialTab::view()
{
    if (m_made)
        return m_view;
    m_made = true;
    const QString blocker = web_engine_blocker();
    if (!blocker.isEmpty()) {
        ui->tutorial_layout->addWidget(web_engine_notice(blocker, this));
        return nullptr;
    }
    m_view = new TutorialView(this);
    m_view->setObjectName(QStringLiteral("tutorial_webView"));
    connect(m_view, &TutorialView::linkClicked, this, &TutorialTab::on_tutorial_webView_linkClicked);
    ui->tutorial_layout->addWidget(m_view);
    m_view->setUrl(m_page);
    return m_view;
}

void TutorialTab::showEvent(QShowEvent *event)
{
    view();
    ToolTab::showEvent(event);
}

void TutorialTab::on_tutorial_webView_linkClicked(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

#include "TutorialTab.h"

#include "TutorialBuildSettings.h"
#include "ui_TutorialTab.h"

#include <QDesktopServices>

static void initTutorialResources()
{
    Q_INIT_RESOURCE(tutorial);
}

QUrl TutorialTab::tutorialPageUrl()
{
    return QUrl(QString::fromUtf8(MARLUNE_TUTORIAL_URL));
}

TutorialTab::TutorialTab(const QUrl &page, QWidget *parent)
    : ToolTab(parent), ui(new Ui::TutorialTab)
{
    initTutorialResources();
    ui->setupUi(this);
    ui->tutorial_webView->setUrl(page);
}

TutorialTab::~TutorialTab()
{
    delete ui;
}

void TutorialTab::on_tutorial_webView_linkClicked(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

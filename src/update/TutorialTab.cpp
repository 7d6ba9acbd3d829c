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
    const QString url = QString::fromUtf8(MARLUNE_TUTORIAL_URL);
    // Our own page comes in each language of the window.
    if (url == QLatin1String("qrc:/tutorial/index.html")) {
        //: File name of the built-in tutorial page in this language (in src/update/tutorial)
        return QUrl(QStringLiteral("qrc:/tutorial/") + tr("index.html"));
    }
    return QUrl(url);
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

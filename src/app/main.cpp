#include "Conversions.h"
#include "Language.h"
#include "MainWindow.h"
#include "Updater.h"
#include "WebProfile.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    prepare_web_engine();
    QApplication app(argc, argv);
    use_gb18030_for_locale();
    QString warning;
    const QString lang = Language::choose(app.arguments(), qEnvironmentVariable("MARLUNE_LANG"),
        Language::systemLocaleName(), &warning);
    if (!warning.isEmpty())
        std::fprintf(stderr, "marlune-assistant: %s\n", qPrintable(warning));
    if (!Language::install(&app, lang) && lang != QLatin1String("zh"))
        std::fprintf(stderr, "marlune-assistant: no translation for %s\n", qPrintable(lang));

    // The window opens either way; the map and tutorial pages say the same.
    const QString webBlocker = web_engine_blocker();
    if (!webBlocker.isEmpty())
        std::fprintf(stderr, "marlune-assistant: %s\n", webBlocker.toUtf8().constData());

#ifdef MARLUNE_UPDATE_CHECK
    Updater updater(Updater::buildConfig());
    Updater *updates = &updater;
#else
    Updater *updates = nullptr;
#endif
    int rc;
    {
        MainWindow w(nullptr, updates);
        w.setWindowTitle(MainWindow::appTitle());
        w.show();
        rc = app.exec();
    } // the window writes the settings file as it goes
    // Last: the update script may end this process at any moment.
    if (updates)
        updates->runPendingScript();
    return rc;
}

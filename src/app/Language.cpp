#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

// Q_INIT_RESOURCE does not work inside a namespace.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

namespace Language {

QString forLocaleName(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n == QLatin1String("C") || n == QLatin1String("POSIX")
        || n.startsWith(QLatin1String("C."))) // C.UTF-8
        return QStringLiteral("zh");
    const QString language = n.section(QRegularExpression(QStringLiteral("[_.@-]")), 0, 0);
    return language.compare(QLatin1String("zh"), Qt::CaseInsensitive) == 0 ? QStringLiteral("zh")
                                                                           : QStringLiteral("en");
}

namespace {

bool known(const QString &lang)
{
    return lang == QLatin1String("zh") || lang == QLatin1String("en");
}

} // namespace

QString choose(
    const QStringList &args, const QString &envValue, const QString &localeName, QString *warning)
{
    QString asked;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--lang") && i + 1 < args.size())
            asked = args.at(++i);
        else if (a.startsWith(QLatin1String("--lang=")))
            asked = a.mid(7);
    }
    for (const QString &value : {asked, envValue}) {
        if (value.isEmpty())
            continue;
        if (known(value))
            return value;
        if (warning)
            *warning = QStringLiteral("unknown language \"%1\" (zh or en)").arg(value);
    }
    return forLocaleName(localeName);
}

QString systemLocaleName()
{
#ifdef Q_OS_UNIX
    // The variables gettext reads for messages; QLocale takes LANGUAGE even
    // when the locale itself is C, which programs here do not.
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("C");
#else
    const QStringList ui = QLocale::system().uiLanguages();
    return ui.isEmpty() ? QLocale::system().name() : ui.first();
#endif
}

bool install(QCoreApplication *app, const QString &lang, QList<QTranslator *> *installed)
{
    initTranslationResources();
    const QString qtLang = lang == QLatin1String("zh") ? QStringLiteral("zh_CN") : lang;
    auto *own = new QTranslator(app);
    const bool ok = own->load(QStringLiteral(":/translations/marlune_%1.qm").arg(qtLang));
    if (ok) {
        app->installTranslator(own);
        if (installed)
            *installed << own;
    } else {
        delete own;
    }
    // Qt's own texts: from Qt's folder, or from "translations" beside the
    // program where windeployqt puts them.
    const QStringList dirs {QLibraryInfo::location(QLibraryInfo::TranslationsPath),
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString &dir : dirs) {
        auto *qt = new QTranslator(app);
        if (qt->load(QStringLiteral("qtbase_") + qtLang, dir)) {
            app->installTranslator(qt);
            if (installed)
                *installed << qt;
            break;
        }
        delete qt;
    }
    return ok;
}

} // namespace Language

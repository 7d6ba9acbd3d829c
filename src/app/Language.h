#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

// The language of the user interface: "zh" (the texts as written) or "en".
// Texts sent to devices, peers and files never pass through a translator, so
// the choice changes only what the user reads.
namespace Language {

// "zh" for Chinese locales and for none at all (C, POSIX, empty), else "en".
// Takes POSIX names (zh_CN.UTF-8) and BCP 47 names (zh-Hans-CN).
QString forLocaleName(const QString &name);

// The language asked for: "--lang zh|en" (or "--lang=en") among args wins,
// then the environment value (MARLUNE_LANG), then the locale's language. An
// unknown value is passed over and described in *warning.
QString choose(const QStringList &args, const QString &envValue, const QString &localeName,
    QString *warning = nullptr);

// The name of the system's user-interface locale ("C" when none is set).
QString systemLocaleName();

// Installs the program's translation for lang (built into the program) and
// Qt's own (message-box buttons, file dialogs) where one is found, as
// children of app; adds them to *installed when given. Returns false when
// the program's own translation could not be loaded.
bool install(QCoreApplication *app, const QString &lang, QList<QTranslator *> *installed = nullptr);

} // namespace Language

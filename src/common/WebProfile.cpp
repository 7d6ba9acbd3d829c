#include "WebProfile.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWebEngineProfile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QWebEngineProfile *web_profile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        // A profile without a storage name is off the record.
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    }
    return profile;
}

QString web_engine_blocker(bool root, bool sandboxVariableSet, const QString &chromiumFlags,
    const QStringList &arguments)
{
    const QString noSandbox = QStringLiteral("--no-sandbox");
    if (!root || sandboxVariableSet
        || chromiumFlags.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(noSandbox)
        || arguments.contains(noSandbox))
        return QString();
    return QCoreApplication::translate("MainWindow",
        "网页视图无法以root身份启动：请设置环境变量 QTWEBENGINE_DISABLE_SANDBOX=1 后重新启动程序。");
}

QString web_engine_blocker()
{
    bool root = false;
#ifdef Q_OS_UNIX
    root = ::geteuid() == 0;
#endif
    return web_engine_blocker(root, qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"), QCoreApplication::arguments());
}

QLabel *web_engine_notice(const QString &reason, QWidget *parent)
{
    auto *notice = new QLabel(reason, parent);
    notice->setObjectName(QStringLiteral("web_engine_notice"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return notice;
}

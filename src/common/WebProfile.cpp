#include "WebProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
QtMessageHandler g_nextHandler = nullptr;

// Without GL the platform says once that it cannot make the shared context;
// that is expected here and would only alarm the user.
void quietAboutMissingGl(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("Cannot create platform OpenGL context")))
        return;
    g_nextHandler(type, context, text);
}
} // namespace

void prepare_web_engine()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
#endif
    // Where there is GL, the pages share its contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!g_nextHandler)
        g_nextHandler = qInstallMessageHandler(quietAboutMissingGl);
}

QString web_cache_folder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("web"));
}

QWebEngineProfile *web_profile()
{
    static QPointer<QWebEngineProfile> profile;
    // Held while the process runs: Chromium's disk cache takes one user.
    static std::unique_ptr<QLockFile> cacheLock;
    if (profile)
        return profile;
    const QString folder = web_cache_folder();
    if (!cacheLock && !folder.isEmpty() && QDir().mkpath(folder)) {
        auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("lock")));
        if (lock->tryLock(0))
            cacheLock = std::move(lock);
    }
    if (cacheLock) {
        // A storage name makes the profile keep its files, all of them here.
        profile = new QWebEngineProfile(QStringLiteral("marlune"), QCoreApplication::instance());
        profile->setPersistentStoragePath(QDir(folder).filePath(QStringLiteral("storage")));
        profile->setCachePath(QDir(folder).filePath(QStringLiteral("http")));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setHttpCacheMaximumSize(int(kWebCacheBytes));
    } else {
        // Without a storage name: off the record, everything in memory.
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    }
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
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

#include "Calm.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QtTest>

#include <sys/resource.h>

namespace {

qint64 cpuMicroseconds()
{
    rusage use {};
    getrusage(RUSAGE_SELF, &use);
    return (qint64(use.ru_utime.tv_sec) + use.ru_stime.tv_sec) * 1000000 + use.ru_utime.tv_usec
        + use.ru_stime.tv_usec;
}

} // namespace

Calm measureCalm(int ms)
{
    const int period = 20;
    QElapsedTimer clock;
    qint64 last = 0;
    Calm calm;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(period);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        calm.worstLatenessMs = qMax(calm.worstLatenessMs, now - last - period);
        last = now;
    });
    const qint64 cpu = cpuMicroseconds();
    clock.start();
    timer.start();
    QTest::qWait(ms);
    const qint64 wallUs = qMax<qint64>(1, clock.nsecsElapsed() / 1000);
    calm.worstLatenessMs = qMax(calm.worstLatenessMs, clock.elapsed() - last - period);
    calm.cpuShare = double(cpuMicroseconds() - cpu) / double(wallUs);
    return calm;
}

FileTree fileTree(const QString &root)
{
    FileTree tree;
    const QDir base(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString what;
        if (info.isSymLink())
            what = QStringLiteral("link ") + info.symLinkTarget();
        else if (info.isDir())
            what = QStringLiteral("folder");
        else
            what = QStringLiteral("%1 bytes, %2")
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
        tree.insert(base.relativeFilePath(info.filePath()), what);
    }
    return tree;
}

namespace {

bool isAllowed(const QString &path, const QStringList &allowed)
{
    for (const QString &a : allowed) {
        if (path == a || (a.endsWith(QLatin1Char('/')) && (path + QLatin1Char('/')).startsWith(a)))
            return true;
    }
    return false;
}

} // namespace

QStringList treeChanges(const FileTree &before, const FileTree &after, const QStringList &allowed)
{
    QStringList changes;
    for (auto i = after.cbegin(); i != after.cend(); ++i) {
        if (isAllowed(i.key(), allowed))
            continue;
        if (!before.contains(i.key()))
            changes << QStringLiteral("added ") + i.key();
        else if (before.value(i.key()) != i.value())
            changes << QStringLiteral("changed ") + i.key();
    }
    for (auto i = before.cbegin(); i != before.cend(); ++i) {
        if (!after.contains(i.key()) && !isAllowed(i.key(), allowed))
            changes << QStringLiteral("removed ") + i.key();
    }
    return changes;
}

Sandbox::Sandbox()
{
    if (!m_dir.isValid())
        return;
    const QDir root(m_dir.path());
    const struct {
        const char *variable;
        const char *folder;
    } places[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_STATE_HOME", "home/.local/state"},
        {"XDG_RUNTIME_DIR", "runtime"},
        {"TMPDIR", "tmp"},
    };
    for (const auto &p : places) {
        if (!root.mkpath(QLatin1String(p.folder)))
            return;
        qputenv(p.variable, root.filePath(QLatin1String(p.folder)).toLocal8Bit());
    }
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_valid = root.mkpath(work()) && QDir::setCurrent(root.filePath(work()));
}

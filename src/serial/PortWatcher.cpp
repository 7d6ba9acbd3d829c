#include "PortWatcher.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#ifdef MARLUNE_HAVE_LIBUDEV
#include <libudev.h>
#endif

namespace {
const QString kDevFolder = QStringLiteral("/dev");
}

PortWatcher::PortWatcher(QObject *parent) : QObject(parent), m_folders(new QFileSystemWatcher(this))
{
    connect(m_folders, &QFileSystemWatcher::directoryChanged, this, &PortWatcher::folderChanged);
    watchExtraFolders(qEnvironmentVariable("MARLUNE_EXTRA_PORTS"));
    watchUdev();
#ifdef Q_OS_LINUX
    // udev reports a device once its rules made the node usable; without
    // udev the node itself is the first sign.
    if (!isWatching())
        m_folders->addPath(kDevFolder);
#endif
}

void PortWatcher::watchUdev()
{
#ifdef MARLUNE_HAVE_LIBUDEV
    // Without a running udev daemon the monitor would stay silent forever.
    if (!QFileInfo::exists(QStringLiteral("/run/udev/control")))
        return;
    m_udev = udev_new();
    if (!m_udev)
        return;
    udev_monitor *monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (monitor && udev_monitor_filter_add_match_subsystem_devtype(monitor, "tty", nullptr) >= 0
        && udev_monitor_enable_receiving(monitor) >= 0) {
        m_monitor = monitor;
        m_notifier
            = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &PortWatcher::readNotification);
    } else if (monitor) {
        udev_monitor_unref(monitor);
    }
#endif
}

PortWatcher::~PortWatcher()
{
#ifdef MARLUNE_HAVE_LIBUDEV
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
#endif
}

void PortWatcher::readNotification()
{
#ifdef MARLUNE_HAVE_LIBUDEV
    while (udev_device *dev = udev_monitor_receive_device(m_monitor))
        udev_device_unref(dev);
#endif
    m_stale = true;
    emit changed();
}

void PortWatcher::folderChanged(const QString &folder)
{
    if (folder == kDevFolder)
        m_stale = true;
    emit changed();
}

void PortWatcher::watchExtraFolders(const QString &list)
{
    const QStringList watched = m_folders->directories();
    QStringList folders;
    for (const QString &path : list.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!watched.contains(folder) && !folders.contains(folder) && QFileInfo(folder).isDir())
            folders.append(folder);
    }
    if (!folders.isEmpty())
        m_folders->addPaths(folders);
}

QList<PortInfo> PortWatcher::ports()
{
    const QString extra = qEnvironmentVariable("MARLUNE_EXTRA_PORTS");
    watchExtraFolders(extra);
    if (!isWatching()) {
#ifdef Q_OS_LINUX
        // Device nodes come and go in /dev, which then shows a new time:
        // an unchanged time spares the walk.
        const QDateTime devTime = QFileInfo(kDevFolder).lastModified();
        if (devTime != m_devTime || !devTime.isValid()) {
            m_devTime = devTime;
            m_stale = true;
        }
#else
        m_stale = true;
#endif
    }
    if (m_stale) {
        m_system = PortEnumerator::systemPorts();
        m_stale = false;
    }
    return m_system
        + PortEnumerator::extraPorts(extra, qEnvironmentVariable("MARLUNE_PORT_IDENTITIES"));
}

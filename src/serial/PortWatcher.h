#pragma once

#include "PortEnumerator.h"

#include <QDateTime>
#include <QObject>

class QFileSystemWatcher;
class QSocketNotifier;
struct udev;
struct udev_monitor;

// The port list without walking the system's device tree every second.
// Where udev manages devices, the system's ports are enumerated once and
// again only after udev reports a serial device coming or going. Without
// udev, on Linux they are enumerated again when /dev changed, elsewhere on
// every call. The extra ports (a few paths) are checked on every call.
//
// changed() comes as soon as a device shows up or goes: udev's report, a
// node made or removed in /dev (without udev), a link made or removed in the
// folder of an extra port. A lost port can then be opened again at once
// instead of at the next one-second scan.
class PortWatcher : public QObject {
    Q_OBJECT
public:
    explicit PortWatcher(QObject *parent = nullptr);
    ~PortWatcher() override;

    // Whether udev's device notifications arrive; without them callers
    // compare the lists themselves.
    bool isWatching() const { return m_monitor != nullptr; }
    QList<PortInfo> ports();

signals:
    // A serial device came or went.
    void changed();

private:
    void watchUdev();
    void readNotification();
    void folderChanged(const QString &folder);
    // Watches the folders of the extra ports that exist now; a folder made
    // later is watched from the next call of ports().
    void watchExtraFolders(const QString &list);

    struct udev *m_udev = nullptr;
    struct udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    QFileSystemWatcher *m_folders;
    bool m_stale = true;
    QList<PortInfo> m_system;
    QDateTime m_devTime;
};

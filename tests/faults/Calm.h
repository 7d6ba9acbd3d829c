#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Checks that a program survived a fault quietly: it serves its timers on
// time, spends no CPU while nothing happens, and wrote no file it should not.

// How the event loop fared over a stretch of idle time: the worst lateness
// of a 20 ms timer, and the process's CPU time over wall time (1.0 is one
// core busy the whole time).
struct Calm {
    qint64 worstLatenessMs = 0;
    double cpuShare = 0;
};
Calm measureCalm(int ms);

// Every file, link and folder below root (relative path -> size and
// modification time), to compare before and after.
using FileTree = QMap<QString, QString>;
FileTree fileTree(const QString &root);

// The paths added, changed or removed between two trees, except those in
// allowed (an entry ending in "/" allows a folder and everything in it).
QStringList treeChanges(const FileTree &before, const FileTree &after, const QStringList &allowed);

// A home of the program's own for the whole test: HOME, the XDG folders,
// TMPDIR and the working directory all point into one temporary folder, so
// that any file the program writes lands where the test can see it. Set up
// before the application object exists.
class Sandbox {
public:
    Sandbox();
    bool isValid() const { return m_valid; }
    QString root() const { return m_dir.path(); }
    // The working directory, relative to root().
    static QString work() { return QStringLiteral("work"); }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A pair of connected pseudo-terminals made by socat, standing in for a
// serial cable: whatever is written to one end comes out of the other.
// The ends are links in a temporary directory; stop() ends socat with
// SIGTERM so that it removes them, start() makes them again under the same
// names (a cable pulled out and plugged back in).
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();

    bool start();
    void stop();
    bool isRunning() const;

    QString endA() const { return m_dir.filePath(QStringLiteral("ttyA")); }
    QString endB() const { return m_dir.filePath(QStringLiteral("ttyB")); }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
};

/*
 * Runs socat as a child process that joins two raw, non-echoing pseudo-terminals linked at endA()
 * and endB(). start() first ends any running socat. stop() terminates it and kills it if it
 * lingers.
 */
#include "PtyPair.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

PtyPair::PtyPair() = default;

PtyPair::~PtyPair()
{
    stop();
}

bool PtyPair::start()
{
    stop();
    const QString end = QStringLiteral("pty,raw,echo=0,link=%1");
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start(QStringLiteral("socat"), {end.arg(endA()), end.arg(endB())});
    if (!m_socat.waitForStarted(5000))
        return false;
    QElapsedTimer t;
    t.start();
    // socat makes the links after it has started, so both paths are polled every 10 ms for up to
    // five seconds.
    while (t.elapsed() < 5000) {
        if (QFileInfo::exists(endA()) && QFileInfo::exists(endB()))
            return true;
        QThread::msleep(10);
    }
    return false;
}

void PtyPair::stop()
{
    if (m_socat.state() == QProcess::NotRunning)
        return;
    m_socat.terminate(); // SIGTERM: socat removes its links
    if (!m_socat.waitForFinished(3000)) {
        m_socat.kill();
        m_socat.waitForFinished(3000);
    }
}

bool PtyPair::isRunning() const
{
    return m_socat.state() == QProcess::Running;
}

#include "BenchStats.h"

#include <QFile>
#include <sys/resource.h>

namespace BenchStats {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double peakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0; // kilobytes on Linux
}

double currentRssMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096.0 / (1024 * 1024) : 0;
}

} // namespace BenchStats

LatencyProbe::LatencyProbe(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &LatencyProbe::fired);
}

void LatencyProbe::start()
{
    m_clock.start();
    m_lastNs = 0;
    m_timer.start();
}

void LatencyProbe::stop()
{
    m_timer.stop();
}

void LatencyProbe::fired()
{
    const qint64 now = m_clock.nsecsElapsed();
    const double late = (now - m_lastNs) / 1e6 - 10.0;
    if (late > m_worstMs)
        m_worstMs = late;
    m_lastNs = now;
}

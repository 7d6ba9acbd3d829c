#include "Track.h"

Track::Track(int capacity) : m_capacity(qMax(4, capacity))
{
}

bool Track::append(const TrackPoint &point)
{
    bool thinned = false;
    if (m_points.size() >= m_capacity) {
        const int n = m_points.size();
        const int half = n / 2;
        TrackPoint *p = m_points.data();
        int w = 0;
        for (int i = 0; i < half; i += 2)
            p[w++] = p[i];
        for (int i = half; i < n; ++i)
            p[w++] = p[i];
        m_points.resize(w);
        thinned = true;
    }
    // Grow in steps that never pass the capacity: QVector's own growth
    // would reserve past it.
    if (m_points.size() == m_points.capacity())
        m_points.reserve(qMin(m_capacity, qMax(256, m_points.size() * 2)));
    m_points.append(point);
    ++m_appended;
    return thinned;
}

void Track::clear()
{
    m_points = QVector<TrackPoint>();
    m_appended = 0;
}

#pragma once

#include <QVector>
#include <QtGlobal>
#include <limits>

// One valid fix.
struct TrackPoint {
    enum class Fix : quint8 { Unknown, None, TwoD, ThreeD, Dgps };
    static constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();

    qint64 timeMs = -1; // UTC, milliseconds since 1970; -1 before a date was known
    double latitude = 0; // degrees, north positive
    double longitude = 0; // degrees, east positive
    float altitude = kUnknown; // metres above mean sea level
    float speed = kUnknown; // metres per second
    float course = kUnknown; // degrees from true north
    float hdop = kUnknown;
    qint16 satellites = -1; // used in the fix; -1 unknown
    quint8 quality = 0; // GGA's fix quality (1 GPS, 2 DGPS, 4 RTK...); 0 unknown
    Fix fix = Fix::Unknown;
};

// The fixes of a drive, bounded: when capacity points are held, the older
// half is thinned to every other point, so a long drive keeps its whole
// shape at coarser spacing further back, and memory never grows past
// capacity points.
class Track {
public:
    static const int kDefaultCapacity = 100000;

    explicit Track(int capacity = kDefaultCapacity);

    // Returns true when older points were thinned to make room (a drawn
    // track then has to be drawn anew, not only extended).
    bool append(const TrackPoint &point);
    void clear();

    const QVector<TrackPoint> &points() const { return m_points; }
    int size() const { return m_points.size(); }
    bool isEmpty() const { return m_points.isEmpty(); }
    int capacity() const { return m_capacity; }
    // Points taken since the last clear(), thinned ones included.
    quint64 appended() const { return m_appended; }

private:
    QVector<TrackPoint> m_points;
    int m_capacity;
    quint64 m_appended = 0;
};

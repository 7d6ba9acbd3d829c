#pragma once

#include "NmeaSentence.h"
#include "Track.h"

#include <QDate>
#include <optional>

// Joins the sentences of one fix (RMC, GGA, and the fix type of the last
// GSA) into a track point. RMC and GGA of one epoch carry the same time of
// day; the point comes out as soon as both are there, or when the next
// epoch starts for a receiver that sends only one of them. A point is a
// valid fix: RMC status A (mode indicator not N) or, without RMC, GGA
// quality above 0; with a position in range. Any talker (GP, GN, GB...).
class FixAssembler {
public:
    // A point when this sentence completed one.
    std::optional<TrackPoint> apply(const NmeaSentence &sentence);
    // The epoch held back waiting for its other sentence, if it is a fix.
    std::optional<TrackPoint> flush();
    void clear();

private:
    struct Epoch {
        int msOfDay = -1; // -1: no time field
        bool rmc = false;
        bool gga = false;
        bool rmcValid = false;
        int quality = 0;
        bool hasPosition = false;
        TrackPoint point;
    };
    std::optional<TrackPoint> startEpoch(int msOfDay);
    std::optional<TrackPoint> finish();

    std::optional<Epoch> m_epoch;
    bool m_emitted = false;
    QDate m_date; // from the last RMC
    int m_fixMode = 0; // from the last GSA
};

namespace Nmea {
// "ddmm.mmmm" / "dddmm.mmmm" with its hemisphere letter, in degrees; no
// value when the field is not a coordinate of that kind.
std::optional<double> coordinate(
    const QByteArray &field, const QByteArray &hemisphere, bool latitude);
// "hhmmss[.sss]" in milliseconds since midnight.
std::optional<int> timeOfDay(const QByteArray &field);
// "ddmmyy": years 80-99 are 1980-1999, the rest 2000-2079.
QDate date(const QByteArray &field);
} // namespace Nmea

#pragma once

#include "Constellation.h"
#include "NmeaSentence.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QVector>

// The satellites in view and those used in the fix, from the GSV and GSA
// sentences of every talker, with the DOPs of the last GSA.
//
// GSV: the sentences of one cycle (1 of n ... n of n) of one talker and
// signal id (NMEA 4.1x's last field; none before 4.10) replace that
// talker's and signal's satellites when the cycle is complete; a cycle with
// a sentence lost or out of order changes nothing. A satellite not
// reported for kStaleMs leaves: its talker stopped sending, or its cycles
// keep arriving broken. Satellites are named by system and their own
// number (GLONASS slot, BeiDou PRN 1-63 kept whole); the shared numbering of
// GP and GN sentences (SBAS 33-64, GLONASS 65-96, BeiDou 401-463...) is
// taken apart by range.
//
// GSA: the satellites listed are the used ones of the system the sentence
// speaks for: its talker (GP: GPS and SBAS), or under GN its NMEA 4.1x system
// id, or without one the systems its numbers belong to. A GSA with fix type
// 1 (no fix) clears every used flag. Used sets and DOPs not refreshed for
// kStaleMs are dropped too.
//
// Sentences that do not fit the layout (a field that is not a number where
// one belongs, a value out of range, a sentence number past the count) are
// ignored whole. Time comes in as an argument (milliseconds of any steady
// clock); nothing runs by itself.
class SkyModel {
public:
    static const int kStaleMs = 5000;
    static const int kMaxCycle = 16; // sentences of one GSV cycle (4 satellites each)

    struct Signal {
        int id = 0; // NMEA 4.1x signal id; 0 when the sentence had none
        int cn0 = -1; // dB-Hz; -1 when not tracked (empty field)
    };
    struct Satellite {
        Constellation system = Constellation::Unknown;
        int prn = 0; // its own number within the system
        int elevation = -1; // degrees 0-90; -1 unknown (empty field)
        int azimuth = -1; // degrees 0-359; -1 unknown
        int cn0 = -1; // strongest of its signals; -1 when none is tracked
        QVector<Signal> signalList; // by id
        bool used = false;
    };
    struct Count {
        int inView = 0;
        int used = 0;
        bool operator==(const Count &o) const { return inView == o.inView && used == o.used; }
    };

    SkyModel();

    // Returns whether the model changed. Sentences other than GSV and GSA
    // are ignored. Drops what went stale first.
    bool apply(const NmeaSentence &sentence, qint64 nowMs);
    // Drops satellites, used flags and DOPs not reported for kStaleMs.
    // Returns whether anything left.
    bool expire(qint64 nowMs);
    void clear();

    // Merged over talkers and signals, by system and number.
    QVector<Satellite> satellites() const;
    Count count(Constellation system) const;
    Count total() const;

    // From the last GSA; NaN when unknown.
    double pdop() const { return m_pdop; }
    double hdop() const { return m_hdop; }
    double vdop() const { return m_vdop; }
    // GSA's fix type: 1 none, 2 2D, 3 3D; 0 unknown.
    int fixMode() const { return m_fixMode; }

    // Changes with every change of the model, for redrawing only then.
    quint64 revision() const { return m_revision; }

private:
    struct Entry {
        Constellation system;
        int prn;
        int elevation;
        int azimuth;
        int cn0;
    };
    struct Group {
        QVector<Entry> entries;
        qint64 seenMs = 0;
        // The cycle being received.
        int cycleLength = 0; // 0: none
        int nextSentence = 0;
        QVector<Entry> pending;
    };
    struct UsedSet {
        QSet<int> prns;
        qint64 seenMs = 0;
    };

    bool applyGsv(const NmeaSentence &s, qint64 nowMs);
    bool applyGsa(const NmeaSentence &s, qint64 nowMs);

    // Key: talker, then signal id.
    QMap<QPair<QByteArray, int>, Group> m_groups;
    UsedSet m_used[kConstellations];
    double m_pdop, m_hdop, m_vdop;
    int m_fixMode = 0;
    qint64 m_dopSeenMs = 0;
    quint64 m_revision = 0;
};

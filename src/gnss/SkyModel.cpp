#include "SkyModel.h"

#include <QtMath>
#include <algorithm>

namespace {

// A whole number of digits only; -1 for anything else (empty included).
int number(const QByteArray &field, int max)
{
    if (field.isEmpty() || field.size() > 6)
        return -1;
    int v = 0;
    for (char c : field) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v <= max ? v : -1;
}

// A signed whole number ("-05" for elevations below the horizon).
bool signedNumber(const QByteArray &field, int min, int max, int *out)
{
    const bool negative = field.startsWith('-');
    const int v = number(negative ? field.mid(1) : field, qMax(-min, max));
    if (v < 0)
        return false;
    *out = negative ? -v : v;
    return *out >= min && *out <= max;
}

// Empty, or a decimal number of digits and one "." (DOPs).
bool dop(const QByteArray &field, double *out)
{
    if (field.isEmpty()) {
        *out = qQNaN();
        return true;
    }
    int dots = 0;
    for (char c : field) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    if (dots > 1 || field.size() > 8)
        return false;
    bool ok = false;
    *out = field.toDouble(&ok);
    return ok;
}

int hexDigit(const QByteArray &field)
{
    if (field.size() != 1)
        return -1;
    const char c = field.at(0);
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The system of a satellite number as a sentence of this talker gives it.
Constellation systemOf(const QByteArray &talker, int number)
{
    const Constellation byTalker = Gnss::ofTalker(talker);
    return byTalker != Constellation::Unknown ? byTalker : Gnss::ofSharedNumber(number);
}

} // namespace

SkyModel::SkyModel() : m_pdop(qQNaN()), m_hdop(qQNaN()), m_vdop(qQNaN())
{
}

bool SkyModel::apply(const NmeaSentence &s, qint64 nowMs)
{
    bool changed = expire(nowMs);
    if (s.type == "GSV")
        changed |= applyGsv(s, nowMs);
    else if (s.type == "GSA")
        changed |= applyGsa(s, nowMs);
    return changed;
}

bool SkyModel::applyGsv(const NmeaSentence &s, qint64 nowMs)
{
    const QList<QByteArray> &f = s.fields;
    if (f.size() < 3)
        return false;
    const int satFields = f.size() - 3;
    // Four fields a satellite, at most four satellites, then NMEA 4.1x's
    // signal id or nothing.
    if (satFields % 4 > 1 || satFields > 17)
        return false;
    const int length = number(f.at(0), kMaxCycle);
    const int index = number(f.at(1), kMaxCycle);
    if (length < 1 || index < 1 || index > length || number(f.at(2), 999) < 0)
        return false;
    int signal = 0;
    if (satFields % 4 == 1) {
        signal = hexDigit(f.last());
        if (signal < 0)
            return false;
    }

    QVector<Entry> entries;
    for (int k = 0; k < satFields / 4; ++k) {
        const int i = 3 + 4 * k;
        const QByteArray &prnField = f.at(i);
        if (prnField.isEmpty()) {
            // An unused slot: all four empty.
            if (!f.at(i + 1).isEmpty() || !f.at(i + 2).isEmpty() || !f.at(i + 3).isEmpty())
                return false;
            continue;
        }
        const int shared = number(prnField, 999);
        if (shared < 0)
            return false;
        Entry e {Constellation::Unknown, 0, -1, -1, -1};
        if (!f.at(i + 1).isEmpty() && !signedNumber(f.at(i + 1), -90, 90, &e.elevation))
            return false;
        if (!f.at(i + 2).isEmpty() && (e.azimuth = number(f.at(i + 2), 360)) < 0)
            return false;
        if (e.azimuth == 360)
            e.azimuth = 0;
        if (!f.at(i + 3).isEmpty() && (e.cn0 = number(f.at(i + 3), 99)) < 0)
            return false;
        e.system = systemOf(s.talker, shared);
        e.prn = Gnss::ownNumber(e.system, shared);
        // Number 0 and numbers of no known system are placeholders.
        if (e.system == Constellation::Unknown || e.prn == 0)
            continue;
        entries.append(e);
    }

    Group &g = m_groups[qMakePair(s.talker, signal)];
    if (index == 1) {
        g.cycleLength = length;
        g.nextSentence = 1;
        g.pending.clear();
    } else if (g.cycleLength != length || g.nextSentence != index) {
        // A sentence went missing: this cycle is lost, the last one stays.
        g.cycleLength = 0;
        g.pending.clear();
        return false;
    }
    g.pending += entries;
    ++g.nextSentence;
    if (index < length)
        return false;

    // Complete: the cycle replaces what this talker and signal said before.
    QVector<Entry> done;
    for (const Entry &e : qAsConst(g.pending)) {
        const auto same = [&e](const Entry &o) { return o.system == e.system && o.prn == e.prn; };
        const auto it = std::find_if(done.begin(), done.end(), same);
        if (it != done.end())
            *it = e;
        else
            done.append(e);
    }
    g.pending.clear();
    g.cycleLength = 0;
    g.seenMs = nowMs;
    const auto sameEntry = [](const Entry &a, const Entry &b) {
        return a.system == b.system && a.prn == b.prn && a.elevation == b.elevation
            && a.azimuth == b.azimuth && a.cn0 == b.cn0;
    };
    const bool changed
        = !std::equal(done.begin(), done.end(), g.entries.begin(), g.entries.end(), sameEntry);
    g.entries = done;
    if (changed)
        ++m_revision;
    return changed;
}

bool SkyModel::applyGsa(const NmeaSentence &s, qint64 nowMs)
{
    const QList<QByteArray> &f = s.fields;
    // Mode, fix type, 12 satellites, PDOP, HDOP, VDOP, and NMEA 4.1x's system id.
    if (f.size() != 17 && f.size() != 18)
        return false;
    const int fix = number(f.at(1), 3);
    if (fix < 1)
        return false;
    double pdop, hdop, vdop;
    if (!dop(f.at(14), &pdop) || !dop(f.at(15), &hdop) || !dop(f.at(16), &vdop))
        return false;
    Constellation declared = Gnss::ofTalker(s.talker);
    bool gpsFamily = s.talker == "GP";
    if (f.size() == 18) {
        const int id = hexDigit(f.at(17));
        if (id < 0)
            return false;
        if (declared == Constellation::Unknown) {
            declared = Gnss::ofSystemId(id);
            // NMEA 4.10 receivers report SBAS and QZSS under GPS's id.
            gpsFamily = gpsFamily || declared == Constellation::Gps;
        }
    }
    if (gpsFamily)
        declared = Constellation::Unknown;

    QSet<int> used[kConstellations];
    bool covered[kConstellations] = {};
    if (declared != Constellation::Unknown)
        covered[int(declared)] = true;
    if (gpsFamily)
        covered[int(Constellation::Gps)] = covered[int(Constellation::Sbas)] = true;
    for (int i = 2; i < 14; ++i) {
        if (f.at(i).isEmpty())
            continue;
        const int shared = number(f.at(i), 999);
        if (shared < 0)
            return false;
        Constellation system = declared;
        if (system == Constellation::Unknown)
            system = Gnss::ofSharedNumber(shared);
        const int prn = Gnss::ownNumber(system, shared);
        if (system == Constellation::Unknown || prn == 0)
            continue;
        used[int(system)].insert(prn);
        covered[int(system)] = true;
    }

    bool changed = false;
    for (int c = 0; c < kConstellations; ++c) {
        if (fix == 1)
            used[c].clear();
        if (fix == 1 || covered[c]) {
            changed |= m_used[c].prns != used[c];
            m_used[c].prns = used[c];
            m_used[c].seenMs = nowMs;
        }
    }
    const auto differs = [](double a, double b) { return !(a == b || (qIsNaN(a) && qIsNaN(b))); };
    changed |= differs(pdop, m_pdop) || differs(hdop, m_hdop) || differs(vdop, m_vdop)
        || fix != m_fixMode;
    m_pdop = pdop;
    m_hdop = hdop;
    m_vdop = vdop;
    m_fixMode = fix;
    m_dopSeenMs = nowMs;
    if (changed)
        ++m_revision;
    return changed;
}

bool SkyModel::expire(qint64 nowMs)
{
    bool changed = false;
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        Group &g = it.value();
        if (!g.entries.isEmpty() && nowMs - g.seenMs > kStaleMs) {
            g.entries.clear();
            changed = true;
        }
        if (g.entries.isEmpty() && g.cycleLength == 0)
            it = m_groups.erase(it);
        else
            ++it;
    }
    for (UsedSet &u : m_used) {
        if (!u.prns.isEmpty() && nowMs - u.seenMs > kStaleMs) {
            u.prns.clear();
            changed = true;
        }
    }
    if (m_fixMode != 0 && nowMs - m_dopSeenMs > kStaleMs) {
        m_pdop = m_hdop = m_vdop = qQNaN();
        m_fixMode = 0;
        changed = true;
    }
    if (changed)
        ++m_revision;
    return changed;
}

void SkyModel::clear()
{
    m_groups.clear();
    for (UsedSet &u : m_used)
        u = UsedSet();
    m_pdop = m_hdop = m_vdop = qQNaN();
    m_fixMode = 0;
    ++m_revision;
}

QVector<SkyModel::Satellite> SkyModel::satellites() const
{
    QMap<QPair<int, int>, Satellite> merged;
    for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
        const int signal = it.key().second;
        for (const Entry &e : it.value().entries) {
            Satellite &sat = merged[qMakePair(int(e.system), e.prn)];
            sat.system = e.system;
            sat.prn = e.prn;
            // Signals of one satellite share its position; the first known wins.
            if (sat.elevation < 0)
                sat.elevation = e.elevation;
            if (sat.azimuth < 0)
                sat.azimuth = e.azimuth;
            sat.cn0 = qMax(sat.cn0, e.cn0);
            auto pos = std::find_if(sat.signalList.begin(), sat.signalList.end(),
                [signal](const Signal &x) { return x.id >= signal; });
            if (pos != sat.signalList.end() && pos->id == signal)
                pos->cn0 = qMax(pos->cn0, e.cn0);
            else
                sat.signalList.insert(pos, Signal {signal, e.cn0});
        }
    }
    QVector<Satellite> out;
    out.reserve(merged.size());
    for (Satellite &sat : merged) {
        sat.used = m_used[int(sat.system)].prns.contains(sat.prn);
        out.append(sat);
    }
    return out;
}

SkyModel::Count SkyModel::count(Constellation system) const
{
    Count c;
    if (system == Constellation::Unknown)
        return c;
    QSet<int> seen;
    for (const Group &g : m_groups) {
        for (const Entry &e : g.entries) {
            if (e.system == system)
                seen.insert(e.prn);
        }
    }
    c.inView = seen.size();
    c.used = m_used[int(system)].prns.size();
    return c;
}

SkyModel::Count SkyModel::total() const
{
    Count t;
    for (int i = 0; i < kConstellations; ++i) {
        const Count c = count(Constellation(i));
        t.inView += c.inView;
        t.used += c.used;
    }
    return t;
}

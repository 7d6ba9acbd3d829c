#include "FixAssembler.h"

#include <QDateTime>
#include <QTime>

namespace {

bool digits(const QByteArray &s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A plain decimal number: digits, at most one ".", an optional "-".
std::optional<double> decimal(const QByteArray &field)
{
    if (field.isEmpty() || field.size() > 12)
        return std::nullopt;
    const QByteArray body = field.startsWith('-') ? field.mid(1) : field;
    const int dot = body.indexOf('.');
    if (!digits(dot < 0 ? body : body.left(dot) + body.mid(dot + 1)) || body == ".")
        return std::nullopt;
    return field.toDouble();
}

} // namespace

namespace Nmea {

std::optional<double> coordinate(
    const QByteArray &field, const QByteArray &hemisphere, bool latitude)
{
    const int dot = field.indexOf('.');
    const int whole = dot < 0 ? field.size() : dot;
    const int degreeDigits = whole - 2;
    if (degreeDigits < 1 || degreeDigits > (latitude ? 2 : 3) || field.size() > 16)
        return std::nullopt;
    const QByteArray deg = field.left(degreeDigits);
    const QByteArray minutes = field.mid(degreeDigits);
    if (!digits(deg) || !digits(minutes.left(2)))
        return std::nullopt;
    if (dot >= 0 && dot + 1 < field.size() && !digits(field.mid(dot + 1)))
        return std::nullopt;
    const double m = minutes.toDouble();
    double v = deg.toInt() + m / 60.0;
    if (m >= 60.0 || v > (latitude ? 90.0 : 180.0))
        return std::nullopt;
    if (hemisphere == (latitude ? "S" : "W"))
        v = -v;
    else if (hemisphere != (latitude ? "N" : "E"))
        return std::nullopt;
    return v;
}

std::optional<int> timeOfDay(const QByteArray &field)
{
    if (field.size() < 6 || !digits(field.left(6)))
        return std::nullopt;
    const int h = field.left(2).toInt(), m = field.mid(2, 2).toInt(), s = field.mid(4, 2).toInt();
    int ms = 0;
    if (field.size() > 6) {
        const QByteArray fraction = field.mid(7);
        if (field.at(6) != '.' || (!fraction.isEmpty() && !digits(fraction)))
            return std::nullopt;
        ms = (fraction + "000").left(3).toInt();
    }
    // 60: a leap second.
    if (h > 23 || m > 59 || s > 60)
        return std::nullopt;
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

QDate date(const QByteArray &field)
{
    if (field.size() != 6 || !digits(field))
        return QDate();
    const int yy = field.mid(4, 2).toInt();
    return QDate(yy >= 80 ? 1900 + yy : 2000 + yy, field.mid(2, 2).toInt(), field.left(2).toInt());
}

} // namespace Nmea

std::optional<TrackPoint> FixAssembler::apply(const NmeaSentence &s)
{
    const QList<QByteArray> &f = s.fields;
    if (s.type == "GSA") {
        if (f.size() >= 2 && (f.at(1) == "1" || f.at(1) == "2" || f.at(1) == "3"))
            m_fixMode = f.at(1).toInt();
        return std::nullopt;
    }
    const bool rmc = s.type == "RMC" && f.size() >= 9;
    const bool gga = s.type == "GGA" && f.size() >= 9;
    if (!rmc && !gga)
        return std::nullopt;

    const std::optional<int> time = Nmea::timeOfDay(f.at(0));
    std::optional<TrackPoint> out;
    if (!m_epoch || !time || m_epoch->msOfDay != *time || (rmc && m_epoch->rmc)
        || (gga && m_epoch->gga))
        out = startEpoch(time.value_or(-1));
    Epoch &e = *m_epoch;
    TrackPoint &p = e.point;

    if (rmc) {
        e.rmc = true;
        // The mode indicator of NMEA 2.3 and later: N is no fix.
        e.rmcValid = f.at(1) == "A" && !(f.size() >= 12 && f.at(11) == "N");
        const QDate d = Nmea::date(f.at(8));
        if (d.isValid())
            m_date = d;
        if (!e.hasPosition) {
            const auto lat = Nmea::coordinate(f.at(2), f.at(3), true);
            const auto lon = Nmea::coordinate(f.at(4), f.at(5), false);
            if (lat && lon) {
                p.latitude = *lat;
                p.longitude = *lon;
                e.hasPosition = true;
            }
        }
        if (const auto knots = decimal(f.at(6)); knots && *knots >= 0)
            p.speed = float(*knots * 1852.0 / 3600.0);
        if (const auto course = decimal(f.at(7)); course && *course >= 0 && *course < 360)
            p.course = float(*course);
    } else {
        e.gga = true;
        e.quality = digits(f.at(5)) && f.at(5).size() == 1 ? f.at(5).toInt() : 0;
        const auto lat = Nmea::coordinate(f.at(1), f.at(2), true);
        const auto lon = Nmea::coordinate(f.at(3), f.at(4), false);
        if (lat && lon) {
            p.latitude = *lat;
            p.longitude = *lon;
            e.hasPosition = true;
        }
        if (digits(f.at(6)) && f.at(6).size() <= 3)
            p.satellites = qint16(f.at(6).toInt());
        if (const auto hdop = decimal(f.at(7)); hdop && *hdop >= 0)
            p.hdop = float(*hdop);
        if (const auto alt = decimal(f.at(8)))
            p.altitude = float(*alt);
        p.quality = quint8(e.quality);
    }
    // A new epoch holds one sentence, so out and a complete one never meet.
    if (e.rmc && e.gga && !out)
        return finish();
    return out;
}

std::optional<TrackPoint> FixAssembler::startEpoch(int msOfDay)
{
    std::optional<TrackPoint> out = finish();
    m_epoch = Epoch();
    m_epoch->msOfDay = msOfDay;
    m_emitted = false;
    return out;
}

std::optional<TrackPoint> FixAssembler::finish()
{
    if (!m_epoch || m_emitted)
        return std::nullopt;
    m_emitted = true;
    const Epoch &e = *m_epoch;
    const bool valid = e.rmc ? e.rmcValid : e.quality > 0;
    if (!valid || !e.hasPosition)
        return std::nullopt;
    TrackPoint p = e.point;
    if (m_date.isValid() && e.msOfDay >= 0) {
        p.timeMs = QDateTime(m_date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() + e.msOfDay;
    }
    if (e.quality == 2 || e.quality == 4 || e.quality == 5)
        p.fix = TrackPoint::Fix::Dgps;
    else if (m_fixMode == 3)
        p.fix = TrackPoint::Fix::ThreeD;
    else if (m_fixMode == 2)
        p.fix = TrackPoint::Fix::TwoD;
    return p;
}

std::optional<TrackPoint> FixAssembler::flush()
{
    return finish();
}

void FixAssembler::clear()
{
    m_epoch.reset();
    m_emitted = false;
    m_date = QDate();
    m_fixMode = 0;
}

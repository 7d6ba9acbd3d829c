#include "NmeaWriter.h"

#include "Conversions.h"

#include <cmath>

namespace NmeaWriter {

QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

namespace {
QByteArray degreeMinutes(double degrees, int width, char positive, char negative)
{
    const double a = std::fabs(degrees);
    int d = int(a);
    double m = (a - d) * 60;
    // Round to five decimals without ever printing 60 minutes.
    m = std::round(m * 100000) / 100000;
    if (m >= 60) {
        m = 0;
        ++d;
    }
    return QByteArray::number(d).rightJustified(width, '0')
        + QByteArray::number(m, 'f', 5).rightJustified(8, '0') + ','
        + (degrees < 0 ? negative : positive);
}
} // namespace

QByteArray latitude(double degrees)
{
    return degreeMinutes(degrees, 2, 'N', 'S');
}

QByteArray longitude(double degrees)
{
    return degreeMinutes(degrees, 3, 'E', 'W');
}

QByteArray epoch(const Fix &f, const QByteArray &talker)
{
    const QByteArray time = f.utc.time().toString(QStringLiteral("hhmmss.zzz")).left(9).toLatin1();
    const QByteArray date = f.utc.date().toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray pos = latitude(f.lat) + ',' + longitude(f.lon);
    const QByteArray knots = QByteArray::number(f.speed * 3600 / 1852, 'f', 2);
    const QByteArray kmh = QByteArray::number(f.speed * 3.6, 'f', 2);
    const QByteArray course = QByteArray::number(f.course, 'f', 1);
    QByteArray out;
    out += sentence(
        talker + "RMC," + time + ",A," + pos + ',' + knots + ',' + course + ',' + date + ",,,A");
    out += sentence(talker + "VTG," + course + ",T,,M," + knots + ",N," + kmh + ",K,A");
    out += sentence(talker + "GGA," + time + ',' + pos + ",1,"
        + QByteArray::number(f.used).rightJustified(2, '0') + ",0.9,"
        + QByteArray::number(f.altitude, 'f', 1) + ",M,-8.0,M,,");
    out += sentence(talker + "GSA,A,3,01,02,03,04,05,06,07,08,,,,,1.5,0.9,1.2");
    out += sentence(talker + "GSV,1,1," + QByteArray::number(f.inView).rightJustified(2, '0')
        + ",01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45");
    return out;
}

Satellite multiSatellite(int system, int i)
{
    return {
        10 + (7 * i + 11 * system) % 80, (37 * i + 97 * system) % 360, 20 + (3 * i + system) % 30};
}

QByteArray multiEpoch(const Fix &f, bool satellites)
{
    const QByteArray time = f.utc.time().toString(QStringLiteral("hhmmss.zzz")).left(9).toLatin1();
    const QByteArray date = f.utc.date().toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray pos = latitude(f.lat) + ',' + longitude(f.lon);
    const QByteArray knots = QByteArray::number(f.speed * 3600 / 1852, 'f', 3);
    const QByteArray kmh = QByteArray::number(f.speed * 3.6, 'f', 3);
    const QByteArray course = QByteArray::number(f.course, 'f', 2);
    QByteArray out;
    out += sentence(
        "GNRMC," + time + ",A," + pos + ',' + knots + ',' + course + ',' + date + ",,,A,V");
    out += sentence("GNVTG," + course + ",T,,M," + knots + ",N," + kmh + ",K,A");
    out += sentence("GNGGA," + time + ',' + pos + ",1,"
        + QByteArray::number(f.used).rightJustified(2, '0') + ",0.68,"
        + QByteArray::number(f.altitude, 'f', 1) + ",M,-8.0,M,,");
    // System id (NMEA 4.10), talker of its GSV, satellite numbers.
    struct System {
        const char *id;
        const char *talker;
        int first;
        int count;
    };
    static const System systems[]
        = {{"1", "GP", 2, 12}, {"2", "GL", 65, 8}, {"3", "GA", 1, 7}, {"4", "GB", 6, 6}};
    for (const System &s : systems) {
        QByteArray used;
        for (int i = 0; i < 12; ++i)
            used += ','
                + (i < s.count / 2 ? QByteArray::number(s.first + 2 * i).rightJustified(2, '0')
                                   : QByteArray());
        out += sentence(QByteArray("GNGSA,A,3") + used + ",1.21,0.68,1.00," + s.id);
    }
    if (!satellites)
        return out;
    for (const System &s : systems) {
        const int messages = (s.count + 3) / 4;
        const int k = int(&s - systems); // each system in its own part of the sky
        for (int m = 0; m < messages; ++m) {
            QByteArray body = QByteArray(s.talker) + "GSV," + QByteArray::number(messages) + ','
                + QByteArray::number(m + 1) + ','
                + QByteArray::number(s.count).rightJustified(2, '0');
            for (int i = 4 * m; i < qMin(s.count, 4 * m + 4); ++i) {
                const Satellite sat = multiSatellite(k, i);
                body += ',' + QByteArray::number(s.first + 2 * i).rightJustified(2, '0') + ','
                    + QByteArray::number(sat.elevation) + ','
                    + QByteArray::number(sat.azimuth).rightJustified(3, '0') + ','
                    + QByteArray::number(sat.cn0);
            }
            out += sentence(body + ',' + s.id);
        }
    }
    return out;
}

Fix moved(const Fix &f, double dt)
{
    constexpr double kMetresPerDegree = 111320.0;
    constexpr double kPi = 3.14159265358979323846;
    Fix next = f;
    const double d = f.speed * dt;
    const double course = f.course * kPi / 180;
    next.lat += d * std::cos(course) / kMetresPerDegree;
    next.lon += d * std::sin(course) / (kMetresPerDegree * std::cos(f.lat * kPi / 180));
    next.utc = f.utc.addMSecs(qint64(dt * 1000));
    return next;
}

QByteArray file(const QString &name, const QByteArray &data)
{
    return "$KZFLE," + QByteArray::number(data.size()) + ',' + text_to_bytes(name) + '*' + data;
}

} // namespace NmeaWriter

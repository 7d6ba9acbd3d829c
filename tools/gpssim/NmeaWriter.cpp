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

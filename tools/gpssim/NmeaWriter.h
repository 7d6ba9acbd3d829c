#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Sentences as a GPS receiver or a board writes them, for the simulator,
// the tests and the benchmarks.
namespace NmeaWriter {

// "$" body "*" checksum CR LF.
QByteArray sentence(const QByteArray &body);

// ddmm.mmmmm,N (latitude) or dddmm.mmmmm,E (longitude), hemisphere from
// the sign.
QByteArray latitude(double degrees);
QByteArray longitude(double degrees);

struct Fix {
    double lat = 39.9687233;
    double lon = 116.3427966;
    double speed = 0; // m/s
    double course = 0; // degrees from north
    double altitude = 50;
    int used = 8;
    int inView = 12;
    QDateTime utc = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
};

// One second's sentences: RMC, VTG, GGA, GSA and GSV, with this talker.
QByteArray epoch(const Fix &fix, const QByteArray &talker = "GP");

// One epoch of a multi-constellation receiver (NMEA 4.10, talker GN): RMC,
// VTG, GGA and a GSA for each of GPS, GLONASS, Galileo and BeiDou. With
// satellites, also each system's GSV report, which receivers send at most
// once a second: 12 GPS, 8 GLONASS, 7 Galileo and 6 BeiDou satellites, 33
// in view (fix.inView is not used).
QByteArray multiEpoch(const Fix &fix, bool satellites);
// Where multiEpoch puts satellite i (from 0) of system k (0 GPS, 1 GLONASS,
// 2 Galileo, 3 BeiDou): the first half of each system's satellites are the
// used ones.
struct Satellite {
    int elevation;
    int azimuth;
    int cn0;
};
Satellite multiSatellite(int system, int i);

// The fix after moving for dt seconds at its speed and course.
Fix moved(const Fix &fix, double dt);

// A board's file: "$KZFLE,size,name*" and then the bytes themselves.
QByteArray file(const QString &name, const QByteArray &data);

} // namespace NmeaWriter

// A receiver at 10 Hz for four hours of simulated time, through the whole
// core path a GPS tab would run: bytes -> sentences -> sky model and fixes
// -> the bounded track; then the GPX export of the whole track.
//
// Prints, every simulated half hour: points held, memory (resident set),
// and the CPU spent per hour of data. The track passes its 100,000-point
// bound after 2.8 hours: points and memory must stay flat from there.
#include "BenchStats.h"
#include "FixAssembler.h"
#include "GpxWriter.h"
#include "SkyModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtMath>
#include <cstdio>

namespace {

QByteArray sentence(const QByteArray &body)
{
    return "$" + body + "*"
        + QByteArray::number(NmeaSentence::checksum(body), 16).rightJustified(2, '0').toUpper()
        + "\r\n";
}

QByteArray coordinate(double v, bool latitude)
{
    const double a = qAbs(v);
    const int deg = int(a);
    return QByteArray::number(deg).rightJustified(latitude ? 2 : 3, '0')
        + QByteArray::number((a - deg) * 60.0, 'f', 6).rightJustified(9, '0') + ","
        + (latitude ? (v < 0 ? "S" : "N") : (v < 0 ? "W" : "E"));
}

// One epoch as a u-blox receiver sends it: RMC, GGA, four GSA, GSV of four
// systems.
QByteArray epoch(qint64 i, double lat, double lon)
{
    const QDateTime t = QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC).addMSecs(i * 100);
    const QByteArray time = t.toString(QStringLiteral("HHmmss.zz")).toLatin1();
    const QByteArray date = t.toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray pos = coordinate(lat, true) + "," + coordinate(lon, false);
    QByteArray out;
    out += sentence("GNRMC," + time + ",A," + pos + ",23.3,45.0," + date + ",,,A,V");
    out += sentence("GNGGA," + time + "," + pos + ",1,18,0.7,44.0,M,-8.5,M,,");
    out += sentence("GNGSA,A,3,02,05,13,15,18,20,29,,,,,,1.32,0.68,1.13,1");
    out += sentence("GNGSA,A,3,66,67,76,77,,,,,,,,,1.32,0.68,1.13,2");
    out += sentence("GNGSA,A,3,04,09,11,36,,,,,,,,,1.32,0.68,1.13,3");
    out += sentence("GNGSA,A,3,07,10,38,40,59,,,,,,,,1.32,0.68,1.13,4");
    if (i % 10 == 0) { // GSV once a second
        out += sentence("GPGSV,2,1,08,02,45,120,44,05,60,300,46,13,30,050,40,15,20,200,38,1");
        out += sentence("GPGSV,2,2,08,18,70,010,48,20,15,250,35,29,40,330,42,30,05,100,,1");
        out += sentence("GLGSV,1,1,04,66,35,060,40,67,50,140,42,76,25,230,38,77,65,310,44,1");
        out += sentence("GAGSV,1,1,04,04,40,080,41,09,55,180,43,11,20,280,36,36,35,010,39,7");
        out += sentence("GBGSV,2,1,05,07,60,200,40,10,45,100,38,38,30,300,37,40,70,040,45,1");
        out += sentence("GBGSV,2,2,05,59,35,150,35,1");
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int hours = argc > 1 ? QByteArray(argv[1]).toInt() : 4;
    NmeaReader reader;
    SkyModel sky;
    FixAssembler fixes;
    Track track;
    QVector<NmeaSentence> sentences;
    double lat = 39.9087243, lon = 116.3974785, heading = 0;
    quint64 bytes = 0;
    double cpu = BenchStats::cpuSeconds();
    std::printf(
        "%8s %10s %10s %12s %14s\n", "hours", "points", "RSS MiB", "MiB in track", "CPU s / hour");
    const qint64 perHour = 36000;
    for (qint64 i = 0; i < hours * perHour; ++i) {
        heading = std::fmod(heading + 0.3 * qSin(i / 3000.0), 360.0);
        lat += 1.2 * qCos(qDegreesToRadians(heading)) / 111320.0;
        lon += 1.2 * qSin(qDegreesToRadians(heading)) / (111320.0 * qCos(qDegreesToRadians(lat)));
        const QByteArray chunk = epoch(i, lat, lon);
        bytes += chunk.size();
        sentences.clear();
        reader.feed(chunk, sentences);
        for (const NmeaSentence &s : qAsConst(sentences)) {
            sky.apply(s, i * 100);
            if (const auto p = fixes.apply(s))
                track.append(*p);
        }
        if ((i + 1) % (perHour / 2) == 0) {
            const double now = BenchStats::cpuSeconds();
            std::printf("%8.1f %10d %10.1f %12.1f %14.2f\n", (i + 1) / double(perHour),
                track.size(), BenchStats::currentRssMiB(),
                track.points().capacity() * sizeof(TrackPoint) / 1048576.0, (now - cpu) * 2);
            cpu = now;
        }
    }
    std::printf(
        "NMEA read: %.1f MiB, %llu sentences, %llu rejected; satellites in view %d, used %d\n",
        bytes / 1048576.0, static_cast<unsigned long long>(reader.sentences()),
        static_cast<unsigned long long>(reader.rejected()), sky.total().inView, sky.total().used);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.gpx"));
    QElapsedTimer timer;
    timer.start();
    const double rssBefore = BenchStats::currentRssMiB();
    QString error;
    const bool ok = GpxWriter::save(track.points(), path, &error);
    std::printf("GPX export of %d points: %s, %.1f MiB in %lld ms, RSS %.1f -> %.1f MiB\n",
        track.size(), ok ? "written" : qPrintable(error), QFileInfo(path).size() / 1048576.0,
        static_cast<long long>(timer.elapsed()), rssBefore, BenchStats::currentRssMiB());
    return ok ? 0 : 1;
}

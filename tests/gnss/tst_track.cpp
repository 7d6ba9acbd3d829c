// Fixes from RMC/GGA/GSA into track points, the bounded track, and GPX 1.1
// export checked by xmllint against the GPX 1.1 schema.
#include <QtGlobal> // before FileSizeLimit.h, which asks Q_OS_UNIX

#include "FileSizeLimit.h"
#include "FixAssembler.h"
#include "GpxWriter.h"
#include "NmeaText.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtMath>
#include <QtTest>

namespace {

QString describe(const TrackPoint &p)
{
    const auto f = [](float v, int decimals) {
        return qIsNaN(v) ? QStringLiteral("-") : QString::number(double(v), 'f', decimals);
    };
    static const char *const fixes[] = {"unknown", "none", "2d", "3d", "dgps"};
    return QStringLiteral("%1 %2,%3 alt %4 v %5 c %6 sat %7 hdop %8 q%9 %10")
        .arg(p.timeMs < 0
                ? QStringLiteral("-")
                : QDateTime::fromMSecsSinceEpoch(p.timeMs, Qt::UTC).toString(Qt::ISODateWithMs))
        .arg(p.latitude, 0, 'f', 7)
        .arg(p.longitude, 0, 'f', 7)
        .arg(f(p.altitude, 1), f(p.speed, 3), f(p.course, 1))
        .arg(p.satellites)
        .arg(f(p.hdop, 1))
        .arg(p.quality)
        .arg(QLatin1String(fixes[int(p.fix)]));
}

QStringList assemble(const QByteArray &stream)
{
    NmeaReader reader;
    QVector<NmeaSentence> sentences;
    reader.feed(stream, sentences);
    FixAssembler fixes;
    QStringList out;
    for (const auto &s : sentences) {
        if (const auto p = fixes.apply(s))
            out << describe(*p);
    }
    if (const auto p = fixes.flush())
        out << describe(*p);
    return out;
}

// "ddmm.mmmmmm,N" / "dddmm.mmmmmm,E" for a coordinate in degrees.
QByteArray nmeaCoordinate(double v, bool latitude)
{
    const double a = qAbs(v);
    const int deg = int(a);
    const QByteArray minutes = QByteArray::number((a - deg) * 60.0, 'f', 6).rightJustified(9, '0');
    return QByteArray::number(deg).rightJustified(latitude ? 2 : 3, '0') + minutes + ","
        + (latitude ? (v < 0 ? "S" : "N") : (v < 0 ? "W" : "E"));
}

struct Drive {
    QByteArray nmea;
    std::vector<TrackPoint> expected; // the fixes the receiver reported, in order
};

// Ten minutes of a car at 5 Hz around Beijing: turning, speeding up and
// slowing down, a stretch with DGPS, one with a 2D fix, and a tunnel where
// the receiver loses the fix. Starts a minute before midnight UTC.
Drive tenMinuteDrive()
{
    Drive d;
    const QDateTime start(QDate(2024, 5, 31), QTime(23, 59, 0), Qt::UTC);
    double lat = 39.9087243, lon = 116.3974785, heading = 30.0;
    for (int i = 0; i < 10 * 60 * 5; ++i) {
        const QDateTime t = start.addMSecs(i * 200);
        const double speed = 8.0 + 6.0 * qSin(i / 400.0); // m/s
        heading = std::fmod(heading + 0.05 * qSin(i / 97.0) * 5 + 360.0, 360.0);
        lat += speed * 0.2 * qCos(qDegreesToRadians(heading)) / 111320.0;
        lon += speed * 0.2 * qSin(qDegreesToRadians(heading))
            / (111320.0 * qCos(qDegreesToRadians(lat)));
        const bool tunnel = i >= 1500 && i < 1600;
        const int quality = tunnel ? 0 : (i >= 500 && i < 800 ? 2 : 1);
        const int mode = tunnel ? 1 : (i >= 2000 && i < 2100 ? 2 : 3);
        const double alt = 44.0 + 5.0 * qSin(i / 300.0);
        const int sats = 9 + (i / 700) % 5;
        const double hdop = 0.7 + 0.1 * ((i / 50) % 6);
        const QByteArray time = t.toString(QStringLiteral("HHmmss.zzz")).toLatin1().left(9);
        const QByteArray date = t.toString(QStringLiteral("ddMMyy")).toLatin1();
        const QByteArray latText = nmeaCoordinate(lat, true), lonText = nmeaCoordinate(lon, false);
        const double knots = speed * 3600.0 / 1852.0;
        d.nmea += nmea("GNRMC," + time + (tunnel ? ",V," : ",A,") + latText + "," + lonText + ","
            + QByteArray::number(knots, 'f', 3) + "," + QByteArray::number(heading, 'f', 2) + ","
            + date + ",,,A,V");
        d.nmea += nmea("GNGGA," + time + "," + latText + "," + lonText + ","
            + QByteArray::number(quality) + "," + QByteArray::number(sats).rightJustified(2, '0')
            + "," + QByteArray::number(hdop, 'f', 2) + "," + QByteArray::number(alt, 'f', 1)
            + ",M,-8.5,M,,");
        d.nmea += nmea("GNGSA,A," + QByteArray::number(mode) + ",01,02,03,04,05,06,07,08,09,,,,"
            + QByteArray::number(hdop * 1.7, 'f', 2) + "," + QByteArray::number(hdop, 'f', 2) + ","
            + QByteArray::number(hdop * 1.4, 'f', 2) + ",1");
        if (tunnel)
            continue;
        TrackPoint p;
        p.timeMs = t.toMSecsSinceEpoch();
        p.latitude = Nmea::coordinate(latText.left(latText.size() - 2), "N", true).value();
        p.longitude = Nmea::coordinate(lonText.left(lonText.size() - 2), "E", false).value();
        p.altitude = float(QByteArray::number(alt, 'f', 1).toDouble());
        p.satellites = qint16(sats);
        p.hdop = float(QByteArray::number(hdop, 'f', 2).toDouble());
        p.quality = quint8(quality);
        d.expected.push_back(p);
    }
    return d;
}

int xmllint(const QString &file)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--schema"), QStringLiteral(GPX_XSD), file});
    if (!p.waitForFinished(120000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TestTrack : public QObject {
    Q_OBJECT

private slots:
    void fixes_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("points");
        const QByteArray rmc
            = nmea("GPRMC,123519.00,A,3958.1234,N,11620.5678,E,0.5,54.7,150713,,,A");
        const QByteArray gga
            = nmea("GPGGA,123519.00,3958.1234,N,11620.5678,E,1,08,0.9,49.6,M,-8.5,M,,");
        const QByteArray gsa3 = nmea("GPGSA,A,3,01,02,03,04,05,06,07,08,,,,,1.6,0.9,1.3");
        const QString full = "2013-07-15T12:35:19.000Z 39.9687233,116.3427967 alt 49.6 v 0.257 "
                             "c 54.7 sat 8 hdop 0.9 q1 3d";
        QTest::newRow("GSA, RMC, GGA") << gsa3 + rmc + gga << QStringList {full};
        QTest::newRow("GGA before RMC") << gsa3 + gga + rmc << QStringList {full};
        QTest::newRow("no GSA: fix unknown")
            << rmc + gga << QStringList {QString(full).replace(" 3d", " unknown")};
        QTest::newRow("RMC void")
            << nmea("GPRMC,123519.00,V,3958.1234,N,11620.5678,E,0.5,54.7,150713,,,N")
                + nmea("GPGGA,123519.00,3958.1234,N,11620.5678,E,0,08,0.9,49.6,M,-8.5,M,,")
            << QStringList();
        QTest::newRow("RMC A with mode N")
            << nmea("GPRMC,123519.00,A,3958.1234,N,11620.5678,E,0.5,54.7,150713,,,N")
            << QStringList();
        QTest::newRow("GGA alone, DGPS, no date yet")
            << nmea("GNGGA,123519.00,3958.1234,S,11620.5678,W,2,12,0.6,3.0,M,0,M,1.0,0000")
                + nmea("GNGGA,123520.00,3958.1234,S,11620.5678,W,2,12,0.6,3.0,M,0,M,1.0,0000")
            << QStringList {"- -39.9687233,-116.3427967 alt 3.0 v - c - sat 12 hdop 0.6 q2 dgps",
                   "- -39.9687233,-116.3427967 alt 3.0 v - c - sat 12 hdop 0.6 q2 dgps"};
        QTest::newRow("RMC alone at 10 Hz")
            << nmea("GPRMC,235959.90,A,0000.0000,N,00000.0000,E,,,311299,,,A")
                + nmea("GPRMC,000000.00,A,0000.0060,N,17959.9999,W,10.0,359.9,010100,,,D")
            << QStringList {"1999-12-31T23:59:59.900Z 0.0000000,0.0000000 alt - v - c - sat -1 "
                            "hdop - q0 unknown",
                   "2000-01-01T00:00:00.000Z 0.0001000,-179.9999983 alt - v 5.144 c 359.9 sat -1 "
                   "hdop - q0 unknown"};
        QTest::newRow("position out of range")
            << nmea("GPRMC,123519.00,A,9058.1234,N,11620.5678,E,0.5,54.7,150713,,,A")
                + nmea("GPRMC,123520.00,A,3960.0000,N,11620.5678,E,0.5,54.7,150713,,,A")
                + nmea("GPRMC,123521.00,A,3958.1234,X,11620.5678,E,0.5,54.7,150713,,,A")
            << QStringList();
    }
    void fixes()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, points);
        QCOMPARE(assemble(stream), points);
    }

    // Full: the older half thinned to every other point; the newest points
    // all kept, the first never lost, memory never past the capacity.
    void bounded()
    {
        Track t(8);
        QVector<qint64> thinnedAt;
        for (int i = 0; i < 9; ++i) {
            TrackPoint p;
            p.timeMs = i;
            if (t.append(p))
                thinnedAt << i;
        }
        QVector<qint64> times;
        for (const auto &p : t.points())
            times << p.timeMs;
        QCOMPARE(times, (QVector<qint64> {0, 2, 4, 5, 6, 7, 8}));
        QCOMPARE(thinnedAt, QVector<qint64> {8});

        Track big(100);
        for (int i = 0; i < 100000; ++i) {
            TrackPoint p;
            p.timeMs = i;
            big.append(p);
            QVERIFY(big.size() <= 100);
            QVERIFY(big.points().capacity() <= 100);
        }
        QCOMPARE(big.points().first().timeMs, qint64(0));
        QCOMPARE(big.points().last().timeMs, qint64(99999));
        for (int i = 1; i < big.size(); ++i)
            QVERIFY(big.points().at(i).timeMs > big.points().at(i - 1).timeMs);
        // The newest quarter of the capacity is always whole.
        QCOMPARE(big.points().at(big.size() - 25).timeMs, qint64(99999 - 24));
        QCOMPARE(big.appended(), quint64(100000));
    }

    void gpxOfTenMinuteDrive()
    {
        const Drive drive = tenMinuteDrive();
        NmeaReader reader;
        QVector<NmeaSentence> sentences;
        reader.feed(drive.nmea, sentences);
        QCOMPARE(reader.rejected(), quint64(0));
        FixAssembler fixes;
        Track track;
        for (const auto &s : sentences) {
            if (const auto p = fixes.apply(s))
                track.append(*p);
        }
        if (const auto p = fixes.flush())
            track.append(*p);
        QCOMPARE(size_t(track.size()), drive.expected.size());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drive.gpx"));
        QString error;
        QVERIFY2(GpxWriter::save(track.points(), path, &error, QStringLiteral("试驾 <1> & \"2\"")),
            qPrintable(error));
        QCOMPARE(xmllint(path), 0);

        // Read back: every point where it was, time in UTC with Z.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        int n = -1;
        QStringList fixTypes;
        QString name;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name")) {
                name = xml.readElementText();
            } else if (xml.name() == QLatin1String("trkpt")) {
                ++n;
                const TrackPoint &e = drive.expected.at(n);
                const QString lat = xml.attributes().value(QLatin1String("lat")).toString();
                QCOMPARE(lat.section('.', 1).size(), 7);
                QVERIFY(qAbs(lat.toDouble() - e.latitude) <= 0.5e-7);
                QVERIFY(qAbs(xml.attributes().value(QLatin1String("lon")).toDouble() - e.longitude)
                    <= 0.5e-7);
            } else if (xml.name() == QLatin1String("time")) {
                const QString text = xml.readElementText();
                QVERIFY2(text.endsWith('Z'), qPrintable(text));
                QCOMPARE(QDateTime::fromString(text, Qt::ISODateWithMs).toMSecsSinceEpoch(),
                    drive.expected.at(n).timeMs);
            } else if (xml.name() == QLatin1String("ele")) {
                QCOMPARE(xml.readElementText().toFloat(), drive.expected.at(n).altitude);
            } else if (xml.name() == QLatin1String("sat")) {
                QCOMPARE(xml.readElementText().toInt(), int(drive.expected.at(n).satellites));
            } else if (xml.name() == QLatin1String("hdop")) {
                QCOMPARE(xml.readElementText().toFloat(), drive.expected.at(n).hdop);
            } else if (xml.name() == QLatin1String("fix")) {
                const QString fix = xml.readElementText();
                if (fixTypes.isEmpty() || fixTypes.last() != fix)
                    fixTypes << fix;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(size_t(n + 1), drive.expected.size());
        QCOMPARE(name, QStringLiteral("试驾 <1> & \"2\""));
        // GSA's fix type reaches a point from the epoch after it.
        QCOMPARE(fixTypes, QStringList({"unknown", "3d", "dgps", "3d", "2d", "3d"}).mid(1));
    }

    // The schema check is real: a point it must refuse is refused.
    void schemaRefusesInvalid()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.gpx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        TrackPoint p;
        p.latitude = 1;
        p.longitude = 2;
        p.fix = TrackPoint::Fix::ThreeD;
        f.write(GpxWriter::header(QString()) + GpxWriter::point(p).replace("3d", "3D")
            + GpxWriter::footer());
        f.close();
        QVERIFY(xmllint(path) != 0);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        p.longitude = 180.0; // the schema's longitudes stop short of 180
        f.write(GpxWriter::header(QString()) + GpxWriter::point(p) + GpxWriter::footer());
        f.close();
        QCOMPARE(xmllint(path), 0);
        QVERIFY(GpxWriter::point(p).contains("lon=\"-180.0000000\""));
    }

    // A full disk: the reason comes back, the file that was there stays.
    void writeErrors()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drive.gpx"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old track");
        }
        QVector<TrackPoint> points(2000);
        QString error;
        {
            FileSizeLimit limit(4096);
            if (!limit.isActive())
                QSKIP("no file size limit on this system");
            QVERIFY(!GpxWriter::save(points, path, &error));
            QCOMPARE(error, FileSizeLimit::reason());
        }
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old track"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {"drive.gpx"});

        error.clear();
        QVERIFY(!GpxWriter::save(points, dir.filePath(QStringLiteral("no/such/dir.gpx")), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTrack)
#include "tst_track.moc"

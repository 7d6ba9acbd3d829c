// Satellites in view and used, per constellation, from multi-constellation
// GSV/GSA sequences (NMEA 4.0 and 4.1x layouts, real receiver logs), cycle
// replacement, staleness and sentences that must not disturb the model.
#include "NmeaText.h"
#include "SkyModel.h"

#include <QtTest>

namespace {

using Counts = QMap<QString, QString>; // system name -> "inView/used"
using Sat = SkyModel::Satellite;

SkyModel feedAll(const QByteArray &stream, qint64 nowMs = 0)
{
    NmeaReader reader;
    QVector<NmeaSentence> sentences;
    reader.feed(stream, sentences);
    SkyModel sky;
    for (const NmeaSentence &s : sentences)
        sky.apply(s, nowMs);
    return sky;
}

Counts counts(const SkyModel &sky)
{
    Counts out;
    for (int c = 0; c < kConstellations; ++c) {
        const SkyModel::Count n = sky.count(Constellation(c));
        if (n.inView || n.used)
            out[QLatin1String(Gnss::name(Constellation(c)))]
                = QStringLiteral("%1/%2").arg(n.inView).arg(n.used);
    }
    return out;
}

// "C33 10/50 -1 unused": letter and number, elevation/azimuth, C/N0, used.
QString describe(const Sat &s)
{
    return QStringLiteral("%1%2 %3/%4 %5 %6")
        .arg(QLatin1Char(Gnss::letter(s.system)))
        .arg(s.prn)
        .arg(s.elevation)
        .arg(s.azimuth)
        .arg(s.cn0)
        .arg(s.used ? "used" : "unused");
}

QStringList described(const SkyModel &sky)
{
    QStringList out;
    for (const Sat &s : sky.satellites())
        out << describe(s);
    return out;
}

QString dops(const SkyModel &sky)
{
    return QStringLiteral("%1 %2 %3 fix %4")
        .arg(sky.pdop())
        .arg(sky.hdop())
        .arg(sky.vdop())
        .arg(sky.fixMode());
}

// A u-blox F9-style epoch, NMEA 4.11: GN GSA per system id, GSV per talker
// and signal id (GPS L1 C/A and L2C-L, Galileo E1, BeiDou B1I...), BeiDou
// PRNs above 32, empty elevation/azimuth/C/N0 fields, SBAS under GP.
const QList<QByteArray> kNmea411 = {
    "GNGSA,A,3,02,05,13,15,18,20,29,,,,,,1.32,0.68,1.13,1",
    "GNGSA,A,3,66,67,76,77,,,,,,,,,1.32,0.68,1.13,2",
    "GNGSA,A,3,04,09,11,36,,,,,,,,,1.32,0.68,1.13,3",
    "GNGSA,A,3,07,10,38,40,59,,,,,,,,1.32,0.68,1.13,4",
    "GNGSA,A,3,,,,,,,,,,,,,1.32,0.68,1.13,5",
    "GPGSV,3,1,09,02,45,120,44,05,60,300,46,13,30,050,40,15,20,200,38,1",
    "GPGSV,3,2,09,18,70,010,48,20,15,250,35,29,40,330,42,30,05,100,,1",
    "GPGSV,3,3,09,46,,,,1",
    "GPGSV,2,1,05,02,45,120,38,05,60,300,40,13,30,050,33,18,70,010,41,6",
    "GPGSV,2,2,05,29,40,330,36,6",
    "GLGSV,2,1,06,66,35,060,40,67,50,140,42,76,25,230,38,77,65,310,44,1",
    "GLGSV,2,2,06,82,10,020,,88,,,30,1",
    "GAGSV,2,1,05,04,40,080,41,09,55,180,43,11,20,280,36,36,35,010,39,7",
    "GAGSV,2,2,05,24,05,150,,7",
    "GBGSV,2,1,07,07,60,200,40,10,45,100,38,38,30,300,37,40,70,040,45,1",
    "GBGSV,2,2,07,59,35,150,35,14,,,,33,10,050,,1",
    "GQGSV,1,1,01,02,55,160,42,1",
};

// An older u-blox (NMEA 4.0): GN GSA without system ids, satellites told
// apart by the shared numbering (GLONASS 65-96, BeiDou 401-463).
const QList<QByteArray> kNmea40 = {
    "GNGSA,A,3,10,16,26,27,08,21,,,,,,,1.94,1.01,1.66",
    "GNGSA,A,3,74,84,85,75,,,,,,,,,1.94,1.01,1.66",
    "GNGSA,A,3,403,410,,,,,,,,,,,1.94,1.01,1.66",
    "GPGSV,2,1,07,08,20,040,33,10,68,300,44,16,35,215,41,21,12,320,30",
    "GPGSV,2,2,07,26,55,090,45,27,48,170,42,42,30,200,38",
    "GLGSV,2,1,05,74,40,025,40,75,15,080,31,84,62,230,42,85,30,310,37",
    "GLGSV,2,2,05,86,05,200,",
    "GBGSV,1,1,02,403,55,110,39,410,41,050,36",
};

// A Chinese GPS/BeiDou module: BD talker for BeiDou, GP for GPS.
const QList<QByteArray> kBdTalker = {
    "GPGSA,A,3,05,12,25,,,,,,,,,,2.10,1.20,1.72",
    "BDGSA,A,3,06,09,16,,,,,,,,,,2.10,1.20,1.72",
    "GPGSV,1,1,04,05,34,061,28,12,57,320,33,25,22,145,30,29,08,200,",
    "BDGSV,1,1,04,06,50,100,30,09,35,300,27,16,60,180,34,36,20,020,22",
};

} // namespace

class TestSkyModel : public QObject {
    Q_OBJECT

private slots:
    void sequences_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<Counts>("expected");
        QTest::addColumn<QString>("dops");
        QTest::addColumn<QStringList>("some"); // satellites that must be there as described

        QTest::newRow("NMEA 4.11 GN with system and signal ids")
            << nmeaLines(kNmea411)
            << Counts {{"GPS", "8/7"}, {"GLONASS", "6/4"}, {"Galileo", "5/4"}, {"BeiDou", "7/5"},
                   {"QZSS", "1/0"}, {"SBAS", "1/0"}}
            << "1.32 0.68 1.13 fix 3"
            << QStringList {"G2 45/120 44 used", "G30 5/100 -1 unused", "S133 -1/-1 -1 unused",
                   "R2 35/60 40 used", "R18 10/20 -1 unused", "R24 -1/-1 30 unused",
                   "E36 35/10 39 used", "E24 5/150 -1 unused", "C38 30/300 37 used",
                   "C59 35/150 35 used", "C33 10/50 -1 unused", "C14 -1/-1 -1 unused",
                   "J2 55/160 42 unused"};
        QTest::newRow("NMEA 4.0 GN without system ids")
            << nmeaLines(kNmea40)
            << Counts {{"GPS", "6/6"}, {"SBAS", "1/0"}, {"GLONASS", "5/4"}, {"BeiDou", "2/2"}}
            << "1.94 1.01 1.66 fix 3"
            << QStringList {"G10 68/300 44 used", "S129 30/200 38 unused", "R10 40/25 40 used",
                   "R22 5/200 -1 unused", "C3 55/110 39 used", "C10 41/50 36 used"};
        QTest::newRow("GP and BD talkers")
            << nmeaLines(kBdTalker) << Counts {{"GPS", "4/3"}, {"BeiDou", "4/3"}}
            << "2.1 1.2 1.72 fix 3"
            << QStringList {"G29 8/200 -1 unused", "C16 60/180 34 used", "C36 20/20 22 unused"};
        // gpsd's regression logs: GPS, SBAS (120-158) and GLONASS in one
        // GPGSV cycle (a Javad GREIS receiver); SBAS 33-64 and C/N0 00
        // (Garmin Foretrex 201).
        QTest::newRow("GPGSV of GPS, SBAS and GLONASS")
            << QByteArray(
                   "$GPGSV,5,1,17,133,39,192,48,03,35,178,45,07,36,250,44,22,17,170,42*4F\r\n"
                   "$GPGSV,5,2,17,09,62,310,44,135,38,196,48,04,13,104,39,131,39,174,46*79\r\n"
                   "$GPGSV,5,3,17,138,37,160,43,94,17,212,43,26,31,050,46,71,52,054,49*46\r\n"
                   "$GPGSV,5,4,17,06,12,276,36,23,82,050,51,74,56,132,50,79,66,304,45*7A\r\n"
                   "$GPGSV,5,5,17,16,50,078,50*47\r\n"
                   "$GPGSA,A,3,3,7,22,9,26,,,,,,,,1.8,1.0,1.5*07\r\n")
            << Counts {{"GPS", "9/5"}, {"SBAS", "4/0"}, {"GLONASS", "4/0"}} << "1.8 1 1.5 fix 3"
            << QStringList {"S133 39/192 48 unused", "R30 17/212 43 unused", "G3 35/178 45 used",
                   "G4 13/104 39 unused"};
        QTest::newRow("SBAS 33-64, C/N0 00")
            << QByteArray(
                   "$GPGSA,A,1,,,,,,,,,,,,,,,*1E\r\n"
                   "$GPGSV,3,1,12,03,57,171,00,06,46,153,00,08,06,303,00,11,17,274,00*74\r\n"
                   "$GPGSV,3,2,12,15,02,014,00,18,27,053,00,19,74,257,41,22,56,080,41*72\r\n"
                   "$GPGSV,3,3,12,24,85,096,00,28,15,328,00,33,23,211,40,37,26,166,00*7F\r\n")
            << Counts {{"GPS", "10/0"}, {"SBAS", "2/0"}} << "nan nan nan fix 1"
            << QStringList {
                   "S120 23/211 40 unused", "S124 26/166 0 unused", "G19 74/257 41 unused"};
    }
    void sequences()
    {
        QFETCH(QByteArray, stream);
        QFETCH(Counts, expected);
        QFETCH(QString, dops);
        QFETCH(QStringList, some);
        const SkyModel sky = feedAll(stream);
        QCOMPARE(counts(sky), expected);
        QCOMPARE(::dops(sky), dops);
        const QStringList all = described(sky);
        for (const QString &s : some)
            QVERIFY2(all.contains(s), qPrintable(s + " not in " + all.join(", ")));
        int inView = 0;
        for (const auto &n : expected)
            inView += n.section('/', 0, 0).toInt();
        QCOMPARE(all.size(), inView);
    }

    // A third of a cycle alone (sentence 3 of 3) is no complete cycle.
    void partCycleAlone()
    {
        const SkyModel sky = feedAll(nmea("GPGSV,3,3,09,46,,,,1"));
        QVERIFY(sky.satellites().isEmpty());
    }

    void signalsOfOneSatellite()
    {
        const SkyModel sky = feedAll(nmeaLines(kNmea411));
        for (const Sat &s : sky.satellites()) {
            if (s.system == Constellation::Gps && s.prn == 2) {
                QCOMPARE(s.signalList.size(), 2);
                QCOMPARE(s.signalList.at(0).id, 1);
                QCOMPARE(s.signalList.at(0).cn0, 44);
                QCOMPARE(s.signalList.at(1).id, 6);
                QCOMPARE(s.signalList.at(1).cn0, 38);
                QCOMPARE(Gnss::signalName(s.system, 6), "L2C-L");
                QCOMPARE(s.cn0, 44);
                return;
            }
        }
        QFAIL("G2 missing");
    }

    void completeCycleReplaces()
    {
        NmeaReader reader;
        QVector<NmeaSentence> s;
        reader.feed(nmeaLines({"GPGSV,2,1,05,01,10,010,30,02,20,020,31,03,30,030,32,04,40,040,33",
                        "GPGSV,2,2,05,05,50,050,34"}),
            s);
        SkyModel sky;
        for (const auto &x : s)
            sky.apply(x, 0);
        QCOMPARE(sky.count(Constellation::Gps).inView, 5);
        s.clear();
        // Satellite 5 set; 1 moved. The new cycle replaces the old at its end.
        reader.feed(
            nmeaLines({"GPGSV,1,1,04,01,11,011,29,02,20,020,31,03,30,030,32,04,40,040,33"}), s);
        for (const auto &x : s)
            sky.apply(x, 1000);
        QCOMPARE(described(sky),
            QStringList({"G1 11/11 29 unused", "G2 20/20 31 unused", "G3 30/30 32 unused",
                "G4 40/40 33 unused"}));
    }

    // A cycle that loses a sentence leaves the last complete one in place;
    // when no complete cycle comes for kStaleMs its satellites leave, and so
    // do those of a talker that stopped, while the others stay.
    void brokenCyclesAndStaleness()
    {
        const QByteArray gp
            = nmeaLines({"GPGSV,2,1,05,01,10,010,30,02,20,020,31,03,30,030,32,04,40,040,33",
                "GPGSV,2,2,05,05,50,050,34"});
        const QByteArray gl = nmea("GLGSV,1,1,02,65,30,100,40,66,40,200,41");
        QByteArray brokenGp = gp;
        brokenGp.replace("05,50,050,34", "05,50,050,35"); // checksum no longer matches
        const QByteArray gpsa = nmea("GPGSA,A,3,01,02,03,,,,,,,,,,2.0,1.0,1.7");

        NmeaReader reader;
        SkyModel sky;
        const auto run = [&](const QByteArray &bytes, qint64 now) {
            QVector<NmeaSentence> s;
            reader.feed(bytes, s);
            for (const auto &x : s)
                sky.apply(x, now);
        };
        run(gp + gl + gpsa, 0);
        QCOMPARE(counts(sky), (Counts {{"GPS", "5/3"}, {"GLONASS", "2/0"}}));
        const QStringList before = described(sky);
        const quint64 revision = sky.revision();
        // Broken GP cycles, GL still complete, GSA still coming: nothing changes...
        for (qint64 t = 1000; t <= SkyModel::kStaleMs; t += 1000) {
            run(brokenGp + gl + gpsa, t);
            QCOMPARE(described(sky), before);
        }
        QCOMPARE(sky.revision(), revision);
        // ...until the last complete GP cycle is older than kStaleMs.
        run(brokenGp + gl + gpsa, SkyModel::kStaleMs + 1000);
        QCOMPARE(counts(sky), (Counts {{"GPS", "0/3"}, {"GLONASS", "2/0"}}));
        // GLONASS stops; GPS comes back.
        run(gp + gpsa, SkyModel::kStaleMs + 2000);
        QCOMPARE(counts(sky), (Counts {{"GPS", "5/3"}, {"GLONASS", "2/0"}}));
        QVERIFY(sky.expire(2 * SkyModel::kStaleMs + 1001));
        QCOMPARE(counts(sky), (Counts {{"GPS", "5/3"}}));
        QVERIFY(sky.expire(3 * SkyModel::kStaleMs + 3000));
        QCOMPARE(counts(sky), Counts());
        QCOMPARE(dops(sky), QStringLiteral("nan nan nan fix 0"));
    }

    void noFixClearsUsed()
    {
        SkyModel sky = feedAll(nmeaLines(kNmea411));
        QCOMPARE(sky.total().used, 20);
        QVector<NmeaSentence> s;
        NmeaReader().feed(nmea("GNGSA,A,1,,,,,,,,,,,,,,,,1"), s);
        QVERIFY(sky.apply(s.first(), 10));
        QCOMPARE(sky.total().used, 0);
        QCOMPARE(sky.total().inView, 28);
        QCOMPARE(sky.fixMode(), 1);
    }

    // Each of these, after a full model, leaves it exactly as it was.
    void ignoredSentences_data()
    {
        QTest::addColumn<QByteArray>("line");
        const QByteArray good = nmea("GPGSV,1,1,02,01,10,010,30,02,20,020,31");
        QByteArray badSum = good;
        badSum[badSum.size() - 3] = badSum.at(badSum.size() - 3) == '0' ? '1' : '0';
        QTest::newRow("checksum wrong") << badSum;
        QTest::newRow("checksum missing")
            << QByteArray("$GPGSV,1,1,02,01,10,010,30,02,20,020,31\r\n");
        QTest::newRow("checksum not hex") << QByteArray("$GPGSV,1,1,01,01,10,010,30*ZZ\r\n");
        QTest::newRow("PRN not a number") << nmea("GPGSV,1,1,01,0A,10,010,30");
        QTest::newRow("elevation 91") << nmea("GPGSV,1,1,01,01,91,010,30");
        QTest::newRow("azimuth 400") << nmea("GPGSV,1,1,01,01,10,400,30");
        QTest::newRow("C/N0 not a number") << nmea("GPGSV,1,1,01,01,10,010,3x");
        QTest::newRow("sentence past count") << nmea("GPGSV,1,2,01,01,10,010,30");
        QTest::newRow("count 0") << nmea("GPGSV,0,1,01,01,10,010,30");
        QTest::newRow("fields left over") << nmea("GPGSV,1,1,01,01,10,010,30,5,6");
        QTest::newRow("signal id not hex") << nmea("GPGSV,1,1,01,01,10,010,30,G");
        QTest::newRow("half an empty slot") << nmea("GPGSV,1,1,01,,10,010,30");
        QTest::newRow("GSA too short") << nmea("GNGSA,A,3,01,02,,,,,,,,,,1.0,1.0,1.0");
        QTest::newRow("GSA fix 4") << nmea("GNGSA,A,4,01,02,,,,,,,,,,,1.0,1.0,1.0,1");
        QTest::newRow("GSA DOP 1.2.3") << nmea("GNGSA,A,3,01,02,,,,,,,,,,,1.2.3,1.0,1.0,1");
        QTest::newRow("GSA system id 2 digits") << nmea("GNGSA,A,3,01,02,,,,,,,,,,,1.2,1.0,1.0,11");
        QTest::newRow("control byte") << QByteArray("$GPGSV,1,1,01,01,10,\x01"
                                                    "10,30*00\r\n");
        QTest::newRow("address too long") << nmea("GPGSVX,1,1,01,01,10,010,30");
        QTest::newRow("line too long") << "$GPGSV,1,1,01" + QByteArray(300, ',') + "*00\r\n";
        QTest::newRow("other sentence") << nmea("GPZDA,120000.00,01,05,2024,00,00");
    }
    void ignoredSentences()
    {
        QFETCH(QByteArray, line);
        NmeaReader reader;
        SkyModel sky;
        QVector<NmeaSentence> s;
        reader.feed(nmeaLines(kNmea411), s);
        for (const auto &x : s)
            sky.apply(x, 0);
        const QStringList before = described(sky);
        const QString dopsBefore = dops(sky);
        const quint64 revision = sky.revision();
        s.clear();
        reader.feed(line, s);
        for (const auto &x : s)
            sky.apply(x, 100);
        QCOMPARE(described(sky), before);
        QCOMPARE(dops(sky), dopsBefore);
        QCOMPARE(sky.revision(), revision);
    }

    // The stream cut anywhere, or with no line ends at all, gives the same
    // sentences as whole.
    void streamCuts()
    {
        const QByteArray stream
            = "junk\r\n" + nmeaLines(kNmea411) + "$GPGSV,1,1*00\r\n" + nmeaLines(kNmea40);
        QVector<NmeaSentence> whole;
        NmeaReader r0;
        r0.feed(stream, whole);
        QCOMPARE(whole.size(), kNmea411.size() + kNmea40.size());
        QCOMPARE(r0.rejected(), quint64(1));
        for (int cut = 1; cut < stream.size(); ++cut) {
            NmeaReader r;
            QVector<NmeaSentence> got;
            r.feed(stream.left(cut), got);
            r.feed(stream.mid(cut), got);
            QCOMPARE(got.size(), whole.size());
            QCOMPARE(got.last().fields, whole.last().fields);
        }
        QByteArray glued = stream;
        glued.replace("\r\n", "");
        NmeaReader r;
        QVector<NmeaSentence> got;
        r.feed(glued + "\n", got);
        QCOMPARE(got.size(), whole.size());
    }
};

QTEST_GUILESS_MAIN(TestSkyModel)
#include "tst_skymodel.moc"

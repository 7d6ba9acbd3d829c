// The GPS sentence parser without a window: degree texts, the buffer rules,
// every sentence's steps, and the board's four sentences with their limits.
#include "../gnss/NmeaText.h"
#include "FileSizeLimit.h"
#include "GpsParser.h"
#include "ReceivedFile.h"
#include "SnapshotReply.h"

#include <QBuffer>
#include <QtTest>

namespace {

// One line per step, the way the tables state them; consecutive file data
// is joined so that a stream gives the same lines however it is cut.
QStringList summary(const GpsActions &actions)
{
    QStringList out;
    for (const GpsAction &a : actions) {
        switch (a.kind) {
        case GpsAction::SetLabel:
            out << a.name + QLatin1Char('=') + a.text;
            break;
        case GpsAction::RunScript:
        case GpsAction::ShowPosition:
            out << QStringLiteral("js ") + a.text;
            break;
        case GpsAction::WaitForMap:
            out << QStringLiteral("wait map");
            break;
        case GpsAction::Pause:
            out << QStringLiteral("pause %1").arg(a.value);
            break;
        case GpsAction::Snapshot:
            out << QStringLiteral("snapshot %1 %2x%3")
                       .arg(a.picture.format == PictureSettings::Jpg ? "JPG" : "RGB565")
                       .arg(a.picture.width)
                       .arg(a.picture.height);
            break;
        case GpsAction::FileBegin:
            out << QStringLiteral("file %1 %2").arg(a.name).arg(a.value);
            break;
        case GpsAction::FileData:
            if (!out.isEmpty() && out.last().startsWith(QLatin1String("data ")))
                out.last() += QString::fromLatin1(a.data.toHex());
            else
                out << QStringLiteral("data ") + QString::fromLatin1(a.data.toHex());
            break;
        case GpsAction::FileEnd:
            out << QStringLiteral("end ") + a.name;
            break;
        case GpsAction::FileAbort:
            out << QStringLiteral("abort ") + a.name;
            break;
        case GpsAction::Notice:
            out << QStringLiteral("notice ") + a.text.section(QLatin1Char(':'), 0, 0);
            break;
        }
    }
    return out;
}

QStringList parse(GpsParser &p, const QList<QByteArray> &chunks)
{
    GpsActions actions;
    for (const QByteArray &c : chunks)
        p.feed(c, actions);
    return summary(actions);
}

QStringList parse(const QByteArray &stream)
{
    GpsParser p;
    return parse(p, {stream});
}

// A literal with its zero bytes.
template <size_t N> QByteArray bin(const char (&text)[N])
{
    return QByteArray(text, int(N - 1));
}

QStringList u(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

const QByteArray kRmc = "$GPRMC,123519.00,A,3958.1234,N,11620.5678,E,0.5,54.7,150713,,,A*6C\r\n";
const char *kRmcSteps = "js fixed_position(116.3427966,39.9687233);"
                        "|label_latitude=39.9687233N|label_latitude_2==39°58.1234'N"
                        "|label_longitude=116.3427966E|label_longitude_2==116°20.5678'E"
                        "|label_gps_utc_data=2013年07月15日|label_gps_utc_time=12时35分19.000秒"
                        "|label_gps_utc8_data=2013年07月15日|label_gps_utc8_time=20时35分19.000秒";
const char *kRmcTimeSteps
    = "label_gps_utc_data=2013年07月15日|label_gps_utc_time=12时35分19.000秒"
      "|label_gps_utc8_data=2013年07月15日|label_gps_utc8_time=20时35分19.000秒";

} // namespace

class TestGpsParser : public QObject {
    Q_OBJECT
private slots:
    void degrees_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QByteArray>("degrees");
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("latitude") << QByteArray("3958.1234") << QByteArray("39.9687233")
                                  << QByteArray("39.9687233");
        QTest::newRow("five decimals")
            << QByteArray("11620.56789") << QByteArray("116.3427981") << QByteArray("116.3427981");
        QTest::newRow("three decimals")
            << QByteArray("3958.123") << QByteArray("39.9687166") << QByteArray("39.9687166");
        QTest::newRow("more decimals ignored")
            << QByteArray("3958.1234567") << QByteArray("39.9687241") << QByteArray("39.9687241");
        QTest::newRow("4 degrees east")
            << QByteArray("00421.7851") << QByteArray("004.3630850") << QByteArray("4.3630850");
        QTest::newRow("87 degrees east")
            << QByteArray("08737.0000") << QByteArray("087.6166666") << QByteArray("87.6166666");
        QTest::newRow("5 degrees north")
            << QByteArray("0500.0000") << QByteArray("05.0000000") << QByteArray("5.0000000");
        QTest::newRow("zero") << QByteArray("0000.0000") << QByteArray("00.0000000")
                              << QByteArray("0.0000000");
        QTest::newRow("no dot") << QByteArray("11620") << QByteArray("116.3333333")
                                << QByteArray("116.3333333");
        QTest::newRow("short") << QByteArray("12") << QByteArray("12.0000000")
                               << QByteArray("12.0000000");
        QTest::newRow("empty") << QByteArray() << QByteArray(".0000000") << QByteArray();
        QTest::newRow("script text")
            << QByteArray("a);5.0000") << QByteArray("a).0833333") << QByteArray();
    }
    void degrees()
    {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, degrees);
        QFETCH(QByteArray, script);
        QCOMPARE(gps_to_degrees(field), degrees);
        QCOMPARE(degrees_to_script_number(degrees), script);
        if (!script.isEmpty())
            QCOMPARE(degrees_to_script_number("-" + degrees), "-" + script);
    }

    // Each stream is fed whole, cut in two at every position, and byte by
    // byte; all must give the same steps.
    void stream_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("steps");
        // A "*" before the first "$" drops through that "$": the rule only
        // holds when both are in the buffer together, so those rows are fed
        // whole only.
        QTest::addColumn<bool>("anyCut");
        QTest::newRow("rmc fix") << kRmc << u(kRmcSteps) << true;
        QByteArray voidRmc = kRmc;
        voidRmc.replace(",A,3958", ",V,3958");
        QTest::newRow("rmc no fix: date and time only") << voidRmc << u(kRmcTimeSteps) << true;
        QTest::newRow("rmc south west")
            << QByteArray("$GPRMC,000000.00,A,3356.5200,S,07036.3900,W,,,010124,,*00")
            << u("js fixed_position(-70.6065000,-33.9420000);"
                 "|label_latitude=-33.9420000S|label_latitude_2==33°56.5200'S"
                 "|label_longitude=-070.6065000W|label_longitude_2==070°36.3900'W"
                 "|label_gps_utc_data=2024年01月01日|label_gps_utc_time=00时00分00.000秒"
                 "|label_gps_utc8_data=2024年01月01日|label_gps_utc8_time=08时00分00.000秒")
            << true;
        QTest::newRow("rmc near the equator moves the map")
            << QByteArray("$GPRMC,,A,0117.3500,N,10351.0000,E,,,,,*00")
            << u("js fixed_position(103.8500000,1.2891666);"
                 "|label_latitude=01.2891666N|label_latitude_2==01°17.3500'N"
                 "|label_longitude=103.8500000E|label_longitude_2==103°51.0000'E")
            << true;
        QTest::newRow("rmc odd time and date")
            << QByteArray("$GPRMC,235959.5,V,,,,,,,311299,,*00$GPRMC,2359,V,,,,,,,3112,,*00"
                          "$GPRMC,246000.00,V,,,,,,,310299,,*00")
            << u("label_gps_utc_data=2099年12月31日|label_gps_utc_time=23时59分59.500秒"
                 "|label_gps_utc8_data=2100年01月01日|label_gps_utc8_time=07时59分59.500秒"
                 "|label_gps_utc8_data=2100年01月01日|label_gps_utc8_time=07时59分59.500秒"
                 "|label_gps_utc8_data=2100年01月01日|label_gps_utc8_time=07时59分59.500秒")
            << true;
        QTest::newRow("rmc too short")
            << QByteArray("$GPRMC,123519,A,3958.1234,N*00") << QStringList() << true;
        QTest::newRow("vtg") << QByteArray("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48")
                             << u("label_gps_seed=2.833m/s|label_gps_seed_2==010.2km/h") << true;
        QTest::newRow("gga") << QByteArray(
            "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47")
                             << u("label_lgps_high=545.4米|label_gps_num=08") << true;
        QTest::newRow("gga without satellites")
            << QByteArray("$GPGGA,123519,4807.038,N,01131.000,E,1,,0.9,545.4,M,46.9,M,,*47")
            << u("label_lgps_high=545.4米") << true;
        QTest::newRow("gsa") << QByteArray("$GPGSA,A,1,*00$GPGSA,A,2*00$GPGSA,A,3,04,05*00"
                                           "$GPGSA,A,0*00$GPGSA,A*00")
                             << u("label_gps_location=未定位|label_gps_location=2D定位"
                                  "|label_gps_location=3D定位")
                             << true;
        QTest::newRow("gsv") << QByteArray("$GPGSV,3,1,11,03,03,111,00*74$GPGSV,1,1,*00")
                             << u("label_gps_num_view=11") << true;
        QTest::newRow("gll ignored")
            << QByteArray("$GPGLL,4916.45,N,12311.12,W,225444,A*31") << QStringList() << true;
        QTest::newRow("other talkers")
            << QByteArray("$GNRMC,,A,3958.1234,N,11620.5678,E,,,,,*00"
                          "$GNGGA,,,,,,1,14,,12.5,M*00$GNGSA,A,3*00$GNVTG,,,,,,,36.0,K*00"
                          "$GLGSV,2,1,07*00$GAGSV,1,1,04*00$BDGSV,1,1,02*00$GBGSV,1,1,03*00")
            << u("js fixed_position(116.3427966,39.9687233);"
                 "|label_latitude=39.9687233N|label_latitude_2==39°58.1234'N"
                 "|label_longitude=116.3427966E|label_longitude_2==116°20.5678'E"
                 "|label_lgps_high=12.5米|label_gps_num=14|label_gps_location=3D定位"
                 "|label_gps_seed=10.000m/s|label_gps_seed_2==36.0km/h"
                 "|label_gps_num_view=07|label_gps_num_view=11|label_gps_num_view=13"
                 "|label_gps_num_view=14")
            << true;
        QTest::newRow("names are exact")
            << QByteArray("$gprmc,,A,3958.1234,N,11620.5678,E,,,,,*00$GPGSVX,1,1,05*00"
                          "$KZloc,3958.1234,N,11620.5678,E*00$XKZLOC,1,N,1,E*00$G1GSV,1,1,5*00")
            << QStringList() << true;
        QTest::newRow("stray star costs no sentence")
            << QByteArray("abc*$GPGSV,3,1,11*hh\r\n") << u("label_gps_num_view=11") << true;
        QTest::newRow("tail of a lost sentence, then a burst")
            << QByteArray("1,E*6C\r\n$GPGSV,1,1,5*hh\r\n$GPGSV,1,1,6*hh\r\n$GPGSV,1,1,7*hh")
            << u("label_gps_num_view=5|label_gps_num_view=6|label_gps_num_view=7") << true;
        QTest::newRow("junk before the dollar")
            << QByteArray("abc$GPGSV,3,1,11*hh\r\n") << u("label_gps_num_view=11") << true;
        QTest::newRow("empty body")
            << QByteArray("$*$GPGSV,3,1,11*hh") << u("label_gps_num_view=11") << true;
        QTest::newRow("complete sentence before a zero byte")
            << bin("$GPGSV,3,1,11*hh\r\n\0$GPGGA,,,,,,1,05,,9.0,M*00")
            << u("label_gps_num_view=11|label_lgps_high=9.0米|label_gps_num=05") << true;
        QTest::newRow("zero byte drops the unfinished sentence")
            << bin("$GPGGA,,,,,,1,05\0$GPGSV,3,1,11*hh") << u("label_gps_num_view=11") << true;
        QTest::newRow("kzloc at 4 degrees east")
            << QByteArray("$KZLOC,5200.8514,N,00421.7851,E*00\r\n")
            << u("js fixed_position(4.3630850,52.0141900);|wait map|snapshot RGB565 320x240")
            << true;
        QTest::newRow("kzloc unreadable position: snapshot only")
            << QByteArray("$KZLOC,ab);,N,1,E*") << u("snapshot RGB565 320x240") << true;
        QTest::newRow("kzplo") << QByteArray("$KZPLO,3958.1234,S,08737.0000,W*")
                               << u("js fixed_position(-87.6166666,-39.9687233);|pause 1000"
                                    "|js fixed_position(-87.6166666,-39.9687233);|pause 1000"
                                    "|js fixed_position(-87.6166666,-39.9687233);|pause 1000")
                               << true;
        QTest::newRow("kzset zoom limits and map types")
            << QByteArray("$KZSET,2,N,,,*$KZSET,3,S,,,*$KZSET,19,X,,,*$KZSET,20,,,,*")
            << u("js my_setMapType(BMAP_NORMAL_MAP);|js my_setzoom(3);"
                 "|js my_setMapType(BMAP_HYBRID_MAP);|js my_setzoom(19);")
            << true;
        QTest::newRow("kzset picture then kzloc")
            << QByteArray("$KZSET,,,JPG,640,480*$KZLOC,,,,*$KZSET,,,RGB565,0,-5*$KZLOC,,,,*"
                          "$KZSET,,,BMP,2048,2048*$KZLOC,,,,*")
            << u("snapshot JPG 640x480|snapshot RGB565 640x480|snapshot RGB565 2048x2048") << true;
        QTest::newRow("kzset refuses huge pictures")
            << QByteArray("$KZSET,,,,65535,65535*$KZLOC,,,,*$KZSET,,,,2049,10*$KZLOC,,,,*"
                          "$KZSET,,,,,2049*$KZSET,,,,4294967616,1*$KZLOC,,,,*")
            << u("notice KZSET|snapshot RGB565 320x240|notice KZSET|snapshot RGB565 320x240"
                 "|notice KZSET|notice KZSET|snapshot RGB565 320x240")
            << true;
        QTest::newRow("kzfle data is data")
            << bin("$KZFLE,8,a.bin*\0$*\r\n,\0\xff$GPGSV,3,1,11*hh")
            << u("file a.bin 8|data 00242a0d0a2c00ff|end a.bin|label_gps_num_view=11") << true;
        QTest::newRow("kzfle empty file") << QByteArray("$KZFLE,0,logs/e.txt*$GPGSV,1,1,4*")
                                          << u("file logs/e.txt 0|end logs/e.txt"
                                               "|label_gps_num_view=4")
                                          << true;
        QTest::newRow("kzfle refused name skips the data")
            << QByteArray("$KZFLE,6,../x*$GPGSV$GPGSV,1,1,4*")
            << u("notice KZFLE|label_gps_num_view=4") << true;
        QTest::newRow("kzfle refused size")
            << QByteArray("$KZFLE,67108865,x*$GPGSV,1,1,4*$KZFLE,-1,x*$KZFLE,1k,x*")
            << u("notice KZFLE|label_gps_num_view=4|notice KZFLE|notice KZFLE") << true;
        QTest::newRow("kzfle gb18030 name") << QByteArray("$KZFLE,1,\xca\xfd\xbe\xdd.txt*Z")
                                            << u("file 数据.txt 1|data 5a|end 数据.txt") << true;
    }
    void stream()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, steps);
        QFETCH(bool, anyCut);
        QCOMPARE(parse(stream), steps);
        if (!anyCut)
            return;
        for (int cut = 1; cut < stream.size(); ++cut) {
            GpsParser p;
            const QStringList got = parse(p, {stream.left(cut), stream.mid(cut)});
            if (got != steps)
                QFAIL(qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(got.join('|'))));
        }
        GpsParser p;
        QList<QByteArray> bytes;
        for (char c : stream)
            bytes << QByteArray(1, c);
        QCOMPARE(parse(p, bytes), steps);
    }

    // "Satellites in view" sums one count per satellite system, taken from
    // the system's last report, and forgets a system that stopped reporting.
    void satellitesInView_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one system: the field as received")
            << QByteArray("$GPGSV,3,1,09,03*$GPGSV,3,2,09,04*$GPGSV,3,3,09*") << "09";
        QTest::newRow("BD and GB are both BeiDou")
            << QByteArray("$GPGSV,1,1,10*$BDGSV,1,1,05*$GBGSV,1,1,06*") << "16";
        QTest::newRow("GQ and PQ are both QZSS")
            << QByteArray("$GPGSV,1,1,10*$GQGSV,1,1,02*$PQGSV,1,1,03*") << "13";
        QTest::newRow("each system's latest count")
            << QByteArray("$GPGSV,1,1,10*$GLGSV,1,1,07*$GPGSV,1,1,12*$GLGSV,1,1,05*") << "17";
        // Multi-message reports and other systems' turns do not age a system
        // that reports every cycle.
        QTest::newRow("steady cycles keep every system")
            << QByteArray("$GPGSV,3,1,11*$GPGSV,3,2,11*$GPGSV,3,3,11*$GLGSV,2,1,07*$GLGSV,2,2,07*"
                          "$GAGSV,1,1,04*$GPGSV,3,1,11*$GPGSV,3,2,11*$GPGSV,3,3,11*"
                          "$GLGSV,2,1,07*$GLGSV,2,2,07*$GAGSV,1,1,04*$GPGSV,3,1,11*")
            << "22";
        QTest::newRow("system left out for two cycles is kept")
            << QByteArray("$GPGSV,1,1,11*$GLGSV,1,1,07*$GPGSV,1,1,11*$GPGSV,1,1,11*") << "18";
        QTest::newRow("silent system dropped, the rest summed")
            << QByteArray("$GPGSV,1,1,10*$GLGSV,1,1,07*$GAGSV,1,1,04*"
                          "$GPGSV,1,1,10*$GAGSV,1,1,04*$GPGSV,1,1,10*$GAGSV,1,1,04*")
            << "14";
        QTest::newRow("last system left shows its field as received")
            << QByteArray("$GPGSV,1,1,11*$GLGSV,1,1,07*$BDGSV,1,1,12*"
                          "$GPGSV,3,1,11*$GPGSV,3,2,11*$GPGSV,1,1,11*$GPGSV,1,1,11*")
            << "11";
        QTest::newRow("dropped system counts again when it returns") << QByteArray(
            "$GPGSV,1,1,11*$GLGSV,1,1,07*$GPGSV,1,1,11*$GPGSV,1,1,11*"
            "$GPGSV,1,1,11*$GLGSV,1,1,06*") << "17";
    }
    void satellitesInView()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, shown);
        const QStringList steps = parse(stream);
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.last(), "label_gps_num_view=" + shown);
    }

    void noticeTexts()
    {
        GpsParser p;
        GpsActions a;
        p.feed("$KZSET,,,,65535,65535*", a);
        p.feed("$KZFLE,0,../x*", a);
        p.feed("$KZFLE,99999999,x*", a);
        QCOMPARE(a.size(), 3);
        QCOMPARE(a[0].text,
            QString::fromUtf8("KZSET: 图片尺寸 65535×65535 超出上限 2048×2048，仍为 320×240"));
        QVERIFY(a[1].text.contains("“../x”"));
        QVERIFY(a[2].text.contains("“99999999”"));
        QCOMPARE(p.picture(), PictureSettings());
    }

    void positionState()
    {
        GpsParser p;
        QCOMPARE(p.latitude(), QByteArray("0"));
        QCOMPARE(p.longitude(), QByteArray("0"));
        QVERIFY(p.locationScript().isEmpty());
        parse(p, {kRmc});
        QCOMPARE(p.latitude(), QByteArray("39.9687233"));
        QCOMPARE(p.longitude(), QByteArray("116.3427966"));
        QCOMPARE(p.locationScript(), QString("fixed_position(116.3427966,39.9687233);"));
        // KZLOC moves the map but is not the receiver's position.
        parse(p, {"$KZLOC,5200.8514,N,00421.7851,E*"});
        QCOMPARE(p.latitude(), QByteArray("39.9687233"));
    }

    // Bursts longer than 1024 bytes are parsed like any other.
    void longChunks()
    {
        QByteArray burst;
        for (int i = 0; i < 500; ++i)
            burst += "$GPGSV,3,1," + QByteArray::number(i) + ",03,03,111,00,04,15,270,00*74\r\n";
        GpsParser p;
        const QStringList got = parse(p, {burst});
        QCOMPARE(p.sentenceCount(), quint64(500));
        QCOMPARE(got.size(), 500);
        QCOMPARE(got.last(), QString("label_gps_num_view=499"));
        QCOMPARE(p.buffered(), qsizetype(4)); // the last checksum and line end
    }

    // The checked sentences (for the satellites and the track) come from the
    // same pass as the labels, and are exactly those NmeaReader takes from
    // the stream, however it is cut.
    void checkedSentences_data()
    {
        QTest::addColumn<QByteArray>("stream");
        const QByteArray gsv = nmea("GPGSV,1,1,01,03,40,111,45");
        const QByteArray gga
            = nmea("GNGGA,123519.00,3958.1234,N,11620.5678,E,1,08,0.9,545.4,M,,M,,");
        const QByteArray bad = "$GPGSA,A,3,04,05*00\r\n";
        QByteArray lower = nmea("GPGSA,A,3,04,05,,,,,,,,,,2.5,1.3,2.1");
        lower.replace(lower.size() - 4, 2, lower.mid(lower.size() - 4, 2).toLower());
        QTest::newRow("good, bad, lower case") << gsv + bad + gga + lower + nmea("PUBX,00,1");
        QTest::newRow("ended by the next $") << gsv.left(gsv.size() - 2) + gga.chopped(1) + gsv;
        QTest::newRow("unended at the end") << gga + gsv.chopped(2);
        QTest::newRow("$ inside") << "$GP" + gsv + "$GPGSV,1,1,0$" + gga;
        QTest::newRow("zero and CR") << bin("$GPG\0") + gsv.left(20) + bin("\0") + gsv.mid(20)
                + gsv.chopped(2) + bin("\0\r\n") + "$GPG\rSV,1,1,00*47\r\n" + gga;
        QTest::newRow("junk after the checksum")
            << gsv.chopped(2) + " \r\n" + gga.chopped(2) + "**\r\n" + "*x$*" + gsv;
        QTest::newRow("address") << nmea("GPGS,1") + nmea("gpgsv,1") + nmea("GP-SV") + gsv;
        const QByteArray body255 = "GPTXT," + QByteArray(249, 'a');
        QTest::newRow("line length") << nmea(body255.left(252)) + nmea(body255.left(253)) + gsv;
    }

    void checkedSentences()
    {
        QFETCH(QByteArray, stream);
        const auto text = [](const QVector<NmeaSentence> &list) {
            QStringList out;
            for (const NmeaSentence &s : list)
                out << QString::fromLatin1(s.talker + ' ' + s.type + ' ' + s.fields.join(','));
            return out;
        };
        NmeaReader reader;
        QVector<NmeaSentence> expected;
        reader.feed(stream, expected);
        QVERIFY(!expected.isEmpty());
        for (int cut = 0; cut <= stream.size(); ++cut) {
            GpsParser p;
            GpsActions actions;
            QVector<NmeaSentence> got;
            p.feed(stream.left(cut), actions, &got);
            p.feed(stream.mid(cut), actions, &got);
            QCOMPARE(text(got), text(expected));
        }
        GpsParser bytewise;
        GpsActions actions;
        QVector<NmeaSentence> got;
        for (char c : stream)
            bytewise.feed(QByteArray(1, c), actions, &got);
        QCOMPARE(text(got), text(expected));
    }

    // A file's bytes are data, whatever they hold; what a closed source left
    // unchecked goes.
    void checkedSentencesAroundFiles()
    {
        const QByteArray gga
            = nmea("GNGGA,123519.00,3958.1234,N,11620.5678,E,1,08,0.9,545.4,M,,M,,");
        GpsParser p;
        GpsActions actions;
        QVector<NmeaSentence> got;
        p.feed("$KZFLE," + QByteArray::number(gga.size()) + ",a.txt*" + gga + gga, actions, &got);
        QCOMPARE(got.size(), 1);
        p.feed(gga.chopped(2), actions, &got);
        p.clear(QString(), actions);
        p.feed("\r\n", actions, &got);
        QCOMPARE(got.size(), 1);
    }

    // Bytes that can never finish a sentence are bounded.
    void bufferBound()
    {
        GpsParser p;
        QByteArray junk(100000, 'x');
        QVERIFY(parse(p, {junk}).isEmpty());
        QCOMPARE(p.buffered(), qsizetype(0));
        QVERIFY(parse(p, {"$GPGSV,1,1," + junk}).isEmpty());
        QVERIFY(p.buffered() <= GpsParser::kMaxSentence);
        QCOMPARE(parse(p, {"*hh\r\n", "$GPGSV,1,1,5*"}), u("label_gps_num_view=5"));
        // An unfinished sentence under the bound is kept across chunks.
        const QByteArray head = "$GPGSV,1,1,6," + QByteArray(30000, ',');
        QVERIFY(parse(p, {head, QByteArray(600, 'y')}).isEmpty());
        QCOMPARE(parse(p, {"*"}), u("label_gps_num_view=6"));
    }

    void fileAbort()
    {
        GpsParser p;
        GpsActions a;
        p.feed("$KZFLE,10,f.txt*abcd", a);
        QVERIFY(p.receivingFile());
        p.abortFile(QStringLiteral("timeout"), a);
        QVERIFY(!p.receivingFile());
        QCOMPARE(summary(a), u("file f.txt 10|data 61626364|abort f.txt|notice KZFLE"));
        QVERIFY(a.last().text.contains("4/10"));
        QVERIFY(a.last().text.endsWith("timeout"));
        a.clear();
        p.feed("$GPGSV,1,1,7*", a);
        QCOMPARE(summary(a), u("label_gps_num_view=7"));
        // clear() also forgets an unfinished sentence.
        a.clear();
        p.feed("$KZFLE,3,g*x", a);
        p.clear(QStringLiteral("closed"), a);
        p.feed("$GPGSV,1,1,", a);
        p.clear(QStringLiteral("closed"), a);
        p.feed("8*hh\r\n", a);
        p.feed("$GPGSV,1,1,9*", a);
        QCOMPARE(summary(a), u("file g 3|data 78|abort g|notice KZFLE|label_gps_num_view=9"));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "track.log" << true;
        QTest::newRow("folder") << "logs/2024/track.log" << true;
        QTest::newRow("backslash folder") << "logs\\track.log" << true;
        QTest::newRow("hidden") << ".config" << true;
        QTest::newRow("chinese") << QString::fromUtf8("轨迹.txt") << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("absolute windows") << "\\Windows\\x.dll" << false;
        QTest::newRow("drive") << "C:\\x.txt" << false;
        QTest::newRow("drive relative") << "c:x.txt" << false;
        QTest::newRow("stream") << "a.txt:hidden" << false;
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("parent inside") << "logs/../../x" << false;
        QTest::newRow("parent windows") << "logs\\..\\..\\x" << false;
        QTest::newRow("dot") << "./x" << false;
        QTest::newRow("empty part") << "logs//x" << false;
        QTest::newRow("trailing dot") << "x." << false;
        QTest::newRow("device") << "nul" << false;
        QTest::newRow("device with extension") << "logs/COM1.txt" << false;
        QTest::newRow("control character") << "a\tb" << false;
        QTest::newRow("wildcard") << "*.txt" << false;
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QCOMPARE(received_file_name_ok(name), ok);
    }

    // Only a finished file appears, inside its folder; an interrupted one
    // leaves nothing behind.
    void receivedFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("received_files");
        ReceivedFile f(folder);
        QVERIFY(f.begin("logs\\a.bin"));
        QVERIFY(f.write(QByteArray("\0\1\2", 3)));
        QVERIFY(!QFile::exists(folder + "/logs/a.bin"));
        QVERIFY(f.commit());
        QFile done(folder + "/logs/a.bin");
        QVERIFY(done.open(QIODevice::ReadOnly));
        QCOMPARE(done.readAll(), QByteArray("\0\1\2", 3));

        QVERIFY(f.begin("logs/a.bin"));
        QVERIFY(f.write("partial"));
        f.cancel();
        done.seek(0);
        QCOMPARE(done.readAll(), QByteArray("\0\1\2", 3));
        QCOMPARE(QDir(folder + "/logs").entryList(QDir::Files), QStringList {"a.bin"});
    }

    // The map picture the board asked for is saved whole or reported: a file
    // cut off by the disk (or an older map left there) must not be sent.
    void jpegSavedWholeOrNotAtAll()
    {
        QImage map(200, 100, QImage::Format_RGB32);
        quint32 seed = 7;
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x)
                map.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
        QTemporaryDir dir;
        const QString path = dir.filePath("save.jpg");
        QString error;
        QVERIFY2(SnapshotReply::saveJpg(map, path, &error), qPrintable(error));
        QFile whole(path);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QImage back = QImage::fromData(whole.readAll(), "jpg");
        QCOMPARE(back.size(), map.size());

        // Smaller than a file's write buffer (where a writer on the file
        // itself reports success), bigger than what the disk takes.
        const QImage small = map.copy(0, 0, 100, 80);
        QByteArray encoded;
        QBuffer buffer(&encoded);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && small.save(&buffer, "jpg"));
        QVERIFY(encoded.size() > 1000 && encoded.size() < 16 * 1024);
        FileSizeLimit full(1000);
        if (!full.isActive())
            QSKIP("no file size limit on this system");
        error.clear();
        QVERIFY(!SnapshotReply::saveJpg(small, path, &error));
        QCOMPARE(error, FileSizeLimit::reason());
    }
};

QTEST_GUILESS_MAIN(TestGpsParser)
#include "tst_gpsparser.moc"

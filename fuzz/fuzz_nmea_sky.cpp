// A GPS receiver's NMEA stream into the sky model and the track: GSV/GSA of
// any talker, RMC/GGA fixes, fed whole and in pieces whose sizes come from
// the input, with a clock that moves by the input too.
//
// Checked: the sentences do not depend on how the stream is cut; the model
// holds only satellites it can place (a known system, a number of that
// system, elevation, azimuth and C/N0 in range), its counts agree with its
// list, and a satellite never outlives kStaleMs; track points are in range
// and their GPX text is what the schema takes; the track stays bounded.
#include "FixAssembler.h"
#include "FuzzCheck.h"
#include "GpxWriter.h"
#include "SkyModel.h"

#include <QRegularExpression>

namespace {

void checkSky(const SkyModel &sky)
{
    const QVector<SkyModel::Satellite> sats = sky.satellites();
    int used = 0;
    for (const auto &s : sats) {
        FUZZ_CHECK(s.system != Constellation::Unknown);
        FUZZ_CHECK(Gnss::ownNumber(s.system, s.prn) == s.prn && s.prn > 0);
        FUZZ_CHECK(s.elevation == -1 || (s.elevation >= -90 && s.elevation <= 90));
        FUZZ_CHECK(s.azimuth >= -1 && s.azimuth < 360);
        FUZZ_CHECK(s.cn0 >= -1 && s.cn0 <= 99);
        FUZZ_CHECK(!s.signalList.isEmpty() && s.signalList.size() <= 16);
        used += s.used;
    }
    const SkyModel::Count total = sky.total();
    FUZZ_CHECK(total.inView == sats.size());
    FUZZ_CHECK(used <= total.used);
    FUZZ_CHECK(sky.fixMode() >= 0 && sky.fixMode() <= 3);
}

void checkPoint(const TrackPoint &p)
{
    FUZZ_CHECK(p.latitude >= -90 && p.latitude <= 90);
    FUZZ_CHECK(p.longitude >= -180 && p.longitude <= 180);
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    static const QRegularExpression point(QStringLiteral(
        "^<trkpt lat=\"-?\\d{1,2}\\.\\d{7}\" lon=\"-?\\d{1,3}\\.\\d{7}\">(<ele>[^<]*</ele>)?"
        "(<time>\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d{3})?Z</time>)?"
        "(<fix>(none|2d|3d|dgps)</fix>)?(<sat>\\d+</sat>)?(<hdop>[^<]*</hdop>)?</trkpt>\n$"));
    const QString xml = QString::fromUtf8(GpxWriter::point(p));
    FUZZ_CHECK(point.match(xml).hasMatch());
    for (const char *tag : {"ele", "hdop"}) {
        const QString open = QStringLiteral("<%1>").arg(QLatin1String(tag));
        const int at = xml.indexOf(open);
        if (at >= 0) {
            const QString value = xml.mid(at + open.size()).section('<', 0, 0);
            FUZZ_CHECK(decimal.match(value).hasMatch());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stream
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));

    NmeaReader whole;
    QVector<NmeaSentence> expected;
    whole.feed(stream, expected);

    NmeaReader pieces;
    QVector<NmeaSentence> got;
    int pos = 0;
    while (pos < stream.size()) {
        const int n = qMin(stream.size() - pos, 1 + uchar(stream.at(pos)) % 53);
        pieces.feed(stream.mid(pos, n), got);
        pos += n;
    }
    FUZZ_CHECK(got.size() == expected.size());
    for (int i = 0; i < got.size(); ++i)
        FUZZ_CHECK(
            got.at(i).fields == expected.at(i).fields && got.at(i).type == expected.at(i).type);

    SkyModel sky;
    FixAssembler fixes;
    Track track(16);
    qint64 now = 0;
    for (int i = 0; i < expected.size(); ++i) {
        const NmeaSentence &s = expected.at(i);
        now += s.fields.size() * 700; // the clock moves, sometimes past kStaleMs
        sky.apply(s, now);
        checkSky(sky);
        if (const auto p = fixes.apply(s)) {
            checkPoint(*p);
            track.append(*p);
            FUZZ_CHECK(track.size() <= 16);
        }
    }
    sky.expire(now + SkyModel::kStaleMs + 1);
    FUZZ_CHECK(sky.satellites().isEmpty() && sky.total().used == 0);
    if (const auto p = fixes.flush())
        checkPoint(*p);
    return 0;
}

#include "GpsParser.h"

#include "Conversions.h"
#include "ReceivedFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <cstring>

namespace {

int digitAt(const QByteArray &s, int i)
{
    if (i >= s.size())
        return 0;
    const char c = s.at(i);
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

// Two decimal digits at i, or -1.
int pairAt(const QByteArray &s, int i)
{
    if (i + 1 >= s.size())
        return -1;
    const char a = s.at(i), b = s.at(i + 1);
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

// "=39°58.1234'N": the degree digits are those before the two minute digits
// in front of the ".".
QString degreeMinuteText(const QByteArray &field, const QByteArray &hemisphere)
{
    int dot = field.indexOf('.');
    if (dot < 0)
        dot = field.size();
    const int k = qMax(0, dot - 2);
    return QLatin1Char('=') + gb18030_to_text(field.left(k)) + QChar(0x00B0)
        + gb18030_to_text(field.mid(k)) + QLatin1Char('\'') + gb18030_to_text(hemisphere);
}

QString dateText(const QDate &d)
{
    //: QDate format of the date labels
    return d.toString(GpsParser::tr("yyyy年MM月dd日"));
}

QString timeText(const QTime &t)
{
    //: QTime format of the time labels
    return t.toString(GpsParser::tr("hh时mm分ss.zzz秒"));
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

qsizetype indexIn(const QByteArray &buf, char c, qsizetype from, qsizetype to)
{
    if (from >= to)
        return -1;
    const void *hit = std::memchr(buf.constData() + from, c, size_t(to - from));
    return hit ? static_cast<const char *>(hit) - buf.constData() : -1;
}

} // namespace

QByteArray gps_to_degrees(const QByteArray &field)
{
    const int D = field.indexOf('.') == 4 ? 2 : 3;
    const QByteArray degrees = field.left(D);
    qint64 u = (digitAt(field, D) * 10 + digitAt(field, D + 1)) * 1000000LL;
    qint64 scale = 100000;
    for (int i = D + 3; i <= D + 7; ++i) {
        u += digitAt(field, i) * scale;
        scale /= 10;
    }
    const qint64 f = u / 6;
    return degrees + '.' + QByteArray::number(f).rightJustified(7, '0');
}

QByteArray degrees_to_script_number(const QByteArray &degrees)
{
    QByteArray sign;
    QByteArray rest = degrees;
    if (rest.startsWith('-')) {
        sign = "-";
        rest.remove(0, 1);
    }
    const int dot = rest.indexOf('.');
    if (dot < 1 || dot > 3 || rest.size() != dot + 8)
        return QByteArray();
    for (int i = 0; i < rest.size(); ++i) {
        if (i != dot && (rest.at(i) < '0' || rest.at(i) > '9'))
            return QByteArray();
    }
    int lead = 0;
    while (lead < dot - 1 && rest.at(lead) == '0')
        ++lead;
    return sign + rest.mid(lead);
}

GpsParser::GpsParser() = default;

void GpsParser::label(GpsActions &out, const char *name, const QString &text) const
{
    GpsAction a;
    a.kind = GpsAction::SetLabel;
    a.name = QLatin1String(name);
    a.text = text;
    out.append(a);
}

void GpsParser::notice(GpsActions &out, const QString &text) const
{
    GpsAction a;
    a.kind = GpsAction::Notice;
    a.text = text;
    out.append(a);
}

QString GpsParser::locationScript() const
{
    if (!m_hasFix)
        return QString();
    return QStringLiteral("fixed_position(%1,%2);")
        .arg(QLatin1String(m_scriptLon), QLatin1String(m_scriptLat));
}

void GpsParser::feed(const QByteArray &chunk, GpsActions &out, QVector<NmeaSentence> *sentences)
{
    if (m_pos == m_buf.size()) {
        m_buf.clear();
        m_pos = 0;
    }
    m_buf.append(chunk);

    for (;;) {
        settleChecked(sentences);
        if (m_fileLeft > 0) {
            takeFileData(out);
            if (m_fileLeft > 0)
                break;
        }
        const qsizetype end = m_buf.size();
        const qsizetype star = indexIn(m_buf, '*', m_pos, end);
        // A zero byte before the next "*" ends an unfinished sentence.
        const qsizetype zero = indexIn(m_buf, '\0', m_pos, star < 0 ? end : star);
        if (zero >= 0) {
            m_pos = zero + 1;
            continue;
        }
        if (star < 0)
            break;
        // A "*" with no "$" before it (the tail of a sentence whose start was
        // lost) or right after it (an empty body) goes with the bytes before
        // it; the sentences after it still count. Deciding at each "*" from
        // the bytes before it keeps the result the same however the stream is
        // cut, and searches each byte once.
        const qsizetype dollar = indexIn(m_buf, '$', m_pos, star);
        if (dollar < 0 || star < dollar + 2) {
            m_pos = star + 1;
            continue;
        }
        Fields f = m_buf.mid(dollar + 1, star - dollar - 1).split(',');
        m_pos = star + 1;
        ++m_sentences;
        dispatch(f, out);
        if (sentences && m_fileLeft == 0)
            keepForCheck(f, dollar, star);
    }

    // Bound what waits for its "*": keep at most one unfinished sentence of
    // kMaxSentence bytes, from its "$".
    if (m_fileLeft == 0 && m_buf.size() - m_pos > kMaxSentence) {
        const qsizetype dollar = m_buf.lastIndexOf('$');
        m_pos = (dollar >= m_pos && m_buf.size() - dollar <= kMaxSentence) ? dollar : m_buf.size();
    }
    if (m_pos > 0) {
        m_buf.remove(0, m_pos);
        m_pos = 0;
    }
}

// The line NmeaReader reads starts at the last "$" before the "*"; it is a
// sentence when its body is, and "*" is followed by the checksum and the
// line's end (CR, LF or the next "$").
void GpsParser::keepForCheck(Fields &f, qsizetype dollar, qsizetype star)
{
    const char *data = m_buf.constData();
    qsizetype start = star - 1;
    while (start > dollar && data[start] != '$')
        --start;
    const int size = int(star - start - 1);
    if (size + 4 > NmeaReader::kMaxLine || !NmeaSentence::isBody(data + start + 1, size))
        return;
    quint8 sum = 0;
    for (int i = 0; i < size; ++i)
        sum ^= quint8(data[start + 1 + i]);
    m_unchecked = NmeaSentence::fromFields(
        start == dollar ? std::move(f) : QByteArray(data + start + 1, size).split(','));
    m_uncheckedSum = sum;
}

void GpsParser::settleChecked(QVector<NmeaSentence> *sentences)
{
    if (!m_unchecked)
        return;
    const qsizetype have = qMin<qsizetype>(3, m_buf.size() - m_pos);
    const char *p = m_buf.constData() + m_pos;
    for (qsizetype i = 0; i < have; ++i) {
        const bool ok = i < 2 ? hexValue(p[i]) >= 0 : (p[i] == '\r' || p[i] == '\n' || p[i] == '$');
        if (!ok) {
            m_unchecked.reset();
            return;
        }
    }
    if (have < 3)
        return;
    if (sentences && quint8(hexValue(p[0]) << 4 | hexValue(p[1])) == m_uncheckedSum)
        sentences->append(std::move(*m_unchecked));
    m_unchecked.reset();
}

void GpsParser::takeFileData(GpsActions &out)
{
    const qint64 take = qMin<qint64>(m_fileLeft, m_buf.size() - m_pos);
    if (take > 0 && !m_fileName.isEmpty()) {
        GpsAction a;
        a.kind = GpsAction::FileData;
        a.name = m_fileName;
        a.data = m_buf.mid(m_pos, take);
        out.append(a);
    }
    m_pos += take;
    m_fileLeft -= take;
    if (m_fileLeft == 0 && !m_fileName.isEmpty()) {
        GpsAction a;
        a.kind = GpsAction::FileEnd;
        a.name = m_fileName;
        a.value = m_fileSize;
        out.append(a);
        m_fileName.clear();
    }
}

void GpsParser::abortFile(const QString &reason, GpsActions &out)
{
    if (m_fileLeft <= 0)
        return;
    if (!m_fileName.isEmpty()) {
        GpsAction a;
        a.kind = GpsAction::FileAbort;
        a.name = m_fileName;
        out.append(a);
        notice(out,
            tr("KZFLE: 文件 %1 未接收完整（%2/%3 字节）：%4")
                .arg(m_fileName)
                .arg(m_fileSize - m_fileLeft)
                .arg(m_fileSize)
                .arg(reason));
    }
    m_fileName.clear();
    m_fileLeft = 0;
}

void GpsParser::clear(const QString &reason, GpsActions &out)
{
    abortFile(reason, out);
    m_buf.clear();
    m_pos = 0;
    m_unchecked.reset();
}

void GpsParser::dispatch(const Fields &f, GpsActions &out)
{
    static const QHash<QByteArray, Decoder> board {
        {"KZLOC", &GpsParser::onKzloc},
        {"KZPLO", &GpsParser::onKzplo},
        {"KZSET", &GpsParser::onKzset},
        {"KZFLE", &GpsParser::onKzfle},
    };
    // NMEA sentences by type, whatever the talker (GP, GN, GL, GA, BD, GB...).
    static const QHash<QByteArray, QPair<Decoder, int>> nmea {
        {"RMC", {&GpsParser::onRmc, 10}},
        {"VTG", {&GpsParser::onVtg, 8}},
        {"GGA", {&GpsParser::onGga, 10}},
        {"GSA", {&GpsParser::onGsa, 3}},
        {"GSV", {&GpsParser::onGsv, 4}},
        {"GLL", {&GpsParser::onGll, 1}},
    };
    static const QHash<QByteArray, int> boardFields {
        {"KZLOC", 5}, {"KZPLO", 5}, {"KZSET", 6}, {"KZFLE", 3}};

    const QByteArray &name = f.at(0);
    const auto b = board.constFind(name);
    if (b != board.constEnd()) {
        if (f.size() >= boardFields.value(name))
            (this->*b.value())(f, out);
        return;
    }
    if (name.size() != 5 || name.at(0) < 'A' || name.at(0) > 'Z' || name.at(1) < 'A'
        || name.at(1) > 'Z')
        return;
    const auto n = nmea.constFind(name.mid(2));
    if (n != nmea.constEnd() && f.size() >= n.value().second)
        (this->*n.value().first)(f, out);
}

bool GpsParser::position(const Fields &f, QByteArray *scriptLon, QByteArray *scriptLat) const
{
    QByteArray lat = gps_to_degrees(f.at(1));
    if (f.at(2) != "N")
        lat.prepend('-');
    QByteArray lon = gps_to_degrees(f.at(3));
    if (f.at(4) != "E")
        lon.prepend('-');
    *scriptLat = degrees_to_script_number(lat);
    *scriptLon = degrees_to_script_number(lon);
    return !scriptLat->isEmpty() && !scriptLon->isEmpty();
}

void GpsParser::onKzloc(const Fields &f, GpsActions &out)
{
    QByteArray lon, lat;
    if (position(f, &lon, &lat)) {
        GpsAction call;
        call.kind = GpsAction::RunScript;
        call.text
            = QStringLiteral("fixed_position(%1,%2);").arg(QLatin1String(lon), QLatin1String(lat));
        out.append(call);
        GpsAction wait;
        wait.kind = GpsAction::WaitForMap;
        out.append(wait);
    }
    GpsAction shot;
    shot.kind = GpsAction::Snapshot;
    shot.picture = m_picture;
    out.append(shot);
}

void GpsParser::onKzplo(const Fields &f, GpsActions &out)
{
    QByteArray lon, lat;
    if (!position(f, &lon, &lat))
        return;
    GpsAction call;
    call.kind = GpsAction::RunScript;
    call.text
        = QStringLiteral("fixed_position(%1,%2);").arg(QLatin1String(lon), QLatin1String(lat));
    GpsAction pause;
    pause.kind = GpsAction::Pause;
    pause.value = 1000;
    for (int i = 0; i < 3; ++i)
        out << call << pause;
}

void GpsParser::onKzset(const Fields &f, GpsActions &out)
{
    bool ok = false;
    const int zoom = f.at(1).toInt(&ok);
    if (ok && zoom >= 3 && zoom <= 19) {
        GpsAction a;
        a.kind = GpsAction::RunScript;
        a.text = QStringLiteral("my_setzoom(%1);").arg(zoom);
        out.append(a);
    }
    if (f.at(2) == "N" || f.at(2) == "S") {
        GpsAction a;
        a.kind = GpsAction::RunScript;
        a.text = f.at(2) == "N" ? QStringLiteral("my_setMapType(BMAP_NORMAL_MAP);")
                                : QStringLiteral("my_setMapType(BMAP_HYBRID_MAP);");
        out.append(a);
    }
    if (f.at(3) == "JPG")
        m_picture.format = PictureSettings::Jpg;
    else if (f.at(3) == "RGB565")
        m_picture.format = PictureSettings::Rgb565;

    const qint64 w = f.at(4).toLongLong();
    const qint64 h = f.at(5).toLongLong();
    const qint64 newW = w > 0 ? w : m_picture.width;
    const qint64 newH = h > 0 ? h : m_picture.height;
    if (newW > kMaxPicture || newH > kMaxPicture) {
        notice(out,
            tr("KZSET: 图片尺寸 %1×%2 超出上限 %3×%3，仍为 %4×%5")
                .arg(newW)
                .arg(newH)
                .arg(kMaxPicture)
                .arg(m_picture.width)
                .arg(m_picture.height));
        return;
    }
    m_picture.width = int(newW);
    m_picture.height = int(newH);
}

void GpsParser::onKzfle(const Fields &f, GpsActions &out)
{
    bool ok = false;
    const qint64 size = f.at(1).toLongLong(&ok);
    const QString name = gb18030_to_text(f.at(2));
    if (!ok || size < 0 || size > kMaxFileSize) {
        // Without a believable size the data cannot be skipped either; it
        // is parsed as sentences like any other bytes.
        notice(out,
            tr("KZFLE: 文件大小“%1”不被接受（上限 %2 字节），文件 %3 未接收")
                .arg(gb18030_to_text(f.at(1)))
                .arg(kMaxFileSize)
                .arg(name));
        return;
    }
    m_fileSize = size;
    m_fileLeft = size;
    if (!received_file_name_ok(name)) {
        // The data is still skipped, so that it is not read as sentences.
        notice(out,
            tr("KZFLE: 文件名“%1”不被接受（只接受相对文件名，不含盘符、开头的分隔符和“..”），"
               "跳过 %2 字节")
                .arg(name)
                .arg(size));
        m_fileName.clear();
        return;
    }
    m_fileName = name;
    GpsAction a;
    a.kind = GpsAction::FileBegin;
    a.name = name;
    a.value = size;
    out.append(a);
    if (size == 0)
        takeFileData(out);
}

void GpsParser::onRmc(const Fields &f, GpsActions &out)
{
    if (f.at(2) == "A") {
        m_lat = gps_to_degrees(f.at(3));
        if (f.at(4) != "N")
            m_lat.prepend('-');
        m_lon = gps_to_degrees(f.at(5));
        if (f.at(6) != "E")
            m_lon.prepend('-');
        m_scriptLat = degrees_to_script_number(m_lat);
        m_scriptLon = degrees_to_script_number(m_lon);
        m_hasFix = !m_scriptLat.isEmpty() && !m_scriptLon.isEmpty();
        if (m_hasFix) {
            GpsAction a;
            a.kind = GpsAction::ShowPosition;
            a.text = locationScript();
            out.append(a);
        }
        label(out, "label_latitude", QString::fromLatin1(m_lat) + gb18030_to_text(f.at(4)));
        label(out, "label_latitude_2", degreeMinuteText(f.at(3), f.at(4)));
        label(out, "label_longitude", QString::fromLatin1(m_lon) + gb18030_to_text(f.at(6)));
        label(out, "label_longitude_2", degreeMinuteText(f.at(5), f.at(6)));
    }

    const QByteArray &date = f.at(9);
    if (!date.isEmpty()) {
        const QDate d(2000 + pairAt(date, 4), pairAt(date, 2), pairAt(date, 0));
        if (pairAt(date, 4) >= 0 && d.isValid()) {
            m_date = d;
            label(out, "label_gps_utc_data", dateText(d));
        }
    }
    const QByteArray &time = f.at(1);
    if (!time.isEmpty()) {
        int ms = 0;
        if (time.size() > 6 && time.at(6) == '.')
            ms = 100 * digitAt(time, 7) + 10 * digitAt(time, 8);
        const int h = pairAt(time, 0), m = pairAt(time, 2), s = pairAt(time, 4);
        if (h >= 0 && m >= 0 && s >= 0 && QTime::isValid(h, m, s, ms)) {
            m_time = QTime(h, m, s, ms);
            label(out, "label_gps_utc_time", timeText(m_time));
        }
    }
    if (m_date.isValid() && m_time.isValid()) {
        const QDateTime beijing = QDateTime(m_date, m_time, Qt::UTC).addSecs(28800);
        label(out, "label_gps_utc8_data", dateText(beijing.date()));
        label(out, "label_gps_utc8_time", timeText(beijing.time()));
    }
}

void GpsParser::onVtg(const Fields &f, GpsActions &out)
{
    const float kmh = f.at(7).toFloat();
    label(
        out, "label_gps_seed", QString::number(kmh * 1000 / 3600, 'f', 3) + QStringLiteral("m/s"));
    label(out, "label_gps_seed_2",
        QLatin1Char('=') + gb18030_to_text(f.at(7)) + QStringLiteral("km/h"));
}

void GpsParser::onGga(const Fields &f, GpsActions &out)
{
    label(out, "label_lgps_high", gb18030_to_text(f.at(9)) + tr("米"));
    if (!f.at(7).isEmpty())
        label(out, "label_gps_num", gb18030_to_text(f.at(7)));
}

void GpsParser::onGsa(const Fields &f, GpsActions &out)
{
    const QByteArray &mode = f.at(2);
    if (mode == "1")
        label(out, "label_gps_location", tr("未定位"));
    else if (mode == "2")
        label(out, "label_gps_location", tr("2D定位"));
    else if (mode == "3")
        label(out, "label_gps_location", tr("3D定位"));
}

void GpsParser::onGsv(const Fields &f, GpsActions &out)
{
    if (f.at(3).isEmpty())
        return;
    // Each satellite system reports its own satellites; the label shows them
    // all. BeiDou comes as BD or GB and QZSS as GQ or PQ, one system each.
    QByteArray system = f.at(0).left(2);
    if (system == "GB")
        system = "BD";
    else if (system == "PQ")
        system = "GQ";
    InView &mine = m_inView[system];
    mine.count = f.at(3);
    // Message 1 (or an unreadable number) starts the system's report.
    bool ok = false;
    const int message = f.at(2).toInt(&ok);
    if (!ok || message == 1) {
        mine.lastReport = ++m_reports;
        mine.starts.append(m_reports);
        if (mine.starts.size() > kStaleReports)
            mine.starts.removeFirst();
        // A system is gone once another has started kStaleReports reports
        // since its own last one; this works from the sentences alone and
        // allows systems reported at different rates.
        if (mine.starts.size() == kStaleReports) {
            const quint64 since = mine.starts.first();
            for (auto it = m_inView.begin(); it != m_inView.end();) {
                if (it.key() != system && it.value().lastReport < since)
                    it = m_inView.erase(it);
                else
                    ++it;
            }
        }
    }
    const InView &shown = m_inView.value(system);
    if (m_inView.size() == 1) {
        label(out, "label_gps_num_view", gb18030_to_text(shown.count));
        return;
    }
    int total = 0;
    for (const InView &v : qAsConst(m_inView))
        total += v.count.toInt();
    label(out, "label_gps_num_view", QString::number(total));
}

void GpsParser::onGll(const Fields &, GpsActions &)
{
}

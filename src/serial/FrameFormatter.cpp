#include "FrameFormatter.h"

#include "Conversions.h"

#include <QDateTime>
#include <QVector>

#include <algorithm>

namespace {

const char kDigits[] = "0123456789ABCDEF";

// GB18030: two bytes (81–FE, then 40–7E or 80–FE) or four (81–FE, 30–39,
// 81–FE, 30–39). The length of the character at p, or 0.
int gb18030Length(const uchar *p, qsizetype left)
{
    const auto lead = [](uchar b) { return b >= 0x81 && b <= 0xFE; };
    const auto digit = [](uchar b) { return b >= 0x30 && b <= 0x39; };
    if (left < 2 || !lead(p[0]))
        return 0;
    if ((p[1] >= 0x40 && p[1] <= 0x7E) || (p[1] >= 0x80 && p[1] <= 0xFE))
        return 2;
    if (left >= 4 && digit(p[1]) && lead(p[2]) && digit(p[3]))
        return 4;
    return 0;
}

QChar *putBracketed(QChar *o, uchar b)
{
    *o++ = QChar(0x27E8);
    *o++ = QLatin1Char(kDigits[b >> 4]);
    *o++ = QLatin1Char(kDigits[b & 15]);
    *o++ = QChar(0x27E9);
    return o;
}

QChar *putEscape(QChar *o, char c)
{
    *o++ = QLatin1Char('\\');
    *o++ = QLatin1Char(c);
    return o;
}

} // namespace

void FrameFormatter::appendHex(QString *out, const QByteArray &bytes)
{
    const qsizetype start = out->size();
    out->resize(start + bytes.size() * 3 - (bytes.isEmpty() ? 0 : 1));
    QChar *o = out->data() + start;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uchar(bytes.at(i));
        if (i > 0)
            *o++ = QLatin1Char(' ');
        *o++ = QLatin1Char(kDigits[b >> 4]);
        *o++ = QLatin1Char(kDigits[b & 15]);
    }
}

void FrameFormatter::appendText(QString *out, const QByteArray &bytes, bool gb18030)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    const qsizetype start = out->size();
    // At most four characters a byte (⟨1B⟩); cut to what was written.
    out->resize(start + 4 * n);
    QChar *const begin = out->data() + start;
    QChar *o = begin;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar b = p[i];
        if (b >= 0x20 && b < 0x7F) {
            if (b == '\\')
                o = putEscape(o, '\\');
            else
                *o++ = QLatin1Char(char(b));
            continue;
        }
        switch (b) {
        case 0:
            o = putEscape(o, '0');
            continue;
        case '\r':
            o = putEscape(o, 'r');
            continue;
        case '\n':
            o = putEscape(o, 'n');
            continue;
        case '\t':
            o = putEscape(o, 't');
            continue;
        default:
            break;
        }
        const int length = gb18030 ? gb18030Length(p + i, n - i) : 0;
        if (length > 0) {
            const QString c = gb18030_to_text(bytes.mid(i, length));
            // A code the codec maps to nothing, or to a control, stays in
            // brackets. A character takes at most two places for its two
            // or four bytes.
            const QVector<uint> points = c.toUcs4();
            const bool printable = !points.isEmpty() && c.size() <= length
                && std::all_of(points.cbegin(), points.cend(),
                    [](uint u) { return QChar::isPrint(u) && u != QChar::ReplacementCharacter; });
            if (printable) {
                for (const QChar ch : c)
                    *o++ = ch;
                i += length - 1;
                continue;
            }
        }
        o = putBracketed(o, b);
    }
    out->resize(start + (o - begin));
}

QString FrameFormatter::line(
    const QByteArray &bytes, Direction direction, qint64 timeMs, bool garbage)
{
    QString out;
    out.reserve(24 + bytes.size() * 4);
    switch (m_options.time) {
    case TimeStyle::None:
        break;
    case TimeStyle::Absolute: {
        // The local time of day changes its text once a second; the
        // milliseconds are added here.
        const qint64 second = timeMs >= 0 ? timeMs / 1000 : (timeMs - 999) / 1000;
        if (second != m_second || m_secondText.isEmpty()) {
            m_second = second;
            m_secondText = QDateTime::fromMSecsSinceEpoch(second * 1000)
                               .toString(QStringLiteral("hh:mm:ss."));
        }
        const int ms = int(timeMs - second * 1000);
        out += m_secondText;
        out += QLatin1Char(kDigits[ms / 100]);
        out += QLatin1Char(kDigits[ms / 10 % 10]);
        out += QLatin1Char(kDigits[ms % 10]);
        out += QLatin1Char(' ');
        break;
    }
    case TimeStyle::SincePrevious: {
        const qint64 delta = m_hasPrevious ? timeMs - m_previous : 0;
        out += QStringLiteral("%1 ms ").arg(QLatin1Char('+') + QString::number(delta), 9);
        break;
    }
    }
    m_previous = timeMs;
    m_hasPrevious = true;

    out += direction == Direction::Rx ? QLatin1String("RX") : QLatin1String("TX");
    out += garbage ? QLatin1String("? ") : QLatin1String("  ");
    if (m_options.hex)
        appendHex(&out, bytes);
    if (m_options.hex && m_options.text)
        out += QLatin1String("  ");
    if (m_options.text)
        appendText(&out, bytes, m_options.gb18030);
    return out;
}

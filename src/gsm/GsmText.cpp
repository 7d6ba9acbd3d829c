#include "GsmText.h"

#include "Conversions.h"

#include <QList>
#include <QTime>

namespace GsmText {

QString shown(const QByteArray &bytes, bool hex)
{
    if (hex)
        return bytes_to_hex(bytes);
    // Each write is decoded on its own, so a piece never waits for the next.
    QString out;
    const QList<QByteArray> pieces = bytes.split('\0');
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += QLatin1String(kZeroMark);
        out += gb18030_to_text(pieces.at(i));
    }
    return out;
}

QString receivedText(Gb18030StreamDecoder &decoder, const QByteArray &bytes)
{
    QString out;
    int from = 0;
    for (int zero = bytes.indexOf('\0'); zero >= 0; zero = bytes.indexOf('\0', from)) {
        // The decoder drops the zero and anything unfinished before it.
        out += decoder.decode(bytes.mid(from, zero - from + 1));
        out += QLatin1String(kZeroMark);
        from = zero + 1;
    }
    return out + decoder.decode(bytes.mid(from));
}

QString timeMark(const QTime &time)
{
    return QLatin1String("\n[") + time_stamp(time) + QLatin1Char(']');
}

QString unifyLineBreaks(const QString &text, bool &afterCr)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = c == QLatin1Char('\r');
        out += afterCr ? QChar(QLatin1Char('\n')) : c;
    }
    return out;
}

QString textToUcs2(const QString &text)
{
    QString out;
    out.reserve(text.size() * 4);
    for (const QChar c : text)
        out += QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0'));
    return out.toUpper();
}

QString ucs2ToText(const QString &hex)
{
    const QByteArray bytes = hex_to_bytes(hex);
    QString out;
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = char16_t((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1)));
        if (unit == 0x0000 || unit == 0xFEFF || unit == 0xFFFE)
            continue;
        out += QChar(unit);
    }
    return out;
}

QString textToHex(const QString &text)
{
    return bytes_to_hex(text_to_bytes(text));
}

QString hexToText(const QString &hex)
{
    return bytes_to_text(hex_to_bytes(hex));
}

} // namespace GsmText

#include "Gsm7.h"

#include <QHash>

namespace Gsm7 {

namespace {

// Code -> character of the default alphabet (0x1B is the escape).
// clang-format off
const char16_t kBasic[128] = {
    u'@', u'£', u'$', u'¥', u'è', u'é', u'ù', u'ì', u'ò', u'Ç', u'\n', u'Ø', u'ø', u'\r', u'Å', u'å',
    u'Δ', u'_', u'Φ', u'Γ', u'Λ', u'Ω', u'Π', u'Ψ', u'Σ', u'Θ', u'Ξ', 0x1B, u'Æ', u'æ', u'ß', u'É',
    u' ', u'!', u'"', u'#', u'¤', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'¡', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'Ä', u'Ö', u'Ñ', u'Ü', u'§',
    u'¿', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'ä', u'ö', u'ñ', u'ü', u'à',
};
// clang-format on

struct Extension {
    quint8 code;
    char16_t ch;
};
const Extension kExtension[] = {
    {0x0A, u'\f'},
    {0x14, u'^'},
    {0x28, u'{'},
    {0x29, u'}'},
    {0x2F, u'\\'},
    {0x3C, u'['},
    {0x3D, u'~'},
    {0x3E, u']'},
    {0x40, u'|'},
    {0x65, u'€'},
};

struct Tables {
    QHash<char16_t, quint8> basic;
    QHash<char16_t, quint8> extension;
    Tables()
    {
        for (int i = 0; i < 128; ++i) {
            if (i != kEscape)
                basic.insert(kBasic[i], quint8(i));
        }
        for (const Extension &e : kExtension)
            extension.insert(e.ch, e.code);
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

} // namespace

std::optional<QByteArray> encode(const QString &text)
{
    const Tables &t = tables();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (const auto it = t.basic.constFind(u); it != t.basic.constEnd()) {
            out.append(char(*it));
        } else if (const auto ext = t.extension.constFind(u); ext != t.extension.constEnd()) {
            out.append(char(kEscape));
            out.append(char(*ext));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

QString decode(const QByteArray &septets)
{
    QString out;
    out.reserve(septets.size());
    for (int i = 0; i < septets.size(); ++i) {
        const quint8 s = quint8(septets.at(i)) & 0x7F;
        if (s != kEscape) {
            out.append(QChar(kBasic[s]));
            continue;
        }
        if (++i >= septets.size())
            break;
        const quint8 code = quint8(septets.at(i)) & 0x7F;
        char16_t ch = code == kEscape ? u' ' : kBasic[code];
        for (const Extension &e : kExtension) {
            if (e.code == code)
                ch = e.ch;
        }
        out.append(QChar(ch));
    }
    return out;
}

QByteArray pack(const QByteArray &septets, int fillBits)
{
    const int bits = fillBits + 7 * septets.size();
    QByteArray out((bits + 7) / 8, '\0');
    int pos = fillBits;
    for (char c : septets) {
        const quint32 v = quint32(quint8(c) & 0x7F) << (pos % 8);
        out[pos / 8] = char(quint8(out.at(pos / 8)) | (v & 0xFF));
        if (v > 0xFF)
            out[pos / 8 + 1] = char(quint8(out.at(pos / 8 + 1)) | (v >> 8));
        pos += 7;
    }
    return out;
}

QByteArray unpack(const QByteArray &octets, int count, int fillBits)
{
    QByteArray out;
    const qint64 available = (qint64(octets.size()) * 8 - fillBits) / 7;
    count = int(qBound<qint64>(0, qMin<qint64>(count, available), 1 << 20));
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int pos = fillBits + 7 * i;
        quint32 v = quint8(octets.at(pos / 8));
        if (pos / 8 + 1 < octets.size())
            v |= quint32(quint8(octets.at(pos / 8 + 1))) << 8;
        out.append(char((v >> (pos % 8)) & 0x7F));
    }
    return out;
}

} // namespace Gsm7

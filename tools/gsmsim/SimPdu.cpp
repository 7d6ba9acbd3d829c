#include "SimPdu.h"

namespace SimPdu {

namespace {

// The GSM 7-bit default alphabet, code by code.
const char16_t kDefault[128] = {
    // clang-format off
    u'@', 0xA3, u'$', 0xA5, 0xE8, 0xE9, 0xF9, 0xEC, 0xF2, 0xC7, u'\n', 0xD8, 0xF8, u'\r', 0xC5, 0xE5,
    0x394, u'_', 0x3A6, 0x393, 0x39B, 0x3A9, 0x3A0, 0x3A8, 0x3A3, 0x398, 0x39E, 0x1B, 0xC6, 0xE6, 0xDF, 0xC9,
    u' ', u'!', u'"', u'#', 0xA4, u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    0xA1, u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', 0xC4, 0xD6, 0xD1, 0xDC, 0xA7,
    0xBF, u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', 0xE4, 0xF6, 0xF1, 0xFC, 0xE0,
    // clang-format on
};

// The extension table behind the escape 1B.
char16_t extension(int code)
{
    switch (code) {
    case 0x0A:
        return 0x0C;
    case 0x14:
        return u'^';
    case 0x28:
        return u'{';
    case 0x29:
        return u'}';
    case 0x2F:
        return u'\\';
    case 0x3C:
        return u'[';
    case 0x3D:
        return u'~';
    case 0x3E:
        return u']';
    case 0x40:
        return u'|';
    case 0x65:
        return 0x20AC;
    default:
        return 0;
    }
}

// The octet at i, 0 past the end.
int octetAt(const QByteArray &b, int i)
{
    return i >= 0 && i < b.size() ? quint8(b.at(i)) : 0;
}

int codeOf(QChar c)
{
    for (int i = 0; i < 128; ++i) {
        if (kDefault[i] == c.unicode() && i != 0x1B)
            return i;
    }
    return -1;
}

QByteArray septets(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        out.append(char(codeOf(c)));
    return out;
}

// Septets into octets, lowest bits first, after fill zero bits.
QByteArray pack(const QByteArray &s, int fill)
{
    QByteArray out;
    int acc = 0, bits = fill;
    for (const char c : s) {
        acc |= (c & 0x7F) << bits;
        bits += 7;
        while (bits >= 8) {
            out.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        out.append(char(acc & 0xFF));
    return out;
}

QString unpack(const QByteArray &octets, int bitOffset, int count)
{
    QString out;
    bool escaped = false;
    for (int i = 0; i < count; ++i) {
        const int bit = bitOffset + i * 7;
        const int byte = bit / 8;
        int v = octetAt(octets, byte) >> (bit % 8);
        if (bit % 8 > 1)
            v |= octetAt(octets, byte + 1) << (8 - bit % 8);
        v &= 0x7F;
        if (escaped) {
            const char16_t e = extension(v);
            out.append(QChar(e ? e : kDefault[v]));
            escaped = false;
        } else if (v == 0x1B) {
            escaped = true;
        } else {
            out.append(QChar(kDefault[v]));
        }
    }
    return out;
}

QByteArray swapped(const QByteArray &digits)
{
    QByteArray out;
    for (int i = 0; i < digits.size(); i += 2) {
        const char lo = digits.at(i);
        const char hi = i + 1 < digits.size() ? digits.at(i + 1) : 'F';
        out += QByteArray::fromHex(QByteArray(1, hi) + lo);
    }
    return out;
}

QByteArray address(const QString &number)
{
    QByteArray digits = number.toLatin1();
    quint8 type = 0x81;
    if (digits.startsWith('+')) {
        digits.remove(0, 1);
        type = 0x91;
    }
    return QByteArray(1, char(digits.size())) + char(type) + swapped(digits);
}

} // namespace

bool isGsm(const QString &text)
{
    for (const QChar c : text) {
        if (codeOf(c) < 0)
            return false;
    }
    return true;
}

QVector<QString> split(const QString &text)
{
    const bool gsm = isGsm(text);
    const int single = gsm ? 160 : 70;
    const int part = gsm ? 153 : 67;
    if (text.size() <= single)
        return {text};
    QVector<QString> out;
    for (int i = 0; i < text.size(); i += part)
        out << text.mid(i, part);
    return out;
}

QByteArray deliver(const QString &sender, const QString &time, const QString &text, int reference,
    int total, int sequence)
{
    QByteArray pdu = QByteArray::fromHex("0891683108200105F0");
    const bool multi = reference >= 0;
    pdu.append(char(0x04 | (multi ? 0x40 : 0))); // SMS-DELIVER, no more messages to send
    pdu += address(sender);
    pdu.append('\0');
    const bool gsm = isGsm(text);
    pdu.append(char(gsm ? 0x00 : 0x08));
    // "yy/MM/dd,hh:mm:ss+zz"
    QByteArray stamp;
    const QByteArray t = time.toLatin1();
    for (int at : {0, 3, 6, 9, 12, 15})
        stamp += t.mid(at, 2);
    pdu += swapped(stamp);
    const int zone = t.mid(17).toInt();
    QByteArray z = swapped(QByteArray::number(qAbs(zone)).rightJustified(2, '0'));
    if (zone < 0)
        z[0] = char(z.at(0) | 0x08);
    pdu += z;
    QByteArray udh;
    if (multi)
        udh = QByteArray("\x05\x00\x03", 3) + char(reference) + char(total) + char(sequence);
    if (gsm) {
        const int fill = udh.isEmpty() ? 0 : 1; // 6 octets: 48 bits, one short of 7 septets
        pdu.append(char((udh.size() * 8 + fill) / 7 + text.size()));
        pdu += udh;
        pdu += pack(septets(text), fill);
    } else {
        QByteArray ud;
        for (const QChar c : text)
            ud += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xFF));
        pdu.append(char(udh.size() + ud.size()));
        pdu += udh + ud;
    }
    return pdu.toHex().toUpper();
}

std::optional<Submit> readSubmit(const QByteArray &hex, int tpduLength)
{
    const QByteArray b = QByteArray::fromHex(hex);
    if (hex.size() % 2 || b.toHex().toUpper() != hex.toUpper() || b.isEmpty())
        return std::nullopt;
    const int sca = quint8(b.at(0));
    if (b.size() != 1 + sca + tpduLength)
        return std::nullopt;
    int p = 1 + sca;
    const auto octet = [&]() -> int { return p < b.size() ? quint8(b.at(p++)) : -1; };
    const int fo = octet();
    if (fo < 0 || (fo & 0x03) != 0x01)
        return std::nullopt;
    octet(); // message reference
    const int digits = octet();
    const int type = octet();
    if (digits < 1 || digits > 20 || type < 0)
        return std::nullopt;
    const QByteArray da = b.mid(p, (digits + 1) / 2).toHex();
    p += (digits + 1) / 2;
    Submit s;
    for (int i = 0; i < digits; ++i)
        s.destination += QLatin1Char(da.at(i ^ 1));
    if (type == 0x91)
        s.destination.prepend(QLatin1Char('+'));
    octet(); // protocol identifier
    const int dcs = octet();
    const int vpf = (fo >> 3) & 0x03;
    p += vpf == 2 ? 1 : vpf == 0 ? 0 : 7;
    const int udl = octet();
    if (dcs < 0 || udl < 0 || p > b.size())
        return std::nullopt;
    const QByteArray ud = b.mid(p);
    const int alphabet = (dcs >> 2) & 0x03;
    s.coding = alphabet == 2 ? QStringLiteral("ucs2")
        : alphabet == 1      ? QStringLiteral("8bit")
                             : QStringLiteral("gsm");
    int headerOctets = 0;
    if (fo & 0x40) {
        headerOctets = 1 + octetAt(ud, 0);
        const QByteArray h = ud.mid(1, headerOctets - 1);
        for (int i = 0; i + 1 < h.size(); i += 2 + quint8(h.at(i + 1))) {
            if (h.at(i) == 0x00 && h.at(i + 1) == 0x03 && i + 4 < h.size()) {
                s.reference = quint8(h.at(i + 2));
                s.total = quint8(h.at(i + 3));
                s.sequence = quint8(h.at(i + 4));
            }
        }
    }
    if (s.coding == QLatin1String("gsm")) {
        const int headerSeptets = (headerOctets * 8 + 6) / 7;
        if ((udl * 7 + 7) / 8 != ud.size() || headerSeptets > udl)
            return std::nullopt;
        s.text = unpack(ud, headerSeptets * 7, udl - headerSeptets);
    } else {
        if (udl != ud.size() || headerOctets > udl)
            return std::nullopt;
        const QByteArray body = ud.mid(headerOctets);
        if (s.coding == QLatin1String("ucs2")) {
            for (int i = 0; i + 1 < body.size(); i += 2)
                s.text.append(QChar(char16_t(quint8(body.at(i)) << 8 | quint8(body.at(i + 1)))));
        } else {
            s.text = QString::fromLatin1(body.toHex(' ').toUpper());
        }
    }
    return s;
}

} // namespace SimPdu

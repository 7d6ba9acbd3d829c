#include "SmsPdu.h"

#include "Gsm7.h"

#include <QTimeZone>

namespace SmsPdu {

namespace {

int nibbleOf(char c)
{
    switch (c) {
    case '*':
        return 0xA;
    case '#':
        return 0xB;
    default:
        return c >= '0' && c <= '9' ? c - '0' : -1;
    }
}

char digitOf(int nibble)
{
    static const char digits[] = "0123456789*#abc";
    return nibble < 15 ? digits[nibble] : '\0';
}

// The destination address field: digit count, type, semi-octets.
std::optional<QByteArray> address(const QString &number)
{
    QByteArray digits = number.toLatin1();
    quint8 type = 0x81; // unknown numbering type, ISDN plan
    if (digits.startsWith('+')) {
        digits.remove(0, 1);
        type = 0x91; // international
    }
    if (digits.isEmpty() || digits.size() > 20)
        return std::nullopt;
    for (char c : digits) {
        if (nibbleOf(c) < 0)
            return std::nullopt;
    }
    QByteArray out;
    out.append(char(digits.size()));
    out.append(char(type));
    out += semiOctets(digits);
    return out;
}

// Bounded reads over the PDU's octets.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) { }
    bool ok() const { return m_ok; }
    int left() const { return m_bytes.size() - m_pos; }
    quint8 octet()
    {
        if (m_pos >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return quint8(m_bytes.at(m_pos++));
    }
    QByteArray take(int n)
    {
        if (n < 0 || n > left()) {
            m_ok = false;
            return QByteArray();
        }
        const QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }

private:
    const QByteArray &m_bytes;
    int m_pos = 0;
    bool m_ok = true;
};

QString digitsOf(const QByteArray &octets, int count)
{
    QString out;
    for (int i = 0; i < count && i / 2 < octets.size(); ++i) {
        const quint8 b = quint8(octets.at(i / 2));
        const char c = digitOf(i % 2 ? b >> 4 : b & 0x0F);
        if (c)
            out.append(QLatin1Char(c));
    }
    return out;
}

QString addressText(quint8 type, const QByteArray &octets, int digits)
{
    if (((type >> 4) & 7) == 5) // alphanumeric: 7-bit text
        return Gsm7::decode(Gsm7::unpack(octets, digits * 4 / 7));
    const QString number = digitsOf(octets, digits);
    return ((type >> 4) & 7) == 1 ? QLatin1Char('+') + number : number;
}

// Seven swapped-BCD octets: yy MM dd hh mm ss and the zone in quarter hours,
// whose sign is bit 3 of its first digit.
QDateTime timestamp(const QByteArray &o)
{
    int v[6];
    for (int i = 0; i < 6; ++i) {
        const int lo = quint8(o.at(i)) & 0x0F, hi = quint8(o.at(i)) >> 4;
        if (lo > 9 || hi > 9)
            return QDateTime();
        v[i] = lo * 10 + hi;
    }
    const quint8 z = quint8(o.at(6));
    if ((z >> 4) > 9)
        return QDateTime();
    int quarters = (z & 0x07) * 10 + (z >> 4);
    if (z & 0x08)
        quarters = -quarters;
    const QDate date(v[0] >= 90 ? 1900 + v[0] : 2000 + v[0], v[1], v[2]);
    const QTime time(v[3], v[4], v[5]);
    if (!date.isValid() || !time.isValid() || quarters < -64 || quarters > 64)
        return QDateTime();
    return QDateTime(date, time, Qt::OffsetFromUTC, quarters * 15 * 60);
}

Concat concatOf(const QByteArray &header)
{
    Concat c;
    for (int i = 0; i + 1 < header.size();) {
        const quint8 iei = quint8(header.at(i));
        const int len = quint8(header.at(i + 1));
        const QByteArray ie = header.mid(i + 2, len);
        if (ie.size() < len)
            break;
        if ((iei == 0x00 && len == 3) || (iei == 0x08 && len == 4)) {
            const int n = len - 2;
            const int ref
                = iei == 0x00 ? quint8(ie.at(0)) : quint8(ie.at(0)) << 8 | quint8(ie.at(1));
            const int total = quint8(ie.at(n)), seq = quint8(ie.at(n + 1));
            if (total >= 1 && seq >= 1 && seq <= total)
                c = Concat {ref, total, seq};
        }
        i += 2 + len;
    }
    return c;
}

} // namespace

QByteArray semiOctets(const QByteArray &digits)
{
    QByteArray out;
    for (int i = 0; i < digits.size(); i += 2) {
        const int lo = nibbleOf(digits.at(i));
        const int hi = i + 1 < digits.size() ? nibbleOf(digits.at(i + 1)) : 0xF;
        out.append(char((hi & 0xF) << 4 | (lo & 0xF)));
    }
    return out;
}

Coding codingFor(const QString &text)
{
    return Gsm7::encode(text) ? Coding::Gsm7 : Coding::Ucs2;
}

QVector<SubmitPart> encodeSubmit(
    const QString &number, const QString &text, quint8 reference, quint8 validity)
{
    const std::optional<QByteArray> da = address(number);
    if (!da)
        return {};
    const std::optional<QByteArray> septets = Gsm7::encode(text);

    // The pieces of text, septets or UTF-16 big-endian octets.
    QVector<QByteArray> pieces;
    if (septets) {
        if (septets->size() <= kSingleSeptets) {
            pieces << *septets;
        } else {
            for (int pos = 0; pos < septets->size();) {
                int n = qMin(kPartSeptets, int(septets->size()) - pos);
                // An escape stays with the character it escapes.
                if (pos + n < septets->size() && quint8(septets->at(pos + n - 1)) == Gsm7::kEscape)
                    --n;
                pieces << septets->mid(pos, n);
                pos += n;
            }
        }
    } else {
        const auto units = [&](int from, int n) {
            QByteArray out;
            for (int i = from; i < from + n; ++i) {
                out.append(char(text.at(i).unicode() >> 8));
                out.append(char(text.at(i).unicode() & 0xFF));
            }
            return out;
        };
        if (text.size() <= kSingleUnits) {
            pieces << units(0, text.size());
        } else {
            for (int pos = 0; pos < text.size();) {
                int n = qMin(kPartUnits, text.size() - pos);
                if (pos + n < text.size() && text.at(pos + n - 1).isHighSurrogate()
                    && text.at(pos + n).isLowSurrogate())
                    --n;
                pieces << units(pos, n);
                pos += n;
            }
        }
    }
    if (pieces.size() > kMaxParts)
        return {};

    const bool multi = pieces.size() > 1;
    QVector<SubmitPart> parts;
    for (int i = 0; i < pieces.size(); ++i) {
        QByteArray tpdu;
        // SMS-SUBMIT, relative validity period, and a user data header for parts.
        tpdu.append(char(0x01 | 0x10 | (multi ? 0x40 : 0)));
        tpdu.append('\0'); // message reference: the modem sets it
        tpdu += *da;
        tpdu.append('\0'); // protocol identifier
        tpdu.append(char(septets ? 0x00 : 0x08));
        tpdu.append(char(validity));
        QByteArray udh;
        if (multi) {
            udh = QByteArray("\x05\x00\x03", 3);
            udh.append(char(reference));
            udh.append(char(pieces.size()));
            udh.append(char(i + 1));
        }
        if (septets) {
            // Fill bits put the first septet after the header on a septet boundary.
            const int fill = (7 - udh.size() * 8 % 7) % 7;
            const int headerSeptets = (udh.size() * 8 + fill) / 7;
            tpdu.append(char(headerSeptets + pieces.at(i).size()));
            tpdu += udh;
            tpdu += Gsm7::pack(pieces.at(i), fill);
        } else {
            tpdu.append(char(udh.size() + pieces.at(i).size()));
            tpdu += udh;
            tpdu += pieces.at(i);
        }
        parts.append(SubmitPart {int(tpdu.size()), "00" + tpdu.toHex().toUpper()});
    }
    return parts;
}

std::optional<Message> decode(const QByteArray &hex, bool withServiceCentre)
{
    // A service centre of 12 octets and a TPDU of 164 at most.
    if (hex.size() % 2 || hex.size() > 2 * 180)
        return std::nullopt;
    for (char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromHex(hex);
    Reader r(bytes);
    Message m;
    if (withServiceCentre) {
        const int len = r.octet();
        if (len > 12)
            return std::nullopt;
        if (len > 0) {
            const quint8 type = r.octet();
            m.serviceCentre = addressText(type, r.take(len - 1), (len - 1) * 2);
        }
    }
    const quint8 fo = r.octet();
    const int mti = fo & 0x03;
    if (mti == 1) {
        m.kind = Message::Kind::Submit;
        r.octet(); // message reference
    } else if (mti != 0) {
        return std::nullopt;
    }
    const int digits = r.octet();
    if (digits > 20)
        return std::nullopt;
    m.addressType = r.octet();
    m.address = addressText(m.addressType, r.take((digits + 1) / 2), digits);
    r.octet(); // protocol identifier
    const quint8 dcs = r.octet();
    if (m.kind == Message::Kind::Deliver) {
        const QByteArray scts = r.take(7);
        if (r.ok())
            m.timestamp = timestamp(scts);
    } else {
        const int vpf = (fo >> 3) & 0x03;
        r.take(vpf == 2 ? 1 : vpf == 0 ? 0 : 7);
    }
    const int udl = r.octet();
    if (!r.ok())
        return std::nullopt;

    // The alphabet: general data coding (00xx, 01xx), message waiting
    // groups (1100-1110), data coding/message class (1111).
    if ((dcs & 0xC0) == 0x00 || (dcs & 0xC0) == 0x40) {
        if (dcs & 0x20) // compressed
            return std::nullopt;
        const int alphabet = (dcs >> 2) & 0x03;
        m.coding = alphabet == 2 ? Coding::Ucs2 : alphabet == 1 ? Coding::Data8 : Coding::Gsm7;
    } else if ((dcs & 0xF0) == 0xE0) {
        m.coding = Coding::Ucs2;
    } else if ((dcs & 0xF0) == 0xF0) {
        m.coding = dcs & 0x04 ? Coding::Data8 : Coding::Gsm7;
    } else if ((dcs & 0xF0) == 0xC0 || (dcs & 0xF0) == 0xD0) {
        m.coding = Coding::Gsm7;
    } else {
        m.coding = Coding::Data8;
    }

    const bool udhi = fo & 0x40;
    if (m.coding == Coding::Gsm7) {
        if (udl > 160)
            return std::nullopt;
        const QByteArray ud = r.take((udl * 7 + 7) / 8);
        if (!r.ok())
            return std::nullopt;
        int skip = 0, fill = 0;
        if (udhi) {
            const int udhl = ud.isEmpty() ? 0 : quint8(ud.at(0));
            if (ud.isEmpty() || (udhl + 1) * 8 > udl * 7)
                return std::nullopt;
            m.concat = concatOf(ud.mid(1, udhl));
            const int headerBits = (udhl + 1) * 8;
            fill = (7 - headerBits % 7) % 7;
            skip = (headerBits + fill) / 7;
        }
        m.data = Gsm7::unpack(ud.mid(skip * 7 / 8), udl - skip, (skip * 7) % 8);
        m.text = Gsm7::decode(m.data);
    } else {
        if (udl > 140)
            return std::nullopt;
        QByteArray ud = r.take(udl);
        if (!r.ok())
            return std::nullopt;
        if (udhi) {
            const int udhl = ud.isEmpty() ? 0 : quint8(ud.at(0));
            if (ud.isEmpty() || udhl + 1 > ud.size())
                return std::nullopt;
            m.concat = concatOf(ud.mid(1, udhl));
            ud.remove(0, udhl + 1);
        }
        m.data = ud;
        if (m.coding == Coding::Ucs2) {
            for (int i = 0; i + 1 < ud.size(); i += 2)
                m.text.append(QChar(char16_t(quint8(ud.at(i)) << 8 | quint8(ud.at(i + 1)))));
        } else {
            m.text = QString::fromLatin1(ud.constData(), ud.size());
        }
    }
    return m;
}

} // namespace SmsPdu

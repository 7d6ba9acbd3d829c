#include "SmsReply.h"

#include "AtFields.h"
#include "Gsm7.h"

#include <QRegularExpression>

namespace SmsReply {

namespace {

const char *const kStatus[] = {"REC UNREAD", "REC READ", "STO UNSENT", "STO SENT"};

bool isHeader(const QByteArray &line)
{
    const QByteArray p = At::prefix(line);
    return p == "+CMGR" || p == "+CMGL";
}

// Hex of UTF-16 units; no value when it is not (the text was not UCS2).
std::optional<QString> ucs2(const QByteArray &hex)
{
    if (hex.size() % 4)
        return std::nullopt;
    for (char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString out;
    for (int i = 0; i + 1 < bytes.size(); i += 2)
        out.append(QChar(char16_t(quint8(bytes.at(i)) << 8 | quint8(bytes.at(i + 1)))));
    return out;
}

QString text(const QByteArray &bytes, Charset charset)
{
    switch (charset) {
    case Charset::Ucs2:
        if (const auto t = ucs2(bytes))
            return *t;
        break;
    case Charset::Gsm: {
        // Bytes above 0x7F are no GSM codes: a modem that sent them meant Latin-1.
        for (char c : bytes) {
            if (quint8(c) > 0x7F)
                return QString::fromLatin1(bytes);
        }
        return Gsm7::decode(bytes);
    }
    case Charset::Ira:
        break;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

QDateTime timestamp(const QByteArray &text)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d\\d)/(\\d\\d)/(\\d\\d),(\\d\\d):(\\d\\d):(\\d\\d)(?:([+-])(\\d{1,3}))?$"));
    const auto m = re.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return QDateTime();
    const int yy = m.capturedRef(1).toInt();
    const QDate date(
        yy >= 90 ? 1900 + yy : 2000 + yy, m.capturedRef(2).toInt(), m.capturedRef(3).toInt());
    const QTime time(m.capturedRef(4).toInt(), m.capturedRef(5).toInt(), m.capturedRef(6).toInt());
    int quarters = m.capturedRef(8).isEmpty() ? 0 : m.capturedRef(8).toInt();
    if (m.capturedRef(7) == QLatin1String("-"))
        quarters = -quarters;
    if (!date.isValid() || !time.isValid() || quarters < -64 || quarters > 64)
        return QDateTime();
    return QDateTime(date, time, Qt::OffsetFromUTC, quarters * 15 * 60);
}

QVector<Stored> parse(const QList<QByteArray> &lines, Charset charset)
{
    QVector<Stored> out;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (!isHeader(line))
            continue;
        const bool list = At::prefix(line) == "+CMGL";
        const AtFields f = At::fields(line);
        Stored s;
        int first = 0;
        if (list) {
            if (f.isEmpty() || !At::toInt(f.at(0), &s.index))
                continue;
            first = 1;
        }
        if (f.size() <= first)
            continue;
        int stat = -1;
        const bool pduMode = !f.at(first).quoted && At::toInt(f.at(first), &stat);

        // The body: the next lines up to the next header.
        int end = i + 1;
        while (end < lines.size() && !isHeader(lines.at(end)))
            ++end;
        QList<QByteArray> body;
        for (int k = i + 1; k < end; ++k)
            body << lines.at(k);
        while (!body.isEmpty() && body.last().trimmed().isEmpty())
            body.removeLast();
        while (!body.isEmpty() && body.first().trimmed().isEmpty())
            body.removeFirst();
        i = end - 1;

        if (pduMode) {
            if (stat < 0 || stat > 3 || body.isEmpty())
                continue;
            s.status = QLatin1String(kStatus[stat]);
            int length = -1;
            if (f.size() > first + 2)
                At::toInt(f.last(), &length);
            const QByteArray pdu = body.first().trimmed();
            // <length> leaves out the service centre: a PDU of just that
            // length has none.
            const bool withCentre = length < 0 || pdu.size() / 2 != length;
            const auto m = SmsPdu::decode(pdu, withCentre);
            if (!m)
                continue;
            s.message = *m;
            out.append(s);
            continue;
        }

        s.status = QString::fromLatin1(f.at(first).text);
        if (f.size() <= first + 1)
            continue;
        SmsPdu::Message &m = s.message;
        m.kind = s.status.startsWith(QLatin1String("STO")) ? SmsPdu::Message::Kind::Submit
                                                           : SmsPdu::Message::Kind::Deliver;
        m.address = text(f.at(first + 1).text, charset == Charset::Ucs2 ? charset : Charset::Ira);
        if (m.address.startsWith(QLatin1Char('+')))
            m.addressType = 0x91;
        // The time stamp is a quoted "yy/MM/dd,hh:mm:ss+zz" after the
        // address; the fields in between vary by command and AT+CSDH.
        int dcs = -1;
        for (int k = first + 2; k < f.size(); ++k) {
            const QDateTime t = timestamp(f.at(k).text);
            if (t.isValid()) {
                m.timestamp = t;
                // +CMGR with AT+CSDH=1: <tooa>,<fo>,<pid>,<dcs>,... follow.
                if (!list && k + 4 < f.size())
                    At::toInt(f.at(k + 4), &dcs);
                break;
            }
        }
        const bool ucs2Coded = dcs >= 0 && (dcs & 0xCC) == 0x08;
        m.coding
            = ucs2Coded || charset == Charset::Ucs2 ? SmsPdu::Coding::Ucs2 : SmsPdu::Coding::Gsm7;
        QStringList texts;
        for (const QByteArray &b : qAsConst(body))
            texts << text(b, ucs2Coded ? Charset::Ucs2 : charset);
        m.text = texts.join(QLatin1Char('\n'));
        out.append(s);
    }
    return out;
}

} // namespace SmsReply

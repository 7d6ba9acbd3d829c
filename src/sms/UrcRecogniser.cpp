#include "UrcRecogniser.h"

#include "AtFields.h"
#include "SmsReply.h"

#include <QRegularExpression>

namespace {

bool isCall(const QByteArray &command)
{
    return command == "D" || command == "A" || command == "O";
}

// "yy/MM/dd,hh:mm:ss" or "yyyy/MM/dd,hh:mm:ss" anywhere in the text.
QDateTime localTime(const QByteArray &text, int zoneQuarters)
{
    static const QRegularExpression re(
        QStringLiteral("(\\d{2,4})/(\\d\\d)/(\\d\\d),(\\d\\d):(\\d\\d):(\\d\\d)"));
    const auto m = re.match(QString::fromLatin1(text));
    if (!m.hasMatch())
        return QDateTime();
    int year = m.capturedRef(1).toInt();
    if (m.capturedRef(1).size() == 2)
        year += 2000;
    const QDate date(year, m.capturedRef(2).toInt(), m.capturedRef(3).toInt());
    const QTime time(m.capturedRef(4).toInt(), m.capturedRef(5).toInt(), m.capturedRef(6).toInt());
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::OffsetFromUTC, zoneQuarters * 15 * 60);
}

// A zone in quarter hours, "+32", "-04", "32".
bool zone(const AtField &f, int *quarters)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d{1,2}$"));
    if (!re.match(QString::fromLatin1(f.text)).hasMatch())
        return false;
    *quarters = f.text.toInt();
    return *quarters >= -64 && *quarters <= 64;
}

// "n, TEXT" of several links, or "TEXT".
bool linkLine(const QByteArray &line, const char *text, int *link)
{
    static const QRegularExpression re(QStringLiteral("^(?:(\\d{1,2}), ?)?(.*)$"));
    const auto m = re.match(QString::fromLatin1(line));
    if (m.captured(2) != QLatin1String(text))
        return false;
    *link = m.capturedRef(1).isEmpty() ? -1 : m.capturedRef(1).toInt();
    return true;
}

} // namespace

UrcRecogniser::Body UrcRecogniser::messageHeader(const QByteArray &line)
{
    const QByteArray prefix = At::prefix(line);
    if (prefix != "+CMGR" && prefix != "+CMGL")
        return Body::None;
    // The status: a number in PDU mode, quoted text in text mode; +CMGL's
    // index comes before it.
    const AtFields f = At::fields(line);
    const int at = prefix == "+CMGL" ? 1 : 0;
    int stat = -1;
    return f.size() > at && !f.at(at).quoted && At::toInt(f.at(at), &stat) ? Body::Pdu : Body::Text;
}

bool UrcRecogniser::isFinal(const QByteArray &line, bool call)
{
    if (line == "OK" || line == "ERROR" || line.startsWith("+CME ERROR")
        || line.startsWith("+CMS ERROR") || line == "SEND OK" || line == "SEND FAIL"
        || line == "CLOSE OK" || line == "SHUT OK" || line.startsWith("DATA ACCEPT"))
        return true;
    if (!call)
        return false;
    return line == "NO CARRIER" || line == "BUSY" || line == "NO ANSWER" || line == "NO DIALTONE"
        || line == "CONNECT"
        || (line.startsWith("CONNECT ") && line != "CONNECT OK" && line != "CONNECT FAIL");
}

void UrcRecogniser::sent(const QByteArray &bytes)
{
    if (bytes.size() < 3 || !bytes.endsWith('\r') || bytes.left(2).toUpper() != "AT")
        return;
    const QByteArray text = bytes.left(bytes.size() - 1).trimmed().toUpper();
    const QByteArray rest = text.mid(2);
    QByteArray name;
    if (!rest.isEmpty()
        && (rest.at(0) == '+' || rest.at(0) == '*' || rest.at(0) == '&' || rest.at(0) == '^'
            || rest.at(0) == '$')) {
        name.append(rest.at(0));
        for (int i = 1; i < rest.size(); ++i) {
            const char c = rest.at(i);
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                break;
            name.append(c);
        }
    } else if (!rest.isEmpty()) {
        name.append(rest.at(0));
    }
    m_command = name.isEmpty() ? QByteArray("AT") : name;
    m_commandText = text;
    m_query = rest.endsWith('?');
    m_echoSeen = false;
    m_body = Body::None;
    m_reply.clear();
}

void UrcRecogniser::feed(const QByteArray &bytes, QVector<ModemLine> &out)
{
    for (char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!m_partial.trimmed().isEmpty())
                onLine(m_partial.trimmed(), out);
            m_partial.clear();
        } else if (m_partial.size() < kMaxLine) {
            m_partial.append(c);
        }
    }
}

void UrcRecogniser::abandonCommand()
{
    endCommand();
}

void UrcRecogniser::clear()
{
    endCommand();
    m_partial.clear();
    m_messagePending = false;
}

void UrcRecogniser::endCommand()
{
    m_command.clear();
    m_commandText.clear();
    m_query = false;
    m_body = Body::None;
    m_reply.clear();
}

void UrcRecogniser::onLine(const QByteArray &line, QVector<ModemLine> &out)
{
    ModemLine l;
    l.text = line;
    l.command = m_command;

    if (m_messagePending) {
        m_messagePending = false;
        l.kind = ModemLine::Kind::Urc;
        l.urc = m_message;
        l.urc.body = line;
        out.append(l);
        return;
    }
    const bool inFlight = !m_command.isEmpty();
    if (inFlight && !m_echoSeen && m_body == Body::None && m_reply.isEmpty()
        && line.toUpper() == m_commandText) {
        m_echoSeen = true;
        l.kind = ModemLine::Kind::Echo;
        out.append(l);
        return;
    }
    if (inFlight && isFinal(line, isCall(m_command))) {
        l.kind = ModemLine::Kind::Final;
        l.reply = m_reply;
        endCommand();
        out.append(l);
        return;
    }
    if (inFlight && m_body != Body::None) {
        const Body header = messageHeader(line);
        if (m_body == Body::Text || header != Body::None) {
            if (header != Body::None)
                m_body = header;
            l.kind = ModemLine::Kind::Reply;
            if (m_reply.size() < kMaxReplyLines)
                m_reply.append(line);
            out.append(l);
            return;
        }
    }
    Urc urc;
    if (recognise(line, &urc)) {
        if (urc.type == Urc::Type::Message) {
            m_messagePending = true;
            m_message = urc;
            return;
        }
        l.kind = ModemLine::Kind::Urc;
        l.urc = urc;
        out.append(l);
        return;
    }
    if (!inFlight) {
        l.kind = ModemLine::Kind::Stray;
        out.append(l);
        return;
    }
    const Body header = messageHeader(line);
    if (header != Body::None)
        m_body = header;
    l.kind = ModemLine::Kind::Reply;
    if (m_reply.size() < kMaxReplyLines)
        m_reply.append(line);
    out.append(l);
}

bool UrcRecogniser::recognise(const QByteArray &line, Urc *u)
{
    u->line = line;
    const QByteArray prefix = At::prefix(line);
    const bool asked = !m_command.isEmpty() && prefix == m_command;
    const QByteArray upper = line.toUpper();

    if (upper == "RING") {
        u->type = Urc::Type::Ring;
        return true;
    }
    if (prefix.isEmpty()) {
        if (upper == "CALL READY") {
            u->type = Urc::Type::CallReady;
        } else if (upper == "SMS READY") {
            u->type = Urc::Type::SmsReady;
        } else if (upper == "RDY") {
            u->type = Urc::Type::ModemStarted;
        } else if (upper == "NORMAL POWER DOWN" || upper == "UNDER-VOLTAGE POWER DOWN"
            || upper == "OVER-VOLTAGE POWER DOWN") {
            u->type = Urc::Type::PowerDown;
        } else if (upper == "NO CARRIER" || upper == "BUSY" || upper == "NO ANSWER"
            || upper == "NO DIALTONE") {
            u->type = Urc::Type::CallEnded;
        } else if (linkLine(upper, "CLOSED", &u->link)) {
            u->type = Urc::Type::LinkClosed;
        } else if (linkLine(upper, "CONNECT OK", &u->link)
            || linkLine(upper, "ALREADY CONNECT", &u->link)) {
            u->type = Urc::Type::LinkOpened;
        } else if (linkLine(upper, "CONNECT FAIL", &u->link)) {
            u->type = Urc::Type::LinkFailed;
        } else {
            return false;
        }
        u->text = line;
        return true;
    }

    const AtFields f = At::fields(line);
    if (prefix == "+PDP" && f.size() == 1 && f.at(0).text.toUpper() == "DEACT") {
        u->type = Urc::Type::PdpDeactivated;
        return true;
    }
    if (prefix == "+CMTI") {
        if (f.size() < 2 || !At::toInt(f.at(1), &u->index) || u->index < 0)
            return false;
        u->type = Urc::Type::NewMessage;
        u->storage = f.at(0).text;
        return true;
    }
    if (prefix == "+CMT") {
        u->type = Urc::Type::Message;
        for (const AtField &field : f) {
            const QDateTime t = SmsReply::timestamp(field.text);
            if (t.isValid())
                u->timestamp = t;
        }
        if (u->timestamp.isValid()) {
            u->number = QString::fromLatin1(f.at(0).text);
        } else if (!f.isEmpty() && !At::toInt(f.last(), &u->length)) {
            return false;
        }
        return true;
    }
    if (prefix == "+CLIP") {
        // The answer to AT+CLIP? is "+CLIP: n,m"; a call's starts with the number.
        if (f.isEmpty() || !f.at(0).quoted)
            return false;
        u->type = Urc::Type::CallerId;
        u->number = QString::fromLatin1(f.at(0).text);
        if (f.size() > 1)
            At::toInt(f.at(1), &u->numberType);
        return true;
    }
    if (prefix == "+CPIN") {
        if (asked || f.isEmpty())
            return false;
        u->type = Urc::Type::SimState;
        u->text = f.at(0).text;
        return true;
    }
    if (prefix == "+CREG" || prefix == "+CGREG") {
        int first = -1;
        if (f.isEmpty() || !At::toInt(f.at(0), &first))
            return false;
        // Unasked: stat / stat,lac,ci / stat,lac,ci,act. The answer:
        // n,stat / n,stat,lac,ci[,...]. Four fields without quotes fit both:
        // the answer while AT+CREG? is in flight, else unasked.
        bool urcShape;
        if (f.size() <= 3)
            urcShape = f.size() != 2;
        else if (f.at(1).quoted || f.at(2).quoted)
            urcShape = f.at(1).quoted;
        else
            urcShape = !(asked && m_query);
        if (!urcShape)
            return false;
        u->type = prefix == "+CREG" ? Urc::Type::Registration : Urc::Type::PacketRegistration;
        u->status = first;
        if (f.size() >= 3) {
            u->area = f.at(1).text;
            u->cell = f.at(2).text;
        }
        return true;
    }
    if (prefix == "*PSUTTZ") {
        // year, month, day, hour, minute, second (UTC), "zone", dst
        int v[6];
        if (f.size() < 7)
            return false;
        for (int i = 0; i < 6; ++i) {
            if (!At::toInt(f.at(i), &v[i]))
                return false;
        }
        if (!zone(f.at(6), &u->zoneQuarters))
            return false;
        u->hasZone = true;
        if (f.size() > 7)
            At::toInt(f.at(7), &u->dst);
        const QDateTime utc(
            QDate(v[0] < 100 ? 2000 + v[0] : v[0], v[1], v[2]), QTime(v[3], v[4], v[5]), Qt::UTC);
        if (utc.isValid())
            u->time = utc.toOffsetFromUtc(u->zoneQuarters * 15 * 60);
        u->type = Urc::Type::NetworkTime;
        return true;
    }
    if ((prefix == "+CTZV" || prefix == "+CTZE") && !asked) {
        // +CTZV: tz, with some modems the local time too; +CTZE: tz,dst,"time".
        for (int i = 0; i < f.size() && !u->hasZone; ++i) {
            if (zone(f.at(i), &u->zoneQuarters)) {
                u->hasZone = true;
                if (prefix == "+CTZE" && i + 1 < f.size())
                    At::toInt(f.at(i + 1), &u->dst);
            }
        }
        if (!u->hasZone)
            return false;
        u->time = localTime(line, u->zoneQuarters);
        u->type = Urc::Type::NetworkTime;
        return true;
    }
    return false;
}

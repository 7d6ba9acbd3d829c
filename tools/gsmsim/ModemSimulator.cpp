#include "ModemSimulator.h"

#include "SimPdu.h"

#include <QRegularExpression>
#include <utility>

namespace {

const char kCtrlZ = '\x1A';
const char kEsc = '\x1B';
// How long the network takes: an SMS to be accepted, a link to connect.
const int kNetworkMs = 200;

// The quoted strings and bare values of a parameter list: "A",1,"B" gives
// A, 1, B.
QList<QByteArray> parameters(const QByteArray &text)
{
    QList<QByteArray> out;
    QByteArray cur;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur.trimmed();
    return out;
}

bool toInt(const QByteArray &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

ModemSimulator::ModemSimulator()
{
    m_messages.insert(1,
        {QStringLiteral("REC UNREAD"), QStringLiteral("+8613912345678"),
            QStringLiteral("24/05/01,10:20:30+32"), QStringLiteral("This is a test")});
}

ModemSimulator::Piece ModemSimulator::line(const QByteArray &text, int delayMs)
{
    return {"\r\n" + text + "\r\n", delayMs};
}

QList<ModemSimulator::Piece> ModemSimulator::answer(
    const QList<QByteArray> &info, const QByteArray &final)
{
    QList<Piece> out;
    for (const QByteArray &i : info)
        out << line(i);
    if (!info.isEmpty()) {
        for (const QByteArray &urc : qAsConst(m_midAnswer))
            out << line(urc);
        m_midAnswer.clear();
    }
    if (!final.isEmpty())
        out << line(final);
    return out;
}

QStringList ModemSimulator::takeEvents()
{
    QStringList out;
    out.swap(m_events);
    return out;
}

QList<ModemSimulator::Piece> ModemSimulator::feed(const QByteArray &bytes)
{
    QList<Piece> out;
    QByteArray echoed;
    const auto flushEcho = [&] {
        if (!echoed.isEmpty())
            out << Piece {echoed, 0};
        echoed.clear();
    };
    for (const char c : bytes) {
        if (m_mode == Mode::LinkData && m_dataLeft > 0) {
            if (m_echo)
                echoed += c;
            m_text += c;
            if (--m_dataLeft == 0) {
                flushEcho();
                out << finishText();
                m_mode = Mode::Command;
                m_text.clear();
                m_dataLeft = -1;
            }
            continue;
        }
        if (m_mode != Mode::Command) {
            if (c == kCtrlZ || c == kEsc) {
                flushEcho();
                if (m_trace)
                    m_events << QStringLiteral("text ") + QString::fromLatin1(m_text);
                if (c == kCtrlZ) {
                    out << finishText();
                } else {
                    out << answer({});
                }
                m_mode = Mode::Command;
                m_text.clear();
                continue;
            }
            if (m_echo)
                echoed += c;
            if (m_text.size() < kMaxText)
                m_text += c;
            else
                m_textTooLong = true;
            // A new line of an SMS text gets a new prompt.
            if (c == '\r' && m_mode == Mode::SmsText) {
                flushEcho();
                out << Piece {"\r\n> ", 0};
            }
            continue;
        }
        if (m_echo)
            echoed += c;
        if (c == '\r') {
            flushEcho();
            const QByteArray cmd = m_line.trimmed();
            m_line.clear();
            if (!cmd.isEmpty() && m_trace)
                m_events << QStringLiteral("cmd ") + QString::fromLatin1(cmd);
            if (!cmd.isEmpty())
                out << command(cmd);
        } else if (c == '\n' && m_line.isEmpty()) {
            // The LF of a CR LF line end.
        } else if (c == '\b') {
            m_line.chop(1);
        } else if (m_line.size() < kMaxLine) {
            m_line += c;
        }
    }
    flushEcho();
    return out;
}

QByteArray ModemSimulator::encodeText(const QString &text) const
{
    if (m_charset != QLatin1String("UCS2"))
        return text.toLatin1();
    QByteArray out;
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out;
}

// Text-mode input: UCS2 hex (four digits a character) when asked for,
// else the characters as they are.
bool ModemSimulator::decodeText(const QByteArray &bytes, bool ucs2, QString *text) const
{
    if (!ucs2) {
        *text = QString::fromLatin1(bytes);
        return true;
    }
    if (bytes.size() % 4 != 0
        || !QRegularExpression(QStringLiteral("^[0-9A-Fa-f]*$"))
                .match(QString::fromLatin1(bytes))
                .hasMatch())
        return false;
    text->clear();
    for (int i = 0; i < bytes.size(); i += 4)
        *text += QChar(char16_t(bytes.mid(i, 4).toUInt(nullptr, 16)));
    return true;
}

QList<ModemSimulator::Piece> ModemSimulator::finishText()
{
    if (m_mode == Mode::LinkData) {
        if (m_textTooLong || m_linkState != QLatin1String("CONNECT OK")) {
            m_textTooLong = false;
            return {line("SEND FAIL", kNetworkMs)};
        }
        m_events << QStringLiteral("link data %1 bytes: %2")
                        .arg(m_text.size())
                        .arg(QString::fromLatin1(m_text.toHex(' ').toUpper()));
        return {line("SEND OK", kNetworkMs)};
    }
    if (!m_textMode)
        return finishPdu();
    // Data coding 8 (UCS2) takes hex whatever the character set; coding 0
    // takes the text in the character set chosen with AT+CSCS.
    const bool ucs2 = (m_csmp[3] & 0x0C) == 0x08 || m_charset == QLatin1String("UCS2");
    QByteArray body = m_text;
    if (ucs2)
        body.replace('\r', "").replace('\n', "");
    else
        body.replace('\r', '\n');
    QString text;
    if (m_textTooLong || !decodeText(body, ucs2, &text)) {
        m_textTooLong = false;
        m_events << QStringLiteral("sms refused: text not valid for coding %1").arg(m_csmp[3]);
        return {line("+CMS ERROR: 305", kNetworkMs)};
    }
    if (m_refuseCode) {
        const int code = std::exchange(m_refuseCode, 0);
        m_events << QStringLiteral("sms refused by the network: %1").arg(code);
        return {line("+CMS ERROR: " + QByteArray::number(code), kNetworkMs)};
    }
    m_messageRef = (m_messageRef + 1) % 256;
    m_events << QStringLiteral("sms %1 to %2: %3")
                    .arg(
                        (m_csmp[3] & 0x0C) == 0x08 ? QStringLiteral("ucs2") : QStringLiteral("gsm"))
                    .arg(m_destination)
                    .arg(text);
    QList<Piece> out = answer({"+CMGS: " + QByteArray::number(m_messageRef)});
    out.first().delayMs = kNetworkMs;
    return out;
}

QList<ModemSimulator::Piece> ModemSimulator::finishPdu()
{
    const QByteArray hex = m_text.trimmed();
    const auto submit = SimPdu::readSubmit(hex, m_pduLength);
    if (m_textTooLong || !submit) {
        m_textTooLong = false;
        m_events << QStringLiteral("sms refused: not a PDU of %1 octets").arg(m_pduLength);
        return {line("+CMS ERROR: 304", kNetworkMs)};
    }
    if (m_refuseCode) {
        const int code = std::exchange(m_refuseCode, 0);
        m_events << QStringLiteral("sms refused by the network: %1").arg(code);
        return {line("+CMS ERROR: " + QByteArray::number(code), kNetworkMs)};
    }
    m_messageRef = (m_messageRef + 1) % 256;
    const QString part = submit->reference < 0 ? QString()
                                               : QStringLiteral(" part %1/%2 ref %3")
                                                     .arg(submit->sequence)
                                                     .arg(submit->total)
                                                     .arg(submit->reference);
    m_events << QStringLiteral("sms pdu to %1 %2%3: %4")
                    .arg(submit->destination, submit->coding, part, submit->text);
    QList<Piece> out = answer({"+CMGS: " + QByteArray::number(m_messageRef)});
    out.first().delayMs = kNetworkMs;
    return out;
}

QByteArray ModemSimulator::storedFields(const Message &m) const
{
    const bool unread = m.status == QLatin1String("REC UNREAD");
    if (!m_textMode)
        return QByteArray(unread ? "0" : "1") + ",,"
            + QByteArray::number(storedBody(m).size() / 2 - 9);
    return "\"" + m.status.toLatin1() + "\",\"" + encodeText(m.sender) + "\",\"\",\""
        + m.time.toLatin1() + "\"";
}

QByteArray ModemSimulator::storedBody(const Message &m) const
{
    if (!m_textMode)
        return SimPdu::deliver(m.sender, m.time, m.text, m.reference, m.total, m.sequence);
    return encodeText(m.text);
}

QList<ModemSimulator::Piece> ModemSimulator::dial(const QByteArray &number)
{
    if (number.isEmpty())
        return answer({}, "ERROR");
    m_lastDialled = QString::fromLatin1(number);
    m_call = Call::Active;
    if (m_colp)
        return answer({"+COLP: \"" + number + "\",129,\"\",0,\"\""});
    return answer({});
}

QList<ModemSimulator::Piece> ModemSimulator::command(const QByteArray &lineText)
{
    if (!lineText.toUpper().startsWith("AT"))
        return {};
    const QByteArray cmd = lineText.mid(2);
    const QByteArray upper = cmd.toUpper();
    const auto is = [&](const char *name) { return upper == name; };
    const auto setter
        = [&](const char *name) -> bool { return upper.startsWith(QByteArray(name) + '='); };
    const QByteArray value = cmd.mid(cmd.indexOf('=') + 1);
    int n = 0;

    if (cmd.isEmpty())
        return answer({});
    if (is("E0") || is("E1") || is("E")) {
        m_echo = is("E1");
        return answer({});
    }
    if (is("+CSQ"))
        return answer({"+CSQ: " + QByteArray::number(m_rssi) + ",0"});
    if (setter("+CREG")) {
        if (!toInt(value, &n) || n < 0 || n > 2)
            return answer({}, "ERROR");
        m_creg = n;
        return answer({});
    }
    if (is("+CREG?"))
        return answer({"+CREG: " + QByteArray::number(m_creg) + ",1"});
    if (is("+CPIN?"))
        return answer({"+CPIN: READY"});
    if (is("+COPS?"))
        return answer({"+COPS: 0,0,\"CHINA MOBILE\""});
    if (is("+CGMI"))
        return answer({"SIMCOM_Ltd"});
    if (is("+CGMM"))
        return answer({"SIMCOM_SIM900A"});
    if (is("+CGSN") || is("+GSN"))
        return answer({"862118028960123"});
    if (is("+CNUM")) {
        if (m_ownNumber.isEmpty())
            return answer({});
        return answer({"+CNUM: \"\",\"" + m_ownNumber.toLatin1() + "\",129,7,4"});
    }
    if (setter("+CPBS")) {
        const QByteArray book = parameters(value).value(0).toUpper();
        if (book != "ON" && book != "SM")
            return answer({}, "ERROR");
        m_book = QString::fromLatin1(book);
        return answer({});
    }
    if (setter("+CPBW")) {
        const QList<QByteArray> p = parameters(value);
        if (m_book == QLatin1String("ON") && p.value(0) == "1")
            m_ownNumber = QString::fromLatin1(p.value(1));
        return answer({});
    }
    if (is("+CPMS?")) {
        const QByteArray used = QByteArray::number(m_messages.size());
        const QByteArray mem = "\"SM\"," + used + "," + QByteArray::number(kStorageSize);
        return answer({"+CPMS: " + mem + "," + mem + "," + mem});
    }
    if (setter("+CMGF")) {
        if (value != "0" && value != "1")
            return answer({}, "ERROR");
        m_textMode = value == "1";
        return answer({});
    }
    if (is("+CMGF?"))
        return answer({"+CMGF: " + QByteArray(m_textMode ? "1" : "0")});
    if (setter("+CSCS")) {
        const QByteArray set = parameters(value).value(0).toUpper();
        if (set != "GSM" && set != "UCS2" && set != "IRA" && set != "HEX")
            return answer({}, "ERROR");
        m_charset = QString::fromLatin1(set);
        return answer({});
    }
    if (is("+CSCS?"))
        return answer({"+CSCS: \"" + m_charset.toLatin1() + "\""});
    if (setter("+CSMP")) {
        const QList<QByteArray> p = parameters(value);
        int v[4];
        for (int i = 0; i < 4; ++i) {
            if (!toInt(p.value(i), &v[i]) || v[i] < 0 || v[i] > 255)
                return answer({}, "ERROR");
        }
        // Kept like the module keeps it, until it is set again.
        std::copy(v, v + 4, m_csmp);
        return answer({});
    }
    if (is("+CSMP?"))
        return answer({QStringLiteral("+CSMP: %1,%2,%3,%4")
                           .arg(m_csmp[0])
                           .arg(m_csmp[1])
                           .arg(m_csmp[2])
                           .arg(m_csmp[3])
                           .toLatin1()});
    if (setter("+CMGS")) {
        if (m_textMode) {
            QString da;
            if (!decodeText(parameters(value).value(0), m_charset == QLatin1String("UCS2"), &da)
                || da.isEmpty())
                return answer({}, "+CMS ERROR: 304");
            if (!QRegularExpression(QStringLiteral("^\\+?[0-9*#]+$")).match(da).hasMatch())
                return answer({}, "+CMS ERROR: 304");
            m_destination = da;
        } else if (!toInt(value, &n) || n <= 0 || n > 164) {
            return answer({}, "+CMS ERROR: 304");
        } else {
            m_pduLength = n;
        }
        m_mode = Mode::SmsText;
        m_text.clear();
        return {Piece {"\r\n> ", 0}};
    }
    if (setter("+CMGR") || setter("+CMGD")) {
        if (!toInt(value, &n))
            return answer({}, "ERROR");
        if (n < 1 || n > kStorageSize)
            return answer({}, "+CMS ERROR: 321");
        if (setter("+CMGD")) {
            m_messages.remove(n);
            return answer({});
        }
        if (!m_messages.contains(n))
            return answer({});
        Message &m = m_messages[n];
        const QByteArray head = "+CMGR: " + storedFields(m);
        const QByteArray body = storedBody(m);
        m.status = QStringLiteral("REC READ");
        QList<Piece> out = answer({head});
        // The text follows its header on the next line.
        out.first().bytes += body + "\r\n";
        return out;
    }
    if (setter("+CMGL")) {
        // Text mode: "ALL", "REC UNREAD", "REC READ"; PDU mode: 4, 0, 1.
        static const QStringList kinds {QStringLiteral("REC UNREAD"), QStringLiteral("REC READ"),
            QStringLiteral("STO UNSENT"), QStringLiteral("STO SENT"), QStringLiteral("ALL")};
        const QByteArray stat = parameters(value).value(0).toUpper();
        int kind = -1;
        if (m_textMode && value.trimmed().startsWith('"'))
            kind = kinds.indexOf(QString::fromLatin1(stat));
        else if (!m_textMode && toInt(stat, &n) && n >= 0 && n <= 4)
            kind = n;
        if (kind < 0)
            return answer({}, "ERROR");
        QList<Piece> out;
        for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
            Message &m = it.value();
            if (kind != 4 && m.status != kinds.at(kind))
                continue;
            out << Piece {"\r\n+CMGL: " + QByteArray::number(it.key()) + "," + storedFields(m)
                    + "\r\n" + storedBody(m) + "\r\n",
                0};
            m.status = QStringLiteral("REC READ");
        }
        out << line("OK");
        return out;
    }
    if (setter("+CNMI")) {
        const QList<QByteArray> p = parameters(value);
        if (p.size() < 2 || !toInt(p.at(1), &n) || n < 0 || n > 3)
            return answer({}, "ERROR");
        m_newMessageMode = n;
        return answer({});
    }
    if (setter("+CLIP") || setter("+COLP")) {
        if (value != "0" && value != "1")
            return answer({}, "ERROR");
        (setter("+CLIP") ? m_clip : m_colp) = value == "1";
        return answer({});
    }
    if (is("+CLIP?"))
        return answer({"+CLIP: " + QByteArray(m_clip ? "1" : "0") + ",1"});
    if (is("+COLP?"))
        return answer({"+COLP: " + QByteArray(m_colp ? "1" : "0") + ",1"});
    if (setter("+CLVL")) {
        if (!toInt(value, &n) || n < 0 || n > 100)
            return answer({}, "ERROR");
        m_volume = n;
        return answer({});
    }
    if (is("+CLVL?"))
        return answer({"+CLVL: " + QByteArray::number(m_volume)});
    if (is("DL")) {
        if (m_lastDialled.isEmpty())
            return answer({}, "NO CARRIER");
        return dial(m_lastDialled.toLatin1());
    }
    if (upper.startsWith('D') && upper.endsWith(';'))
        return dial(cmd.mid(1, cmd.size() - 2).trimmed());
    if (upper.startsWith('D'))
        return answer({}, "NO CARRIER"); // no data calls here
    if (is("A")) {
        if (m_call != Call::Incoming)
            return answer({}, "NO CARRIER");
        m_call = Call::Active;
        return answer({});
    }
    if (is("H") || is("H0")) {
        m_call = Call::Idle;
        return answer({});
    }
    if (setter("+CGCLASS") || setter("+CGDCONT") || setter("+CIPCSGP") || setter("+CLPORT"))
        return answer({});
    if (setter("+CGATT")) {
        if (value != "0" && value != "1")
            return answer({}, "ERROR");
        m_attached = value == "1";
        return answer({});
    }
    if (is("+CGATT?"))
        return answer({"+CGATT: " + QByteArray(m_attached ? "1" : "0")});
    if (setter("+CIPSTART")) {
        const QList<QByteArray> p = parameters(value);
        const QByteArray mode = p.value(0).toUpper();
        if ((mode != "TCP" && mode != "UDP") || p.size() != 3 || !toInt(p.value(2), &n))
            return answer({}, "ERROR");
        if (m_linkState == QLatin1String("CONNECT OK"))
            return {line("ERROR"), line("ALREADY CONNECT")};
        m_linkState = QStringLiteral("CONNECT OK");
        m_events << QStringLiteral("link %1 to %2:%3")
                        .arg(QString::fromLatin1(mode), QString::fromLatin1(p.value(1)))
                        .arg(n);
        QList<Piece> out = answer({});
        out << line("CONNECT OK", kNetworkMs);
        return out;
    }
    if (is("+CIPSEND") || setter("+CIPSEND")) {
        if (m_linkState != QLatin1String("CONNECT OK"))
            return answer({}, "ERROR");
        if (setter("+CIPSEND") && (!toInt(value, &n) || n < 1 || n > kMaxSend))
            return answer({}, "ERROR");
        m_mode = Mode::LinkData;
        m_text.clear();
        m_dataLeft = setter("+CIPSEND") ? n : -1;
        return {Piece {"\r\n> ", 0}};
    }
    if (is("+CIPCLOSE") || setter("+CIPCLOSE")) {
        if (m_linkState != QLatin1String("CONNECT OK"))
            return answer({}, "ERROR");
        m_linkState = QStringLiteral("IP CLOSE");
        return {line("CLOSE OK")};
    }
    if (is("+CIPSHUT")) {
        m_linkState = QStringLiteral("IP INITIAL");
        return {line("SHUT OK")};
    }
    if (is("+CIPSTATUS")) {
        QList<Piece> out = answer({});
        out << line("STATE: " + m_linkState.toLatin1());
        return out;
    }
    return answer({}, "ERROR");
}

QList<ModemSimulator::Piece> ModemSimulator::ring(const QString &number)
{
    m_call = Call::Incoming;
    QList<Piece> out {line("RING")};
    if (m_clip)
        out << line("+CLIP: \"" + encodeText(number) + "\",129,\"\",0,\"\",0");
    return out;
}

QList<ModemSimulator::Piece> ModemSimulator::receiveSms(const QString &sender, const QString &text)
{
    const QVector<QString> parts = SimPdu::split(text);
    const int reference = parts.size() > 1 ? (m_incomingRef++ % 256) : -1;
    QList<Piece> out;
    for (int i = 0; i < parts.size(); ++i) {
        const Message m {QStringLiteral("REC UNREAD"), sender,
            QStringLiteral("24/05/01,12:00:00+32"), parts.at(i), reference, int(parts.size()),
            i + 1};
        if (m_newMessageMode == 2) {
            // Shown, not stored.
            const QByteArray body = storedBody(m);
            const QByteArray head = m_textMode
                ? "+CMT: \"" + encodeText(sender) + "\",\"\",\"" + m.time.toLatin1() + "\""
                : "+CMT: ," + QByteArray::number(body.size() / 2 - 9);
            out << Piece {"\r\n" + head + "\r\n" + body + "\r\n", 0};
            continue;
        }
        int index = 1;
        while (m_messages.contains(index))
            ++index;
        if (index > kStorageSize)
            break;
        m_messages.insert(index, m);
        out << line("+CMTI: \"SM\"," + QByteArray::number(index));
    }
    return out;
}

QList<ModemSimulator::Piece> ModemSimulator::remoteHangUp()
{
    m_call = Call::Idle;
    return {line("NO CARRIER")};
}

QList<ModemSimulator::Piece> ModemSimulator::linkData(const QByteArray &data)
{
    if (m_linkState != QLatin1String("CONNECT OK"))
        return {};
    return {Piece {data, 0}};
}

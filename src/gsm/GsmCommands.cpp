#include "GsmCommands.h"

#include "Conversions.h"
#include "Gsm7.h"

#include <QList>

namespace GsmCommands {

namespace {

const char kCtrlZ = '\x1A';
const char kEsc = '\x1B';

QByteArray transportName(Transport transport)
{
    return transport == Transport::Tcp ? QByteArrayLiteral("TCP") : QByteArrayLiteral("UDP");
}

QVector<Step> withPauses(const QList<QByteArray> &writes)
{
    QVector<Step> steps;
    for (const QByteArray &bytes : writes)
        steps.append({bytes, After::Pause, kPauseMs});
    if (!steps.isEmpty())
        steps.last() = {steps.last().bytes};
    return steps;
}

// The last command opens the prompt; the text goes after it.
QVector<Step> promptFor(QVector<Step> commands, const QVector<Step> &text)
{
    commands.last().after = After::Prompt;
    commands.last().ms = ModemCommandQueue::kPromptWindowMs;
    return commands + text;
}

// Message text or link data: no result of its own.
Step data(const QByteArray &bytes, After after, int ms)
{
    return {bytes, after, ms, false};
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

QString phoneNumber(const QString &typed)
{
    QString out;
    for (const QChar c : typed) {
        if (!c.isSpace() && c != QLatin1Char('-'))
            out += c;
    }
    return out;
}

QByteArray dial(const QString &number)
{
    return "ATD" + text_to_bytes(number) + ";\r";
}

QByteArray readSms(const QString &index)
{
    return "AT+CMGR=" + index.toLatin1() + '\r';
}

QByteArray volume(int level)
{
    return "AT+CLVL=" + QByteArray::number(level) + '\r';
}

QByteArray selectOwnNumberBook()
{
    return QByteArrayLiteral("AT+CPBS=\"ON\"\r");
}

QByteArray writeOwnNumber(const QString &number)
{
    return "AT+CPBW=1,\"" + number.toLatin1() + "\"\r";
}

SmsCoding smsCoding(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return SmsCoding::Ucs2;
    }
    return SmsCoding::Gsm;
}

QByteArray ucs2Hex(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 4);
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return out;
}

QVector<Step> sendSms(const QString &number, const QString &text)
{
    const int result = ModemCommandQueue::kResultWindowMs;
    if (smsCoding(text) == SmsCoding::Gsm) {
        return promptFor(withPauses({
                             QByteArrayLiteral("AT+CSCS=\"GSM\"\r"),
                             QByteArrayLiteral("AT+CMGF=1\r"),
                             QByteArrayLiteral("AT+CSMP=17,167,0,0\r"),
                             "AT+CMGS=\"" + text_to_bytes(number) + "\"\r",
                         }),
            {data(text_to_bytes(text) + kCtrlZ, After::Result, result)});
    }
    // The modem opens a new prompt after the CR; the Ctrl-Z goes there.
    return promptFor(withPauses({
                         QByteArrayLiteral("AT+CSCS=\"UCS2\"\r"),
                         QByteArrayLiteral("AT+CMGF=1\r"),
                         QByteArrayLiteral("AT+CSMP=17,167,0,8\r"),
                         "AT+CMGS=\"" + ucs2Hex(number) + "\"\r",
                     }),
        {data(ucs2Hex(text) + '\r', After::Pause, kPauseMs),
            data(QByteArray(1, kCtrlZ), After::Result, result)});
}

bool fitsOneMessage(const QString &text)
{
    if (smsCoding(text) == SmsCoding::Ucs2)
        return text.size() <= SmsPdu::kSingleUnits;
    // Characters the alphabet lacks are the modem's business, one each.
    const std::optional<QByteArray> septets = Gsm7::encode(text);
    return (septets ? septets->size() : text.size()) <= SmsPdu::kSingleSeptets;
}

QByteArray textMode()
{
    return QByteArrayLiteral("AT+CMGF=1\r");
}

QVector<Step> sendPduSms(const QVector<SmsPdu::SubmitPart> &parts)
{
    QVector<Step> steps {{QByteArrayLiteral("AT+CMGF=0\r"), After::Success, kCommandWindowMs}};
    for (const SmsPdu::SubmitPart &p : parts) {
        steps.append(Step {"AT+CMGS=" + QByteArray::number(p.length) + '\r', After::Prompt,
            ModemCommandQueue::kPromptWindowMs});
        steps.append(data(p.hex + kCtrlZ, After::Success, ModemCommandQueue::kResultWindowMs));
    }
    steps.append(Step {textMode()});
    return steps;
}

QVector<Step> readStored(const QVector<int> &indices)
{
    QVector<Step> steps {{QByteArrayLiteral("AT+CMGF=0\r"), After::Success, kCommandWindowMs}};
    for (const int i : indices)
        steps.append(
            Step {"AT+CMGR=" + QByteArray::number(i) + '\r', After::Result, kReadWindowMs});
    steps.append(Step {textMode()});
    return steps;
}

QVector<Step> listStored()
{
    return {{QByteArrayLiteral("AT+CMGF=0\r"), After::Success, kCommandWindowMs},
        {QByteArrayLiteral("AT+CMGL=4\r"), After::Result, kReadWindowMs}, {textMode()}};
}

QVector<Step> signalPoll(int windowMs)
{
    return {{QByteArrayLiteral("AT+CSQ\r"), After::Result, windowMs},
        {QByteArrayLiteral("AT+CREG?\r"), After::Result, windowMs}};
}

QVector<Step> gprsInit()
{
    return withPauses({
        QByteArrayLiteral("AT+CGCLASS=\"B\"\r"),
        QByteArrayLiteral("AT+CGDCONT=1,\"IP\",\"CMNET\"\r"),
        QByteArrayLiteral("AT+CGATT=1\r"),
        QByteArrayLiteral("AT+CIPCSGP=1,\"CMNET\"\r"),
    });
}

QByteArray localPort(Transport transport, const QString &port)
{
    return "AT+CLPORT=\"" + transportName(transport) + "\",\"" + text_to_bytes(port) + "\"\r";
}

QByteArray startLink(Transport transport, const QString &address, const QString &port)
{
    return "AT+CIPSTART=\"" + transportName(transport) + "\",\"" + text_to_bytes(address) + "\",\""
        + text_to_bytes(port) + "\"\r";
}

QByteArray closeLink()
{
    return QByteArrayLiteral("AT+CIPCLOSE=1\r");
}

QByteArray shutContext()
{
    return QByteArrayLiteral("AT+CIPSHUT\r");
}

QByteArray linkStatus()
{
    return QByteArrayLiteral("AT+CIPSTATUS\r");
}

QByteArray startSend()
{
    return QByteArrayLiteral("AT+CIPSEND\r");
}

std::optional<QByteArray> hexBytes(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() / 2);
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace())
            continue;
        if (i + 1 >= text.size() || !isHexDigit(text.at(i)) || !isHexDigit(text.at(i + 1)))
            return std::nullopt;
        out.append(char(QString(text.mid(i, 2)).toInt(nullptr, 16)));
        ++i;
    }
    return out;
}

std::optional<QByteArray> gprsPayload(const QString &text, bool newLine, bool hex)
{
    if (hex)
        return hexBytes(text);
    QString full = text;
    if (newLine)
        full += QLatin1String("\r\n");
    full.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    full.replace(QLatin1String("\r\r"), QLatin1String("\r"));
    return text_to_bytes(full);
}

QVector<Step> gprsSend(const QByteArray &payload)
{
    const int result = ModemCommandQueue::kResultWindowMs;
    const int prompt = ModemCommandQueue::kPromptWindowMs;
    if (payload.contains(kCtrlZ) || payload.contains(kEsc)) {
        return {{"AT+CIPSEND=" + QByteArray::number(payload.size()) + '\r', After::Prompt, prompt},
            data(payload, After::Result, result)};
    }
    return {{startSend(), After::Prompt, prompt}, data(payload + kCtrlZ, After::Result, result)};
}

} // namespace GsmCommands

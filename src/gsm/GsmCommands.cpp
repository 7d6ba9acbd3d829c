#include "GsmCommands.h"

#include "Conversions.h"

#include <QList>

namespace GsmCommands {

namespace {

const char kCtrlZ = '\x1A';

QByteArray transportName(Transport transport)
{
    return transport == Transport::Tcp ? QByteArrayLiteral("TCP") : QByteArrayLiteral("UDP");
}

QVector<Step> withPauses(const QList<QByteArray> &writes)
{
    QVector<Step> steps;
    for (const QByteArray &bytes : writes)
        steps.append({bytes, kPauseMs});
    if (!steps.isEmpty())
        steps.last().pauseAfterMs = 0;
    return steps;
}

} // namespace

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
    if (smsCoding(text) == SmsCoding::Gsm) {
        return withPauses({
            QByteArrayLiteral("AT+CSCS=\"GSM\"\r"),
            QByteArrayLiteral("AT+CMGF=1\r"),
            QByteArrayLiteral("AT+CSMP=17,167,0,0\r"),
            "AT+CMGS=\"" + text_to_bytes(number) + "\"\r",
            text_to_bytes(text) + kCtrlZ,
        });
    }
    return withPauses({
        QByteArrayLiteral("AT+CSCS=\"UCS2\"\r"),
        QByteArrayLiteral("AT+CMGF=1\r"),
        QByteArrayLiteral("AT+CSMP=17,167,0,8\r"),
        "AT+CMGS=\"" + ucs2Hex(number) + "\"\r",
        ucs2Hex(text) + '\r',
        QByteArray(1, kCtrlZ),
    });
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

QByteArray sendPayload(const QString &text, bool newLine, bool hex)
{
    QString full = text;
    if (newLine)
        full += QLatin1String("\r\n");
    QByteArray payload;
    if (hex) {
        payload = hex_to_bytes(full);
    } else {
        full.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        full.replace(QLatin1String("\r\r"), QLatin1String("\r"));
        payload = text_to_bytes(full);
    }
    return payload + kCtrlZ;
}

} // namespace GsmCommands

#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The exact bytes the GSM tab writes to the modem for the commands built
// from the user's input: calls, SMS, the own number, the volume and the
// GPRS link. Nothing here waits or reads the modem's answers; a sequence
// says how long to wait after each write, and the tab does the waiting.
namespace GsmCommands {

// The pause between two commands of a sequence.
constexpr int kPauseMs = 100;

// One write of a sequence, then the pause before the next one.
struct Step {
    QByteArray bytes;
    int pauseAfterMs = 0;
};

// "ATD<number>;\r": a voice call, the number in GB18030.
QByteArray dial(const QString &number);
// "AT+CMGR=<index>\r", the index as typed (Latin-1).
QByteArray readSms(const QString &index);
// "AT+CLVL=<level>\r".
QByteArray volume(int level);
// Own number: select the own-number phone book, then write entry 1
// (Latin-1). The tab reads the number again for the second write.
QByteArray selectOwnNumberBook();
QByteArray writeOwnNumber(const QString &number);

// GSM 7-bit text mode for texts of code units up to U+007F (the empty text
// included), UCS2 text mode for everything else.
enum class SmsCoding { Gsm, Ucs2 };
SmsCoding smsCoding(const QString &text);
// Four lower-case hex digits per UTF-16 code unit, no separators.
QByteArray ucs2Hex(const QString &text);

// The whole SMS send. Both codings set the text-mode parameters, because the
// modem keeps them (in non-volatile memory on a SIM900): a GSM message after
// a UCS2 one would otherwise still be read as UCS2 hex.
QVector<Step> sendSms(const QString &number, const QString &text);

// Attach to the packet service with the access point CMNET.
QVector<Step> gprsInit();

enum class Transport { Tcp, Udp };
// "AT+CLPORT=\"TCP\",\"<port>\"\r": the local port of the next connection.
QByteArray localPort(Transport transport, const QString &port);
// "AT+CIPSTART=\"TCP\",\"<address>\",\"<port>\"\r".
QByteArray startLink(Transport transport, const QString &address, const QString &port);
QByteArray closeLink(); // "AT+CIPCLOSE=1\r"
QByteArray shutContext(); // "AT+CIPSHUT\r"
QByteArray linkStatus(); // "AT+CIPSTATUS\r"
QByteArray startSend(); // "AT+CIPSEND\r"

// What follows AT+CIPSEND: the payload and the byte 1A, in one write.
// Text: every line break goes out as CR LF (newLine adds one at the end),
// encoded in GB18030. Hex: the bytes exactly as parsed, zeros included; the
// parse stops at the first pair that is not hex, so newLine adds nothing.
QByteArray sendPayload(const QString &text, bool newLine, bool hex);

} // namespace GsmCommands

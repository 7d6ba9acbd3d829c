#pragma once

#include "ModemCommandQueue.h"
#include "SmsPdu.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

// The exact bytes the GSM tab writes to the modem for the commands built
// from the user's input: calls, SMS, the own number, the volume and the
// GPRS link. Nothing here waits or reads the modem's answers; a sequence
// says what to wait for after each write, and the tab's queue waits.
namespace GsmCommands {

// The pause between two commands of a sequence.
constexpr int kPauseMs = 100;

using After = ModemCommandQueue::After;

// One write of a sequence, then what comes before the next one.
struct Step {
    QByteArray bytes;
    After after = After::Nothing;
    int ms = 0; // the pause, or how long the prompt or result may take
    bool command = true; // an AT command (not message text or data)
};

// A typed phone number without the blanks and dashes that group its digits
// ("139 1234-5678").
QString phoneNumber(const QString &typed);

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
// a UCS2 one would otherwise still be read as UCS2 hex. The commands are
// paced; the text waits for the prompt of AT+CMGS, and the send ends with
// the modem's result.
QVector<Step> sendSms(const QString &number, const QString &text);

// The text goes as one message on the text-mode path of sendSms(): at most
// 160 GSM characters (an extension character counts twice) or 70 UTF-16
// units in UCS2.
bool fitsOneMessage(const QString &text);

// How long a modem may take over a setting, a stored message or a list of
// them.
constexpr int kCommandWindowMs = 5000;
constexpr int kReadWindowMs = 30000;

// A message in parts, in PDU mode, as one job: PDU mode, then for each part
// AT+CMGS=<length>, its PDU after the prompt and the modem's result, then
// back to text mode. A refusal anywhere ends the job (the caller puts the
// modem back into text mode): the parts after it would be useless, and
// after a refused AT+CMGF=0 a PDU would go out as a message's text.
QVector<Step> sendPduSms(const QVector<SmsPdu::SubmitPart> &parts);
// The final "AT+CMGF=1\r" of the PDU jobs.
QByteArray textMode();

// Stored messages read (AT+CMGR) or all listed (AT+CMGL=4) in PDU mode, in
// which a part carries its number and reference, then back to text mode.
// Each command waits for its answer, so nothing else is written into it.
QVector<Step> readStored(const QVector<int> &indices);
QVector<Step> listStored();

// One signal poll: AT+CSQ, then AT+CREG?, each awaited.
QVector<Step> signalPoll(int windowMs);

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

// Hex text as typed: pairs of hex digits, with blanks or line breaks
// between pairs or not ("41 42", "4142"). No value when anything else is in
// it (a lone digit, "zz"); empty text is no bytes.
std::optional<QByteArray> hexBytes(const QString &text);

// The data of a GPRS send. Text: every line break goes out as CR LF
// (newLine adds one at the end), encoded in GB18030. Hex: the bytes exactly
// as typed, zeros included, or no value when the text is not hex; newLine
// adds nothing.
std::optional<QByteArray> gprsPayload(const QString &text, bool newLine, bool hex);

// The GPRS send of a payload: the command, and after its prompt the data.
// "AT+CIPSEND\r" takes data up to the byte 1A (and gives up at 1B), so a
// payload holding either goes with its length, "AT+CIPSEND=<n>\r", after
// which the modem takes exactly n bytes and no 1A.
QVector<Step> gprsSend(const QByteArray &payload);

} // namespace GsmCommands

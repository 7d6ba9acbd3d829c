#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

// SMS in PDU mode (3GPP TS 23.040): SMS-SUBMIT built for AT+CMGS, and
// SMS-DELIVER (and stored SMS-SUBMIT) read from +CMT, +CMGR and +CMGL.
namespace SmsPdu {

enum class Coding { Gsm7, Data8, Ucs2 };

// GSM 7-bit when every character is in the default alphabet or its
// extension table, else UCS2.
Coding codingFor(const QString &text);

// Limits of one message, and of each part of a concatenated one (whose user
// data header takes 6 octets: 7 septets, 3 UTF-16 units).
constexpr int kSingleSeptets = 160;
constexpr int kPartSeptets = 153;
constexpr int kSingleUnits = 70;
constexpr int kPartUnits = 67;
constexpr int kMaxParts = 255;

// One AT+CMGS of a message: "AT+CMGS=<length>\r", then after the prompt
// the hex and Ctrl-Z.
struct SubmitPart {
    int length = 0; // TPDU octets, the service centre's field not counted
    QByteArray hex; // upper-case; starts with "00": the SIM's service centre
};

// The parts of a text to number: one, or a concatenated message whose
// parts share the reference and carry their numbers (UDH IEI 00). An
// escaped 7-bit character and a UTF-16 surrogate pair never straddle two
// parts. Validity: the relative validity period octet (0xA7: 24 hours).
// Empty when the number is not one (an optional "+", then 1 to 20 of
// 0-9 * #) or the text needs more than kMaxParts parts.
QVector<SubmitPart> encodeSubmit(
    const QString &number, const QString &text, quint8 reference, quint8 validity = 0xA7);

// A concatenated message's part (UDH IEI 00 or 08).
struct Concat {
    int reference = -1; // -1: not part of a concatenated message
    int total = 0;
    int sequence = 0;
};

struct Message {
    enum class Kind { Deliver, Submit };
    Kind kind = Kind::Deliver;
    QString serviceCentre; // "+8613800100500"; empty when the PDU has none
    // The sender (deliver) or recipient (submit): "+" and digits for an
    // international number, digits for others, the text of an
    // alphanumeric one.
    QString address;
    quint8 addressType = 0x81;
    QDateTime timestamp; // the service centre's, with its UTC offset; invalid for submit
    Coding coding = Coding::Gsm7;
    // Data8: the octets as Latin-1. Ucs2: UTF-16 as sent, so a surrogate
    // pair split between parts is whole again once the parts are joined.
    QString text;
    QByteArray data; // user data without its header (the octets, or the septets for Gsm7)
    Concat concat;
};

// A PDU as +CMGR, +CMGL and +CMT give it, hex. withServiceCentre: the PDU
// starts with the service centre's address (as in PDU mode unless the
// modem says otherwise). No value for anything that is not a complete
// SMS-DELIVER or SMS-SUBMIT.
std::optional<Message> decode(const QByteArray &hex, bool withServiceCentre = true);

// Semi-octet digits as phone numbers carry them (low nibble first, F fills).
QByteArray semiOctets(const QByteArray &digits);

} // namespace SmsPdu

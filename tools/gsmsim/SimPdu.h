#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

// The simulator's own reading and writing of SMS PDUs (3GPP TS 23.040),
// kept apart from the program's so that the far end of a test does not
// share the program's mistakes.
namespace SimPdu {

// An SMS-SUBMIT as the terminal hands it to AT+CMGS in PDU mode.
struct Submit {
    QString destination; // "+" and digits for an international number
    QString coding; // "gsm", "8bit", "ucs2"
    int reference = -1; // concatenated: the reference, else -1
    int total = 1;
    int sequence = 1;
    QString text;
};

// hex: the service centre's field, then the TPDU of tpduLength octets. No
// value for anything else: a wrong length, a damaged field, not a SUBMIT.
std::optional<Submit> readSubmit(const QByteArray &hex, int tpduLength);

// One stored or delivered message as an SMS-DELIVER with the service
// centre +8613800100500; time as text mode shows it
// ("24/05/01,12:00:00+32"). Concatenated parts carry an 8-bit reference
// (reference >= 0).
QByteArray deliver(const QString &sender, const QString &time, const QString &text,
    int reference = -1, int total = 1, int sequence = 1);

// The parts a network delivers a text in: one, or pieces of 153 GSM
// characters (67 UCS2 units) when it does not fit one message.
QVector<QString> split(const QString &text);

// The text fits the GSM default alphabet (no extension characters).
bool isGsm(const QString &text);

} // namespace SimPdu

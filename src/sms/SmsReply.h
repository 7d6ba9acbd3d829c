#pragma once

#include "SmsPdu.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

// Stored messages from the reply to AT+CMGR=<index> or AT+CMGL=<stat>, in
// PDU mode ("+CMGL: 1,0,,23" and the PDU on the next line) or text mode
// ("+CMGL: 1,\"REC UNREAD\",\"+8613...\",,\"24/05/01,10:00:00+32\"" and the
// text on the lines up to the next header). The mode is told by the
// header's status: a number in PDU mode, quoted text in text mode.
namespace SmsReply {

// The character set the modem was told with AT+CSCS, which text mode
// uses for the text and the number.
enum class Charset {
    Gsm, // bytes are codes of the GSM 7-bit default alphabet (ASCII letters and digits stay)
    Ira, // ASCII (and Latin-1 above it)
    Ucs2, // four hex digits per UTF-16 unit
};

struct Stored {
    int index = -1; // +CMGL's; -1 for +CMGR, whose index the command gave
    QString status; // "REC UNREAD", "REC READ", "STO UNSENT", "STO SENT"
    SmsPdu::Message message;
};

// lines: the reply without the echo and final result, in order (blank
// lines may be left out or kept). Headers whose message cannot be read
// (a damaged PDU, a missing text) are skipped; the rest still come.
QVector<Stored> parse(const QList<QByteArray> &lines, Charset charset);

// "yy/MM/dd,hh:mm:ss±zz" (zone in quarter hours) as text mode shows time
// stamps; invalid when it is not one.
QDateTime timestamp(const QByteArray &text);

} // namespace SmsReply

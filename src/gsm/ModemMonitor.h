#pragma once

#include "SmsInbox.h"
#include "SmsReply.h"
#include "UrcRecogniser.h"

#include <QCoreApplication>
#include <QVector>

// What the modem says, sorted for the GSM tab: its unasked lines, an
// incoming call and its end, new messages, messages read back into the
// inbox, the signal quality and the network registration. Told every write
// (sent()) so that answers are told from unasked lines; bytes in, events out.
//
// Messages come from +CMT (text or PDU mode) and from the answers to
// AT+CMGR and AT+CMGL, in text mode in the character set last chosen with
// AT+CSCS, or in PDU mode. Parts of a long message are joined in the inbox.
class ModemMonitor {
    Q_DECLARE_TR_FUNCTIONS(ModemMonitor)

public:
    struct Event {
        enum class Kind {
            Unsolicited, // every unasked line (urc)
            Ringing, // RING or +CLIP; urc.number once the caller is known
            CallEnded, // NO CARRIER and the like while no call command runs
            NewMessage, // +CMTI: urc.storage, urc.index
            Received, // a message went into inbox entry `entry`
            Signal, // the answer to AT+CSQ: rssi, ber
            Registration, // +CREG, asked or not: status
        };
        Kind kind = Kind::Unsolicited;
        Urc urc;
        int entry = -1;
        bool shown = false; // Received: shown unasked (+CMT), not read back
        int rssi = -1;
        int ber = -1;
        int status = -1;
    };

    void sent(const QByteArray &bytes);
    QVector<Event> feed(const QByteArray &bytes);
    // The queue gave up waiting for the command's answer.
    void abandonCommand() { m_recogniser.abandonCommand(); }
    // The port closed.
    void clear() { m_recogniser.clear(); }

    const SmsInbox &inbox() const { return m_inbox; }
    void clearInbox() { m_inbox.clear(); }
    SmsReply::Charset charset() const { return m_charset; }
    // An AT command was written and its final result has not come.
    bool commandInFlight() const { return !m_recogniser.command().isEmpty(); }

    // A line for the list of unasked lines: what it means, briefly.
    static QString describe(const Urc &urc);
    // +CREG's <stat>.
    static QString registrationText(int status);

private:
    void onFinal(const ModemLine &line, QVector<Event> &out);
    void onUnsolicited(const Urc &urc, QVector<Event> &out);

    UrcRecogniser m_recogniser;
    SmsInbox m_inbox;
    SmsReply::Charset m_charset = SmsReply::Charset::Ira;
};

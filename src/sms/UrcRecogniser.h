#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

// A line the modem sent unasked, with its fields.
struct Urc {
    enum class Type {
        Ring, // RING
        CallerId, // +CLIP: "number",type,...
        NewMessage, // +CMTI: "storage",index
        Message, // +CMT: header, then body: the PDU (hex) or the text
        NetworkTime, // *PSUTTZ, +CTZV, +CTZE
        CallEnded, // NO CARRIER, BUSY, NO ANSWER, NO DIALTONE outside a call command
        LinkOpened, // CONNECT OK, ALREADY CONNECT ("n, CONNECT OK" with several links)
        LinkFailed, // CONNECT FAIL
        LinkClosed, // CLOSED, "n, CLOSED"
        PdpDeactivated, // +PDP: DEACT
        SimState, // +CPIN: READY / SIM PIN / NOT READY...
        CallReady, // Call Ready
        SmsReady, // SMS Ready
        ModemStarted, // RDY
        PowerDown, // NORMAL POWER DOWN, UNDER-VOLTAGE POWER DOWN, OVER-VOLTAGE POWER DOWN
        Registration, // +CREG: stat[,"lac","ci"[,act]]
        PacketRegistration, // +CGREG: stat[,"lac","ci"[,...]]
    };
    Type type = Type::Ring;
    QByteArray line;
    QByteArray body; // Message: the line after the header
    QString number; // CallerId; Message in text mode
    int numberType = -1; // CallerId: 129 national/unknown, 145 international
    QByteArray storage; // NewMessage: "SM", "ME"...
    int index = -1; // NewMessage
    int length = -1; // Message in PDU mode: the TPDU's octets
    QDateTime timestamp; // Message in text mode: the service centre's time stamp
    int link = -1; // Link*: the link number with several links; -1 with one
    int status = -1; // Registration: 0 not searching, 1 home, 2 searching, 3 denied, 5 roaming
    QByteArray area, cell; // Registration: lac and ci, hex
    QByteArray text; // SimState: "READY"...; CallEnded, Link*, PowerDown: the line
    // NetworkTime: the network's time (invalid when only the zone came),
    // with the zone's offset.
    QDateTime time;
    int zoneQuarters = 0; // NetworkTime: local zone in quarter hours
    bool hasZone = false;
    int dst = -1; // NetworkTime: daylight saving hours, when given
};

// One line from the modem and what it is.
struct ModemLine {
    enum class Kind {
        Echo, // the command in flight echoed (ATE1)
        Reply, // part of the answer to the command in flight
        Final, // the result that ends the command in flight (OK, ERROR, +CMS ERROR: ...)
        Urc, // unasked
        Stray, // none of these: an answer no command waits for
    };
    Kind kind = Kind::Stray;
    QByteArray text; // without the line end
    QByteArray command; // Echo, Reply, Final: the command's name ("+CMGR", "D")
    QList<QByteArray> reply; // Final: the command's Reply lines, in order
    Urc urc; // Urc
};

// Tells the modem's unasked lines from the answers to commands, given the
// commands written to it. Bytes in, classified lines out; no timers.
//
// The command in flight is the last AT command written (sent()), until its
// final result code. Lines the modem also sends unasked are taken as the
// answer when the command asked for them: "+CPIN: READY" while AT+CPIN? is
// in flight, "NO CARRIER" while ATD or ATA is. +CREG and +CGREG: the answer
// to AT+CREG? has two numbers first ("+CREG: n,stat[,...]"), the unasked
// form one ("+CREG: stat" or "+CREG: stat,\"lac\",\"ci\""). Four fields
// without quotes ("+CREG: 1,1A2B,0C3D,7" of a modem that leaves them out)
// fit both: the answer while AT+CREG? is in flight, else unasked. +CLIP: the answer to AT+CLIP?
// starts with a number, an incoming call's with the quoted caller.
//
// Message texts are never taken for anything else: the line after +CMT's
// header is its body. In text mode the lines after a +CMGR/+CMGL header are
// the answer up to the final result, since a text can say anything. In PDU
// mode (the header's status a number) the message is one line of hex, so a
// known unasked line among the answer's lines is taken as unasked.
class UrcRecogniser {
public:
    static const int kMaxLine = 1024; // longer lines are cut there
    static const int kMaxReplyLines = 1024; // a command's answer beyond this is not kept

    // A write to the modem. An AT command ("AT...\r") becomes the command in
    // flight; message text and data change nothing.
    void sent(const QByteArray &bytes);
    // Bytes from the modem, as they arrive; complete lines come out.
    void feed(const QByteArray &bytes, QVector<ModemLine> &out);
    // The command's answer will not come (the queue gave up on it).
    void abandonCommand();
    // The port closed: the command, a partial line and a waiting +CMT go.
    void clear();

    // "+CREG", "D", ...; empty when none is in flight.
    QByteArray command() const { return m_command; }

    // A final result code: the line ends a command's answer. call: the
    // command is a call (ATD, ATA), whose answers include NO CARRIER, BUSY,
    // NO ANSWER, NO DIALTONE and CONNECT.
    static bool isFinal(const QByteArray &line, bool call);

private:
    enum class Body { None, Text, Pdu };
    static Body messageHeader(const QByteArray &line);
    void onLine(const QByteArray &line, QVector<ModemLine> &out);
    bool recognise(const QByteArray &line, Urc *urc);
    void endCommand();

    QByteArray m_partial;
    QByteArray m_command; // name
    QByteArray m_commandText; // as written, without the CR, upper case
    bool m_query = false; // AT+NAME? or AT+NAME=?
    bool m_echoSeen = false;
    Body m_body = Body::None; // after a +CMGR/+CMGL header, in its mode
    QList<QByteArray> m_reply;
    bool m_messagePending = false; // a +CMT header waits for its body
    Urc m_message;
};

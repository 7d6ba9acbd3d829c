#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A SIM900A-like GSM/GPRS modem, bytes in and bytes out, for tests and
// demos. It keeps the state a real module keeps (echo, character set, SMS
// text-mode parameters, stored messages, call and GPRS link state) and
// answers in verbose form: information lines "\r\n...\r\n", then
// "\r\nOK\r\n" or "\r\nERROR\r\n". After AT+CMGS and AT+CIPSEND it gives the
// prompt "\r\n> " and takes text up to Ctrl-Z (Esc cancels); after
// AT+CIPSEND=<n> it takes exactly n bytes, Ctrl-Z and Esc included.
// Messages go and come in text mode (the default here, as on a module whose
// settings were saved so) or PDU mode (AT+CMGF=0): AT+CMGS=<length> takes
// the PDU in hex, and stored messages are listed as SMS-DELIVER PDUs.
class ModemSimulator {
public:
    // A piece of output and how long the modem takes before writing it.
    struct Piece {
        QByteArray bytes;
        int delayMs = 0;
    };

    struct Message {
        QString status; // "REC UNREAD", "REC READ"
        QString sender;
        QString time;
        QString text;
        // A part of a concatenated message: its reference, else -1.
        int reference = -1;
        int total = 1;
        int sequence = 1;
    };

    static constexpr int kStorageSize = 50;
    static constexpr int kMaxLine = 556; // a SIM900's command line
    static constexpr int kMaxText = 4096; // what a prompt takes before it refuses
    static constexpr int kMaxSend = 1352; // a SIM900's AT+CIPSEND=<n> limit

    ModemSimulator();

    // Bytes from the terminal; the answer's pieces in order.
    QList<Piece> feed(const QByteArray &bytes);

    // Unsolicited result codes, now.
    QList<Piece> ring(const QString &number);
    // A message from the network: stored and announced with +CMTI, or
    // shown at once with +CMT after AT+CNMI=2,2. A text longer than one
    // message comes in parts, each announced.
    QList<Piece> receiveSms(const QString &sender, const QString &text);
    // Any line, now, as the modem sends its unsolicited result codes.
    QList<Piece> unsolicited(const QByteArray &line) { return {this->line(line)}; }
    QList<Piece> remoteHangUp();
    // Data from the server of the open GPRS link, shown raw.
    QList<Piece> linkData(const QByteArray &data);
    // An unsolicited line to put in the middle of the next answer that has
    // an information line (between it and the final result), as modems do.
    void queueInAnswer(const QByteArray &urc) { m_midAnswer.append(urc); }
    // The network refuses the next message sent with +CMS ERROR: <code>.
    void refuseNextSms(int code) { m_refuseCode = code; }
    // The signal quality AT+CSQ reports (0-31, 99 unknown).
    void setSignal(int rssi) { m_rssi = rssi; }
    // Every command line becomes an event ("cmd AT+CSQ"), and so does every
    // text taken at a prompt ("text 0011...").
    void setTrace(bool on) { m_trace = on; }

    // What the modem did for the outside world (messages sent, link data),
    // one line each, since the last call.
    QStringList takeEvents();

    // A prompt is open: what comes is message text or link data.
    bool inPrompt() const { return m_mode != Mode::Command; }
    bool echo() const { return m_echo; }
    QString charset() const { return m_charset; }
    int dataCoding() const { return m_csmp[3]; }
    const QMap<int, Message> &messages() const { return m_messages; }

private:
    enum class Mode { Command, SmsText, LinkData };
    enum class Call { Idle, Incoming, Active };

    QList<Piece> command(const QByteArray &line);
    QList<Piece> finishText();
    // Information lines, then OK, with a queued unsolicited line between.
    QList<Piece> answer(const QList<QByteArray> &info, const QByteArray &final = "OK");
    static Piece line(const QByteArray &text, int delayMs = 0);
    QByteArray encodeText(const QString &text) const;
    bool decodeText(const QByteArray &bytes, bool ucs2, QString *text) const;
    // A stored message as +CMGR/+CMGL show it in the current mode: the
    // header's fields after the status (and index), and the body.
    QByteArray storedFields(const Message &m) const;
    QByteArray storedBody(const Message &m) const;
    QList<Piece> finishPdu();
    QList<Piece> dial(const QByteArray &number);

    Mode m_mode = Mode::Command;
    QByteArray m_line;
    QByteArray m_text;
    int m_dataLeft = -1; // bytes still due after AT+CIPSEND=<n>
    bool m_textTooLong = false;
    QString m_destination;
    bool m_echo = true;
    QString m_charset = QStringLiteral("IRA");
    bool m_textMode = true;
    int m_pduLength = 0; // the TPDU length AT+CMGS=<length> announced
    int m_newMessageMode = 1; // AT+CNMI's <mt>: 1 +CMTI, 2 +CMT
    int m_creg = 0; // AT+CREG=<n>
    int m_rssi = 16;
    bool m_trace = false;
    int m_refuseCode = 0;
    int m_incomingRef = 0;
    int m_csmp[4] = {17, 167, 0, 0};
    bool m_clip = false;
    bool m_colp = false;
    int m_volume = 60;
    QString m_book = QStringLiteral("SM");
    QString m_ownNumber;
    Call m_call = Call::Idle;
    QString m_lastDialled;
    int m_messageRef = 0;
    QMap<int, Message> m_messages;
    bool m_attached = false;
    QString m_linkState = QStringLiteral("IP INITIAL");
    QList<QByteArray> m_midAnswer;
    QStringList m_events;
};

#pragma once

#include "Checksum.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <optional>

// A list of steps to send and replies to wait for, and its file.
//
// The file is UTF-8 text, one item per line; blank lines and lines starting
// with '#' are skipped. The first line names the format:
//
//   marlune-sequence 1
//   # ask the modem, then its signal quality, five times
//   send "AT\r"
//   wait "OK" 1s
//   send "AT+CSQ\r"
//   wait "+CSQ:" 1000ms
//   pause 200ms
//   sendhex 01 03 00 0A 00 02 crc16modbus
//   waithex 01 03 04 500
//   loop 5
//
// - send "TEXT" [CHECKSUM]: the text's bytes (GB18030), then the checksum.
//   In the quotes \r \n \t \" \\ and \xNN stand for one byte each.
// - sendhex HEX... [CHECKSUM]: bytes as pairs of hex digits, in words of
//   any even length ("01 03", "0103").
// - CHECKSUM: sum8, xor8, crc8, crc16modbus, crc16ccitt (CCITT-FALSE),
//   crc16xmodem or crc32, over the bytes before it; it goes out in the
//   order its protocols use (Modbus and CRC-32 low byte first, the CCITT
//   ones high byte first), or as ":le" / ":be" after it says
//   ("crc16modbus:be").
// - wait "TEXT" TIME / waithex HEX... TIME: goes on when the bytes received
//   since the last send contain the pattern; stops the run when they do not
//   within TIME. TIME is always the last word: 500 or 500ms, 2s.
// - pause TIME.
// - loop N (N passes, 1 when there is no loop line) or loop forever (until
//   stopped); at most once, anywhere.
//
// Reading a file yields the whole sequence or, for the first problem, a
// message naming its line, and nothing else.
struct SequenceStep {
    enum class Kind { Send, Wait, Pause };

    Kind kind = Kind::Pause;
    // Send: what goes out before the checksum; Wait: the pattern.
    QByteArray bytes;
    // Written as hex (sendhex, waithex) rather than quoted text.
    bool hex = false;
    Checksum::Choice checksum; // Send only
    int ms = 0; // Wait: how long; Pause: how long
    int line = 0; // in the file it was read from; 0 when made otherwise

    static SequenceStep send(const QByteArray &bytes, Checksum::Choice checksum = {});
    static SequenceStep sendHex(const QByteArray &bytes, Checksum::Choice checksum = {});
    static SequenceStep wait(const QByteArray &pattern, int ms);
    static SequenceStep waitHex(const QByteArray &pattern, int ms);
    static SequenceStep pause(int ms);

    // What a send puts on the wire: the bytes and their checksum.
    QByteArray wireBytes() const;
    // The step as a line of the file.
    QString text() const;

    bool operator==(const SequenceStep &o) const
    {
        return kind == o.kind && bytes == o.bytes && hex == o.hex && checksum == o.checksum
            && ms == o.ms;
    }
};

struct SendSequence {
    Q_DECLARE_TR_FUNCTIONS(SendSequence)

public:
    static constexpr const char *kMagic = "marlune-sequence";
    static constexpr int kVersion = 1;
    static constexpr int kMaxSteps = 1000;
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxSendBytes = 64 * 1024;
    static constexpr int kMaxPatternBytes = 1024;
    static constexpr int kMaxMs = 24 * 3600 * 1000;
    static constexpr int kMaxLoops = 1000000;
    static constexpr int kForever = 0;

    QVector<SequenceStep> steps;
    int loops = 1; // kForever: until stopped

    // The whole sequence, or nothing and the first problem (with its line).
    static std::optional<SendSequence> parse(const QByteArray &fileBytes, QString *error);
    QByteArray format() const;

    static std::optional<SendSequence> readFile(const QString &path, QString *error);
    bool writeFile(const QString &path, QString *error) const;

    bool operator==(const SendSequence &o) const { return steps == o.steps && loops == o.loops; }
};

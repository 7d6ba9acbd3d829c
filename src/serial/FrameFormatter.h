#pragma once

#include "FrameSplitter.h"

#include <QByteArray>
#include <QString>

// Turns a frame into one line of text:
//
//     12:34:56.789 RX  AA 55 03 41 0D 0A  ⟨AA⟩U⟨03⟩A\r\n
//
// the time stamp (hh:mm:ss.zzz of the local time, or "+N ms" since the
// previous line, twelve characters wide either way, or none), the
// direction, the bytes in hex, and the same bytes as text. Garbage (bytes
// between frames that make none) is marked "RX?" instead of "RX ".
//
// In the text, printable ASCII stands for itself; a zero byte, CR, LF and
// tab are written as C writes them (\0 \r \n \t) and a backslash as \\;
// every other byte is its hex value in angle brackets (⟨1B⟩), so that
// nothing a device sends can break the line, hide or fake a character.
// With gb18030 set, bytes that form a GB18030 character are shown as that
// character.
class FrameFormatter {
public:
    enum class TimeStyle { None, Absolute, SincePrevious };
    enum class Direction { Rx, Tx };

    struct Options {
        TimeStyle time = TimeStyle::Absolute;
        bool hex = true;
        bool text = true;
        bool gb18030 = false;
    };

    FrameFormatter() = default;
    explicit FrameFormatter(const Options &options) : m_options(options) { }

    const Options &options() const { return m_options; }
    void setOptions(const Options &options) { m_options = options; }

    // One line, without a line break. timeMs: milliseconds since the epoch.
    QString line(const QByteArray &bytes, Direction direction, qint64 timeMs, bool garbage = false);
    QString line(const FrameSplitter::Piece &piece, Direction direction = Direction::Rx)
    {
        return line(
            piece.bytes, direction, piece.timeMs, piece.kind == FrameSplitter::Piece::Garbage);
    }
    // The next line's "+N ms" counts from zero again.
    void restartTime() { m_hasPrevious = false; }

    // The two halves of a line.
    static void appendHex(QString *out, const QByteArray &bytes);
    static void appendText(QString *out, const QByteArray &bytes, bool gb18030);

private:
    Options m_options;
    qint64 m_previous = 0;
    bool m_hasPrevious = false;
    qint64 m_second = 0; // of m_secondText, in seconds since the epoch
    QString m_secondText; // "hh:mm:ss." of m_second
};

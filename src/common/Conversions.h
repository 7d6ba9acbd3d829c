#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTextDecoder;
class QTime;

// The conversions every tool uses between text widgets and the bytes on a
// port or socket. All 8-bit text exchanged with devices, peers and files is
// GB18030; this file is the only place that names the codec.

// On Windows, makes GB18030 the codec for the locale, so that 8-bit text
// without a named codec is read and written as the boards and peers do. It
// is left alone elsewhere: there the locale's codec also encodes file names,
// arguments and the environment, which must stay in the system's encoding.
void use_gb18030_for_locale();

// Text as GB18030 bytes; no terminator, line breaks kept as they are.
QByteArray text_to_bytes(const QString &text);

// The bytes before the first zero byte, decoded as GB18030. Stateless: a
// character split across two calls is not reassembled.
QString bytes_to_text(const QByteArray &bytes);

// Like bytes_to_text but without the cut at the first zero byte.
QString gb18030_to_text(const QByteArray &bytes);

// Hex text as typed ("01 AB cd") to bytes. Blanks are skipped where a pair
// would start; parsing stops at the first pair that is not two hex digits,
// and a lone last digit is dropped.
QByteArray hex_to_bytes(const QString &text);

// Each byte as two upper-case hex digits followed by one blank.
QString bytes_to_hex(const QByteArray &bytes);

// A file's size for a label: "368 字节" under a kibibyte, "1.5 KiB" and
// up above.
QString data_size_text(qint64 bytes);

// A position in a recording, "mm:ss", or "h:mm:ss" from an hour on.
QString clock_text(quint64 us);

// "hh:mm:ss" of the given time (24-hour clock).
QString time_stamp(const QTime &time);
// "hh:mm:ss" of the current local time.
QString time_stamp();

// GB18030 text from a byte stream that arrives in pieces: a character whose
// bytes are split between two pieces is shown whole, with the second piece.
class Gb18030StreamDecoder {
public:
    Gb18030StreamDecoder();
    ~Gb18030StreamDecoder();
    Gb18030StreamDecoder(const Gb18030StreamDecoder &) = delete;
    Gb18030StreamDecoder &operator=(const Gb18030StreamDecoder &) = delete;

    // Like bytes_to_text: the bytes before the first zero byte. The zero and
    // the rest of the piece are dropped, and so is a character left
    // unfinished before it.
    QString decode(const QByteArray &bytes);
    // Forgets an unfinished character.
    void reset();

private:
    std::unique_ptr<QTextDecoder> m_decoder;
};

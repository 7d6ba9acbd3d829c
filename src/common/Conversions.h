#pragma once

#include <QByteArray>
#include <QString>

class QTime;

// The conversions every tool uses between text widgets and the bytes on a
// port or socket. All 8-bit text exchanged with devices, peers and files is
// GB18030; this file is the only place that names the codec.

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

// "hh:mm:ss" of the given time (24-hour clock).
QString time_stamp(const QTime &time);
// "hh:mm:ss" of the current local time.
QString time_stamp();

#pragma once

#include <QByteArray>
#include <QString>

// How the three network sub-tabs turn bytes into log text and send-area text
// into bytes. Everything a peer sends is escaped: it is data, never markup.

// Received bytes for an HTML log line: up to the first zero byte, decoded
// as GB18030, escaped, then CR LF and any remaining LF shown as "<br>".
QString received_html(const QByteArray &bytes);

// Sent bytes echoed in an HTML log line: up to the first zero byte, decoded,
// escaped, CR dropped and LF shown as "<br>".
QString echo_html(const QByteArray &bytes);

// A data line shows at most this many of a chunk's bytes, the newest. A
// human reads a few lines at a time; laying out hundreds of kilobytes per
// line would stall the window when a peer streams fast.
const int kMaxShownBytes = 16 * 1024;

enum class DataView { Hex, ReceivedText, EchoText };

// The body of a data line: the chunk (cut at its first zero byte in the text
// views) shown as hex listing, received text or echo text. A chunk longer
// than kMaxShownBytes shows its newest bytes after a notice of how many
// were left out.
QString data_html(const QByteArray &bytes, DataView view);

// The send area's text as bytes: parsed as hex text, or else with every line
// break sent as CR LF and encoded as GB18030.
QByteArray send_bytes(const QString &text, bool hex);

// The first IPv4 address of the local host name, else "0.0.0.0". Looked up
// afresh (blocking) at every call.
QString localIPv4Text();

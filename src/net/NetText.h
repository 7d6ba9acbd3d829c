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

// The send area's text as bytes: parsed as hex text, or else with every line
// break sent as CR LF and encoded as GB18030.
QByteArray send_bytes(const QString &text, bool hex);

// The first IPv4 address of the local host name, else "0.0.0.0". Looked up
// afresh (blocking) at every call.
QString localIPv4Text();

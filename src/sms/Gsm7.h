#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The GSM 7-bit default alphabet with its extension table (3GPP TS 23.038),
// and septet packing.
namespace Gsm7 {

constexpr quint8 kEscape = 0x1B;

// The septets of a text: one per character of the default alphabet, two
// (escape, code) per character of the extension table (€ [ ] { } \ ^ ~ |
// and form feed). No value when a character is in neither.
std::optional<QByteArray> encode(const QString &text);
// Septets back to text. An escape followed by a code the extension table
// lacks gives the default alphabet's character for that code; an escape at
// the end is dropped.
QString decode(const QByteArray &septets);

// Septets packed into octets, lowest bits first, after fillBits zero bits
// (the padding that puts the first septet on a septet boundary after a
// user data header).
QByteArray pack(const QByteArray &septets, int fillBits = 0);
// count septets from packed octets, starting fillBits into them. Septets
// past the end of the octets are not made up: fewer come back.
QByteArray unpack(const QByteArray &octets, int count, int fillBits = 0);

} // namespace Gsm7

#pragma once

#include <QByteArray>
#include <QString>

class Gb18030StreamDecoder;
class QTime;

// Text rules of the GSM tab: how sent and received bytes are shown, and the
// four converters of the page "编码转换".
namespace GsmText {

// Bytes as the logs show them: the hex listing, or the text with each zero
// byte shown as kZeroMark.
QString shown(const QByteArray &bytes, bool hex);
// What the views show for a zero byte: the zero is seen, and so is the rest
// of the read or write after it. Written as in C, like the
// other control bytes the sent log's tooltip names; a symbol for it is
// missing from common fonts.
constexpr char kZeroMark[] = "\\0";
// Received bytes as text through the stream decoder, each zero byte shown
// as kZeroMark. A character cut short by a zero is dropped.
QString receivedText(Gb18030StreamDecoder &decoder, const QByteArray &bytes);

// The mark put before a batch or a log entry when time stamps are on:
// a line feed, then "[hh:mm:ss]".
QString timeMark(const QTime &time);

// Received text with its line breaks unified for the view: CR LF, a lone
// CR and a lone LF each become one LF. afterCr says whether the text shown
// before ended in a CR, so that a CR LF split between two pieces still makes
// one line break; it is updated for the next piece.
QString unifyLineBreaks(const QString &text, bool &afterCr);

// Four upper-case hex digits per UTF-16 code unit, no separators.
QString textToUcs2(const QString &text);
// Hex text parsed into bytes, taken in pairs as big-endian UTF-16 code
// units; a last odd byte is ignored, and so are the units 0000, FEFF, FFFE.
QString ucs2ToText(const QString &hex);
// The GB18030 bytes of the text as a hex listing (trailing blank included).
QString textToHex(const QString &text);
// Hex text parsed into bytes, decoded as GB18030 up to the first zero byte.
QString hexToText(const QString &hex);

} // namespace GsmText

// The text converters every tool uses on bytes from devices and peers, and
// the GSM tab's converters on text a user pastes: hex parsing, GB18030 (whole
// and as a stream in pieces), UCS2, and line-break unification.
//
// The input is read both as bytes (what a port delivers) and as UTF-16 text
// (what a text box holds). Round trips that the converters promise are
// checked, and so is that piecewise decoding gives the same text as whole.
#include "Conversions.h"
#include "FuzzCheck.h"
#include "GsmText.h"

#include <QString>

namespace {

// Pieces of the input, their sizes taken from the byte before each.
template <typename F> void inPieces(const QByteArray &bytes, F take)
{
    int pos = 0;
    while (pos < bytes.size()) {
        const int n = qMin(bytes.size() - pos, 1 + uchar(bytes.at(pos)) % 7);
        take(bytes.mid(pos, n));
        pos += n;
    }
}

bool validUtf16(const QString &s)
{
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (s.at(i).isSurrogate())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // fromLatin1(QByteArray) would stop at the first zero byte.
    const QString typed = QString::fromLatin1(bytes.constData(), bytes.size());
    const QString text
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), int(size / 2));

    // Hex as typed.
    const QByteArray parsed = hex_to_bytes(typed);
    FUZZ_CHECK(parsed.size() <= typed.size() / 2);
    FUZZ_CHECK(hex_to_bytes(bytes_to_hex(bytes)) == bytes);
    hex_to_bytes(text);

    // GB18030 from a device: whole, and in pieces through the stream decoder.
    const QString whole = bytes_to_text(bytes);
    FUZZ_CHECK(whole
        == gb18030_to_text(
            bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'))));
    if (!bytes.contains('\0')) {
        Gb18030StreamDecoder decoder;
        QString joined;
        inPieces(bytes, [&](const QByteArray &piece) { joined += decoder.decode(piece); });
        // A character left unfinished at the end is not shown yet.
        FUZZ_CHECK(whole.startsWith(joined));
        FUZZ_CHECK(whole.size() - joined.size() <= 1);
    }

    // Text to GB18030 and back.
    if (validUtf16(text))
        FUZZ_CHECK(gb18030_to_text(text_to_bytes(text)) == text);

    // The GSM converters.
    QString withoutMarks;
    for (QChar c : text) {
        if (c.unicode() != 0x0000 && c.unicode() != 0xFEFF && c.unicode() != 0xFFFE)
            withoutMarks += c;
    }
    FUZZ_CHECK(GsmText::ucs2ToText(GsmText::textToUcs2(text)) == withoutMarks);
    GsmText::ucs2ToText(typed);
    GsmText::ucs2ToText(text);
    GsmText::hexToText(typed);
    GsmText::textToHex(text);
    GsmText::shown(bytes, true);
    GsmText::shown(bytes, false);

    // Line breaks: piece by piece as whole.
    bool afterCr = false;
    const QString unified = GsmText::unifyLineBreaks(typed, afterCr);
    FUZZ_CHECK(!unified.contains(QLatin1Char('\r')));
    bool pieceCr = false;
    QString joined;
    inPieces(bytes, [&](const QByteArray &piece) {
        joined += GsmText::unifyLineBreaks(
            QString::fromLatin1(piece.constData(), piece.size()), pieceCr);
    });
    FUZZ_CHECK(joined == unified && pieceCr == afterCr);
    return 0;
}

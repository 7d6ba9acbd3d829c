// SMS PDUs: the input read as a hex PDU (with and without a service
// centre), and as UTF-16 text sent as a (concatenated) SMS-SUBMIT.
//
// Checked: a decoded message stays within one message's size, its part
// numbers make sense, and decoding the same hex twice agrees; every part
// the encoder makes fits one message, its AT+CMGS length is the TPDU's,
// it decodes to a part of the text with one reference for all, and the
// parts join to the text.
#include "FuzzCheck.h"
#include "SmsPdu.h"

namespace {

void checkDecoded(const SmsPdu::Message &m)
{
    FUZZ_CHECK(m.text.size() <= 160);
    FUZZ_CHECK(m.address.size() <= 21);
    if (m.concat.reference >= 0) {
        FUZZ_CHECK(m.concat.total >= 1 && m.concat.total <= 255);
        FUZZ_CHECK(m.concat.sequence >= 1 && m.concat.sequence <= m.concat.total);
        FUZZ_CHECK(m.concat.reference <= 0xFFFF);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));

    for (const QByteArray &hex : {bytes, bytes.toHex()}) {
        for (bool centre : {true, false}) {
            const auto m = SmsPdu::decode(hex, centre);
            if (!m)
                continue;
            checkDecoded(*m);
            const auto again = SmsPdu::decode(hex.toLower(), centre);
            FUZZ_CHECK(again && again->text == m->text && again->address == m->address);
        }
    }

    // The text: UTF-16 units from the input, lone surrogates and all.
    if (size > 2 * 20 * 67)
        return 0;
    const QString text
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), int(size / 2));
    const quint8 reference = size ? data[0] : 0;
    const auto parts = SmsPdu::encodeSubmit(QStringLiteral("+8613912345678"), text, reference);
    FUZZ_CHECK(!parts.isEmpty());
    QString joined;
    for (int i = 0; i < parts.size(); ++i) {
        const SmsPdu::SubmitPart &p = parts.at(i);
        FUZZ_CHECK(p.length == p.hex.size() / 2 - 1 && p.length <= 7 + 14 + 140);
        const auto m = SmsPdu::decode(p.hex);
        FUZZ_CHECK(m && m->kind == SmsPdu::Message::Kind::Submit);
        FUZZ_CHECK(m->address == QStringLiteral("+8613912345678"));
        if (parts.size() > 1) {
            FUZZ_CHECK(m->concat.reference == reference && m->concat.total == parts.size()
                && m->concat.sequence == i + 1);
        } else {
            FUZZ_CHECK(m->concat.reference == -1);
        }
        joined += m->text;
    }
    FUZZ_CHECK(joined == text);
    return 0;
}

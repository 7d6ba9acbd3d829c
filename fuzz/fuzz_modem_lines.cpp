// What a modem sends, against commands written to it: the input's lines
// starting with ">" are writes, the rest the modem's bytes. The answers
// that end a command are read as +CMGR/+CMGL replies in each character set
// and go to the inbox.
//
// Checked: the lines come out the same whole and byte by byte (URCs,
// answers and their fields); lines and kept answers stay bounded; the
// inbox stays bounded and every entry has its part slots.
#include "FuzzCheck.h"
#include "SmsInbox.h"
#include "SmsReply.h"
#include "UrcRecogniser.h"

namespace {

QStringList summary(const QVector<ModemLine> &lines)
{
    QStringList out;
    for (const ModemLine &l : lines) {
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(int(l.kind))
                   .arg(QString::fromLatin1(l.text.toHex()), QString::fromLatin1(l.command))
                   .arg(l.reply.size())
                   .arg(int(l.urc.type))
                   .arg(QString::fromLatin1(l.urc.body.toHex()))
                   .arg(l.urc.time.toString(Qt::ISODate) + l.urc.number);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QList<QByteArray> chunks = input.split('\n');

    UrcRecogniser whole, bytewise;
    QVector<ModemLine> a, b;
    for (const QByteArray &chunk : chunks) {
        if (chunk.startsWith('>')) {
            whole.sent(chunk.mid(1) + "\r");
            bytewise.sent(chunk.mid(1) + "\r");
            continue;
        }
        const QByteArray bytes = chunk + "\n";
        whole.feed(bytes, a);
        for (char c : bytes)
            bytewise.feed(QByteArray(1, c), b);
    }
    FUZZ_CHECK(summary(a) == summary(b));

    SmsInbox inbox;
    for (const ModemLine &l : a) {
        FUZZ_CHECK(!l.text.isEmpty() && l.text.size() <= UrcRecogniser::kMaxLine);
        FUZZ_CHECK(l.reply.size() <= UrcRecogniser::kMaxReplyLines);
        if (l.kind != ModemLine::Kind::Final)
            continue;
        for (auto charset :
            {SmsReply::Charset::Gsm, SmsReply::Charset::Ira, SmsReply::Charset::Ucs2}) {
            for (const SmsReply::Stored &s : SmsReply::parse(l.reply, charset))
                inbox.add(s.message, s.index);
        }
    }
    FUZZ_CHECK(inbox.entries().size() <= SmsInbox::kMaxEntries);
    for (const auto &e : inbox.entries())
        FUZZ_CHECK(!e.parts.isEmpty() && e.parts.size() <= 255 && e.received() >= 1);
    return 0;
}

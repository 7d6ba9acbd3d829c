// Send sequence files as a user writes or shares them: any bytes. A file
// that reads must write back as text that reads as the same sequence, and
// again as the same text; every step keeps the file's bounds. A file that
// does not read says why.
#include "FuzzCheck.h"
#include "SendSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Most inputs would fail on the first line; give half of them a good one.
    QByteArray raw(reinterpret_cast<const char *>(data), int(size));
    if (!raw.startsWith("marlune-") && size > 0 && data[0] & 1)
        raw = "marlune-sequence 1\n" + raw.mid(1);

    QString error;
    const std::optional<SendSequence> seq = SendSequence::parse(raw, &error);
    if (!seq) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!seq->steps.isEmpty() && seq->steps.size() <= SendSequence::kMaxSteps);
    FUZZ_CHECK(seq->loops >= 0 && seq->loops <= SendSequence::kMaxLoops);
    for (const SequenceStep &s : seq->steps) {
        FUZZ_CHECK(s.line >= 2);
        FUZZ_CHECK(s.ms >= 0 && s.ms <= SendSequence::kMaxMs);
        switch (s.kind) {
        case SequenceStep::Kind::Send:
            FUZZ_CHECK(!s.bytes.isEmpty() && s.bytes.size() <= SendSequence::kMaxSendBytes);
            FUZZ_CHECK(s.wireBytes().size() == s.bytes.size() + Checksum::size(s.checksum.kind));
            FUZZ_CHECK(s.wireBytes().startsWith(s.bytes));
            break;
        case SequenceStep::Kind::Wait:
            FUZZ_CHECK(!s.bytes.isEmpty() && s.bytes.size() <= SendSequence::kMaxPatternBytes);
            FUZZ_CHECK(s.ms > 0);
            break;
        case SequenceStep::Kind::Pause:
            FUZZ_CHECK(s.bytes.isEmpty());
            break;
        }
    }
    const QByteArray text = seq->format();
    const std::optional<SendSequence> again = SendSequence::parse(text, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *seq);
    FUZZ_CHECK(again->format() == text);
    return 0;
}

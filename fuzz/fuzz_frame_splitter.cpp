// The terminal's frame splitter in its header/footer and length-field modes,
// and the line each piece becomes.
//
// Input: settings bytes, then the stream. The stream is fed whole and then
// in pieces whose sizes come from the stream itself: the pieces must be the
// same. Every byte must come out exactly once, in order; frames must be
// what the settings describe, within the bound; a line never holds a
// control character, whatever the bytes.
#include "FrameFormatter.h"
#include "FrameSplitter.h"
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QVector>
#include <vector>

namespace {

struct PieceCopy {
    FrameSplitter::Piece::Kind kind;
    QByteArray bytes;
    bool operator==(const PieceCopy &o) const { return kind == o.kind && bytes == o.bytes; }
};

QVector<PieceCopy> drain(FrameSplitter &s)
{
    QVector<PieceCopy> out;
    FrameSplitter::Piece p;
    while (s.next(&p))
        out.append({p.kind, p.bytes});
    return out;
}

qint64 fieldValue(const QByteArray &frame, const FrameSplitter::Settings &s)
{
    qint64 v = 0;
    for (int i = 0; i < s.lengthSize; ++i) {
        const int k = s.lengthBigEndian ? i : s.lengthSize - 1 - i;
        v = (v << 8) | uchar(frame.at(s.lengthOffset + k));
    }
    return v + s.lengthAdjust;
}

void checkFrame(const QByteArray &f, const FrameSplitter::Settings &s)
{
    FUZZ_CHECK(f.startsWith(s.header));
    FUZZ_CHECK(f.endsWith(s.footer));
    if (s.mode == FrameSplitter::Mode::LengthField) {
        const qsizetype fieldEnd = s.lengthOffset + s.lengthSize;
        FUZZ_CHECK(f.size() >= fieldEnd + s.footer.size());
        const qint64 v = fieldValue(f, s);
        switch (s.lengthCounts) {
        case FrameSplitter::LengthCounts::Payload:
            FUZZ_CHECK(v == f.size() - fieldEnd - s.footer.size());
            break;
        case FrameSplitter::LengthCounts::WholeFrame:
            FUZZ_CHECK(v == f.size());
            break;
        case FrameSplitter::LengthCounts::AfterField:
            FUZZ_CHECK(v == f.size() - fieldEnd);
            break;
        }
    } else if (!s.footer.isEmpty()) {
        // The first footer after the header ends the frame.
        FUZZ_CHECK(f.indexOf(s.footer, s.header.size()) == f.size() - s.footer.size());
    } else {
        // A header alone: no other header starts after the frame's own.
        FUZZ_CHECK(f.indexOf(s.header, s.header.size()) < 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    FrameSplitter::Settings s;
    s.mode = in.ConsumeBool() ? FrameSplitter::Mode::LengthField : FrameSplitter::Mode::Delimiters;
    const auto mark = [&in] {
        const std::vector<uint8_t> b = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 3));
        return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
    };
    s.header = mark();
    s.footer = mark();
    s.lengthOffset = in.ConsumeIntegralInRange(0, 6);
    const int sizes[] = {1, 2, 4};
    s.lengthSize = sizes[in.ConsumeIntegralInRange(0, 2)];
    s.lengthBigEndian = in.ConsumeBool();
    s.lengthCounts = FrameSplitter::LengthCounts(in.ConsumeIntegralInRange(0, 2));
    s.lengthAdjust = in.ConsumeIntegralInRange(-8, 8);
    s.maxFrame = in.ConsumeIntegralInRange(1, 300);
    const bool gb18030 = in.ConsumeBool();
    const std::vector<uint8_t> stream = in.ConsumeRemainingBytes<uint8_t>();
    const auto *bytes = reinterpret_cast<const char *>(stream.data());
    const qsizetype total = qsizetype(stream.size());

    FrameSplitter whole;
    if (!whole.setSettings(s)) {
        FUZZ_CHECK(!FrameSplitter::isValid(s));
        return 0;
    }
    whole.feed(bytes, total, 0);
    whole.finish(0);
    const QVector<PieceCopy> expected = drain(whole);

    FrameSplitter pieces(s);
    QVector<PieceCopy> got;
    qsizetype pos = 0;
    while (pos < total) {
        const qsizetype n = qMin<qsizetype>(total - pos, 1 + uchar(bytes[pos]) % 37);
        pieces.feed(bytes + pos, n, pos);
        pos += n;
        got += drain(pieces);
        // A frame and the next header, a garbage run shorter than a frame,
        // and this read at most.
        FUZZ_CHECK(pieces.buffered() < 2 * s.maxFrame + s.header.size() + n);
    }
    pieces.finish(pos);
    got += drain(pieces);
    FUZZ_CHECK(pieces.buffered() == 0);
    FUZZ_CHECK(got == expected);

    QByteArray joined;
    FrameFormatter::Options o;
    o.gb18030 = gb18030;
    FrameFormatter formatter(o);
    for (int i = 0; i < got.size(); ++i) {
        const PieceCopy &p = got.at(i);
        FUZZ_CHECK(!p.bytes.isEmpty() && p.bytes.size() <= s.maxFrame);
        if (p.kind == FrameSplitter::Piece::Frame)
            checkFrame(p.bytes, s);
        // Garbage runs are whole: two in a row only when the first was full.
        else if (i > 0 && got.at(i - 1).kind == FrameSplitter::Piece::Garbage)
            FUZZ_CHECK(got.at(i - 1).bytes.size() == s.maxFrame);
        joined += p.bytes;
        const QString line = formatter.line(
            p.bytes, FrameFormatter::Direction::Rx, 0, p.kind == FrameSplitter::Piece::Garbage);
        for (const QChar c : line)
            FUZZ_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7F);
    }
    FUZZ_CHECK(joined == QByteArray(bytes, int(total)));
    return 0;
}

// The recording reader on any file: it ends, it reads the same whatever its
// chunk size, what it hands out keeps the format's promises (pieces of one
// read each, times that never go back nor jump), a seek returns to the same
// records, and what it read whole writes and reads back the same.
#include "FuzzCheck.h"
#include "Recording.h"
#include "RecordingReader.h"

#include <QBuffer>
#include <QList>

namespace {
struct Result {
    QList<RecordingReader::Record> records;
    RecordingReader::Problem problem = RecordingReader::Problem::None;
    qint64 problemOffset = -1;
    bool opened = false;
    LinkProperties properties;
};

Result read(const QByteArray &bytes, int chunk)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    RecordingReader reader(&buffer, chunk);
    Result out;
    out.opened = reader.open();
    RecordingReader::Record r;
    QList<RecordingReader::Position> positions;
    while (out.opened) {
        positions.append(reader.position());
        if (!reader.next(&r))
            break;
        out.records.append(r);
    }
    out.problem = reader.problem();
    out.problemOffset = reader.problemOffset();
    out.properties = reader.properties();
    FUZZ_CHECK(reader.problemText().isEmpty() == (out.problem == RecordingReader::Problem::None));

    // Back to the middle: the same records follow.
    if (!out.records.isEmpty()) {
        const int k = out.records.size() / 2;
        FUZZ_CHECK(reader.seek(positions.at(k)));
        for (int i = k; i < out.records.size(); ++i) {
            FUZZ_CHECK(reader.next(&r));
            FUZZ_CHECK(r.bytes == out.records.at(i).bytes && r.timeUs == out.records.at(i).timeUs);
        }
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const Result a = read(bytes, 64);
    const Result b = read(bytes, 4096);
    FUZZ_CHECK(a.opened == b.opened && a.problem == b.problem
        && a.problemOffset == b.problemOffset && a.records.size() == b.records.size());

    qint64 total = 0;
    for (int i = 0; i < a.records.size(); ++i) {
        const RecordingReader::Record &r = a.records.at(i);
        FUZZ_CHECK(r.bytes == b.records.at(i).bytes && r.timeUs == b.records.at(i).timeUs);
        FUZZ_CHECK(!r.bytes.isEmpty() && r.bytes.size() <= Recording::kMaxRecord);
        if (i > 0) {
            const quint64 before = a.records.at(i - 1).timeUs;
            FUZZ_CHECK(r.timeUs >= before && r.timeUs - before <= RecordingReader::kMaxGapUs);
        }
        total += r.bytes.size();
    }
    FUZZ_CHECK(total <= bytes.size());

    // What was read whole is written again and reads back the same.
    if (a.opened && a.problem == RecordingReader::Problem::None) {
        QByteArray again = Recording::header(a.properties);
        for (const RecordingReader::Record &r : a.records)
            Recording::appendRecord(&again, r.timeUs, r.bytes.constData(), r.bytes.size());
        const Result c = read(again, 4096);
        FUZZ_CHECK(c.opened && c.problem == RecordingReader::Problem::None);
        FUZZ_CHECK(c.records.size() == a.records.size() && c.properties == a.properties);
        for (int i = 0; i < c.records.size(); ++i)
            FUZZ_CHECK(c.records.at(i).bytes == a.records.at(i).bytes
                && c.records.at(i).timeUs == a.records.at(i).timeUs);
    }
    return 0;
}

#pragma once

#include "LinkProperties.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QVector>

class QIODevice;

// Reads a recording (see Recording.h) record by record, in chunks: memory
// stays at one chunk plus one block, whatever the file's size.
//
// Every damage stops the reading at the last whole record before it, with
// one problem that says what and where: a wrong start, a block cut short, a
// length that cannot be, two length fields that differ, a record of no known
// interface, a time that goes backwards or jumps by more than a day. Blocks
// of other kinds (statistics, name resolution, custom blocks) are skipped;
// further sections and interfaces are followed.
class RecordingReader {
    Q_DECLARE_TR_FUNCTIONS(RecordingReader)

public:
    enum class Problem {
        None,
        // Nothing can be replayed.
        Empty,
        NotARecording,
        HeaderCut,
        UnsupportedVersion,
        NotBytes,
        // What came before is replayed.
        Truncated,
        BadBlockLength,
        LengthMismatch,
        BadSection,
        BadInterface,
        OtherLinkType,
        BadResolution,
        NoInterface,
        NoTime,
        BadRecordLength,
        RecordCut,
        BadTime,
        TimeBackwards,
        TimeJump,
    };

    // A time further than this from the record before is damage.
    static constexpr quint64 kMaxGapUs = 24ull * 3600 * 1000 * 1000;

    struct Record {
        quint64 timeUs = 0;
        QByteArray bytes;
    };

    struct Interface {
        quint16 linkType = 0;
        quint8 resolution = 6; // if_tsresol: 10^-n, or 2^-n with the top bit set
    };

    // Where the reader stands between two records; seek() goes back there.
    struct Position {
        qint64 offset = 0;
        quint64 records = 0;
        quint64 bytes = 0;
        quint64 lastTimeUs = 0;
        bool swapped = false;
        QVector<Interface> interfaces;
    };

    explicit RecordingReader(QIODevice *device, int chunkSize = 256 * 1024);

    // Reads the header: the section and interfaces before the first record.
    // False when the file holds nothing to replay (problem() says why).
    bool open();
    // The next record; false at the end or at damage (problem() tells).
    bool next(Record *record);

    Problem problem() const { return m_problem; }
    // Where the damaged block starts.
    qint64 problemOffset() const { return m_problemOffset; }
    // The problem in one sentence for the user; empty when there is none.
    QString problemText() const;
    static bool isDamage(Problem p) { return p >= Problem::Truncated; }

    // The link's properties from the first interface's comments.
    const LinkProperties &properties() const { return m_properties; }
    // 1 for this program's recordings, 0 for other USER0 captures.
    int formatVersion() const { return m_formatVersion; }

    Position position() const;
    // Returns to a position taken from this file.
    bool seek(const Position &position);

    quint64 recordsRead() const { return m_records; }
    quint64 bytesRead() const { return m_bytes; }
    qint64 offset() const { return m_bufOffset + m_pos; }

private:
    enum class Step { Block, End, Stop };
    Step readBlock(quint32 *type, const char **body, int *bodyLength);
    bool ensure(int n);
    quint32 u32(const char *p) const;
    quint16 u16(const char *p) const;
    bool fail(Problem problem, qint64 offset);
    bool section(const char *body, int length, qint64 at);
    bool interface(const char *body, int length, qint64 at);
    // 0: a record, 1: a record to skip (empty), -1: damage.
    int record(const char *body, int length, qint64 at, Record *out);

    QIODevice *m_device;
    int m_chunk;
    QByteArray m_buf;
    qint64 m_bufOffset = 0;
    int m_pos = 0;

    bool m_swapped = false;
    QVector<Interface> m_interfaces;
    bool m_sawInterface = false;
    LinkProperties m_properties;
    int m_formatVersion = 0;

    quint64 m_records = 0;
    quint64 m_bytes = 0;
    quint64 m_lastTimeUs = 0;
    Problem m_problem = Problem::None;
    qint64 m_problemOffset = -1;
};

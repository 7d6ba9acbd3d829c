#pragma once

#include "Link.h"
#include "RecordingReader.h"

#include <QFile>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

// A recording played back as a link: received() gives exactly the recorded
// reads, in order, at their recorded pace times the speed (or as fast as
// the receivers take them). The file is read in chunks as it plays; open()
// reads it through once to learn its length and to note a position every
// kIndexBytes, so a seek reads at most that much to find its place.
//
// A damaged file plays up to the last whole record before the damage;
// ended() then gives the one message that says what and where.
class ReplayLink : public Link {
    Q_OBJECT
public:
    static constexpr int kIndexBytes = 256 * 1024;
    // As fast as possible: at most this much per turn of the event loop.
    static constexpr int kMaxBytesPerTurn = 1024 * 1024;
    // Late records are caught up in turns of at most this long.
    static constexpr int kMaxTurnMs = 20;

    explicit ReplayLink(QObject *parent = nullptr);
    ~ReplayLink() override;

    void setFile(const QString &path);
    QString file() const { return m_path; }

    // 1 plays at the recorded pace, 10 ten times faster; 0 as fast as possible.
    void setSpeed(double factor);
    double speed() const { return m_speed; }
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

    // While paused: the next record, or up to n bytes of it (the rest
    // stays next), so a viewer can stop right after one frame. False or 0
    // at the end.
    bool stepRecord();
    qint64 stepBytes(qint64 n);
    // Steps pieces of at most `piece` bytes until done() says so (true) or
    // the recording ends (false). The car tab steps one frame this way: with
    // pieces no longer than its shortest frame, one piece never completes
    // two frames.
    bool stepUntil(const std::function<bool()> &done, qint64 piece);

    // Time from the first record to the last, and where the replay stands.
    quint64 durationUs() const { return m_lastUs - m_firstUs; }
    quint64 positionUs() const;
    // Goes to that time from the first record; the next record played is
    // the first at or after it. Viewers hear of it through discontinuity().
    void seek(quint64 us);

    quint64 recordCount() const { return m_recordCount; }
    quint64 byteCount() const { return m_byteCount; }
    // The recorded arrival time (microseconds since 1970) of the read being
    // delivered, or of the last one.
    quint64 readTimeUs() const { return m_readUs; }
    quint64 recordsPlayed() const { return m_recordsPlayed; }
    quint64 bytesPlayed() const { return m_bytesPlayed; }
    bool atEnd() const { return m_atEnd; }
    // The damage found by open(); empty when the file is whole.
    QString problemText() const { return m_problem; }
    // The link the recording was made on.
    const LinkProperties &recordedProperties() const { return m_recorded; }

    QString displayName() const override;
    LinkProperties properties() const override;
    void open() override;
    void close() override;
    qint64 write(const QByteArray &bytes) override;

    // Tests set the clock (nanoseconds) and run the schedule by hand.
    void setClock(std::function<qint64()> nowNs);
    void pump();

signals:
    // The end of the recording, or of what is whole of it (problem says
    // why it stopped early; empty when the file is whole).
    void ended(const QString &problem);
    // After a seek: what viewers hold from before belongs to another time.
    void discontinuity();

private:
    struct Mark {
        RecordingReader::Position position;
        quint64 timeUs;
    };

    bool fetch();
    void emitPending(qint64 maxBytes);
    void anchor();
    void schedule(qint64 waitNs);
    void finish();
    qint64 now() const;

    QString m_path;
    QFile m_file;
    std::unique_ptr<RecordingReader> m_reader;
    RecordingReader::Position m_start;
    QVector<Mark> m_marks;
    LinkProperties m_recorded;
    QString m_problem;
    quint64 m_firstUs = 0;
    quint64 m_lastUs = 0;
    quint64 m_recordCount = 0;
    quint64 m_byteCount = 0;

    double m_speed = 1.0;
    bool m_paused = false;
    bool m_atEnd = false;
    RecordingReader::Record m_pending;
    bool m_havePending = false;
    int m_pendingOffset = 0;
    quint64 m_recordsPlayed = 0;
    quint64 m_bytesPlayed = 0;
    quint64 m_positionUs = 0;
    quint64 m_readUs = 0;
    qint64 m_anchorNs = 0;
    quint64 m_anchorUs = 0;

    QTimer m_timer;
    std::function<qint64()> m_clock;
};

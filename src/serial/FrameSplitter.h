#pragma once

#include <QByteArray>
#include <QVector>

// Cuts a received byte stream into frames, for a terminal that shows one
// line per frame.
//
// Three ways to find a frame:
// - IdleGap: a frame is what arrives between two silences of at least
//   idleGapMs. Each read comes with its time, so the decision follows the
//   reads' arrival, and idle() ends the last frame once the line has been
//   quiet long enough.
// - Delimiters: a header, a footer or both. With both, a frame runs from a
//   header to the first footer after it; with a header alone, up to the
//   next header that starts after its own; with a footer alone, up to and
//   including the next footer.
// - LengthField: a length field at lengthOffset from the frame's first byte
//   (the header's, when there is one), lengthSize bytes in either byte
//   order. Its value plus lengthAdjust counts the payload (the bytes after
//   the field, before the footer), the whole frame, or everything after the
//   field (footer included). A footer, when given, is checked.
//
// Bytes that make no frame (before a header, a frame that fails its checks,
// a length out of range) are garbage, reported between the frames as
// pieces of their own. A header that leads nowhere costs one byte: the
// search goes on inside it, so the stream resynchronises on the next good
// frame. Nothing grows without bound: frames and garbage pieces are at most
// maxFrame bytes (longer garbage comes in pieces of maxFrame), and what is
// held is at most a frame (and the header after it, with a header alone), a
// run of garbage shorter than a frame (reported before the next frame), and
// the bytes of the latest feed().
//
// In the Delimiters and LengthField modes the pieces do not depend on how
// the stream was cut into reads (only their times do), unless holdLimitMs
// is set: held bytes that wait that long for the rest of their frame are
// then reported by idle() as they stand (garbage, or a frame that a header
// alone ends), so that a line that falls silent shows everything it sent.
// A read that comes later still completes its frame when idle() was not
// called in between.
//
// Every byte fed ends up in exactly one piece, or is still held.
class FrameSplitter {
public:
    enum class Mode { IdleGap, Delimiters, LengthField };
    enum class LengthCounts { Payload, WholeFrame, AfterField };

    struct Settings {
        Mode mode = Mode::IdleGap;
        int idleGapMs = 5; // IdleGap
        int holdLimitMs = 0; // Delimiters, LengthField; 0: no limit
        QByteArray header; // at most kMaxMark bytes
        QByteArray footer; // at most kMaxMark bytes
        int lengthOffset = 2;
        int lengthSize = 1; // 1, 2 or 4
        bool lengthBigEndian = false;
        LengthCounts lengthCounts = LengthCounts::Payload;
        int lengthAdjust = 0;
        int maxFrame = 4096;
    };
    static constexpr int kMaxMark = 16;
    static constexpr int kMaxFrameLimit = 1 << 20;

    struct Piece {
        enum Kind { Frame, Garbage };
        Kind kind = Frame;
        QByteArray bytes;
        qint64 timeMs = 0; // the time of the read that completed it
    };

    FrameSplitter();
    explicit FrameSplitter(const Settings &settings);

    // False for settings that cannot work (a mode without what it needs,
    // sizes out of range); they are then not taken.
    static bool isValid(const Settings &settings);
    // Takes valid settings and starts afresh (as reset()).
    bool setSettings(const Settings &settings);
    const Settings &settings() const { return m_s; }

    // Received bytes and the time they were read at (milliseconds, from a
    // clock that does not go backwards).
    void feed(const char *data, qsizetype size, qint64 timeMs);
    void feed(const QByteArray &bytes, qint64 timeMs)
    {
        feed(bytes.constData(), bytes.size(), timeMs);
    }
    // No bytes came until timeMs: after idleGapMs (or holdLimitMs) of
    // silence, what is held is reported.
    void idle(qint64 timeMs);
    // The stream ended (the port closed): everything held is reported.
    void finish(qint64 timeMs);

    // The next piece, in stream order; false when none is ready.
    bool next(Piece *piece);
    bool hasPiece() const { return m_outHead < m_out.size(); }

    // Drops what is held and not yet taken; the counts stay.
    void reset();

    // Bytes held that belong to no piece yet.
    qsizetype buffered() const { return m_buf.size() - m_pos + m_garbage.size(); }
    // Frames and garbage bytes reported since the last resetCounts().
    quint64 frameCount() const { return m_frames; }
    quint64 garbageBytes() const { return m_garbageBytes; }
    void resetCounts();

private:
    // What to do with the bytes at the start of the buffer.
    struct Step {
        enum Kind { Wait, Take, Skip } kind;
        qsizetype length;
    };
    Step step(bool final);
    int silenceLimit() const;
    Step delimiterStep(const char *p, qsizetype n, bool final);
    Step lengthStep(const char *p, qsizetype n, bool final);
    void process(bool final, qint64 timeMs);
    void take(qsizetype length, qint64 timeMs);
    void skip(qsizetype length, qint64 timeMs);
    void flushGarbage(qint64 timeMs);
    void emitPiece(Piece::Kind kind, QByteArray bytes, qint64 timeMs);
    void compact();
    bool holding() const { return buffered() > 0; }

    Settings m_s;
    QByteArray m_buf;
    qsizetype m_pos = 0; // start of the bytes not yet in a piece
    qint64 m_base = 0; // stream position of m_buf[0]
    // Stream positions before which no header (after the frame start) or
    // footer starts: searches resume there instead of rescanning.
    qint64 m_noHeaderBefore = 0;
    qint64 m_noFooterBefore = 0;
    QByteArray m_garbage; // the run of garbage since the last frame
    qint64 m_lastTime = 0;
    QVector<Piece> m_out;
    int m_outHead = 0;
    quint64 m_frames = 0;
    quint64 m_garbageBytes = 0;
};

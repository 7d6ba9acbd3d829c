#pragma once

#include <QByteArray>
#include <array>

// The car board's frame: c, ~c, payload, ~c, c. The frame carries no length;
// both ends know the payload length of each command from the tab's settings.
namespace CarFrame {

enum Command { Image = 1, Ccd = 2, Samples = 3 };

// Payload lengths as the settings define them.
int imagePayloadLength(int imgMode, int imgW, int imgH); // -1: unknown mode
int ccdPayloadLength(int ccdLine, int ccdNum);
int samplesPayloadLength(int waveType, int waveNum); // -1: unknown type

// The bytes of one frame around the payload.
QByteArray encode(int command, const QByteArray &payload);

} // namespace CarFrame

// Finds frames in the byte stream of the car link.
//
// feed() appends received bytes; next() yields the complete frames in order.
// A header whose trailer does not match costs one byte and the search goes
// on inside it, so the stream resynchronises on the next good frame. The
// buffer is bounded: without a header only the last byte is kept (it may be
// the first half of one), so text from a board never piles up; with a header
// it holds at most one frame, plus the bytes of the latest feed().
//
// Every byte fed ends up in exactly one place: in a frame, among the bytes
// skipped as garbage (reset() adds the bytes it drops), or still buffered. A wrong length setting
// thus shows at once as skipped bytes and no frames.
class FrameRecogniser {
public:
    struct Frame {
        int command = 0;
        const char *payload = nullptr; // valid until the next feed() or reset()
        int length = 0;
    };

    FrameRecogniser();

    // Payload length per command (1 image, 2 CCD, 3 samples).
    void setPayloadLength(int command, int length);
    int payloadLength(int command) const;

    void feed(const char *data, qsizetype size);
    void feed(const QByteArray &bytes) { feed(bytes.constData(), bytes.size()); }

    // The next complete frame; false when more bytes are needed.
    bool next(Frame *frame);

    // Bytes held and not yet consumed.
    qsizetype buffered() const { return m_buf.size() - m_pos; }
    void reset();

    // Frames yielded and bytes skipped since the last resetCounts().
    quint64 frameCount() const { return m_frameCount; }
    quint64 skippedBytes() const { return m_skipped; }
    void resetCounts();

private:
    QByteArray m_buf;
    qsizetype m_pos = 0; // start of the unconsumed bytes
    std::array<int, 4> m_len {};
    quint64 m_frameCount = 0;
    quint64 m_skipped = 0;
};

#pragma once

#include <QtGlobal>
#include <memory>

// The oscilloscope's history: the newest samples of eight channels and their
// x values, each channel one contiguous array that a plot curve can draw
// from directly, even while the history slides.
//
// Ten segments of 2^bits doubles in one block: nine windows (eight channels
// and x) of at most 2^bits - 1 values, and one spare segment. Once full,
// every append moves all windows one element forward. The window that runs
// into the spare segment is mirrored, one element per append, into the
// first segment, which the window that started there has already left;
// when it lies wholly in the spare segment it jumps to the mirror, the
// spare segment is free again and the next window takes its turn. No sample
// is copied more than once, and an append costs the same at any fill level.
class SampleStore {
public:
    static constexpr int Channels = 8;

    explicit SampleStore(int segmentBits = 20);

    // False when the block could not be allocated.
    bool isValid() const { return bool(m_block); }

    quint64 capacity() const { return m_segment - 1; }
    quint64 size() const { return m_n; }
    quint64 blockSize() const { return 10 * m_segment; }
    const double *block() const { return m_block.get(); }

    // Oldest first; size() values each.
    const double *xData() const { return m_window[Channels]; }
    const double *yData(int channel) const { return m_window[channel]; }

    // The x value the next sample gets: one past the newest, 0 when empty.
    double nextX() const { return m_n == 0 ? 0.0 : m_window[Channels][m_n - 1] + 1.0; }

    // One sample for the first `count` channels; the others get 0.
    void append(const double *values, int count);
    void clear();

private:
    void advance();

    struct FreeBlock {
        void operator()(double *block) const;
    };
    std::unique_ptr<double[], FreeBlock> m_block;
    quint64 m_segment;
    double *m_window[Channels + 1] = {};
    quint64 m_n = 0;
    quint64 m_m = 0;
    int m_k = Channels;
};

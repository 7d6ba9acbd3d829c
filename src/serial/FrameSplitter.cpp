#include "FrameSplitter.h"

#include <QByteArrayMatcher>

#include <algorithm>
#include <cstring>

namespace {

// Position of needle in [from, n) of p, or -1.
qsizetype find(const char *p, qsizetype n, const QByteArray &needle, qsizetype from)
{
    if (from < 0)
        from = 0;
    if (n - from < needle.size())
        return -1;
    if (needle.size() == 1) {
        const void *hit = std::memchr(p + from, needle.at(0), size_t(n - from));
        return hit ? static_cast<const char *>(hit) - p : -1;
    }
    const char *end = p + n;
    const char *hit = std::search(p + from, end, needle.constBegin(), needle.constEnd());
    return hit == end ? -1 : hit - p;
}

} // namespace

FrameSplitter::FrameSplitter() = default;

FrameSplitter::FrameSplitter(const Settings &settings)
{
    setSettings(settings);
}

bool FrameSplitter::isValid(const Settings &s)
{
    if (s.maxFrame < 1 || s.maxFrame > kMaxFrameLimit || s.idleGapMs < 0 || s.holdLimitMs < 0)
        return false;
    if (s.header.size() > kMaxMark || s.footer.size() > kMaxMark
        || s.header.size() + s.footer.size() > s.maxFrame)
        return false;
    switch (s.mode) {
    case Mode::IdleGap:
        return s.idleGapMs > 0;
    case Mode::Delimiters:
        return !s.header.isEmpty() || !s.footer.isEmpty();
    case Mode::LengthField:
        return (s.lengthSize == 1 || s.lengthSize == 2 || s.lengthSize == 4) && s.lengthOffset >= 0
            && s.lengthOffset <= s.maxFrame - s.lengthSize;
    }
    return false;
}

bool FrameSplitter::setSettings(const Settings &settings)
{
    if (!isValid(settings))
        return false;
    m_s = settings;
    reset();
    return true;
}

void FrameSplitter::reset()
{
    m_buf.clear();
    m_pos = 0;
    m_base = 0;
    m_noHeaderBefore = 0;
    m_noFooterBefore = 0;
    m_garbage.clear();
    m_out.clear();
    m_outHead = 0;
}

void FrameSplitter::resetCounts()
{
    m_frames = 0;
    m_garbageBytes = 0;
}

bool FrameSplitter::next(Piece *piece)
{
    if (m_outHead >= m_out.size())
        return false;
    *piece = std::move(m_out[m_outHead++]);
    if (m_outHead == m_out.size()) {
        m_out.clear();
        m_outHead = 0;
    }
    return true;
}

void FrameSplitter::feed(const char *data, qsizetype size, qint64 timeMs)
{
    if (size <= 0)
        return;
    // Silence before these bytes ends the frame held in IdleGap mode. An
    // incomplete frame of the other modes is only given up by idle(): bytes
    // that complete it complete it, however late their read, since a late
    // read is more often the reader's delay than the line's.
    if (m_s.mode == Mode::IdleGap && holding() && timeMs - m_lastTime >= m_s.idleGapMs)
        process(true, m_lastTime);
    // A big read goes in slices, so the buffer stays within a frame or so.
    const qsizetype slice = std::max<qsizetype>(m_s.maxFrame, 64 * 1024);
    for (qsizetype done = 0; done < size; done += slice) {
        m_buf.append(data + done, std::min(slice, size - done));
        process(false, timeMs);
    }
    m_lastTime = timeMs;
}

void FrameSplitter::idle(qint64 timeMs)
{
    const int silence = silenceLimit();
    if (silence > 0 && holding() && timeMs - m_lastTime >= silence)
        process(true, m_lastTime);
}

int FrameSplitter::silenceLimit() const
{
    return m_s.mode == Mode::IdleGap ? m_s.idleGapMs : m_s.holdLimitMs;
}

void FrameSplitter::finish(qint64 timeMs)
{
    if (holding())
        process(true, timeMs);
}

void FrameSplitter::process(bool final, qint64 timeMs)
{
    for (;;) {
        const Step s = step(final);
        if (s.kind == Step::Wait)
            break;
        if (s.kind == Step::Take)
            take(s.length, timeMs);
        else
            skip(s.length, timeMs);
    }
    if (final)
        flushGarbage(timeMs);
    compact();
}

FrameSplitter::Step FrameSplitter::step(bool final)
{
    const char *p = m_buf.constData() + m_pos;
    const qsizetype n = m_buf.size() - m_pos;
    if (n == 0)
        return {Step::Wait, 0};
    switch (m_s.mode) {
    case Mode::IdleGap:
        if (n >= m_s.maxFrame)
            return {Step::Take, m_s.maxFrame};
        return final ? Step {Step::Take, n} : Step {Step::Wait, 0};
    case Mode::Delimiters:
    case Mode::LengthField: {
        const QByteArray &header = m_s.header;
        if (!header.isEmpty()) {
            const qsizetype h = find(p, n, header, 0);
            if (h > 0)
                return {Step::Skip, h};
            if (h < 0) {
                // The tail may be the start of a header.
                const qsizetype sure = final ? n : n - (header.size() - 1);
                return sure > 0 ? Step {Step::Skip, sure} : Step {Step::Wait, 0};
            }
        }
        return m_s.mode == Mode::Delimiters ? delimiterStep(p, n, final) : lengthStep(p, n, final);
    }
    }
    return {Step::Wait, 0};
}

FrameSplitter::Step FrameSplitter::delimiterStep(const char *p, qsizetype n, bool final)
{
    const QByteArray &header = m_s.header;
    const QByteArray &footer = m_s.footer;
    const qint64 start = m_base + m_pos;
    const qsizetype max = m_s.maxFrame;

    if (!footer.isEmpty()) {
        // From the end of the header to the first footer.
        const qsizetype from = std::max<qint64>(header.size(), m_noFooterBefore - start);
        const qsizetype f = find(p, std::min(n, max), footer, from);
        if (f >= 0)
            return {Step::Take, f + footer.size()};
        m_noFooterBefore
            = start + std::max<qsizetype>(from, std::min(n, max) - (footer.size() - 1));
        if (n < max && !final)
            return {Step::Wait, 0};
        // No footer within a frame's length: with a header, give up that
        // header; without one, the bytes are garbage.
        return {Step::Skip, header.isEmpty() ? std::min(n, max) : 1};
    }

    // A header alone: the frame ends where the next header starts, at most
    // a frame's length on.
    const qsizetype window = std::min(n, max + header.size());
    const qsizetype from = std::max<qint64>(header.size(), m_noHeaderBefore - start);
    const qsizetype h = find(p, window, header, from);
    if (h >= 0)
        return {Step::Take, h};
    m_noHeaderBefore = start + std::max<qsizetype>(from, window - (header.size() - 1));
    if (window == max + header.size())
        return {Step::Skip, 1}; // longer than a frame may be
    if (final)
        return n <= max ? Step {Step::Take, n} : Step {Step::Skip, 1};
    return {Step::Wait, 0};
}

FrameSplitter::Step FrameSplitter::lengthStep(const char *p, qsizetype n, bool final)
{
    const qsizetype fieldEnd = m_s.lengthOffset + m_s.lengthSize;
    if (n < fieldEnd)
        return final ? Step {Step::Skip, 1} : Step {Step::Wait, 0};
    const auto *field = reinterpret_cast<const uchar *>(p + m_s.lengthOffset);
    qint64 value = 0;
    for (int i = 0; i < m_s.lengthSize; ++i) {
        const int k = m_s.lengthBigEndian ? i : m_s.lengthSize - 1 - i;
        value = (value << 8) | field[k];
    }
    value += m_s.lengthAdjust;
    const qsizetype footerSize = m_s.footer.size();
    qint64 total = 0;
    switch (m_s.lengthCounts) {
    case LengthCounts::Payload:
        total = fieldEnd + value + footerSize;
        break;
    case LengthCounts::WholeFrame:
        total = value;
        break;
    case LengthCounts::AfterField:
        total = fieldEnd + value;
        break;
    }
    const qint64 least = std::max<qint64>(fieldEnd + footerSize, m_s.header.size());
    if (total < least || total > m_s.maxFrame)
        return {Step::Skip, 1};
    if (n < total)
        return final ? Step {Step::Skip, 1} : Step {Step::Wait, 0};
    if (footerSize > 0
        && std::memcmp(p + total - footerSize, m_s.footer.constData(), size_t(footerSize)) != 0)
        return {Step::Skip, 1};
    return {Step::Take, qsizetype(total)};
}

void FrameSplitter::take(qsizetype length, qint64 timeMs)
{
    if (m_s.mode != Mode::IdleGap)
        flushGarbage(timeMs);
    emitPiece(Piece::Frame, m_buf.mid(m_pos, length), timeMs);
    m_pos += length;
    ++m_frames;
}

void FrameSplitter::skip(qsizetype length, qint64 timeMs)
{
    while (length > 0) {
        const qsizetype room = m_s.maxFrame - m_garbage.size();
        const qsizetype now = std::min(room, length);
        m_garbage.append(m_buf.constData() + m_pos, now);
        m_pos += now;
        length -= now;
        if (m_garbage.size() == m_s.maxFrame)
            flushGarbage(timeMs);
    }
}

void FrameSplitter::flushGarbage(qint64 timeMs)
{
    if (m_garbage.isEmpty())
        return;
    m_garbageBytes += quint64(m_garbage.size());
    emitPiece(Piece::Garbage, m_garbage, timeMs);
    m_garbage.clear();
}

void FrameSplitter::emitPiece(Piece::Kind kind, QByteArray bytes, qint64 timeMs)
{
    Piece piece;
    piece.kind = kind;
    piece.bytes = std::move(bytes);
    piece.timeMs = timeMs;
    m_out.append(std::move(piece));
}

void FrameSplitter::compact()
{
    // Moving the rest to the front costs what it holds: do it once the
    // consumed part outweighs it.
    if (m_pos == 0)
        return;
    if (m_pos == m_buf.size()) {
        m_base += m_pos;
        m_buf.clear();
        m_pos = 0;
    } else if (m_pos >= m_buf.size() - m_pos) {
        m_base += m_pos;
        m_buf.remove(0, m_pos);
        m_pos = 0;
    }
}

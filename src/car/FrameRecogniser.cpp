#include "FrameRecogniser.h"

#include <cstring>

namespace CarFrame {

int imagePayloadLength(int imgMode, int imgW, int imgH)
{
    switch (imgMode) {
    case 0:
        return imgW * imgH / 8;
    case 1:
        return imgW * imgH;
    case 2:
        return 2 * imgW * imgH;
    default:
        return -1;
    }
}

int ccdPayloadLength(int ccdLine, int ccdNum)
{
    return ccdLine * ccdNum;
}

int samplesPayloadLength(int waveType, int waveNum)
{
    static const int sizes[] = {1, 1, 2, 2, 4, 4, 4, 8};
    if (waveType < 0 || waveType > 7)
        return -1;
    return sizes[waveType] * waveNum;
}

QByteArray encode(int command, const QByteArray &payload)
{
    const char c = char(command);
    const char nc = char(~command);
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    frame.append(c).append(nc).append(payload).append(nc).append(c);
    return frame;
}

} // namespace CarFrame

namespace {
bool isHeader(uchar a, uchar b)
{
    return a >= 1 && a <= 3 && b == uchar(~a);
}
} // namespace

FrameRecogniser::FrameRecogniser() = default;

void FrameRecogniser::setPayloadLength(int command, int length)
{
    if (command >= 1 && command <= 3 && length >= 0)
        m_len[size_t(command)] = length;
}

int FrameRecogniser::payloadLength(int command) const
{
    return command >= 0 && command <= 3 ? m_len[size_t(command)] : 0;
}

void FrameRecogniser::reset()
{
    m_skipped += quint64(buffered()); // a frame given up is garbage too
    m_buf.clear();
    m_pos = 0;
}

void FrameRecogniser::resetCounts()
{
    m_frameCount = 0;
    m_skipped = 0;
}

void FrameRecogniser::feed(const char *data, qsizetype size)
{
    // Drop what next() consumed; frames it handed out are no longer in use.
    if (m_pos > 0) {
        m_buf.remove(0, int(m_pos));
        m_pos = 0;
    }
    m_buf.append(data, int(size));
}

bool FrameRecogniser::next(Frame *frame)
{
    const auto *buf = reinterpret_cast<const uchar *>(m_buf.constData());
    const qsizetype size = m_buf.size();
    for (;;) {
        if (size - m_pos < 2)
            return false;
        qsizetype i = m_pos;
        while (i + 1 < size && !isHeader(buf[i], buf[i + 1]))
            ++i;
        if (i + 1 >= size) {
            // Only the last byte can still start a header.
            m_skipped += quint64(size - 1 - m_pos);
            m_pos = size - 1;
            return false;
        }
        m_skipped += quint64(i - m_pos);
        m_pos = i;
        const uchar c = buf[i];
        const qsizetype len = m_len[c];
        if (size - m_pos < len + 4)
            return false;
        if (buf[m_pos + len + 2] == uchar(~c) && buf[m_pos + len + 3] == c) {
            frame->command = c;
            frame->payload = m_buf.constData() + m_pos + 2;
            frame->length = int(len);
            m_pos += len + 4;
            ++m_frameCount;
            return true;
        }
        ++m_pos; // a false header: resume the search on the next byte
        ++m_skipped;
    }
}

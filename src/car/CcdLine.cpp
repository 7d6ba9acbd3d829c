#include "CcdLine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace CcdLine {

Stats analyse(const uchar *v, int n, uchar *diff)
{
    Stats s;
    quint32 sum = 0;
    for (int j = 0; j < n; ++j) {
        s.max = std::max<int>(s.max, v[j]);
        s.min = std::min<int>(s.min, v[j]);
        sum += v[j];
        const int d = j + 1 < n ? std::abs(int(v[j + 1]) - int(v[j])) : 0;
        diff[j] = uchar(d);
        s.maxDiff = std::max(s.maxDiff, d);
    }
    s.mean = n > 0 ? int(sum / quint32(n)) : 0;
    return s;
}

int clampRow(int y, int h)
{
    if (y <= 0)
        return 1;
    if (y >= h - 1)
        return h - 2;
    return y;
}

Dots dots(const uchar *v, const uchar *diff, int n, int maxDiff, int w, int h)
{
    Dots d;
    if (w <= 0 || n <= 0)
        return d;
    d.grayY.resize(w);
    d.diffY.resize(w - 1);
    for (int x = 0; x < w; ++x) {
        const int k = int(qint64(x) * n / w);
        d.grayY[x] = clampRow(h - v[k] * h / 255, h);
        if (x < w - 1)
            d.diffY[x] = clampRow(maxDiff == 0 ? 1 : h - diff[k] * h / maxDiff, h);
    }
    return d;
}

Threshold threshold(bool grayBasis, int sliderValue, int maxDiff, int h)
{
    if (grayBasis)
        return {sliderValue, 255, clampRow(h - sliderValue * h / 255, h)};
    const int s = sliderValue > maxDiff ? maxDiff * 4 / 5 : sliderValue;
    return {s, maxDiff, clampRow(maxDiff == 0 ? 1 : h - s * h / maxDiff, h)};
}

} // namespace CcdLine

void CcdTrack::reset(int rows, int lineLength)
{
    m_capacity = std::max(rows, 1);
    m_lineLength = std::max(lineLength, 0);
    m_ring = QByteArray(m_capacity * m_lineLength, '\0');
    m_first = 0;
    m_count = 0;
}

void CcdTrack::append(const uchar *line)
{
    if (m_lineLength == 0)
        return;
    int slot;
    if (m_count < m_capacity) {
        slot = (m_first + m_count) % m_capacity;
        ++m_count;
    } else {
        slot = m_first;
        m_first = (m_first + 1) % m_capacity;
    }
    std::memcpy(m_ring.data() + qsizetype(slot) * m_lineLength, line, size_t(m_lineLength));
}

void CcdTrack::copyTo(uchar *out) const
{
    const auto *ring = reinterpret_cast<const uchar *>(m_ring.constData());
    const int firstPart = std::min(m_count, m_capacity - m_first);
    std::memcpy(
        out, ring + qsizetype(m_first) * m_lineLength, size_t(firstPart) * size_t(m_lineLength));
    std::memcpy(out + qsizetype(firstPart) * m_lineLength, ring,
        size_t(m_count - firstPart) * size_t(m_lineLength));
}

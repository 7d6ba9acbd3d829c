#include "CameraImage.h"

#include <cstring>

namespace CameraImage {

void unpackBinary(const uchar *payload, int pixels, bool highBitFirst, bool oneIsBlack, uchar *out)
{
    const uchar one = oneIsBlack ? 0 : 255;
    const uchar zero = oneIsBlack ? 255 : 0;
    const int bytes = pixels / 8;
    for (int k = 0; k < bytes; ++k) {
        const uchar b = payload[k];
        for (int j = 0; j < 8; ++j) {
            const int bit = highBitFirst ? 7 - j : j;
            *out++ = (b >> bit) & 1 ? one : zero;
        }
    }
    std::memset(out, zero, size_t(pixels - bytes * 8));
}

int grayMean(const uchar *pixels, int n)
{
    if (n <= 0)
        return 0;
    quint64 sum = 0;
    for (int i = 0; i < n; ++i)
        sum += pixels[i];
    return int(sum / quint64(n));
}

int grayMedian(const uchar *pixels, int n)
{
    if (n <= 0)
        return 0;
    int count[256] = {};
    for (int i = 0; i < n; ++i)
        ++count[pixels[i]];
    const int rank = n / 2;
    int below = 0;
    for (int level = 0; level < 256; ++level) {
        below += count[level];
        if (below > rank)
            return level;
    }
    return 255;
}

void binarise(const uchar *pixels, int n, int threshold, uchar *out)
{
    for (int i = 0; i < n; ++i)
        out[i] = pixels[i] > threshold ? 255 : 0;
}

void decodeRgb565(const uchar *payload, int pixels, bool bigEndian, quint16 *out)
{
    for (int i = 0; i < pixels; ++i) {
        const uchar a = payload[2 * i];
        const uchar b = payload[2 * i + 1];
        out[i] = bigEndian ? quint16(a << 8 | b) : quint16(b << 8 | a);
    }
}

QVector<GridLine> gridLines(int imgW, int imgH, int viewW, int viewH)
{
    QVector<GridLine> lines;
    if (!(imgH * 3 < viewH && imgW * 3 < viewW))
        return lines;
    lines.reserve(imgW + imgH);
    for (int i = 1; i < imgH; ++i) {
        if (i == imgH / 2)
            lines.append({false, viewH / 2, true});
        else
            lines.append({false, i * viewH / imgH, false});
    }
    for (int i = 1; i < imgW; ++i) {
        if (i == imgW / 2)
            lines.append({true, viewW / 2, true});
        else
            lines.append({true, i * viewW / imgW, false});
    }
    return lines;
}

} // namespace CameraImage

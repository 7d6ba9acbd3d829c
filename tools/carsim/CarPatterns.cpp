#include "CarPatterns.h"

#include "FrameRecogniser.h"
#include "ScopeSamples.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Left edge of the bar that crosses the picture, one step per frame.
int barPosition(quint64 i, int width)
{
    return int(i % quint64(width));
}

bool onBar(int x, quint64 i, int width)
{
    const int barWidth = std::max(1, width / 10);
    const int d = (x - barPosition(i, width) + width) % width;
    return d < barWidth;
}
} // namespace

int CarPatterns::frameSize() const
{
    return payload(0).size() + 4;
}

QByteArray CarPatterns::frame(quint64 i) const
{
    const int command = m_s.kind == CarPatternSettings::Camera ? CarFrame::Image
        : m_s.kind == CarPatternSettings::Ccd                  ? CarFrame::Ccd
                                                               : CarFrame::Samples;
    return CarFrame::encode(command, payload(i));
}

QByteArray CarPatterns::payload(quint64 i) const
{
    switch (m_s.kind) {
    case CarPatternSettings::Camera:
        if (m_s.image == CarPatternSettings::Binary)
            return binaryPayload(i);
        if (m_s.image == CarPatternSettings::Rgb565)
            return rgb565Payload(i);
        return grayPixels(i);
    case CarPatternSettings::Ccd:
        return ccdLines(i);
    case CarPatternSettings::Scope:
        return scopePayload(i);
    }
    return {};
}

QByteArray CarPatterns::grayPixels(quint64 i) const
{
    const int w = m_s.width, h = m_s.height;
    QByteArray px(w * h, '\0');
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uchar v;
            if (m_s.image == CarPatternSettings::Binary) {
                // A black bar across a white picture, with a black frame.
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                v = onBar(x, i, w) || border ? 0 : 255;
            } else {
                // A gradient that drifts, crossed by a dark bar.
                const int g = (w > 1 ? x * 200 / (w - 1) : 0) + (h > 1 ? y * 55 / (h - 1) : 0);
                v = onBar(x, i, w) ? 16 : uchar((g + int(i % 256)) % 256);
            }
            px[y * w + x] = char(v);
        }
    }
    return px;
}

QByteArray CarPatterns::binaryPayload(quint64 i) const
{
    const QByteArray px = grayPixels(i);
    QByteArray out(px.size() / 8, '\0');
    for (int k = 0; k < out.size(); ++k) {
        uchar b = 0;
        for (int j = 0; j < 8; ++j) {
            const bool black = uchar(px[8 * k + j]) == 0;
            if (black == m_s.oneIsBlack)
                b |= uchar(1 << (m_s.highBitFirst ? 7 - j : j));
        }
        out[k] = char(b);
    }
    return out;
}

QByteArray CarPatterns::rgb565Payload(quint64 i) const
{
    const int w = m_s.width, h = m_s.height;
    QByteArray out(2 * w * h, '\0');
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            quint16 p;
            if (onBar(x, i, w)) {
                p = 0xFFFF;
            } else {
                const int r = w > 1 ? x * 31 / (w - 1) : 0;
                const int g = h > 1 ? y * 63 / (h - 1) : 0;
                const int b = int((i / 2) % 32);
                p = quint16(r << 11 | g << 5 | b);
            }
            char *at = out.data() + 2 * (y * w + x);
            if (m_s.bigEndian)
                qToBigEndian(p, at);
            else
                qToLittleEndian(p, at);
        }
    }
    return out;
}

QByteArray CarPatterns::ccdLines(quint64 i) const
{
    const int n = m_s.ccdLine;
    QByteArray out(n * m_s.ccdCount, '\0');
    for (int c = 0; c < m_s.ccdCount; ++c) {
        // Bright in the middle, darker to the edges, with a black guide line
        // that swings from side to side.
        const double centre = n / 2.0 + n / 4.0 * std::sin(double(i) * 0.05 + c * kPi / 2);
        const double halfWidth = std::max(1.0, n / 24.0);
        for (int j = 0; j < n; ++j) {
            const double light = 60 + 150 * std::sin(kPi * (j + 0.5) / n);
            const double v = std::abs(j - centre) < halfWidth ? 20 : light;
            out[c * n + j] = char(uchar(std::lround(v)));
        }
    }
    return out;
}

double CarPatterns::sample(quint64 i, int ch) const
{
    const double s = std::sin(2 * kPi * (ch + 1) * double(i) / 400.0 + ch * kPi / 8);
    switch (m_s.sampleType) {
    case ScopeSamples::Int8:
        return std::lround(100 * s);
    case ScopeSamples::UInt8:
        return std::lround(128 + 100 * s);
    case ScopeSamples::Int16:
        return std::lround(1500 * s);
    case ScopeSamples::UInt16:
        return std::lround(2000 + 1500 * s);
    case ScopeSamples::Int32:
        return std::lround(2500 * s);
    case ScopeSamples::UInt32:
        return std::lround(500 + 400 * s);
    case ScopeSamples::Float:
        return double(float(500 + 400 * s));
    default:
        return 500 + 400 * s;
    }
}

QByteArray CarPatterns::scopePayload(quint64 i) const
{
    const int size = ScopeSamples::sampleSize(m_s.sampleType);
    QByteArray out(size * m_s.channels, '\0');
    for (int ch = 0; ch < m_s.channels; ++ch) {
        char *at = out.data() + ch * size;
        const double v = sample(i, ch);
        switch (m_s.sampleType) {
        case ScopeSamples::Int8:
        case ScopeSamples::UInt8:
            *at = char(qint64(v));
            break;
        case ScopeSamples::Int16:
        case ScopeSamples::UInt16:
            qToLittleEndian(quint16(qint64(v)), at);
            break;
        case ScopeSamples::Int32:
        case ScopeSamples::UInt32:
            qToLittleEndian(quint32(qint64(v)), at);
            break;
        case ScopeSamples::Float: {
            const float f = float(v);
            quint32 bits;
            std::memcpy(&bits, &f, 4);
            qToLittleEndian(bits, at);
            break;
        }
        default: {
            quint64 bits;
            std::memcpy(&bits, &v, 8);
            qToLittleEndian(bits, at);
            break;
        }
        }
    }
    return out;
}

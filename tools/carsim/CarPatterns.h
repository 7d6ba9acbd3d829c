#pragma once

#include <QByteArray>

// Moving test pictures a car board would send: camera images (binary,
// grayscale, RGB565), one or two CCD lines, and a sine per oscilloscope
// channel. Frame i of a stream is always the same, so a receiver can be
// checked against it.
struct CarPatternSettings {
    enum Kind { Camera, Ccd, Scope };
    enum Image { Binary, Gray, Rgb565 };

    Kind kind = Scope;
    Image image = Binary;
    int width = 80;
    int height = 60;
    bool highBitFirst = true; // binary: first pixel in bit 7
    bool oneIsBlack = true; // binary: a 1 bit is black
    bool bigEndian = false; // RGB565 byte order
    int ccdCount = 1;
    int ccdLine = 128;
    int sampleType = 6; // 0 int8_t ... 7 double
    int channels = 8;
};

class CarPatterns {
public:
    explicit CarPatterns(const CarPatternSettings &settings) : m_s(settings) { }

    // Payload of frame i, and the whole frame around it.
    QByteArray payload(quint64 i) const;
    QByteArray frame(quint64 i) const;
    int frameSize() const;

    // Gray levels of image i, row-major (binary images: 0 or 255).
    QByteArray grayPixels(quint64 i) const;
    // The CCD lines of frame i, one after the other.
    QByteArray ccdLines(quint64 i) const;
    // The value of channel ch in frame i, as the type stores it.
    double sample(quint64 i, int ch) const;

private:
    QByteArray binaryPayload(quint64 i) const;
    QByteArray rgb565Payload(quint64 i) const;
    QByteArray scopePayload(quint64 i) const;

    CarPatternSettings m_s;
};

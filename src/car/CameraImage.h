#pragma once

#include <QVector>
#include <QtGlobal>

// Decoding of the camera frame's payload into 8-bit gray or RGB565 pixels,
// row-major, top row first.
namespace CameraImage {

enum Mode { Binary = 0, Gray = 1, Rgb565 = 2 };

// Eight pixels per payload byte. Pixels past the last whole byte (when the
// pixel count is not a multiple of 8) get the colour of a 0 bit.
void unpackBinary(const uchar *payload, int pixels, bool highBitFirst, bool oneIsBlack, uchar *out);

// Truncated mean of the gray levels; 0 for no pixels.
int grayMean(const uchar *pixels, int n);

// The gray level of rank n / 2 in ascending order (the upper middle value
// for even n); 0 for no pixels. Counts levels instead of reordering, so the
// cost is linear for any picture.
int grayMedian(const uchar *pixels, int n);

// 255 above the threshold, 0 at or below it.
void binarise(const uchar *pixels, int n, int threshold, uchar *out);

// 16-bit RGB565 pixels in host order, from little- or big-endian pairs.
void decodeRgb565(const uchar *payload, int pixels, bool bigEndian, quint16 *out);

// The pixel grid drawn over the processed picture when every image pixel is
// more than three screen pixels tall and wide: a line between every two
// rows and columns, the middle ones in navy. Rows come before columns, in
// painting order (columns cover rows where they cross).
struct GridLine {
    bool column; // false: a full row at y = pos; true: a full column at x = pos
    int pos;
    bool centre; // navy instead of gray
};
QVector<GridLine> gridLines(int imgW, int imgH, int viewW, int viewH);

constexpr quint32 GridGray = 0xFF808080;
constexpr quint32 GridNavy = 0xFF000080;

} // namespace CameraImage

#pragma once

#include <QByteArray>
#include <QVector>

// One scan line of a linear CCD: its statistics and the geometry of its plot.
namespace CcdLine {

struct Stats {
    int max = 0; // 0 for an empty line
    int min = 255; // 255 for an empty line
    int mean = 0; // truncated
    int maxDiff = 0; // largest difference between neighbours
};

// Writes the difference line |v[j+1] - v[j]| (last entry 0) into diff.
Stats analyse(const uchar *v, int n, uchar *diff);

// Keeps plot marks off the frame of an h pixels tall plot.
int clampRow(int y, int h);

// Rows of the dots in a w x h plot: one gray dot per column, one difference
// dot per column but the last. Column x shows point x * n / w.
struct Dots {
    QVector<int> grayY;
    QVector<int> diffY;
};
Dots dots(const uchar *v, const uchar *diff, int n, int maxDiff, int w, int h);

// The threshold slider's value and range, and the row of the threshold
// line. On the difference basis the range follows the line's largest
// difference, and a value above it is pulled down to 80 % of it.
struct Threshold {
    int value;
    int maximum;
    int row;
};
Threshold threshold(bool grayBasis, int sliderValue, int maxDiff, int h);

constexpr quint32 GrayDot = 0xFF0000FF;
constexpr quint32 DiffDot = 0xFFFF007F;
constexpr quint32 ThresholdLine = 0xFFFF0000;

} // namespace CcdLine

// The trajectory record: the last lines of one CCD, oldest first, at most
// `rows` of them; a full record drops its oldest line for each new one.
class CcdTrack {
public:
    void reset(int rows, int lineLength);
    void clear() { m_count = 0; }
    void append(const uchar *line);

    int rows() const { return m_count; }
    int lineLength() const { return m_lineLength; }
    // Copies the lines, oldest first, to rows() * lineLength() bytes.
    void copyTo(uchar *out) const;

private:
    QByteArray m_ring;
    int m_capacity = 0;
    int m_lineLength = 0;
    int m_first = 0;
    int m_count = 0;
};

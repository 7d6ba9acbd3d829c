#include "ScopeCurve.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <qwt_painter.h>
#include <qwt_point_data.h>
#include <qwt_scale_map.h>

namespace {
// Qwt's own rounding of mapped points, so that both ways land on the same
// pixels.
inline double toPixel(double v)
{
    return v >= 0.0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
}

// Raw arrays when the curve points into the sample store, else one virtual
// call per sample.
struct Samples {
    explicit Samples(const QwtSeriesData<QPointF> *series)
        : series(series), raw(dynamic_cast<const QwtCPointerData *>(series))
    {
    }
    QPointF operator[](int i) const
    {
        return raw ? QPointF(raw->xData()[i], raw->yData()[i]) : series->sample(size_t(i));
    }
    const QwtSeriesData<QPointF> *series;
    const QwtCPointerData *raw;
};

void append(QPolygonF &line, double x, double y)
{
    if (line.isEmpty() || line.constLast() != QPointF(x, y))
        line.append(QPointF(x, y));
}
} // namespace

QPolygonF ScopeCurve::columnExtremes(const QwtSeriesData<QPointF> *series, const QwtScaleMap &xMap,
    const QwtScaleMap &yMap, int from, int to)
{
    QPolygonF line;
    if (from > to)
        return line;
    const Samples samples(series);
    int i = from;
    QPointF s = samples[i];
    double x = toPixel(xMap.transform(s.x()));
    double y = toPixel(yMap.transform(s.y()));
    while (i <= to) {
        const double column = x;
        const double first = y;
        double low = y, high = y, last = y;
        for (++i; i <= to; ++i) {
            s = samples[i];
            x = toPixel(xMap.transform(s.x()));
            y = toPixel(yMap.transform(s.y()));
            if (x != column)
                break;
            low = std::min(low, y);
            high = std::max(high, y);
            last = y;
        }
        // Every step inside the column is vertical, so any path from `first`
        // over both extremes to `last` covers the same pixels.
        append(line, column, first);
        append(line, column, low);
        append(line, column, high);
        append(line, column, last);
    }
    return line;
}

void ScopeCurve::drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
    const QRectF &canvasRect, int from, int to) const
{
    // Only the plain case is reduced: an unscaled raster of device pixels,
    // no fill, no fitting.
    const bool plain = QwtPainter::roundingAlignment(painter) && painter->device()
        && painter->device()->devicePixelRatioF() == 1.0 && brush().style() == Qt::NoBrush
        && !testCurveAttribute(Fitted) && !testPaintAttribute(ClipPolygons);
    if (!plain || double(to - from + 1) <= canvasRect.width()) {
        QwtPlotCurve::drawLines(painter, xMap, yMap, canvasRect, from, to);
        return;
    }
    const QPolygonF line = columnExtremes(data(), xMap, yMap, from, to);
    // Smoothing shows nothing with several points to a pixel column.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QwtPainter::drawPolyline(painter, line);
    painter->restore();
}

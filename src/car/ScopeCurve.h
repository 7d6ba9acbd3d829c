#pragma once

#include <QPolygonF>
#include <qwt_plot_curve.h>

// An oscilloscope curve that stays cheap to paint however many samples are
// in view. While the samples fit the canvas it draws as any curve does;
// once they outnumber its pixel columns, each column's run of points is cut
// to its first, lowest, highest and last point and drawn without
// antialiasing. The pixels are the same as the whole polyline's, drawn in
// one piece: within a column the dropped points only retrace the vertical
// span between the lowest and the highest.
class ScopeCurve : public QwtPlotCurve {
public:
    using QwtPlotCurve::QwtPlotCurve;

    // The polyline the curve draws for points from..to once they outnumber
    // the pixel columns: points rounded to pixels as Qwt rounds them, each
    // column's run reduced to its first, lowest, highest and last point.
    static QPolygonF columnExtremes(const QwtSeriesData<QPointF> *series, const QwtScaleMap &xMap,
        const QwtScaleMap &yMap, int from, int to);

protected:
    void drawLines(QPainter *painter, const QwtScaleMap &xMap, const QwtScaleMap &yMap,
        const QRectF &canvasRect, int from, int to) const override;
};

// The oscilloscope's curve with more samples than pixel columns: the
// reduced polyline it draws must light exactly the pixels the whole
// polyline lights at the same size.
#include "ScopeCurve.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <qwt_painter.h>
#include <qwt_point_data.h>
#include <qwt_scale_map.h>

namespace {
constexpr int kWidth = 400, kHeight = 300;

QImage render(const QwtPlotCurve &curve, const QwtScaleMap &xMap, const QwtScaleMap &yMap)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The plot sets the item's hint before drawing it.
    painter.setRenderHint(
        QPainter::Antialiasing, curve.testRenderHint(QwtPlotItem::RenderAntialiased));
    curve.draw(&painter, xMap, yMap, QRectF(0, 0, kWidth, kHeight));
    return image;
}

void setUp(QwtPlotCurve &curve, bool antialiased)
{
    // As the oscilloscope sets its curves.
    curve.setStyle(QwtPlotCurve::Lines);
    curve.setPen(QPen(QColor(0, 85, 255), 0, Qt::SolidLine));
    curve.setRenderHint(QwtPlotItem::RenderAntialiased, antialiased);
    curve.setPaintAttribute(QwtPlotCurve::ClipPolygons, false);
}
} // namespace

class TestScopeCurve : public QObject {
    Q_OBJECT

private slots:
    // Polylines in one piece, as the oscilloscope draws them: Qwt's chunks
    // would end and start lines at different points in the two polylines.
    void initTestCase() { QwtPainter::setPolylineSplitting(false); }

    void samePixelsAsTheWholePolyline_data()
    {
        QTest::addColumn<QVector<double>>("y");
        QTest::addColumn<double>("xStart"); // the visible x range's lower end

        const int n = 20000;
        QVector<double> noise(n), spikes(n), sine(n), flat(n, 0.25), wide(n);
        quint32 seed = 12345;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1664525u + 1013904223u;
            noise[i] = double(seed >> 8) / double(1 << 24) * 2 - 1;
            spikes[i] = i % 997 == 0 ? 0.98 : (i % 1499 == 0 ? -0.97 : 0.1 * std::sin(i * 0.01));
            sine[i] = std::sin(i * 2 * M_PI / 3000.0);
            wide[i] = noise[i] * 3; // far above and below the canvas
        }
        QTest::newRow("noise") << noise << 0.0;
        QTest::newRow("lone spikes") << spikes << 0.0;
        QTest::newRow("slow sine") << sine << 0.0;
        QTest::newRow("flat line") << flat << 0.0;
        QTest::newRow("beyond the canvas") << wide << 0.0;
        QTest::newRow("range starts between samples") << noise << 123.4;
    }
    void samePixelsAsTheWholePolyline()
    {
        QFETCH(QVector<double>, y);
        QFETCH(double, xStart);
        QVector<double> x(y.size());
        for (int i = 0; i < x.size(); ++i)
            x[i] = i;
        QwtScaleMap xMap, yMap;
        xMap.setPaintInterval(0, kWidth);
        xMap.setScaleInterval(xStart, x.size() - 1);
        yMap.setPaintInterval(kHeight, 0);
        yMap.setScaleInterval(-1, 1);

        QwtPlotCurve whole;
        setUp(whole, false);
        whole.setRawSamples(x.constData(), y.constData(), x.size());
        ScopeCurve reduced;
        setUp(reduced, true); // antialiasing is dropped once points outnumber pixels
        reduced.setRawSamples(x.constData(), y.constData(), x.size());

        const QImage expected = render(whole, xMap, yMap);
        const QImage actual = render(reduced, xMap, yMap);
        QVERIFY(expected != QImage(kWidth, kHeight, QImage::Format_RGB32)); // something drawn
        QCOMPARE(actual, expected);

        // At most four points a column reach the painter.
        const QPolygonF line
            = ScopeCurve::columnExtremes(reduced.data(), xMap, yMap, 0, x.size() - 1);
        QVERIFY2(line.size() <= 4 * (kWidth + 1), qPrintable(QString::number(line.size())));
    }

    // Fewer points than columns: drawn as any curve, antialiased.
    void fewPointsDrawnAsAnyCurve()
    {
        const QVector<double> x {0, 100, 200, 300}, y {0, 0.8, -0.6, 0.2};
        QwtScaleMap xMap, yMap;
        xMap.setPaintInterval(0, kWidth);
        xMap.setScaleInterval(0, 300);
        yMap.setPaintInterval(kHeight, 0);
        yMap.setScaleInterval(-1, 1);
        QwtPlotCurve plain;
        setUp(plain, true);
        plain.setRawSamples(x.constData(), y.constData(), x.size());
        ScopeCurve scope;
        setUp(scope, true);
        scope.setRawSamples(x.constData(), y.constData(), x.size());
        QCOMPARE(render(scope, xMap, yMap), render(plain, xMap, yMap));
    }
};

QTEST_MAIN(TestScopeCurve)
#include "tst_scopecurve.moc"

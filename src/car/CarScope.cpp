#include "CarScope.h"

#include "Dialogs.h"
#include "ScopeCurve.h"
#include "ScopeLayout.h"
#include "ScopeSamples.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPen>
#include <QTimer>
#include <algorithm>
#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_magnifier.h>
#include <qwt_plot_panner.h>
#include <qwt_point_data.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_series_data.h>

namespace {
const QColor kPens[SampleStore::Channels]
    = {QColor(255, 0, 0), QColor(0, 85, 255), QColor(100, 100, 0), QColor(0, 170, 0),
        QColor(255, 0, 127), QColor(85, 0, 127), QColor(170, 255, 0), QColor(255, 170, 0)};

// Changes several plot settings with one repaint at the end, or none when
// the caller repaints itself.
class ReplotBatch {
public:
    explicit ReplotBatch(QwtPlot *plot) : m_plot(plot), m_was(plot->autoReplot())
    {
        m_plot->setAutoReplot(false);
    }
    ~ReplotBatch() { m_plot->setAutoReplot(m_was); }

private:
    QwtPlot *m_plot;
    bool m_was;
};
} // namespace

CarScope::CarScope(QwtPlot *plot, QObject *parent, int storeBits)
    : QObject(parent), m_plot(plot), m_store(storeBits), m_flushTimer(new QTimer(this))
{
    m_flushTimer->setSingleShot(true);
    connect(m_flushTimer, &QTimer::timeout, this, [this] { flush(m_autoTrack); });
    m_plot->installEventFilter(this);
    std::fill(std::begin(m_visible), std::end(m_visible), true);
    if (!m_store.isValid()) {
        // The tab is not in the main window yet: ask once the event loop
        // runs, with the window as parent, so the box cannot hide behind it.
        QTimer::singleShot(0, this, [this] {
            Dialogs::critical(m_plot->window(), QCoreApplication::translate("MainWindow", "错误"),
                QCoreApplication::translate("CarScope", "内存不足"));
        });
        return;
    }
    setupPlot();
    setupTools();
}

CarScope::~CarScope() = default;

void CarScope::setupPlot()
{
    QwtPlot *p = m_plot;
    p->enableAxis(QwtPlot::xBottom, false);
    p->enableAxis(QwtPlot::yLeft, false);
    p->enableAxis(QwtPlot::yRight, true);
    p->setAxisScale(QwtPlot::xBottom, 0, 300);
    p->setAxisScale(QwtPlot::yRight, InitialYLower, InitialYUpper);
    p->setAxisScale(QwtPlot::yLeft, InitialYLower, InitialYUpper);
    p->setAutoReplot(true);

    // White from edge to edge. A plain brush: the same pixels as a
    // white-to-white gradient, but filled like memset instead of computing
    // a colour per pixel, which was a third of every repaint.
    p->setCanvasBackground(QBrush(Qt::white));
    alignCanvasToScales(p);
    // The canvas is repainted whole on every replot: a pixmap of its own in
    // between would only add a copy per frame.
    if (auto *canvas = qobject_cast<QwtPlotCanvas *>(p->canvas()))
        canvas->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
    // Qwt cuts long polylines into pieces of a few points, a remedy for
    // painters of old Qt versions; Qt 5 draws a polyline in one go at linear
    // cost, and whole polylines make the reduced ones of ScopeCurve exact.
    QwtPainter::setPolylineSplitting(false);
    // Hidden axes still measure their tick labels on every replot, and the
    // x range changes with every new sample: only the shown axis has labels.
    for (int axis : {QwtPlot::xBottom, QwtPlot::xTop, QwtPlot::yLeft})
        p->axisScaleDraw(axis)->enableComponent(QwtAbstractScaleDraw::Labels, false);

    auto *grid = new QwtPlotGrid;
    grid->setPen(QPen(Qt::gray, 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    grid->enableX(false);
    grid->enableXMin(true);
    grid->enableY(true);
    grid->enableYMin(true);
    grid->attach(p);

    for (int i = 0; i < SampleStore::Channels; ++i) {
        auto *c = new ScopeCurve(QString());
        c->setStyle(QwtPlotCurve::Lines);
        c->setPen(QPen(kPens[i], 0, Qt::SolidLine));
        c->setRenderHint(QwtPlotItem::RenderAntialiased, true);
        c->setPaintAttribute(QwtPlotCurve::ClipPolygons, false);
        c->attach(p);
        m_curves[i] = c;
    }

    new QwtPlotMagnifier(p->canvas());
    new QwtPlotPanner(p->canvas());

    // Panning, zooming and tracking all end in a new x scale; the curves then
    // need the samples of the new range before the canvas paints.
    connect(p->axisWidget(QwtPlot::xBottom), &QwtScaleWidget::scaleDivChanged, this,
        [this] { updateCurveData(m_channelCount); });
}

void CarScope::setFrameFormat(int sampleType, int channelCount)
{
    m_sampleType = sampleType;
    if (!isValid())
        return;
    for (int i = channelCount; i < m_channelCount; ++i)
        keepShownData(i);
    m_channelCount = channelCount;
}

void CarScope::keepShownData(int channel)
{
    // The curve points into the store, which will slide on without it:
    // give it its own copy of what it shows now.
    QwtPlotCurve *c = m_curves[channel];
    if (!dynamic_cast<QwtCPointerData *>(c->data()))
        return;
    QVector<QPointF> points(int(c->dataSize()));
    for (int i = 0; i < points.size(); ++i)
        points[i] = c->sample(i);
    ReplotBatch batch(m_plot);
    c->setSamples(points);
}

void CarScope::handleFrame(const char *payload)
{
    double values[SampleStore::Channels];
    ScopeSamples::decode(payload, m_sampleType, m_channelCount, values);
    m_store.append(values, m_channelCount);
    m_dirty = true;
    if (m_fitPending && m_runSamples++ == 0)
        m_runStart.start();
}

bool CarScope::onScreen() const
{
    return m_plot->isVisible() && !m_plot->window()->isMinimized();
}

bool CarScope::eventFilter(QObject *watched, QEvent *event)
{
    // Back on screen (page chosen, window restored): show what came meanwhile.
    if (watched == m_plot && event->type() == QEvent::Show && m_paintPending) {
        m_paintPending = false;
        QTimer::singleShot(0, this, [this] {
            if (onScreen())
                replot();
        });
    }
    return QObject::eventFilter(watched, event);
}

void CarScope::flush(bool autoTrack, bool force)
{
    m_autoTrack = autoTrack;
    if (!m_dirty || !isValid())
        return;
    if (m_paused) {
        followStoreWhilePaused();
        return;
    }
    if (!force && m_sinceReplot.isValid()) {
        const qint64 since = m_sinceReplot.elapsed();
        if (since < MinReplotIntervalMs) {
            if (!m_flushTimer->isActive())
                m_flushTimer->start(int(MinReplotIntervalMs - since));
            return;
        }
    }
    m_flushTimer->stop();
    ReplotBatch batch(m_plot);
    if (autoTrack)
        trackNewest();
    updateCurveData(m_channelCount);
    if (m_fitPending)
        fitFirstSamples();
    // Without tracking, new samples outside the visible range (the view
    // parked on older ones) leave the picture as it is.
    if (!autoTrack && m_shown == m_painted) {
        m_dirty = false;
        return;
    }
    replot();
}

void CarScope::trackNewest()
{
    if (m_store.size() == 0)
        return;
    const double x = m_store.nextX() - 1;
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::xBottom);
    const double width = div.upperBound() - div.lowerBound();
    if (width > x)
        m_plot->setAxisScale(QwtPlot::xBottom, 0, width);
    else
        m_plot->setAxisScale(QwtPlot::xBottom, x - width, x);
}

void CarScope::updateCurveData(int count)
{
    if (!isValid())
        return;
    const quint64 n = m_store.size();
    const double *x = m_store.xData();
    // The samples inside the visible x range, plus one on each side so that
    // the lines run to the edges.
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::xBottom);
    const double lo = std::min(div.lowerBound(), div.upperBound());
    double hi = std::max(div.lowerBound(), div.upperBound());
    if (m_paused)
        hi = std::min(hi, m_pausedLast);
    quint64 first = quint64(std::lower_bound(x, x + n, lo) - x);
    quint64 last = quint64(std::upper_bound(x, x + n, hi) - x);
    if (first > 0)
        --first;
    if (last < n && !(m_paused && x[last] > m_pausedLast))
        ++last;
    if (last < first) // paused, and the view lies past the last sample shown
        last = first;
    const int shown = int(last - first);
    m_shown = shown > 0 ? ShownRange {x[first], x[last - 1], shown} : ShownRange {};

    ReplotBatch batch(m_plot);
    for (int i = 0; i < count && i < SampleStore::Channels; ++i) {
        if (m_visible[i])
            m_curves[i]->setRawSamples(x + first, m_store.yData(i) + first, shown);
        else
            m_curves[i]->setSamples(QVector<QPointF>());
    }
}

void CarScope::refreshCurves(int count)
{
    if (!isValid())
        return;
    {
        ReplotBatch batch(m_plot);
        updateCurveData(count);
    }
    replot();
}

void CarScope::replot()
{
    m_dirty = false;
    m_sinceReplot.start();
    ++m_replots;
    // Off screen the scales and curves still follow the store (cheap), but
    // nothing is painted until the plot shows again.
    if (!onScreen()) {
        m_plot->updateAxes();
        m_painted = m_shown;
        m_paintPending = true;
        return;
    }
    m_plot->replot();
    m_painted = m_shown; // as the new scales left it
}

void CarScope::setChannelVisible(int channel, bool visible)
{
    m_visible[channel] = visible;
    refreshCurves(m_channelCount);
}

void CarScope::clear()
{
    m_store.clear();
    m_pausedLast = -1;
    refreshCurves(SampleStore::Channels);
}

void CarScope::setYRange(double lower, double upper)
{
    {
        ReplotBatch batch(m_plot);
        m_plot->setAxisScale(QwtPlot::yLeft, lower, upper);
        m_plot->setAxisScale(QwtPlot::yRight, lower, upper);
    }
    m_plot->replot();
}

void CarScope::zoomY(double factor)
{
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::yRight);
    const double lo = div.lowerBound();
    setYRange(lo, lo + (div.upperBound() - lo) * factor);
}

void CarScope::yToZero()
{
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::yRight);
    setYRange(0, div.upperBound() - div.lowerBound());
}

void CarScope::zoomX(double factor)
{
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::xBottom);
    const double lo = div.lowerBound();
    m_plot->setAxisScale(QwtPlot::xBottom, lo, lo + (div.upperBound() - lo) * factor);
}

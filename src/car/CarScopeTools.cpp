// The oscilloscope's tools for looking at the data: pause, y fit, the
// readout under the mouse and copies of the data for export.
#include "CarScope.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <memory>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_picker.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_text.h>
#include <qwt_text_engine.h>

namespace {
// Shows the sample under the mouse and the values of the shown channels,
// each name in its curve's colour.
class ReadoutPicker : public QwtPlotPicker {
public:
    explicit ReadoutPicker(const CarScope *scope, QWidget *canvas)
        : QwtPlotPicker(
            QwtPlot::xBottom, QwtPlot::yRight, QwtPicker::NoRubberBand, QwtPicker::AlwaysOn, canvas)
        , m_scope(scope)
    {
    }

protected:
    QwtText trackerTextF(const QPointF &pos) const override
    {
        const QStringList lines = m_scope->readoutAt(pos.x());
        if (lines.isEmpty())
            return QwtText();
        QString html = lines.first().toHtmlEscaped();
        int line = 1;
        for (int ch = 0; ch < SampleStore::Channels && line < lines.size(); ++ch) {
            if (!m_scope->isChannelShown(ch))
                continue;
            html += QStringLiteral("<br><span style=\"color:%1\">&#9632;</span> %2")
                        .arg(m_scope->curve(ch)->pen().color().name(),
                            lines.at(line++).toHtmlEscaped());
        }
        QwtText text(html, QwtText::RichText);
        QColor back(Qt::white);
        back.setAlpha(220);
        text.setBackgroundBrush(back);
        text.setRenderFlags(Qt::AlignLeft | Qt::AlignTop);
        return text;
    }

private:
    const CarScope *m_scope;
};

// Sample numbers (digits and a sign on one line) measured from per-font
// metrics kept between calls. While the view follows the newest sample every
// label is new on every repaint, and Qt's general text layout, which Qwt's
// plain text uses, measured each one several times over per repaint. The
// sizes and margins are Qwt's own, so the axis lays out as it would.
class SampleNumberEngine : public QwtTextEngine {
public:
    static constexpr QwtText::TextFormat Format = QwtText::TextFormat(QwtText::OtherFormat + 1);

    struct Metrics {
        QFont font;
        QFontMetricsF fm {font};
        double ascent = 0; // from the top of the text to its baseline, as Qwt places it
        double top = 0; // room above the ink Qwt leaves out of a label's size
        double advance[128] = {};

        double width(const QString &text) const
        {
            double w = 0;
            for (QChar c : text)
                w += c.unicode() < 128 ? advance[c.unicode()] : fm.horizontalAdvance(c);
            return w;
        }
    };

    const Metrics &metrics(const QFont &font) const
    {
        for (const auto &m : m_fonts) {
            if (m && m->font == font)
                return *m;
        }
        auto m = std::make_unique<Metrics>(Metrics {font});
        for (int c = 32; c < 128; ++c)
            m->advance[c] = m->fm.horizontalAdvance(QChar(c));
        // Like Qwt: the first row with ink when "E" is drawn, counted from
        // the top of the line, less one row of room.
        const QFontMetrics ifm(font);
        QImage img(ifm.horizontalAdvance(QStringLiteral("E")), ifm.height(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.setFont(font);
            p.drawText(0, 0, img.width(), img.height(), 0, QStringLiteral("E"));
        }
        int row = 0;
        for (; row < img.height(); ++row) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(row));
            if (std::any_of(
                    line, line + img.width(), [](QRgb px) { return px != qRgb(255, 255, 255); }))
                break;
        }
        const int effectiveAscent = row < img.height() ? ifm.ascent() - row + 1 : ifm.ascent();
        m->top = m->fm.ascent() - effectiveAscent;
        m->ascent = effectiveAscent;
        std::rotate(std::begin(m_fonts), std::end(m_fonts) - 1, std::end(m_fonts));
        m_fonts[0] = std::move(m);
        return *m_fonts[0];
    }

    QSizeF textSize(const QFont &font, int, const QString &text) const override
    {
        const Metrics &m = metrics(font);
        return QSizeF(m.width(text), m.fm.height());
    }
    double heightForWidth(const QFont &font, int, const QString &, double) const override
    {
        return metrics(font).fm.height();
    }
    bool mightRender(const QString &) const override { return true; }
    void textMargins(const QFont &font, const QString &, double &left, double &right, double &top,
        double &bottom) const override
    {
        const Metrics &m = metrics(font);
        left = right = 0;
        top = m.top;
        bottom = m.fm.descent();
    }
    void draw(QPainter *painter, const QRectF &rect, int flags, const QString &text) const override
    {
        painter->drawText(rect, flags, text);
    }

    // Qwt owns the engines it is given and deletes them at exit, after the
    // application and its fonts are gone: the engine keeps fonts only while
    // an axis uses it.
    static SampleNumberEngine *acquire()
    {
        static SampleNumberEngine *engine = [] {
            auto *e = new SampleNumberEngine;
            QwtText::setTextEngine(Format, e);
            return e;
        }();
        ++engine->m_users;
        return engine;
    }
    void release()
    {
        if (--m_users == 0) {
            for (auto &m : m_fonts)
                m.reset();
        }
    }

private:
    int m_users = 0;
    mutable std::unique_ptr<Metrics> m_fonts[4];
};

// Sample numbers as plain integers: "1,200" could be read as 1.2. Each label
// is drawn centred under its tick in one call, where Qwt's own way lays it
// out once more.
class SampleNumberDraw : public QwtScaleDraw {
public:
    SampleNumberDraw() : m_engine(SampleNumberEngine::acquire()) { }
    ~SampleNumberDraw() override { m_engine->release(); }
    SampleNumberDraw(const SampleNumberDraw &) = delete;
    SampleNumberDraw &operator=(const SampleNumberDraw &) = delete;

    QwtText label(double value) const override
    {
        return QwtText(text(value), SampleNumberEngine::Format);
    }

protected:
    void drawLabel(QPainter *painter, double value) const override
    {
        const auto &m = m_engine->metrics(painter->font());
        const QString s = text(value);
        const QPointF pos = labelPosition(value);
        painter->drawText(QPointF(pos.x() - m.width(s) / 2, pos.y() + m.ascent), s);
    }

private:
    static QString text(double value) { return QString::number(value, 'g', 15); }

    SampleNumberEngine *m_engine;
};
} // namespace

void CarScope::setupTools()
{
    // Sample numbers under the curves, so that a readout or an export can be
    // matched with what the plot shows.
    m_plot->enableAxis(QwtPlot::xBottom, true);
    m_plot->setAxisScaleDraw(QwtPlot::xBottom, new SampleNumberDraw);
    m_picker = new ReadoutPicker(this, m_plot->canvas());
}

bool CarScope::isChannelShown(int channel) const
{
    return channel < m_channelCount && m_visible[channel];
}

void CarScope::setChannelNames(const QStringList &names)
{
    m_names = names;
}

void CarScope::setPaused(bool paused)
{
    if (!isValid() || paused == m_paused)
        return;
    m_paused = paused;
    if (paused) {
        m_pausedLast = m_store.nextX() - 1;
        return;
    }
    // Back to the newest sample, even with auto track off.
    m_dirty = true;
    trackNewest();
    flush(m_autoTrack, true);
}

void CarScope::followStoreWhilePaused()
{
    // Nothing new is drawn, but a full store slides under the curves: they
    // must point at the same samples at their new places before any repaint.
    m_dirty = false;
    if (m_store.size() == m_store.capacity())
        updateCurveData(m_channelCount);
}

CarScope::Span CarScope::viewSpan() const
{
    Span span;
    const quint64 n = m_store.size();
    if (!isValid() || n == 0)
        return span;
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::xBottom);
    double lo = std::ceil(std::min(div.lowerBound(), div.upperBound()));
    double hi = std::floor(std::max(div.lowerBound(), div.upperBound()));
    if (m_paused)
        hi = std::min(hi, m_pausedLast);
    // Sample numbers run on by one per stored sample.
    const double x0 = m_store.xData()[0];
    lo = std::max(lo, x0);
    hi = std::min(hi, x0 + double(n - 1));
    if (hi < lo)
        return span;
    span.first = quint64(lo - x0);
    span.count = quint64(hi - lo) + 1;
    return span;
}

bool CarScope::shownExtremes(double *lower, double *upper) const
{
    const Span span = viewSpan();
    bool any = false;
    for (int ch = 0; ch < SampleStore::Channels; ++ch) {
        if (!isChannelShown(ch) || span.count == 0)
            continue;
        const double *y = m_store.yData(ch) + span.first;
        const auto mm = std::minmax_element(y, y + span.count);
        *lower = any ? std::min(*lower, *mm.first) : *mm.first;
        *upper = any ? std::max(*upper, *mm.second) : *mm.second;
        any = true;
    }
    return any;
}

void CarScope::fitYToView()
{
    double lo = 0, hi = 0;
    if (!shownExtremes(&lo, &hi))
        return;
    // A little room above and below, so the extremes do not run along the
    // frame; a flat line gets a range of 2 around it.
    const double margin = hi > lo ? (hi - lo) * 0.05 : 1.0;
    setYRange(lo - margin, hi + margin);
}

void CarScope::startRun()
{
    m_fitPending = true;
    m_runSamples = 0;
}

void CarScope::fitFirstSamples()
{
    if (m_runSamples < FitAfterSamples
        && !(m_runSamples > 0 && m_runStart.elapsed() >= FitAfterMs))
        return;
    m_fitPending = false;
    const QwtScaleDiv &div = m_plot->axisScaleDiv(QwtPlot::yRight);
    if (div.lowerBound() != InitialYLower || div.upperBound() != InitialYUpper)
        return;
    double lo = 0, hi = 0;
    if (shownExtremes(&lo, &hi) && (lo < InitialYLower || hi > InitialYUpper))
        fitYToView();
}

QStringList CarScope::readoutAt(double x) const
{
    const Span span = viewSpan();
    if (span.count == 0 || !std::isfinite(x))
        return {};
    const double *xs = m_store.xData();
    const double sample = std::round(x);
    if (sample < xs[span.first] || sample > xs[span.first + span.count - 1])
        return {};
    const quint64 i = span.first + quint64(sample - xs[span.first]);
    QStringList lines {QStringLiteral("#%1").arg(qint64(sample))};
    for (int ch = 0; ch < SampleStore::Channels; ++ch) {
        if (!isChannelShown(ch))
            continue;
        const QString name = ch < m_names.size() ? m_names.at(ch) : QString::number(ch + 1);
        lines << QStringLiteral("%1: %2").arg(name, QString::number(m_store.yData(ch)[i], 'g', 10));
    }
    return lines;
}

ScopeTable CarScope::table(bool viewOnly) const
{
    ScopeTable t;
    Span span = viewOnly ? viewSpan() : Span {0, m_store.size()};
    if (!isValid())
        span = Span();
    const int n = int(span.count);
    const double *xs = m_store.xData() + span.first;
    t.x = QVector<double>(xs, xs + n);
    for (int ch = 0; ch < SampleStore::Channels; ++ch) {
        if (!isChannelShown(ch))
            continue;
        t.names << (ch < m_names.size() ? m_names.at(ch) : QString::number(ch + 1));
        const double *y = m_store.yData(ch) + span.first;
        t.columns << QVector<double>(y, y + n);
    }
    return t;
}

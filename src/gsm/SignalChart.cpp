#include "SignalChart.h"

#include "SignalHistory.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// "-2:00", "-1:00:00": how long ago.
QString ago(qint64 msecs)
{
    const qint64 s = msecs / 1000;
    if (s >= 3600)
        return QStringLiteral("-%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("-%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

SignalChart::SignalChart(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SignalChart::setSpan(qint64 msecs)
{
    m_span = qMax<qint64>(msecs, 1000);
    update();
}

void SignalChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetrics fm = p.fontMetrics();
    const int left = fm.horizontalAdvance(QStringLiteral("-113")) + 6;
    const QRect plot = rect().adjusted(left, fm.height() / 2 + 2, -4, -fm.height() - 4);
    if (plot.width() < 4 || plot.height() < 4)
        return;
    const auto yOf = [&](int rssi) { return plot.bottom() - plot.height() * rssi / 31.0; };

    // A grid line at 0, 10, 20 and 31, labelled in dBm.
    p.setPen(QPen(palette().color(QPalette::Mid), 0, Qt::DotLine));
    for (int rssi : {0, 10, 20, 31}) {
        const int y = qRound(yOf(rssi));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.drawText(QRect(0, y - fm.height() / 2, left - 4, fm.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(SignalHistory::dbm(rssi)));
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(plot);
    if (!m_history || m_history->samples().isEmpty())
        return;

    const QVector<SignalHistory::Sample> &s = m_history->samples();
    const qint64 newest = s.last().msecs;
    const qint64 span = qBound<qint64>(kMinSpanMs, newest - s.first().msecs, m_span);
    const qint64 oldest = newest - span;
    const auto xOf = [&](qint64 t) {
        return plot.right() - plot.width() * double(newest - t) / double(span);
    };
    p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), fm.height()),
        Qt::AlignLeft | Qt::AlignTop, ago(span));
    p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), fm.height()),
        Qt::AlignRight | Qt::AlignTop, QStringLiteral("0"));
    QPainterPath path;
    bool drawing = false;
    for (const SignalHistory::Sample &sample : s) {
        if (sample.msecs < oldest) {
            drawing = false;
            continue;
        }
        if (!SignalHistory::known(sample.rssi)) {
            drawing = false;
            continue;
        }
        const QPointF at(xOf(sample.msecs), yOf(sample.rssi));
        if (drawing)
            path.lineTo(at);
        else
            path.moveTo(at);
        drawing = true;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x6f, 0xd0), 2));
    p.drawPath(path);
    // The newest known sample as a dot, so that a single one shows too.
    if (SignalHistory::known(s.last().rssi)) {
        p.setBrush(QColor(0x1f, 0x6f, 0xd0));
        p.drawEllipse(QPointF(xOf(newest), yOf(s.last().rssi)), 2.5, 2.5);
    }
}

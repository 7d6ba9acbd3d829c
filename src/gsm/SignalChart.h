#pragma once

#include <QWidget>

class SignalHistory;

// A strip chart of the signal quality: dBm over time, the newest sample at
// the right edge, gaps where the modem could not tell. The time across grows
// with the samples from kMinSpanMs up to the span set; below the plot, how
// long ago its left edge was.
class SignalChart : public QWidget {
    Q_OBJECT
public:
    explicit SignalChart(QWidget *parent = nullptr);

    void setHistory(const SignalHistory *history) { m_history = history; }
    static const int kMinSpanMs = 30 * 1000;

    // The most time the chart spans, from the newest sample back.
    void setSpan(qint64 msecs);
    qint64 span() const { return m_span; }

    QSize sizeHint() const override { return {320, 120}; }
    QSize minimumSizeHint() const override { return {160, 60}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const SignalHistory *m_history = nullptr;
    qint64 m_span = 10 * 60 * 1000;
};

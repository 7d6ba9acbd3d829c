#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

// Figures a benchmark prints about its own process: CPU time, peak memory,
// and how late a 10 ms timer fires while the program is busy.
namespace BenchStats {
double cpuSeconds();     // user + system time of this process
double peakRssMiB();     // high-water mark of the resident set
double currentRssMiB();  // resident set now
} // namespace BenchStats

// A precise 10 ms timer that records how late it fires at worst: the
// window's responsiveness as a user would feel it.
class LatencyProbe : public QObject
{
    Q_OBJECT
public:
    explicit LatencyProbe(QObject *parent = nullptr);
    void start();
    void stop();
    void reset() { m_worstMs = 0; }
    double worstLatenessMs() const { return m_worstMs; }

private:
    void fired();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    double m_worstMs = 0;
};

// Counts the paint events of the widgets it is installed on: the repaints a
// user would actually see.
class PaintCounter : public QObject
{
public:
    quint64 paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Paces a view that new data redraws: the view is drawn at once when its
// last drawing is at least an interval old, otherwise once the interval is
// over, then with whatever is newest. Data arriving faster than that costs
// one drawing per interval, and the view is never older than an interval.
class ViewPacer : public QObject {
public:
    ViewPacer(int intervalMs, std::function<void()> draw, QObject *parent = nullptr);

    // New data to show.
    void request();
    // Draws what is waiting now.
    void flush();
    // Forgets what is waiting.
    void cancel();
    bool isPending() const { return m_pending; }

private:
    void draw();

    std::function<void()> m_draw;
    QTimer m_timer;
    QElapsedTimer m_sinceDraw;
    int m_intervalMs;
    bool m_pending = false;
};

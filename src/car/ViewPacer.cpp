#include "ViewPacer.h"

ViewPacer::ViewPacer(int intervalMs, std::function<void()> draw, QObject *parent)
    : QObject(parent), m_draw(std::move(draw)), m_intervalMs(intervalMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ViewPacer::flush);
}

void ViewPacer::request()
{
    m_pending = true;
    const qint64 since = m_sinceDraw.isValid() ? m_sinceDraw.elapsed() : m_intervalMs;
    if (since >= m_intervalMs)
        draw();
    else if (!m_timer.isActive())
        m_timer.start(int(m_intervalMs - since));
}

void ViewPacer::flush()
{
    if (m_pending)
        draw();
}

void ViewPacer::cancel()
{
    m_timer.stop();
    m_pending = false;
}

void ViewPacer::draw()
{
    m_timer.stop();
    m_pending = false;
    m_sinceDraw.start();
    m_draw();
}

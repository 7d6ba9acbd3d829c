#include "SendPacer.h"

SendPacer::SendPacer(qint64 intervalMs) : m_interval(intervalMs)
{
}

SendPacer::Slot &SendPacer::slot(int key)
{
    if (key >= m_slots.size())
        m_slots.resize(key + 1);
    return m_slots[key];
}

bool SendPacer::offer(int key, qint64 now)
{
    Slot &s = slot(key);
    if (s.held)
        return false;
    if (s.everSent && now - s.lastSent < m_interval) {
        s.held = true;
        return false;
    }
    s.everSent = true;
    s.lastSent = now;
    return true;
}

QVector<int> SendPacer::takeDue(qint64 now)
{
    QVector<int> due;
    for (int key = 0; key < m_slots.size(); ++key) {
        Slot &s = m_slots[key];
        if (s.held && now - s.lastSent >= m_interval) {
            s.held = false;
            s.lastSent = now;
            due << key;
        }
    }
    return due;
}

qint64 SendPacer::nextDue() const
{
    qint64 next = -1;
    for (const Slot &s : m_slots)
        if (s.held && (next < 0 || s.lastSent + m_interval < next))
            next = s.lastSent + m_interval;
    return next;
}

bool SendPacer::isHeld(int key) const
{
    return key < m_slots.size() && m_slots.at(key).held;
}

void SendPacer::sentNow(int key, qint64 now)
{
    Slot &s = slot(key);
    s.held = false;
    s.everSent = true;
    s.lastSent = now;
}

void SendPacer::drop(int key)
{
    if (key < m_slots.size())
        m_slots[key].held = false;
}

#pragma once

#include <QVector>
#include <QtGlobal>

// Paces sends per key (a parameter): a value offered goes at once when the
// key's last one went at least the interval ago; otherwise it is held until
// then, and a later offer only replaces what is held. So a key sends at
// most once per interval, and the last value offered always goes. Times are
// milliseconds of any clock that never goes back; the caller arms its timer
// for nextDue().
class SendPacer {
public:
    explicit SendPacer(qint64 intervalMs);

    qint64 interval() const { return m_interval; }
    // True: send now (it counts as sent at now). False: held.
    bool offer(int key, qint64 now);
    // The held keys due at now, in key order; each counts as sent at now.
    QVector<int> takeDue(qint64 now);
    // When the next held value is due; -1 when nothing is held.
    qint64 nextDue() const;
    bool isHeld(int key) const;
    // The key went at now outside the pacing ("send all"); what was held
    // for it is dropped.
    void sentNow(int key, qint64 now);
    // What was held for the key need not go (the far end has that value).
    void drop(int key);
    void clear() { m_slots.clear(); }

private:
    struct Slot {
        bool everSent = false;
        bool held = false;
        qint64 lastSent = 0;
    };
    Slot &slot(int key);

    qint64 m_interval;
    QVector<Slot> m_slots;
};

#pragma once

#include <QString>

// The terminal's byte counters and the statistics line they give once a
// second. Opening or closing the port does not reset them.
//
// Sent bytes are the bytes the port wrote. What is handed to the port counts
// once the port no longer holds it (queued below: QSerialPort::bytesToWrite),
// so a slow line shows what really left; what the port still holds when it
// closes is never written and never counts. Qt's bytesWritten() alone would
// not do: it reports a write only once the line can take more, so a stalled
// line would hide what the system already took.
class TrafficCounters {
public:
    qint64 rx = 0; // bytes read from the port
    qint64 rxPrev = 0; // rx at the previous statistics line
    qint64 skipped = 0; // timer ticks that sent nothing: the line was still busy

    void handed(qint64 bytes) { m_handed += bytes; }
    qint64 sent(qint64 queued) const { return m_sent + m_handed - queued; }
    // The port is closing: what it still holds is dropped.
    void portClosing(qint64 queued)
    {
        m_sent = sent(queued);
        m_handed = 0;
    }
    // Counts start again; what the port still holds counts once written.
    void clear(qint64 queued)
    {
        rx = rxPrev = skipped = m_sent = 0;
        m_handed = queued;
    }

    // The receive group's title for this second. The speed is what arrived
    // since the previous line, so this starts the next second's count.
    // Bytes still waiting in the port and the skipped ticks follow once
    // there are any.
    QString nextStatisticsLine(qint64 queued = 0);

private:
    qint64 m_sent = 0; // written before the port last closed
    qint64 m_handed = 0; // handed to the port since
};

#pragma once

#include <QString>

// The terminal's byte counters and the statistics line they give once a
// second. Opening or closing the port does not reset them.
struct TrafficCounters {
    qint64 rx = 0; // bytes read from the port
    qint64 tx = 0; // bytes handed to the port
    qint64 rxPrev = 0; // rx at the previous statistics line
    qint64 skipped = 0; // timer ticks that sent nothing: the line was still busy

    void clear() { rx = tx = rxPrev = skipped = 0; }

    // The receive group's title for this second. The speed is what arrived
    // since the previous line, so this starts the next second's count.
    // Bytes still waiting in the port and the skipped ticks follow once
    // there are any.
    QString nextStatisticsLine(qint64 waiting = 0);
};

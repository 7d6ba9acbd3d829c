#include "TrafficCounters.h"

#include <QCoreApplication>

QString TrafficCounters::nextStatisticsLine()
{
    const QString line = QCoreApplication::translate(
        "TerminalTab", "接收区：共接收%1字节，速度%2字节/秒。共发送%3字节。")
                             .arg(rx)
                             .arg(rx - rxPrev)
                             .arg(tx);
    rxPrev = rx;
    return line;
}

#include "TrafficCounters.h"

#include <QCoreApplication>

QString TrafficCounters::nextStatisticsLine(qint64 queued)
{
    QString line = QCoreApplication::translate(
        "TerminalTab", "接收区：共接收%1字节，速度%2字节/秒。共发送%3字节。")
                       .arg(rx)
                       .arg(rx - rxPrev)
                       .arg(sent(queued));
    if (queued > 0 || skipped > 0)
        line += QCoreApplication::translate("TerminalTab", "待发送%1字节，跳过%2次。")
                    .arg(queued)
                    .arg(skipped);
    rxPrev = rx;
    return line;
}

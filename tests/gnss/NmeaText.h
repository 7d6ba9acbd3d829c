#pragma once

#include "NmeaSentence.h"

#include <QByteArray>
#include <QList>

// "$body*hh\r\n" with the body's checksum.
inline QByteArray nmea(const QByteArray &body)
{
    return "$" + body + "*"
        + QByteArray::number(NmeaSentence::checksum(body), 16).rightJustified(2, '0').toUpper()
        + "\r\n";
}

inline QByteArray nmeaLines(const QList<QByteArray> &bodies)
{
    QByteArray out;
    for (const QByteArray &b : bodies)
        out += nmea(b);
    return out;
}

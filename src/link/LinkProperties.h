#pragma once

#include <QPair>
#include <QString>
#include <QVector>

// What a link and its tab were set to, as ordered key=value pairs: the kind
// and its address or port, the baud rate, the car tab's frame settings...
// A recording carries them in its header.
using LinkProperties = QVector<QPair<QString, QString>>;

inline QString linkProperty(const LinkProperties &properties, const QString &key)
{
    for (const auto &p : properties) {
        if (p.first == key)
            return p.second;
    }
    return QString();
}

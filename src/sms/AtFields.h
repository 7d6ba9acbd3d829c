#pragma once

#include <QByteArray>
#include <QVector>

// The parameters of an AT response line ("+CMTI: \"SM\",3"): split at commas
// outside double quotes, blanks around each trimmed, quotes taken off.
struct AtField {
    QByteArray text;
    bool quoted = false;
};
using AtFields = QVector<AtField>;

namespace At {
// The name of a "+NAME: ..." or "*NAME: ..." line ("+CMTI"); empty for
// other lines.
QByteArray prefix(const QByteArray &line);
// The parameters after the line's ": " (the whole line when it has no
// prefix).
AtFields fields(const QByteArray &line);
// A field as a whole decimal number (an optional sign, then digits); no
// more than nine digits.
bool toInt(const AtField &field, int *out);
} // namespace At

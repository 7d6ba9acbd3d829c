#pragma once

#include "ByteOrder.h"

#include <QByteArray>
#include <QString>

// The checksums a send can carry. The CRCs are computed by Boost.CRC from
// their catalogue parameters (width, poly, init, refin, refout, xorout), so
// no table here is written by hand; Sum8 and XOR8 are plain folds.
namespace Checksum {

enum class Kind { None, Sum8, Xor8, Crc8, Crc16Modbus, Crc16CcittFalse, Crc16Xmodem, Crc32 };

struct Algorithm {
    Kind kind;
    const char *key; // in files: "crc16modbus"
    const char *name; // shown: "CRC-16/MODBUS"
    int width; // bits
    quint32 poly; // CRCs only, as the catalogue gives them
    quint32 init;
    bool refin;
    bool refout;
    quint32 xorout;
    ByteOrder order; // how the protocols that use it put it on the wire
    quint32 check; // of the nine bytes "123456789"
};

// Every algorithm, in the order a list shows them (None is not among them).
const Algorithm *begin();
const Algorithm *end();
// The entry of kind; nullptr for None.
const Algorithm *find(Kind kind);
bool fromKey(const QByteArray &key, Kind *kind);

// "无" for None, else the catalogue name.
QString displayName(Kind kind);
// Bytes the checksum takes on the wire; 0 for None.
int size(Kind kind);

quint32 compute(Kind kind, const char *data, qsizetype size);
inline quint32 compute(Kind kind, const QByteArray &data)
{
    return compute(kind, data.constData(), data.size());
}
// The checksum of data as it goes on the wire, in the given order.
QByteArray of(Kind kind, const QByteArray &data, ByteOrder order);
// data followed by its checksum.
inline QByteArray append(const QByteArray &data, Kind kind, ByteOrder order)
{
    return data + of(kind, data, order);
}

// A checksum choice as written in files: the key, optionally ":le" or ":be"
// when the order is not the algorithm's own ("crc16modbus", "crc32:be").
struct Choice {
    Kind kind = Kind::None;
    ByteOrder order = ByteOrder::Little;

    QByteArray apply(const QByteArray &data) const { return append(data, kind, order); }
    QByteArray key() const; // "none" for None
    static bool fromKey(const QByteArray &key, Choice *choice); // also "none"
    static Choice of(Kind kind); // in the algorithm's own order
    bool operator==(const Choice &o) const
    {
        return kind == o.kind && (size(kind) < 2 || order == o.order);
    }
    bool operator!=(const Choice &o) const { return !(*this == o); }
};

} // namespace Checksum

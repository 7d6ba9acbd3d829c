#pragma once

#include <QByteArray>
#include <QtGlobal>

// The order of a multi-byte value on the wire.
enum class ByteOrder { Little, Big };

namespace ByteOrders {

// The low `size` bytes of value (1 to 8), in order.
inline QByteArray encode(quint64 value, int size, ByteOrder order)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i) {
        const int at = order == ByteOrder::Little ? i : size - 1 - i;
        out[at] = char(quint8(value >> (8 * i)));
    }
    return out;
}

// "le", "be" as written in files.
inline const char *key(ByteOrder order)
{
    return order == ByteOrder::Little ? "le" : "be";
}

inline bool fromKey(const QByteArray &key, ByteOrder *order)
{
    if (key == "le")
        *order = ByteOrder::Little;
    else if (key == "be")
        *order = ByteOrder::Big;
    else
        return false;
    return true;
}

} // namespace ByteOrders

#include "ScopeSamples.h"

#include <QtEndian>
#include <cstring>

namespace ScopeSamples {

QStringList typeNames()
{
    return {QStringLiteral("int8_t"), QStringLiteral("uint8_t"), QStringLiteral("int16_t"),
        QStringLiteral("uint16_t"), QStringLiteral("int32_t"), QStringLiteral("uint32_t"),
        QStringLiteral("float"), QStringLiteral("double")};
}

int sampleSize(int type)
{
    static const int sizes[] = {1, 1, 2, 2, 4, 4, 4, 8};
    return type >= 0 && type <= 7 ? sizes[type] : 0;
}

namespace {
template <typename T> void decodeInts(const char *p, int count, double *out)
{
    for (int j = 0; j < count; ++j, p += sizeof(T))
        out[j] = double(qFromLittleEndian<T>(p));
}
} // namespace

void decode(const char *payload, int type, int count, double *out)
{
    switch (type) {
    case Int8:
        decodeInts<qint8>(payload, count, out);
        break;
    case UInt8:
        decodeInts<quint8>(payload, count, out);
        break;
    case Int16:
        decodeInts<qint16>(payload, count, out);
        break;
    case UInt16:
        decodeInts<quint16>(payload, count, out);
        break;
    case Int32:
        decodeInts<qint32>(payload, count, out);
        break;
    case UInt32:
        decodeInts<quint32>(payload, count, out);
        break;
    case Float:
        for (int j = 0; j < count; ++j) {
            const quint32 bits = qFromLittleEndian<quint32>(payload + 4 * j);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            out[j] = double(f);
        }
        break;
    case Double:
        for (int j = 0; j < count; ++j) {
            const quint64 bits = qFromLittleEndian<quint64>(payload + 8 * j);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            out[j] = d;
        }
        break;
    default:
        break;
    }
}

Range defaultRange(int type)
{
    switch (type) {
    case Int8:
        return {-128, 128};
    case UInt8:
        return {0, 256};
    case Int16:
        return {-2000, 2000};
    case UInt16:
        return {0, 4000};
    case Int32:
        return {-3000, 3000};
    default:
        return {0, 1000};
    }
}

} // namespace ScopeSamples

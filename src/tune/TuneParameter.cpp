#include "TuneParameter.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

struct TypeInfo {
    TuneParameter::Type type;
    const char *key;
    int size;
    double lowest;
    double highest;
};

constexpr TypeInfo kTypes[] = {
    {TuneParameter::Type::Int8, "int8", 1, -128.0, 127.0},
    {TuneParameter::Type::UInt8, "uint8", 1, 0.0, 255.0},
    {TuneParameter::Type::Int16, "int16", 2, -32768.0, 32767.0},
    {TuneParameter::Type::UInt16, "uint16", 2, 0.0, 65535.0},
    {TuneParameter::Type::Int32, "int32", 4, -2147483648.0, 2147483647.0},
    {TuneParameter::Type::UInt32, "uint32", 4, 0.0, 4294967295.0},
    {TuneParameter::Type::Float, "float", 4, double(-FLT_MAX), double(FLT_MAX)},
};

const TypeInfo &info(TuneParameter::Type type)
{
    for (const TypeInfo &t : kTypes)
        if (t.type == type)
            return t;
    return kTypes[0];
}

bool isWhole(double v)
{
    return std::isfinite(v) && std::floor(v) == v;
}

} // namespace

int TuneParameter::size(Type type)
{
    return info(type).size;
}
const char *TuneParameter::typeKey(Type type)
{
    return info(type).key;
}
double TuneParameter::lowest(Type type)
{
    return info(type).lowest;
}
double TuneParameter::highest(Type type)
{
    return info(type).highest;
}

bool TuneParameter::typeFromKey(const QByteArray &key, Type *type)
{
    for (const TypeInfo &t : kTypes)
        if (key == t.key) {
            *type = t.type;
            return true;
        }
    return false;
}

double TuneParameter::normalized(double v) const
{
    v = std::isnan(v) ? min : qBound(min, v, max);
    if (isInteger(type))
        return qBound(min, std::round(v), max);
    // The nearest float may lie just outside the range; take its neighbour
    // inside when there is one.
    float f = float(v);
    if (double(f) < min && double(std::nextafter(f, FLT_MAX)) <= max)
        f = std::nextafter(f, FLT_MAX);
    else if (double(f) > max && double(std::nextafter(f, -FLT_MAX)) >= min)
        f = std::nextafter(f, -FLT_MAX);
    return double(f);
}

QByteArray TuneParameter::encode(double v) const
{
    v = normalized(v);
    if (type == Type::Float) {
        const float f = float(v);
        quint32 bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return ByteOrders::encode(bits, 4, order);
    }
    // Two's complement of the whole number, cut to the type's size.
    return ByteOrders::encode(quint64(qint64(v)), size(), order);
}

QString TuneParameter::problem() const
{
    if (name.trimmed().isEmpty())
        return tr("参数没有名称");
    if (name.size() > kMaxNameLength)
        return tr("参数名最长 %1 个字符").arg(kMaxNameLength);
    if (!std::isfinite(min) || !std::isfinite(max) || min > max)
        return tr("%1：最小值应不大于最大值").arg(name);
    if (min < lowest(type) || max > highest(type))
        return tr("%1：范围超出 %2 能表示的 %3 到 %4")
            .arg(name, QLatin1String(typeKey(type)))
            .arg(lowest(type), 0, 'g', 10)
            .arg(highest(type), 0, 'g', 10);
    if (isInteger(type) && (!isWhole(min) || !isWhole(max)))
        return tr("%1：整数类型的最小值和最大值应是整数").arg(name);
    if (!std::isfinite(step) || step <= 0 || (isInteger(type) && !isWhole(step)))
        return tr("%1：步长应大于 0（整数类型为整数）").arg(name);
    if (isInteger(type) && !isWhole(value))
        return tr("%1：整数类型的当前值应是整数").arg(name);
    if (!std::isfinite(value) || value < min || value > max)
        return tr("%1：当前值 %2 不在范围 %3 到 %4 内").arg(name).arg(value).arg(min).arg(max);
    return QString();
}

int TuneParameter::positions() const
{
    if (!(max > min) || !(step > 0))
        return 0;
    const double n = std::ceil((max - min) / step - 1e-9);
    return int(qBound(1.0, n, double(kMaxPositions)));
}

double TuneParameter::valueAt(int position) const
{
    const int n = positions();
    if (n == 0 || position <= 0)
        return normalized(min);
    if (position >= n)
        return normalized(max);
    const double perPosition = qMax(step, (max - min) / n);
    return normalized(min + position * perPosition);
}

int TuneParameter::positionOf(double v) const
{
    const int n = positions();
    if (n == 0)
        return 0;
    const double perPosition = qMax(step, (max - min) / n);
    return int(qBound(0.0, std::round((normalized(v) - min) / perPosition), double(n)));
}

QByteArray ParameterFrame::encode(const TuneParameter &parameter, double value) const
{
    QByteArray body = ByteOrders::encode(parameter.id, idBytes, idOrder);
    body += parameter.encode(value);
    QByteArray frame = header + body;
    frame += Checksum::of(checksum.kind, checksumCoversHeader ? frame : body, checksum.order);
    return frame + footer;
}

quint32 ParameterFrame::maxId() const
{
    return idBytes >= 4 ? 0xFFFFFFFFu : quint32((1ull << (8 * idBytes)) - 1);
}

QString ParameterFrame::problem() const
{
    if (header.size() > kMaxFixedBytes || footer.size() > kMaxFixedBytes)
        return tr("帧头和帧尾最多各 %1 字节").arg(kMaxFixedBytes);
    if (idBytes != 0 && idBytes != 1 && idBytes != 2 && idBytes != 4)
        return tr("编号应占 0、1、2 或 4 字节");
    return QString();
}

#include "Checksum.h"

#include <QCoreApplication>

#include <boost/crc.hpp>

#include <array>
#include <iterator>
#include <utility>

namespace Checksum {
namespace {

using BO = ByteOrder;

// The parameters and check values of the CRC catalogue. Modbus sends its CRC
// low byte first, the CCITT family high byte first; CRC-32 goes out as
// Ethernet and zip keep it, low byte first.
constexpr std::array<Algorithm, 7> kAlgorithms {{
    {Kind::Sum8, "sum8", "Sum8", 8, 0, 0, false, false, 0, BO::Little, 0xDD},
    {Kind::Xor8, "xor8", "XOR8", 8, 0, 0, false, false, 0, BO::Little, 0x31},
    {Kind::Crc8, "crc8", "CRC-8", 8, 0x07, 0x00, false, false, 0x00, BO::Little, 0xF4},
    {Kind::Crc16Modbus, "crc16modbus", "CRC-16/MODBUS", 16, 0x8005, 0xFFFF, true, true, 0x0000,
        BO::Little, 0x4B37},
    {Kind::Crc16CcittFalse, "crc16ccitt", "CRC-16/CCITT-FALSE", 16, 0x1021, 0xFFFF, false, false,
        0x0000, BO::Big, 0x29B1},
    {Kind::Crc16Xmodem, "crc16xmodem", "CRC-16/XMODEM", 16, 0x1021, 0x0000, false, false, 0x0000,
        BO::Big, 0x31C3},
    {Kind::Crc32, "crc32", "CRC-32", 32, 0x04C11DB7, 0xFFFFFFFF, true, true, 0xFFFFFFFF, BO::Little,
        0xCBF43926},
}};

template <std::size_t I> quint32 crcOf(const char *data, qsizetype size)
{
    constexpr Algorithm a = kAlgorithms[I];
    boost::crc_optimal<a.width, a.poly, a.init, a.xorout, a.refin, a.refout> crc;
    crc.process_bytes(data, std::size_t(size));
    return crc.checksum();
}

using Fold = quint32 (*)(const char *, qsizetype);

quint32 sum8(const char *data, qsizetype size)
{
    quint8 sum = 0;
    for (qsizetype i = 0; i < size; ++i)
        sum += quint8(data[i]);
    return sum;
}

quint32 xor8(const char *data, qsizetype size)
{
    quint8 x = 0;
    for (qsizetype i = 0; i < size; ++i)
        x ^= quint8(data[i]);
    return x;
}

// One function per table entry; the CRC entries instantiate Boost's
// table-driven CRC with the entry's own parameters.
template <std::size_t... I>
constexpr std::array<Fold, sizeof...(I)> folds(std::index_sequence<I...>)
{
    return {{(kAlgorithms[I].poly == 0 ? (kAlgorithms[I].kind == Kind::Sum8 ? &sum8 : &xor8)
                                       : &crcOf<I>)...}};
}
constexpr std::array<Fold, kAlgorithms.size()> kFolds
    = folds(std::make_index_sequence<kAlgorithms.size()>());

int indexOf(Kind kind)
{
    for (std::size_t i = 0; i < kAlgorithms.size(); ++i)
        if (kAlgorithms[i].kind == kind)
            return int(i);
    return -1;
}

} // namespace

const Algorithm *begin()
{
    return kAlgorithms.data();
}
const Algorithm *end()
{
    return kAlgorithms.data() + kAlgorithms.size();
}

const Algorithm *find(Kind kind)
{
    const int i = indexOf(kind);
    return i < 0 ? nullptr : &kAlgorithms[std::size_t(i)];
}

bool fromKey(const QByteArray &key, Kind *kind)
{
    for (const Algorithm &a : kAlgorithms)
        if (key == a.key) {
            *kind = a.kind;
            return true;
        }
    return false;
}

QString displayName(Kind kind)
{
    if (const Algorithm *a = find(kind))
        return QString::fromLatin1(a->name);
    return QCoreApplication::translate("Checksum", "无");
}

int size(Kind kind)
{
    const Algorithm *a = find(kind);
    return a ? a->width / 8 : 0;
}

quint32 compute(Kind kind, const char *data, qsizetype size)
{
    const int i = indexOf(kind);
    return i < 0 ? 0 : kFolds[std::size_t(i)](data, size);
}

QByteArray of(Kind kind, const QByteArray &data, ByteOrder order)
{
    const int n = size(kind);
    return n == 0 ? QByteArray() : ByteOrders::encode(compute(kind, data), n, order);
}

QByteArray Choice::key() const
{
    const Algorithm *a = find(kind);
    if (!a)
        return QByteArrayLiteral("none");
    QByteArray k(a->key);
    if (a->width > 8 && order != a->order)
        k += ':' + QByteArray(ByteOrders::key(order));
    return k;
}

bool Choice::fromKey(const QByteArray &key, Choice *choice)
{
    if (key == "none") {
        *choice = Choice();
        return true;
    }
    const int colon = key.indexOf(':');
    Kind kind;
    if (!Checksum::fromKey(colon < 0 ? key : key.left(colon), &kind))
        return false;
    Choice c = of(kind);
    if (colon >= 0 && !ByteOrders::fromKey(key.mid(colon + 1), &c.order))
        return false;
    *choice = c;
    return true;
}

Choice Choice::of(Kind kind)
{
    Choice c;
    c.kind = kind;
    if (const Algorithm *a = find(kind))
        c.order = a->order;
    return c;
}

} // namespace Checksum

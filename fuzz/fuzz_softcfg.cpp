// The settings record "soft_cfg.bin" as read at start: any bytes, and any
// 332 bytes with the right format number. A record read and written again
// must read back the same, and the text fields must keep their bounds.
#include "FuzzCheck.h"
#include "SoftCfg.h"

#include <QtEndian>

namespace {

void roundTrip(const SoftCfg &c)
{
    const QByteArray once = c.encode();
    FUZZ_CHECK(once.size() == SoftCfg::size);
    for (const QString &name : c.waveNames) {
        const QByteArray cut = SoftCfg::cutText(name, SoftCfg::nameBytes);
        FUZZ_CHECK(cut.size() <= SoftCfg::nameBytes && !cut.contains('\0'));
    }
    const QByteArray address = SoftCfg::cutText(c.gsmIp, SoftCfg::addressBytes);
    FUZZ_CHECK(address.size() <= SoftCfg::addressBytes && !address.contains('\0'));
    const std::optional<SoftCfg> again = SoftCfg::decode(once);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->encode() == once);
    c.tabOrderIsPermutation();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), int(size));
    if (const std::optional<SoftCfg> c = SoftCfg::decode(raw))
        roundTrip(*c);

    // The same bytes as a record of the right size and format.
    QByteArray record = raw.left(SoftCfg::size);
    record.append(QByteArray(SoftCfg::size - record.size(), '\0'));
    qToLittleEndian<qint32>(SoftCfg::formatNumber, record.data());
    const std::optional<SoftCfg> c = SoftCfg::decode(record);
    FUZZ_CHECK(c.has_value());
    roundTrip(*c);
    return 0;
}

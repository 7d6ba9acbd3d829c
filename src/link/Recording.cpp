#include "Recording.h"

#include <QtEndian>

namespace {

void put16(QByteArray *out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out->append(b, 2);
}

void put32(QByteArray *out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out->append(b, 4);
}

void pad4(QByteArray *out)
{
    while (out->size() % 4)
        out->append('\0');
}

void option(QByteArray *out, quint16 code, const QByteArray &value)
{
    // Option values are at most 65535 bytes; a longer text is cut.
    const QByteArray v = value.left(0xFFFF);
    put16(out, code);
    put16(out, quint16(v.size()));
    out->append(v);
    pad4(out);
}

// Closes a block begun at start: its length at both ends.
void finishBlock(QByteArray *out, int start)
{
    const quint32 length = quint32(out->size() - start + 4);
    qToLittleEndian(length, out->data() + start + 4);
    put32(out, length);
}

const quint16 kOptEnd = 0;
const quint16 kOptComment = 1;
const quint16 kShbUserAppl = 4;
const quint16 kIfName = 2;
const quint16 kIfDescription = 3;
const quint16 kIfTsResol = 9;

} // namespace

namespace Recording {

QByteArray header(const LinkProperties &properties)
{
    QByteArray out;
    put32(&out, kSectionHeader);
    put32(&out, 0);
    put32(&out, kByteOrderMagic);
    put16(&out, 1);
    put16(&out, 0);
    put32(&out, 0xFFFFFFFF); // section length unknown
    put32(&out, 0xFFFFFFFF);
    option(&out, kShbUserAppl, QByteArrayLiteral("marlune-assistant " MARLUNE_VERSION));
    option(&out, kOptEnd, {});
    finishBlock(&out, 0);

    const int idb = out.size();
    put32(&out, kInterface);
    put32(&out, 0);
    put16(&out, kLinkTypeUser0);
    put16(&out, 0);
    put32(&out, quint32(kMaxRecord)); // snap length
    option(&out, kIfName, linkProperty(properties, QStringLiteral("kind")).toUtf8());
    option(&out, kIfDescription, linkProperty(properties, QStringLiteral("name")).toUtf8());
    option(&out, kIfTsResol, QByteArray(1, char(6))); // microseconds
    option(&out, kOptComment, QByteArray(kFormatTag));
    for (const auto &p : properties)
        option(&out, kOptComment, (p.first + QLatin1Char('=') + p.second).toUtf8());
    option(&out, kOptEnd, {});
    finishBlock(&out, idb);
    return out;
}

void appendRecord(QByteArray *out, quint64 timeUs, const char *data, int size)
{
    const int start = out->size();
    put32(out, kEnhancedPacket);
    put32(out, 0);
    put32(out, 0); // interface 0
    put32(out, quint32(timeUs >> 32));
    put32(out, quint32(timeUs));
    put32(out, quint32(size));
    put32(out, quint32(size));
    out->append(data, size);
    pad4(out);
    finishBlock(out, start);
}

} // namespace Recording

#pragma once

#include "LinkProperties.h"

#include <QByteArray>

// A recording is a pcapng file (the capture format of Wireshark, tshark and
// libpcap): one section header, one interface of link type USER0 (opaque
// bytes) whose options carry the link's properties as "key=value" comments,
// then one Enhanced Packet Block per read, in arrival order, stamped in
// microseconds since 1970. Blocks are written little-endian; the reader takes
// either byte order.
namespace Recording {

const quint32 kSectionHeader = 0x0A0D0D0A;
const quint32 kInterface = 0x00000001;
const quint32 kEnhancedPacket = 0x00000006;
const quint32 kByteOrderMagic = 0x1A2B3C4D;
const quint16 kLinkTypeUser0 = 147;
// Blocks above this are damage: a read is at most kMaxRecord bytes.
const int kMaxRecord = 64 * 1024;
const int kMaxBlock = 1024 * 1024;
// The first comment of every recording this program writes; a later format
// of the same container changes the number.
const char kFormatTag[] = "marlune-recording=1";

// The section header and the interface block: what a recording starts with.
QByteArray header(const LinkProperties &properties);
// One record; appended to out, whose earlier contents stay.
void appendRecord(QByteArray *out, quint64 timeUs, const char *data, int size);

} // namespace Recording

#pragma once

#include <QByteArray>

// The satellite systems a receiver reports, in the order they are listed.
enum class Constellation : quint8 { Gps, Glonass, Galileo, BeiDou, Qzss, NavIC, Sbas, Unknown };
constexpr int kConstellations = int(Constellation::Unknown);

namespace Gnss {

// Short name for labels and legends: "GPS", "GLONASS", "Galileo", "BeiDou",
// "QZSS", "NavIC", "SBAS".
const char *name(Constellation system);
// One letter for satellite names, as RINEX writes them: G R E C J I S.
char letter(Constellation system);

// The system a talker reports alone: GL, GA, GB/BD, GQ/QZ, GI. GP and GN
// carry several (GPS with SBAS and QZSS under GP; anything under GN), so
// Unknown: their satellites are told apart by number.
Constellation ofTalker(const QByteArray &talker);
// The system of an NMEA 4.1x system id (GSA's last field): 1 GPS, 2 GLONASS,
// 3 Galileo, 4 BeiDou, 5 QZSS, 6 NavIC.
Constellation ofSystemId(int id);
// The system of a satellite number in the shared numbering that GP and GN
// sentences use: 1-32 GPS, 33-64 and 120-158 SBAS, 65-96 GLONASS, 193-200
// QZSS, 201-263 and 401-463 BeiDou, 301-336 Galileo.
Constellation ofSharedNumber(int number);
// The satellite's own number within its system (GPS and BeiDou PRN,
// GLONASS slot, Galileo and QZSS PRN, SBAS PRN 120-158) from the number a
// sentence gave: shared numbers lose their offsets (GLONASS 65-96 -> 1-32,
// BeiDou 401-463 -> 1-63, SBAS 33-64 -> 120-151...), own numbers stay.
// 0 when the number cannot be one of that system's.
int ownNumber(Constellation system, int number);

// The signal's name for an NMEA 4.1x signal id of the system ("L1 C/A",
// "E5b", "B1I"...); empty for 0 (no id, or all signals) and ids without a
// name.
const char *signalName(Constellation system, int signalId);

} // namespace Gnss

#include "Constellation.h"

namespace Gnss {

const char *name(Constellation system)
{
    switch (system) {
    case Constellation::Gps:
        return "GPS";
    case Constellation::Glonass:
        return "GLONASS";
    case Constellation::Galileo:
        return "Galileo";
    case Constellation::BeiDou:
        return "BeiDou";
    case Constellation::Qzss:
        return "QZSS";
    case Constellation::NavIC:
        return "NavIC";
    case Constellation::Sbas:
        return "SBAS";
    case Constellation::Unknown:
        break;
    }
    return "?";
}

char letter(Constellation system)
{
    static const char letters[] = "GRECJIS?";
    return letters[int(system)];
}

Constellation ofTalker(const QByteArray &talker)
{
    if (talker == "GL")
        return Constellation::Glonass;
    if (talker == "GA")
        return Constellation::Galileo;
    if (talker == "GB" || talker == "BD")
        return Constellation::BeiDou;
    if (talker == "GQ" || talker == "QZ")
        return Constellation::Qzss;
    if (talker == "GI")
        return Constellation::NavIC;
    return Constellation::Unknown;
}

Constellation ofSystemId(int id)
{
    switch (id) {
    case 1:
        return Constellation::Gps;
    case 2:
        return Constellation::Glonass;
    case 3:
        return Constellation::Galileo;
    case 4:
        return Constellation::BeiDou;
    case 5:
        return Constellation::Qzss;
    case 6:
        return Constellation::NavIC;
    default:
        return Constellation::Unknown;
    }
}

Constellation ofSharedNumber(int n)
{
    if (n >= 1 && n <= 32)
        return Constellation::Gps;
    if ((n >= 33 && n <= 64) || (n >= 120 && n <= 158))
        return Constellation::Sbas;
    if (n >= 65 && n <= 96)
        return Constellation::Glonass;
    if (n >= 193 && n <= 200)
        return Constellation::Qzss;
    if ((n >= 201 && n <= 263) || (n >= 401 && n <= 463))
        return Constellation::BeiDou;
    if (n >= 301 && n <= 336)
        return Constellation::Galileo;
    return Constellation::Unknown;
}

int ownNumber(Constellation system, int n)
{
    switch (system) {
    case Constellation::Gps:
        return n >= 1 && n <= 32 ? n : 0;
    case Constellation::Sbas:
        if (n >= 33 && n <= 64)
            return n + 87;
        return n >= 120 && n <= 158 ? n : 0;
    case Constellation::Glonass:
        if (n >= 65 && n <= 96)
            return n - 64;
        return n >= 1 && n <= 32 ? n : 0;
    case Constellation::Galileo:
        if (n >= 301 && n <= 336)
            return n - 300;
        return n >= 1 && n <= 36 ? n : 0;
    case Constellation::BeiDou:
        if (n >= 201 && n <= 263)
            return n - 200;
        if (n >= 401 && n <= 463)
            return n - 400;
        return n >= 1 && n <= 63 ? n : 0;
    case Constellation::Qzss:
        if (n >= 193 && n <= 202)
            return n - 192;
        return n >= 1 && n <= 10 ? n : 0;
    case Constellation::NavIC:
        return n >= 1 && n <= 14 ? n : 0;
    case Constellation::Unknown:
        break;
    }
    return 0;
}

const char *signalName(Constellation system, int id)
{
    // NMEA 0183 4.11 signal ids, 1 to 12 (hex digits 1 to C).
    static const char *const gps[]
        = {"L1 C/A", "L1 P(Y)", "L1 M", "L2 P(Y)", "L2C-M", "L2C-L", "L5-I", "L5-Q"};
    static const char *const glonass[] = {"G1 C/A", "G1 P", "G2 C/A", "G2 P"};
    static const char *const galileo[] = {"E5a", "E5b", "E5 a+b", "E6-A", "E6-BC", "E1-A", "E1-BC"};
    static const char *const beidou[]
        = {"B1I", "B1Q", "B1C", "B1A", "B2a", "B2b", "B2 a+b", "B3I", "B3Q", "B3A", "B2I", "B2Q"};
    static const char *const qzss[]
        = {"L1 C/A", "L1C (D)", "L1C (P)", "LIS", "L2C-M", "L2C-L", "L5-I", "L5-Q", "L6D", "L6E"};
    static const char *const navic[] = {"L5-SPS", "S-SPS", "L5-RS", "S-RS", "L1-SPS"};
    const auto pick = [id](const char *const *names, int count) -> const char * {
        return id >= 1 && id <= count ? names[id - 1] : "";
    };
    switch (system) {
    case Constellation::Gps:
    case Constellation::Sbas:
        return pick(gps, 8);
    case Constellation::Glonass:
        return pick(glonass, 4);
    case Constellation::Galileo:
        return pick(galileo, 7);
    case Constellation::BeiDou:
        return pick(beidou, 12);
    case Constellation::Qzss:
        return pick(qzss, 10);
    case Constellation::NavIC:
        return pick(navic, 5);
    case Constellation::Unknown:
        break;
    }
    return "";
}

} // namespace Gnss

#include "PortIdentity.h"

bool PortMatch::serialShared(const QString &name, const QList<PortInfo> &ports)
{
    const int self = ports.indexOf(PortInfo {name, {}, {}, {}});
    if (self < 0)
        return false;
    const PortIdentity &id = ports.at(self).identity;
    for (int i = 0; i < ports.size(); ++i) {
        const PortIdentity &o = ports.at(i).identity;
        if (i != self && o.isUsb() && o.sameModel(id) && o.serialNumber == id.serialNumber)
            return true;
    }
    return false;
}

PortMatch PortMatch::find(const PortIdentity &lost, const QString &lostName,
    const QList<PortInfo> &ports, bool serialShared)
{
    PortMatch match;
    if (!lost.isUsb()) {
        for (int i = 0; i < ports.size(); ++i) {
            if (ports.at(i).name == lostName) {
                match.index = i;
                break;
            }
        }
        return match;
    }

    QList<int> candidates;
    for (int i = 0; i < ports.size(); ++i) {
        const PortIdentity &id = ports.at(i).identity;
        if (id.sameModel(lost) && id.serialNumber == lost.serialNumber)
            candidates.append(i);
    }
    const bool serialTells = !lost.serialNumber.isEmpty() && !serialShared;
    if (serialTells && candidates.size() == 1) {
        match.index = candidates.first();
    } else {
        // The socket decides; without a known socket, the name does.
        for (const int i : qAsConst(candidates)) {
            const PortInfo &p = ports.at(i);
            const bool here = lost.usbPath.isEmpty()
                ? p.identity.usbPath.isEmpty() && p.name == lostName
                : p.identity.usbPath == lost.usbPath;
            if (here) {
                match.index = i;
                break;
            }
        }
    }
    if (match.index >= 0)
        return match;

    for (const PortInfo &p : ports) {
        if (p.identity.sameModel(lost)) {
            const bool otherSerial = p.identity.serialNumber != lost.serialNumber;
            match.refused.append(
                {p.name, otherSerial ? Refusal::OtherSerial : Refusal::OtherSocket});
        } else if (p.name == lostName) {
            match.refused.append({p.name, Refusal::OtherDevice});
        }
    }
    return match;
}

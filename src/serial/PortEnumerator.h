#pragma once

#include "PortIdentity.h"

#include <QHash>
#include <QList>
#include <QString>

// Lists the serial ports: the system's ones, then every path named in the
// environment variable MARLUNE_EXTRA_PORTS (colon-separated, in that order)
// that exists. The system never lists pseudo-terminals, so virtual ports
// made by socat and the like reach the program this way.
//
// Extra ports have no USB identity of their own. The environment variable
// MARLUNE_PORT_IDENTITIES may name a file that gives them one, in the form
// `udevadm info` prints a device, one block per port:
//
//     N: /tmp/x/ttyUSB0
//     E: ID_VENDOR_ID=1a86
//     E: ID_MODEL_ID=7523
//     E: ID_SERIAL_SHORT=A5
//     E: ID_PATH=pci-0000:00:14.0-usb-0:2:1.0
//     E: ID_MODEL=USB_Serial
//
// "N:" is the path as listed in MARLUNE_EXTRA_PORTS and starts a block; the
// file is read again on every call, so a simulated adapter can take on
// another identity between being pulled and plugged back in.
class PortEnumerator {
public:
    static QList<PortInfo> availablePorts();
    // The system's ports alone: a walk through its device tree, not cheap.
    static QList<PortInfo> systemPorts();
    static QList<PortInfo> extraPorts(const QString &list, const QString &identityFile = QString());
    // Path → identity and description, from a file as above; empty when it
    // cannot be read.
    static QHash<QString, PortInfo> readIdentityFile(const QString &path);

    // Same names with the same identities at the same positions: nothing
    // plugged in or out.
    static bool samePorts(const QList<PortInfo> &a, const QList<PortInfo> &b);

    // What the tool tip says about a port: the description, the name, the
    // serial number and the USB socket, as far as they are known.
    static QString friendlyName(const QString &name, const QString &description,
        const PortIdentity &identity, const QString &fallback);
};

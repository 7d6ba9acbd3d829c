#pragma once

#include <QList>
#include <QString>

// One serial port as the port boxes show it.
struct PortInfo {
    QString name; // item text, and what is handed to QSerialPort
    QString friendlyName; // item data and tool tip
    bool operator==(const PortInfo &o) const { return name == o.name; }
};

// Lists the serial ports: the system's ones, then every path named in the
// environment variable MARLUNE_EXTRA_PORTS (colon-separated, in that order)
// that exists. The system never lists pseudo-terminals, so virtual ports
// made by socat and the like reach the program this way.
class PortEnumerator {
public:
    static QList<PortInfo> availablePorts();
    // The system's ports alone: a walk through its device tree, not cheap.
    static QList<PortInfo> systemPorts();
    static QList<PortInfo> extraPorts(const QString &list);

    // Same names at the same positions: nothing plugged in or out.
    static bool sameNames(const QList<PortInfo> &a, const QList<PortInfo> &b);
};

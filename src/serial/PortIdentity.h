#pragma once

#include <QList>
#include <QString>

// What tells one USB serial adapter from another, whatever name the system
// gives it this time: vendor and product id, the serial number burnt into
// the adapter (cheap ones have none), and where it is plugged in.
struct PortIdentity {
    QString vendorId; // "1a86", four lower-case hex digits; empty: not a USB device
    QString productId;
    QString serialNumber; // empty when the adapter has none
    QString usbPath; // the socket it is plugged into ("1-1.2"); empty when unknown

    bool isUsb() const { return !vendorId.isEmpty(); }
    bool sameModel(const PortIdentity &o) const
    {
        return vendorId == o.vendorId && productId == o.productId;
    }
    bool operator==(const PortIdentity &o) const
    {
        return sameModel(o) && serialNumber == o.serialNumber && usbPath == o.usbPath;
    }
    bool operator!=(const PortIdentity &o) const { return !(*this == o); }
};

// One serial port as the port boxes show it.
struct PortInfo {
    QString name; // item text, and what is handed to QSerialPort
    QString friendlyName; // item data and tool tip: description, serial number, USB path
    PortIdentity identity;
    QString description; // what the system calls the device; may be empty
    bool operator==(const PortInfo &o) const { return name == o.name; }
};

// Which listed port is the adapter that was lost.
//
// An adapter with a serial number is found by it, wherever it is plugged in;
// when several share that number (clones do, now or when the port was
// opened), only the one in the old socket counts. Identical adapters without a serial number can
// only be told apart by their socket, so the old USB path decides (or, where the system gives no
// path, the old name). A port without a USB identity (built-in, or a pseudo-terminal) is found by
// its name, as it always was.
struct PortMatch {
    enum class Refusal {
        OtherDevice, // the old name, but another kind of device
        OtherSerial, // the same model with another serial number
        OtherSocket, // the same model, its serial number tells nothing, another socket
    };
    struct Refused {
        QString name;
        Refusal why;
    };

    int index = -1; // in the list; -1: the adapter is not there
    // Ports that look like the lost one but are not it; empty when found.
    QList<Refused> refused;

    // serialShared: another adapter had the lost one's serial number when
    // it was opened, so the number tells nothing.
    static PortMatch find(const PortIdentity &lost, const QString &lostName,
        const QList<PortInfo> &ports, bool serialShared = false);
    // Whether another port than the named one has that port's model and
    // serial number.
    static bool serialShared(const QString &name, const QList<PortInfo> &ports);
};

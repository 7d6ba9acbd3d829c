#pragma once

class QSerialPort;

// The line parameters a serial tab's port opens with. The defaults are the
// ones every tab starts with; the panel's boxes show these values rather
// than hold values of their own, so the port always opens with exactly what
// the boxes show.
struct PortSettings {
    int baudRate = 115200;
    int dataBits = 8; // 5 to 8
    int parity = 0; // 0 none, 1 odd, 2 even
    int stopBits = 0; // 0 one stop bit, 2 two stop bits
    int flowControl = 0; // 0 off
    long timeout = 10; // ms; the port is polled, so this is informative only

    // Hands every field to the port; a closed port uses them from its next
    // open, an open one at once. False when the port refused one of them.
    bool applyTo(QSerialPort &port) const;
};

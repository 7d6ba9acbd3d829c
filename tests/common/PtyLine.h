#pragma once

#include <QByteArray>
#include <QString>

// What a serial line is set to, as the terminal driver holds it. A
// pseudo-terminal keeps the speed and stop bits it is given but always
// reports 8 data bits without parity.
struct LineSettings {
    bool ok = false; // false when the settings could not be read
    int baudRate = 0; // output speed in bits per second
    int dataBits = 0;
    char parity = '?'; // 'N', 'O' or 'E'
    int stopBits = 0; // 1 or 2
};

// Reads the line settings of a terminal device, e.g. one end of a PtyPair
// after the program opened it.
LineSettings readLineSettings(const QString &ttyPath);

// One pseudo-terminal whose master end the test holds, standing in for the
// device at the far end of a cable: the program opens slavePath() as its
// serial port; the test reads what the program sends (at whatever pace it
// likes) and sees the line settings the program gave the port. Unlike a
// socat pair there is no buffer between the two ends but the kernel's, so
// output the program discards (tcflush) never reaches the reader, but for
// what the master's line discipline already holds (up to 4 KiB, like the
// FIFO of a real UART).
class PtyLine {
public:
    PtyLine();
    ~PtyLine();
    PtyLine(const PtyLine &) = delete;
    PtyLine &operator=(const PtyLine &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Up to maxBytes of what the program sent, without waiting.
    QByteArray read(int maxBytes);
    // The slave's settings, read through the master.
    LineSettings lineSettings() const;

private:
    int m_master = -1;
    QString m_slavePath;
};

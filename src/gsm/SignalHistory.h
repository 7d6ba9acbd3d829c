#pragma once

#include <QVector>

// The signal quality over time, as AT+CSQ reported it: a bounded list of
// samples, the oldest dropped past kMaxSamples.
class SignalHistory {
public:
    static const int kMaxSamples = 3600;
    // AT+CSQ's <rssi> when the modem cannot tell.
    static const int kUnknown = 99;

    struct Sample {
        qint64 msecs = 0; // since the epoch
        int rssi = kUnknown; // 0..31, or kUnknown
    };

    void add(qint64 msecs, int rssi);
    void clear() { m_samples.clear(); }
    const QVector<Sample> &samples() const { return m_samples; }

    // dBm of an <rssi>: 0 is -113 dBm or less, 31 is -51 dBm or more.
    static int dbm(int rssi) { return -113 + 2 * rssi; }
    static bool known(int rssi) { return rssi >= 0 && rssi <= 31; }

private:
    QVector<Sample> m_samples;
};

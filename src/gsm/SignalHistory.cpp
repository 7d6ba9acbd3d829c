#include "SignalHistory.h"

void SignalHistory::add(qint64 msecs, int rssi)
{
    if (!known(rssi))
        rssi = kUnknown;
    m_samples.append({msecs, rssi});
    // Drop in batches, so that a long poll does not move the whole list
    // every time.
    if (m_samples.size() > kMaxSamples + kMaxSamples / 10)
        m_samples.remove(0, m_samples.size() - kMaxSamples);
}

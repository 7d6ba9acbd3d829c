#include "SmsInbox.h"

int SmsInbox::Entry::received() const
{
    int n = 0;
    for (const QString &p : parts)
        n += !p.isNull();
    return n;
}

QString SmsInbox::Entry::text() const
{
    QString out;
    for (const QString &p : parts)
        out += p.isNull() ? QString(QChar(0x2026)) : p;
    return out;
}

int SmsInbox::add(const SmsPdu::Message &m, int storageIndex)
{
    const bool multi = m.concat.reference >= 0 && m.concat.total > 1;
    // Never null, so that an empty part still counts as received.
    const QString text = m.text.isNull() ? QString(QLatin1String("")) : m.text;
    int at = -1;
    for (int i = m_entries.size() - 1; i >= 0 && at < 0; --i) {
        const Entry &e = m_entries.at(i);
        if (e.sender != m.address)
            continue;
        if (!multi) {
            if (e.reference < 0 && e.parts.first() == text && e.timestamp == m.timestamp)
                return i; // read again
            continue;
        }
        if (e.reference != m.concat.reference || e.parts.size() != m.concat.total)
            continue;
        const QString &slot = e.parts.at(m.concat.sequence - 1);
        if (slot.isNull() || slot == text)
            at = i;
        // A different text in a filled slot: the reference came round again.
    }

    if (at < 0) {
        Entry e;
        e.sender = m.address;
        e.timestamp = m.timestamp;
        e.reference = multi ? m.concat.reference : -1;
        e.parts.resize(multi ? m.concat.total : 1);
        m_entries.append(e);
        at = m_entries.size() - 1;
    }
    Entry &e = m_entries[at];
    e.parts[multi ? m.concat.sequence - 1 : 0] = text;
    if (m.timestamp.isValid() && (!e.timestamp.isValid() || m.timestamp < e.timestamp))
        e.timestamp = m.timestamp;
    if (storageIndex >= 0 && !e.storageIndices.contains(storageIndex))
        e.storageIndices.append(storageIndex);

    if (m_entries.size() > kMaxEntries) {
        m_entries.removeFirst();
        --at;
    }
    return at;
}

#pragma once

#include "SmsPdu.h"

#include <QDateTime>
#include <QString>
#include <QVector>

// Received messages, with the parts of concatenated ones joined: parts with
// the same sender, reference and part count belong together, in part
// order, whatever order they came in. A message with parts missing is kept
// and shown as incomplete. A part or message read again (the same list
// read twice) is not added twice. Bounded: past kMaxEntries the oldest
// entry goes.
class SmsInbox {
public:
    static const int kMaxEntries = 500;

    struct Entry {
        QString sender;
        QDateTime timestamp; // the earliest part's
        int reference = -1; // -1: a single message
        QVector<QString> parts; // total slots; a null string where a part is missing
        QVector<int> storageIndices; // where the parts are stored (for AT+CMGD), when known

        int received() const;
        bool isComplete() const { return received() == parts.size(); }
        // The parts in order, each missing one as "…" (U+2026).
        QString text() const;
    };

    // Returns the position of the entry the message went into.
    int add(const SmsPdu::Message &message, int storageIndex = -1);
    void clear() { m_entries.clear(); }

    // Oldest first.
    const QVector<Entry> &entries() const { return m_entries; }

private:
    QVector<Entry> m_entries;
};

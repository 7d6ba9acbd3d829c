#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Where a tool's bytes go: a link, a port, or the GSM tab's write queue.
// Takes the bytes (now or later, in order) and returns true, or returns
// false and says why when they cannot go (no port open, the queue full).
using ByteWriter = std::function<bool(const QByteArray &bytes, QString *error)>;

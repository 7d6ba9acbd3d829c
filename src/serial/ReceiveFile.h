#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The terminal's receive-to-file target.
//
// Choosing the file takes dialogs that keep the event loop running, and data
// keep arriving meanwhile. hold() starts keeping those bytes; open() writes
// them first, so the file gets everything received since the box was
// checked.
class ReceiveFile {
public:
    // Bytes kept while a file is being chosen; more than this is dropped
    // and counted.
    static constexpr qint64 kMaxHeld = 32 * 1024 * 1024;

    explicit ReceiveFile(qint64 maxHeld = kMaxHeld) : m_maxHeld(maxHeld) { }
    ReceiveFile(const ReceiveFile &) = delete;
    ReceiveFile &operator=(const ReceiveFile &) = delete;

    // A file is being chosen: keep what arrives until open() or close().
    void hold();
    // Opens the file for writing, appending or truncating; on success the
    // held bytes are written first. On failure the held bytes stay held.
    bool open(const QString &path, bool append);
    // Writes to the open file, or keeps the bytes while holding; otherwise
    // does nothing. False only when the open file failed to take them (a
    // full disk): errorString() says why.
    bool write(const QByteArray &data);
    // Hands what is buffered to the system; false as for write().
    bool flush();
    // Closes the file and drops whatever is held.
    void close();

    bool isOpen() const { return m_file.isOpen(); }
    bool isHolding() const { return m_holding; }
    // Bytes that did not fit while holding, since the last hold().
    qint64 dropped() const { return m_dropped; }
    QString fileName() const { return m_file.fileName(); }
    // Why the file did not take the bytes, in the interface's language.
    QString errorString();

private:
    qint64 m_maxHeld;
    QFile m_file;
    QByteArray m_held;
    bool m_holding = false;
    qint64 m_dropped = 0;
};

#pragma once

#include "LinkProperties.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>

// Writes what a link receives to a recording (see Recording.h), each read
// with its arrival time in microseconds. Every record goes to the system in
// one write as it arrives, nothing is held back in the program: a crash
// loses at most the record being written. A write the system refuses (a
// full disk) stops the recording with the reason, and the file is cut back
// to its last whole record, so it stays readable. A recording stops by
// itself at maxBytes() too.
class Recorder : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultMaxBytes = 4ll * 1024 * 1024 * 1024;

    explicit Recorder(QObject *parent = nullptr);
    ~Recorder() override;

    // Creates (or replaces) the file and writes the header. False with the
    // reason in error() when that fails.
    bool start(const QString &path, const LinkProperties &properties);
    // Ends the recording; the file is complete after every record anyway.
    void stop();
    bool isRecording() const { return m_file.isOpen(); }
    QString error() const { return m_error; }
    QString fileName() const { return m_file.fileName(); }

    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    qint64 maxBytes() const { return m_maxBytes; }

    quint64 records() const { return m_records; }
    quint64 payloadBytes() const { return m_payload; }
    qint64 fileSize() const { return m_size; }

public slots:
    // One read, stamped now.
    void append(const QByteArray &bytes);

public:
    // One read with its time (microseconds since 1970).
    void append(const QByteArray &bytes, quint64 timeUs);

signals:
    // The recording stopped by itself: a write failed or the file is full.
    void stopped(const QString &reason);

private:
    void halt(const QString &reason);

    QFile m_file;
    QByteArray m_block;
    QElapsedTimer m_clock;
    quint64 m_startUs = 0;
    qint64 m_maxBytes = kDefaultMaxBytes;
    qint64 m_size = 0;
    quint64 m_records = 0;
    quint64 m_payload = 0;
    QString m_error;
};

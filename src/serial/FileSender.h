#pragma once

#include <QFile>
#include <QObject>
#include <QTimer>

// Sends a file over the terminal's port, whole or in chunks with a pause
// between them. The pause runs on a timer, so the window keeps working and no
// handler is re-entered while a transfer runs. One transfer at a time.
class FileSender : public QObject {
    Q_OBJECT
public:
    enum class Start {
        Sending, // chunked: the first chunk went out, the rest follow
        Done, // whole file in one piece: already finished
        CannotOpen,
        Empty,
        Busy, // a transfer is running
    };

    explicit FileSender(QObject *parent = nullptr);

    // Whole-file mode when chunkSize is 0, the file is not larger than
    // chunkSize, or pauseMs is 0. Emits the first chunk before returning.
    Start start(const QString &path, qint64 chunkSize, int pauseMs);
    // Ends a running transfer (the port closed); the rest is not sent.
    void stop();

    bool isRunning() const { return m_file.isOpen(); }
    qint64 sent() const { return m_sent; }
    qint64 total() const { return m_total; }

signals:
    void chunk(const QByteArray &bytes);
    void progress(qint64 sent, qint64 total);
    // complete: the whole file went out; false when stop() cut it short.
    void finished(bool complete);

private:
    void sendNext();
    void finish(bool complete);

    QFile m_file;
    QTimer m_timer;
    qint64 m_chunkSize = 0;
    qint64 m_sent = 0;
    qint64 m_total = 0;
};

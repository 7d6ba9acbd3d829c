#pragma once

#include <QFile>
#include <QObject>
#include <QTimer>
#include <QVector>
#include <functional>

// Sends a file over the terminal's port, whole or in chunks with a pause
// between them. The pause runs on a timer, so the window keeps working and no
// handler is re-entered while a transfer runs. One transfer at a time.
//
// A transfer lasts until the port has written the whole file, not just until
// the file was handed to it: on a slow line most of it waits in the port's
// buffer, and closing the port drops what is still there. sent() counts what
// the port wrote, as the port's stream (setStream) tells it.
class FileSender : public QObject {
    Q_OBJECT
public:
    enum class Start {
        Sending, // the first chunk was handed over, the rest follows
        Done, // the port wrote the whole file at once: already finished
        CannotOpen,
        Empty,
        Busy, // a transfer is running
    };

    // Where the port's stream stands, in bytes from any fixed start: the
    // end of what was handed to the port, and the end of what it wrote.
    struct Stream {
        qint64 handed = 0;
        qint64 written = 0;
    };

    explicit FileSender(QObject *parent = nullptr);

    // Without a stream, a handed chunk counts as written at once.
    void setStream(std::function<Stream()> stream) { m_stream = std::move(stream); }

    // Whole-file mode when chunkSize is 0, the file is not larger than
    // chunkSize, or pauseMs is 0. Emits the first chunk before returning.
    Start start(const QString &path, qint64 chunkSize, int pauseMs);
    // Ends a running transfer (the port is closing): what the port has not
    // written by now is not sent.
    void stop();
    // Looks again at what the port has written; the transfer ends once that
    // is the whole file. Also done by itself a few times a second.
    void update();

    // Reading the file, or waiting for the port to write it.
    bool isRunning() const { return m_running; }
    // Bytes of the file the port has written.
    qint64 sent() const { return m_sent; }
    qint64 total() const { return m_total; }

signals:
    void chunk(const QByteArray &bytes);
    void progress(qint64 sent, qint64 total);
    // complete: the whole file went out; false when stop() cut it short.
    void finished(bool complete);

private:
    // A chunk's place in the port's stream.
    struct Piece {
        qint64 begin;
        qint64 end;
    };

    void sendNext();
    void finish(bool complete);

    QFile m_file;
    QTimer m_timer;
    QTimer m_watch; // looks at the port while chunks wait in it
    std::function<Stream()> m_stream;
    QVector<Piece> m_queued; // chunks not yet wholly written, oldest first
    bool m_running = false;
    qint64 m_chunkSize = 0;
    qint64 m_read = 0;
    qint64 m_done = 0; // bytes of the chunks written whole
    qint64 m_sent = 0;
    qint64 m_total = 0;
};

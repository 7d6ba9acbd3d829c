#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches one resource at a time with a plain HTTP(S) GET and keeps the whole
// body in memory until the owner takes it. Every reply is reported: an error
// (network failure, HTTP error status, a body above the size bound) emits
// downerror() then downresult(false) and leaves the stored data alone; a
// success stores the body and emits downfinshed() then downresult(true).
// Redirects are not followed. Owners start the next request only after the
// previous one has reported.
class Download : public QObject {
    Q_OBJECT
public:
    // Starts a GET for url at once unless it is empty.
    explicit Download(const QUrl &url = QUrl(), QObject *parent = nullptr);
    ~Download() override;

    void get(const QUrl &url);
    // The last successful body; empties it and clears the finished flag.
    QByteArray takeData();
    bool isFinished() const { return m_finished; }

    // A body larger than this is abandoned and reported as an error, so a
    // misbehaving server cannot fill the memory. 0 means no bound.
    void setMaximumSize(qint64 bytes) { m_maximumSize = bytes; }

signals:
    void downfinshed();
    void downerror();
    void downresult(bool ok);

public slots:
    void replyFinished(QNetworkReply *reply);

private:
    QNetworkAccessManager *m_manager;
    QByteArray m_data;
    bool m_finished = false;
    qint64 m_maximumSize = 0;
};

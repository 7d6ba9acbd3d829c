#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

// A small HTTP/1.0 server on 127.0.0.1 for the downloader and update tests:
// answers GET requests from a table of paths, 404 for anything else, one
// request per connection. Requests that are held stay unanswered until
// release() is called.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    LocalHttpServer();

    // The URL of the server's root folder, ending in "/".
    QString baseUrl() const;
    void serve(const QString &path, const QByteArray &body, int status = 200);
    void remove(const QString &path) { m_files.remove(path); }
    void clear() { m_files.clear(); }
    // Paths requested so far, in order.
    const QStringList &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    void setHolding(bool hold) { m_hold = hold; }
    void release();

private:
    struct File {
        QByteArray body;
        int status = 200;
    };
    void onConnection();
    void answer(QTcpSocket *socket, const QString &path);

    QTcpServer m_server;
    QHash<QString, File> m_files;
    QStringList m_requests;
    bool m_hold = false;
    QList<QPair<QPointer<QTcpSocket>, QString>> m_held;
};

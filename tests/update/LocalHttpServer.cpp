#include "LocalHttpServer.h"

#include <QTcpSocket>
#include <QUrl>

#include <memory>

LocalHttpServer::LocalHttpServer()
{
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

QString LocalHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void LocalHttpServer::serve(const QString &path, const QByteArray &body, int status)
{
    m_files.insert(path, File {body, status});
}

void LocalHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
            const QString path
                = words.size() >= 2 ? QUrl::fromPercentEncoding(words.at(1)) : QString();
            request->clear();
            m_requests.append(path);
            if (m_hold)
                m_held.append({socket, path});
            else
                answer(socket, path);
        });
    }
}

void LocalHttpServer::answer(QTcpSocket *socket, const QString &path)
{
    const auto it = m_files.constFind(path);
    const int status = it == m_files.constEnd() ? 404 : it->status;
    const QByteArray body = it == m_files.constEnd() ? QByteArray("not here") : it->body;
    QByteArray head = "HTTP/1.0 " + QByteArray::number(status) + (status == 200 ? " OK" : " Error")
        + "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
}

void LocalHttpServer::release()
{
    m_hold = false;
    const auto held = m_held;
    m_held.clear();
    for (const auto &h : held) {
        if (h.first)
            answer(h.first, h.second);
    }
}

#include "Download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Download::Download(const QUrl &url, QObject *parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &Download::replyFinished);
    if (!url.isEmpty())
        get(url);
}

Download::~Download() = default;

void Download::get(const QUrl &url)
{
    QNetworkReply *reply = m_manager->get(QNetworkRequest(url));
    if (m_maximumSize > 0) {
        const qint64 limit = m_maximumSize;
        connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, limit](qint64 received, qint64 total) {
                if (received > limit || total > limit)
                    reply->abort();
            });
    }
}

QByteArray Download::takeData()
{
    m_finished = false;
    QByteArray data;
    data.swap(m_data);
    return data;
}

void Download::replyFinished(QNetworkReply *reply)
{
    // Replies are released here rather than piling up under the manager.
    reply->deleteLater();
    const bool tooLarge = m_maximumSize > 0 && reply->bytesAvailable() > m_maximumSize;
    if (reply->error() != QNetworkReply::NoError || tooLarge) {
        emit downerror();
        emit downresult(false);
        return;
    }
    m_data = reply->readAll();
    m_finished = true;
    emit downfinshed();
    emit downresult(true);
}

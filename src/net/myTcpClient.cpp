#include "myTcpClient.h"

#include <QHostAddress>

namespace {
const int kGatherMs = 100;
}

myTcpClient::myTcpClient(QObject *parent, int clientID) : QTcpSocket(parent), m_clientID(clientID)
{
    m_gatherTimer.setSingleShot(true);
    m_gatherTimer.setInterval(kGatherMs);
    connect(&m_gatherTimer, &QTimer::timeout, this, &myTcpClient::reportData);
    connect(this, &QTcpSocket::readyRead, this, &myTcpClient::ReadData);
    connect(this, &QTcpSocket::disconnected, this, &myTcpClient::DisConnect);
}

myTcpClient::~myTcpClient()
{
    // The base destructor aborts a live connection, which would emit
    // disconnected() into this already destroyed part of the object.
    disconnect(this, nullptr, this, nullptr);
}

void myTcpClient::release()
{
    if (m_reportDepth > 0)
        m_released = true;
    else
        deleteLater();
}

void myTcpClient::endReport()
{
    if (--m_reportDepth == 0 && m_released) {
        m_released = false;
        deleteLater();
    }
}

QString myTcpClient::peerText()
{
    // The socket forgets its peer once it is closed; reports after that
    // still name it.
    if (!peerAddress().isNull()) {
        m_peerIp = peerAddress().toString();
        m_peerPort = peerPort();
    }
    return m_peerIp;
}

void myTcpClient::ReadData()
{
    // Bytes that come while the timer runs are covered by the same report.
    if (!m_gatherTimer.isActive()) {
        peerText();
        m_gatherTimer.start();
    }
}

void myTcpClient::reportPendingData()
{
    // Bytes that came after the report in progress started are new to the
    // owner; the rest it has been told about already.
    if (m_gatherTimer.isActive() || (m_reportDepth == 0 && bytesAvailable() > 0))
        reportData();
}

void myTcpClient::reportData()
{
    m_gatherTimer.stop();
    // What came before a close stays readable after it: report it even when
    // the peer has already gone.
    if (bytesAvailable() <= 0)
        return;
    beginReport();
    const QString ip = peerText();
    emit ClientReadData(m_clientID, ip, m_peerPort);
    endReport();
}

void myTcpClient::DisConnect()
{
    // The owner hears of the last bytes first, then of the departure.
    reportPendingData();
    beginReport();
    const QString ip = peerText();
    emit ClientDisConnect(m_clientID, ip, m_peerPort);
    endReport();
}

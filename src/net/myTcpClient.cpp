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

void myTcpClient::ReadData()
{
    // Bytes that come while the timer runs are covered by the same report.
    if (!m_gatherTimer.isActive())
        m_gatherTimer.start();
}

void myTcpClient::reportData()
{
    if (state() != QAbstractSocket::ConnectedState)
        return;
    beginReport();
    emit ClientReadData(m_clientID, peerAddress().toString(), peerPort());
    endReport();
}

void myTcpClient::DisConnect()
{
    // A report of data still gathering is dropped: the client has left.
    m_gatherTimer.stop();
    beginReport();
    emit ClientDisConnect(m_clientID, peerAddress().toString(), peerPort());
    endReport();
}

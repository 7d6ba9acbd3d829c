#include "myTcpServer.h"

#include "myTcpClient.h"

#include <QHostAddress>
#include <QPointer>
#include <QTimer>

namespace {
const int kFullArrivalWaitMs = 100;
}

myTcpServer::myTcpServer(QObject *parent) : QTcpServer(parent)
{
}

void myTcpServer::incomingConnection(qintptr handle)
{
    auto *client = new myTcpClient(this, static_cast<int>(handle));
    client->setSocketDescriptor(handle, QAbstractSocket::ConnectedState, QIODevice::ReadWrite);

    // A peer that reset before it was taken has no address left (the system
    // has dropped what it sent): there is nobody to announce.
    if (client->peerText().isEmpty()) {
        turnAway(client);
        return;
    }
    if (m_clientCount > 0 && m_clientCount + m_announcing >= m_maxConnection) {
        // A listed client may have gone already, its departure not yet
        // noticed (a board that reconnects at once after a reset; accepted
        // in the same batch, its socket is not even watched yet): decide
        // once the departures of the next moment have been handled.
        QTimer::singleShot(kFullArrivalWaitMs, client, [this, client] {
            if (isListening())
                admit(client);
            else
                turnAway(client);
        });
        return;
    }
    admit(client);
}

void myTcpServer::turnAway(myTcpClient *client)
{
    client->close();
    delete client; // nothing has been reported about it, so this is safe
}

void myTcpServer::admit(myTcpClient *client)
{
    if (m_clientCount + m_announcing >= m_maxConnection) {
        turnAway(client);
        return;
    }
    const int clientID = client->clientID();
    connect(client, &myTcpClient::ClientReadData, this, &myTcpServer::ClientReadData_slots);
    connect(client, &myTcpClient::ClientDisConnect, this, &myTcpServer::DisConnect);

    const QString ip = client->peerText(); // it may have left while it waited
    const int port = client->rememberedPeerPort();
    ++m_announcing; // an arrival during the owner's handler counts this one too
    emit ClientConnect(clientID, ip, port);
    --m_announcing;

    m_clients.append(client);
    m_clientIDs.append(clientID);
    ++m_clientCount;

    // The peer may have left while the owner handled the arrival (its
    // reports found nobody listed); the owner still needs to hear of what
    // it sent and of its departure, in that order.
    if (client->state() == QAbstractSocket::UnconnectedState) {
        client->reportPendingData();
        const int index = m_clients.indexOf(client);
        if (index >= 0)
            forget(index, ip, port);
    }
}

int myTcpServer::indexOf(int clientID) const
{
    return m_clientIDs.indexOf(clientID);
}

// The listed entry for a report, which must come from that very client: a
// late report of a departed client must not be taken for a newer client that
// got the same descriptor.
int myTcpServer::indexOfReporter(int clientID) const
{
    const int index = indexOf(clientID);
    if (index < 0)
        return -1;
    QObject *reporter = sender();
    return (!reporter || reporter == m_clients.at(index)) ? index : -1;
}

void myTcpServer::forget(int index, const QString &ip, int port)
{
    myTcpClient *client = m_clients.takeAt(index);
    const int clientID = m_clientIDs.takeAt(index);
    --m_clientCount;
    client->release();
    emit ClientDisConnect(clientID, ip, port);
}

void myTcpServer::DisConnect(int clientID, QString IP, int Port)
{
    const int index = indexOfReporter(clientID);
    if (index >= 0)
        forget(index, IP, Port);
}

void myTcpServer::ClientReadData_slots(int clientID, QString IP, int Port)
{
    if (indexOfReporter(clientID) >= 0)
        emit ClientReadData(clientID, IP, Port);
}

void myTcpServer::CloseAllClient()
{
    // Work on a copy: a client that cannot finish closing at once must not
    // keep the loop going, and owners' handlers may change the list.
    QList<QPointer<myTcpClient>> clients;
    for (myTcpClient *c : qAsConst(m_clients))
        clients.append(c);

    for (const QPointer<myTcpClient> &client : qAsConst(clients)) {
        if (!client || !m_clients.contains(client))
            continue;
        const QString ip = client->peerAddress().toString();
        const int port = client->peerPort();
        client->flush(); // hand what is queued to the system, so close() completes now
        client->close();
        if (client && m_clients.contains(client))
            client->abort(); // the peer is not taking data; drop it
        if (client && m_clients.contains(client))
            forget(m_clients.indexOf(client), ip, port);
    }
}

void myTcpServer::SendData(int clientID, const QByteArray &data)
{
    const int index = indexOf(clientID);
    if (index >= 0)
        m_clients.at(index)->write(data);
}

QByteArray myTcpServer::ReadAllData(int clientID)
{
    const int index = indexOf(clientID);
    if (index < 0)
        return QByteArray();
    const QByteArray data = m_clients.at(index)->readAll();
    m_totalBytesRead += data.size();
    return data;
}

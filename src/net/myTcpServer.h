#pragma once

#include <QList>
#include <QTcpServer>

class myTcpClient;

// The listening endpoint of the TCP server tab and of the GPS tab. Every
// accepted connection gets a client ID (its socket descriptor) and is
// reported to the owner on arrival, on data and on departure; the owner
// reads and writes by ID. The endpoint never interprets the data.
class myTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit myTcpServer(QObject *parent = nullptr);

    // Consulted at each arrival only; lowering it never drops a listed client.
    void SetMaxConnection(int max) { m_maxConnection = max; }
    int maxConnection() const { return m_maxConnection; }
    int clientCount() const { return m_clientCount; }

    // Closes every listed client; each is reported and forgotten before
    // this returns.
    void CloseAllClient();

    // Writes to the first listed client with this ID; nothing if none.
    void SendData(int clientID, const QByteArray &data);
    // Takes every byte buffered on the first listed client with this ID.
    QByteArray ReadAllData(int clientID);

    // Bytes handed to the owner by ReadAllData since construction.
    qint64 totalBytesRead() const { return m_totalBytesRead; }

signals:
    void ClientReadData(int clientID, QString IP, int Port);
    void ClientConnect(int clientID, QString IP, int Port);
    void ClientDisConnect(int clientID, QString IP, int Port);

protected:
    void incomingConnection(qintptr handle) override;

private slots:
    void DisConnect(int clientID, QString IP, int Port);
    void ClientReadData_slots(int clientID, QString IP, int Port);

private:
    int indexOf(int clientID) const;
    int indexOfReporter(int clientID) const;
    void forget(int index, const QString &ip, int port);
    // Lists and announces a new client, or closes it when the endpoint is full.
    void admit(myTcpClient *client);
    void turnAway(myTcpClient *client);

    QList<myTcpClient *> m_clients;
    QList<int> m_clientIDs;
    int m_clientCount = 0;
    int m_announcing = 0;
    int m_maxConnection = 10;
    qint64 m_totalBytesRead = 0;
};

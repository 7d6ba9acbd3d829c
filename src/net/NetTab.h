#pragma once

#include "ToolTab.h"

#include <QAbstractSocket>
#include <QTime>
#include <QVector>

class TcpClientLink;
class QTimer;
class QUdpSocket;
class myTcpServer;
namespace Ui {
class NetTab;
}

// The network assistant: a TCP server, a TCP client and a UDP endpoint on
// three sub-tabs, each logging everything received, sent and every state
// change as coloured lines in its message area.
class NetTab : public ToolTab {
    Q_OBJECT
public:
    explicit NetTab(QWidget *parent = nullptr);
    ~NetTab() override;

    // Datagrams received on the UDP sub-tab since start, and how many of
    // them the message area showed or left out.
    struct UdpCounts {
        qint64 datagrams = 0;
        qint64 bytes = 0;
        qint64 shown = 0;
        qint64 dropped = 0;
    };
    const UdpCounts &udpCounts() const { return m_udpCounts; }

    static const int kMaxDatagramsPerPass = 64;
    static const int kMaxDatagramsPerWindow = 20;
    static const int kUdpViewWindowMs = 100;

private slots:
    // TCP server
    void ClientConnect(int clientID, QString IP, int Port);
    void ClientDisConnect(int clientID, QString IP, int Port);
    void ReadClientData(int clientID, QString IP, int Port);
    void on_tcp_server_link_clicked();
    void on_tcp_server_send_clicked();
    void on_tcp_server_rx_clean_clicked();
    void on_tcp_server_tx_clean_clicked();

    // TCP client
    void on_tcp_client_link_clicked();
    void on_tcp_client_send_clicked();
    void ClientReadData();
    void ClientReadError(const QString &reason);
    void on_tcp_client_rx_clean_clicked();
    void on_tcp_client_tx_clean_clicked();

    // UDP
    void on_udp_link_clicked();
    void on_udp_send_clicked();
    void on_udp_send_obj_currentIndexChanged(int index);
    void UdpReadData();
    void UdpReadError(QAbstractSocket::SocketError error);
    void on_udp_rx_clean_clicked();
    void on_udp_tx_clean_clicked();

private:
    void tcp_server_init();
    void tcp_client_init();
    void udp_init();
    void tcp_client_show_state();
    // A datagram the view has not shown yet, as it arrived.
    struct HeldDatagram {
        QByteArray data;
        QString sender;
        quint16 port = 0;
        QTime time;
    };
    bool udp_view_admits(int bytes);
    void udp_view_hold(HeldDatagram datagram);
    void udp_view_show(const HeldDatagram &datagram);
    void udp_view_window_over();

    Ui::NetTab *ui;
    // Looked up once when the tab is built: the lookup can block, and the
    // four address editors all start from it.
    const QString m_startAddress;
    myTcpServer *tcpServer;
    TcpClientLink *tcpClient;
    QUdpSocket *udpSocket;
    QTimer *m_udpViewWindow;
    int m_udpShownInWindow = 0;
    int m_udpShownBytesInWindow = 0;
    int m_udpDroppedInWindow = 0;
    // The newest datagrams of this window the view has not shown, within one
    // window's allowance; shown when the window ends and traffic has stopped.
    QVector<HeldDatagram> m_udpTail;
    int m_udpTailBytes = 0;
    UdpCounts m_udpCounts;
};

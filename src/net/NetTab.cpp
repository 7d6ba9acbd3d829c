#include "NetTab.h"

#include "Conversions.h"
#include "MessageLog.h"
#include "NetText.h"
#include "TcpClientLink.h"
#include "myTcpServer.h"
#include "ui_NetTab.h"

#include <QComboBox>
#include <QNetworkDatagram>
#include <QSignalBlocker>
#include <QTimer>
#include <QUdpSocket>
#include <utility>

using MessageLog::Scroll;

namespace {
const int kUdpReceiveBuffer = 1024 * 1024;
}

// Log lines fill all their placeholders in one arg() call: filled one after
// another, a "%1" inside received data would be taken for a placeholder.

NetTab::NetTab(QWidget *parent)
    : ToolTab(parent), ui(new Ui::NetTab), m_startAddress(localIPv4Text())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("net_tab"));
    for (QTextEdit *log : {ui->txtDataServer, ui->txtDataClient, ui->txtDataUdp})
        MessageLog::prepare(log);
    tcp_server_init();
    tcp_client_init();
    udp_init();
}

NetTab::~NetTab()
{
    delete ui;
}

// ---------------------------------------------------------------- TCP server

void NetTab::tcp_server_init()
{
    ui->tcp_ip_s->setText(m_startAddress);
    ui->tcp_ip_s->setFieldsEnabled(false);
    ui->tcp_port_s->setValue(6000);
    ui->tcp_server_link->setText(tr("监听"));

    tcpServer = new myTcpServer(this);
    tcpServer->setObjectName(QStringLiteral("tcpServer"));
    connect(tcpServer, &myTcpServer::ClientConnect, this, &NetTab::ClientConnect);
    connect(tcpServer, &myTcpServer::ClientDisConnect, this, &NetTab::ClientDisConnect);
    connect(tcpServer, &myTcpServer::ClientReadData, this, &NetTab::ReadClientData);

    ui->cboxClient->addItem(tr("广播"), 0);
}

void NetTab::on_tcp_server_link_clicked()
{
    if (ui->tcp_server_link->text() == tr("监听")) {
        tcpServer->SetMaxConnection(ui->tcp_link_maxnum->value());
        if (!tcpServer->listen(QHostAddress::AnyIPv4, ui->tcp_port_s->text().toUShort())) {
            // A port in use or not allowed: say so rather than leave the click unanswered.
            MessageLog::append(ui->txtDataServer,
                tr("<font color=\"SteelBlue \">监听失败,原因:%1</font>")
                    .arg(tcpServer->errorString().toHtmlEscaped()),
                Scroll::None);
            return;
        }
        ui->tcp_server_link->setText(tr("停止"));
        MessageLog::append(
            ui->txtDataServer, tr("<font color=\"SteelBlue \">监听成功</font>"), Scroll::None);
        ui->tcp_server_send->setEnabled(true);
        return;
    }
    tcpServer->CloseAllClient();
    tcpServer->close();
    ui->tcp_server_link->setText(tr("监听"));
    MessageLog::append(
        ui->txtDataServer, tr("<font color=\"SteelBlue \">停止监听成功</font>"), Scroll::None);
    ui->tcp_server_send->setEnabled(false);
}

void NetTab::ClientConnect(int clientID, QString IP, int Port)
{
    MessageLog::append(ui->txtDataServer,
        tr("<font color=\"SteelBlue \">上线通知:[%1:%2]  %3</font>")
            .arg(IP, QString::number(Port), time_stamp()),
        Scroll::After);
    ui->cboxClient->addItem(tr("%1:%2").arg(IP, QString::number(Port)), clientID);
}

void NetTab::ClientDisConnect(int /*clientID*/, QString IP, int Port)
{
    MessageLog::append(ui->txtDataServer,
        tr("<font color=\"SteelBlue \">下线通知:[%1:%2]  %3</font>")
            .arg(IP, QString::number(Port), time_stamp()),
        Scroll::After);
    const int index = ui->cboxClient->findText(tr("%1:%2").arg(IP, QString::number(Port)));
    if (index <= 0)
        return;
    // Left to itself the selector would move to a neighbouring client; it
    // goes back to broadcast instead, and says so, so that the next send
    // goes where the user can see.
    if (index == ui->cboxClient->currentIndex()) {
        ui->cboxClient->setCurrentIndex(0);
        MessageLog::append(ui->txtDataServer,
            tr("<font color=\"SteelBlue \">[%1] 已下线,发送对象改为广播</font>")
                .arg(ui->cboxClient->itemText(index).toHtmlEscaped()),
            Scroll::After);
    }
    ui->cboxClient->removeItem(index);
}

void NetTab::ReadClientData(int clientID, QString IP, int Port)
{
    const QByteArray data = tcpServer->ReadAllData(clientID);
    if (data.isEmpty())
        return;
    const bool hex = ui->ckHexReceiveServer->isChecked();
    const QString format = hex ? tr("<font color=\"Blue \">[%1:%2]  %3 HEX</font><br>%4")
                               : tr("<font color=\"Blue \">[%1:%2]  %3</font><br>%4");
    const QString line = format.arg(IP, QString::number(Port), time_stamp(),
        data_html(data, hex ? DataView::Hex : DataView::ReceivedText));
    MessageLog::append(ui->txtDataServer, line, Scroll::BeforeAndAfter);
}

void NetTab::on_tcp_server_send_clicked()
{
    const QString text = ui->tcp_server_textEdit->toPlainText();
    if (text.isEmpty())
        return;
    const int clientID = ui->cboxClient->currentData().toInt();
    const QByteArray data = send_bytes(text, ui->ckHexSendServer->isChecked());

    QString target;
    if (clientID != 0) {
        target = tr("To [%1]").arg(ui->cboxClient->currentText());
        tcpServer->SendData(clientID, data);
    } else {
        target = tr("To 广播");
        for (int i = ui->cboxClient->count() - 1; i >= 1; --i)
            tcpServer->SendData(ui->cboxClient->itemData(i).toInt(), data);
    }

    const QString port = QString::number(tcpServer->serverPort());
    const bool hex = ui->ckHexReceiveServer->isChecked();
    const QString format = hex ? tr("<font color=\"Green \">[%3:%4] %5 %1 HEX</font><br>%2 ")
                               : tr("<font color=\"Green \">[%3:%4] %5 %1</font><br>%2 ");
    const QString line = format.arg(time_stamp(),
        data_html(data, hex ? DataView::Hex : DataView::EchoText), localIPv4Text(), port, target);
    MessageLog::append(ui->txtDataServer, line, Scroll::BeforeAndAfter);

    if (ui->server_send_clean->isChecked())
        ui->tcp_server_textEdit->clear();
}

void NetTab::on_tcp_server_rx_clean_clicked()
{
    ui->txtDataServer->clear();
}

void NetTab::on_tcp_server_tx_clean_clicked()
{
    ui->tcp_server_textEdit->clear();
}

// ---------------------------------------------------------------- TCP client

void NetTab::tcp_client_init()
{
    ui->tcp_ip_c->setText(m_startAddress);
    ui->tcp_port_c->setValue(6000);

    // The connection's state lives in the link; the button only shows it.
    tcpClient = new TcpClientLink(this);
    tcpClient->setObjectName(QStringLiteral("tcpClient"));
    connect(tcpClient, &TcpClientLink::stateChanged, this, &NetTab::tcp_client_show_state);
    connect(tcpClient, &TcpClientLink::dataReady, this, &NetTab::ClientReadData);
    connect(tcpClient, &TcpClientLink::failed, this, &NetTab::ClientReadError);
    connect(tcpClient, &TcpClientLink::connected, this, [this] {
        MessageLog::append(ui->txtDataClient,
            tr("<font color=\"SteelBlue \">连接服务器成功</font>"), Scroll::None);
        ui->tcp_client_send->setEnabled(true);
    });
    connect(tcpClient, &TcpClientLink::connectFailed, this, [this] {
        MessageLog::append(ui->txtDataClient,
            tr("<font color=\"SteelBlue \">连接服务器失败</font>"), Scroll::None);
    });
    connect(tcpClient, &TcpClientLink::closed, this, [this] {
        MessageLog::append(
            ui->txtDataClient, tr("<font color=\"SteelBlue \">断开连接成功</font>"), Scroll::None);
        ui->tcp_client_send->setEnabled(false);
    });
    tcp_client_show_state();
}

// "连接" when a click starts an attempt, "断开" when it ends the connection;
// while an attempt or a close is under way the button waits for its end.
void NetTab::tcp_client_show_state()
{
    const TcpClientLink::State state = tcpClient->state();
    const bool up
        = state == TcpClientLink::State::Connected || state == TcpClientLink::State::Closing;
    ui->tcp_client_link->setText(up ? tr("断开") : tr("连接"));
    ui->tcp_client_link->setEnabled(
        state == TcpClientLink::State::Idle || state == TcpClientLink::State::Connected);
}

void NetTab::on_tcp_client_link_clicked()
{
    switch (tcpClient->state()) {
    case TcpClientLink::State::Idle:
        tcpClient->open(ui->tcp_ip_c->text(), ui->tcp_port_c->text().toUShort());
        break;
    case TcpClientLink::State::Connected:
        tcpClient->close();
        break;
    case TcpClientLink::State::Connecting:
    case TcpClientLink::State::Closing:
        break; // the button is disabled; a queued click changes nothing
    }
}

void NetTab::ClientReadError(const QString &reason)
{
    MessageLog::append(ui->txtDataClient,
        tr("<font color=\"SteelBlue \">连接服务器失败,原因:%1</font>").arg(reason.toHtmlEscaped()),
        Scroll::None);
}

void NetTab::ClientReadData()
{
    const QByteArray data = tcpClient->takeReceived();
    if (data.isEmpty())
        return;
    const QString ip = tcpClient->peerAddress().toString();
    const QString port = QString::number(tcpClient->peerPort());
    const bool hex = ui->ckHexReceiveClient->isChecked();
    const QString format = hex ? tr("<font color=\"Blue \">[%3:%4] %1 HEX</font><br>%2 ")
                               : tr("<font color=\"Blue \">[%3:%4] %1</font><br>%2 ");
    const QString line = format.arg(
        time_stamp(), data_html(data, hex ? DataView::Hex : DataView::ReceivedText), ip, port);
    MessageLog::append(ui->txtDataClient, line, Scroll::BeforeAndAfter);
}

void NetTab::on_tcp_client_send_clicked()
{
    const QString text = ui->tcp_client_textEdit->toPlainText();
    if (text.isEmpty())
        return;
    const QByteArray data = send_bytes(text, ui->ckHexSendClient->isChecked());
    tcpClient->send(data);

    const QString ip = tcpClient->localAddress().toString();
    const QString port = QString::number(tcpClient->localPort());
    const bool hex = ui->ckHexReceiveClient->isChecked();
    const QString format = hex ? tr("<font color=\"Green \">[%3:%4] %1 HEX</font><br>%2 ")
                               : tr("<font color=\"Green \">[%3:%4] %1</font><br>%2 ");
    const QString line = format.arg(
        time_stamp(), data_html(data, hex ? DataView::Hex : DataView::EchoText), ip, port);
    MessageLog::append(ui->txtDataClient, line, Scroll::BeforeAndAfter);

    if (ui->client_send_clean->isChecked())
        ui->tcp_client_textEdit->clear();
}

void NetTab::on_tcp_client_rx_clean_clicked()
{
    ui->txtDataClient->clear();
}

void NetTab::on_tcp_client_tx_clean_clicked()
{
    ui->tcp_client_textEdit->clear();
}

// ---------------------------------------------------------------- UDP

void NetTab::udp_init()
{
    ui->udp_ip_c->setText(m_startAddress);
    ui->udp_port_c->setValue(6000);

    udpSocket = new QUdpSocket(this);
    udpSocket->setObjectName(QStringLiteral("udpSocket"));
    ui->udp_send->setEnabled(false);
    connect(udpSocket, &QUdpSocket::readyRead, this, &NetTab::UdpReadData);
    connect(udpSocket, &QUdpSocket::errorOccurred, this, &NetTab::UdpReadError);
    m_udpViewWindow = new QTimer(this);
    m_udpViewWindow->setSingleShot(true);
    m_udpViewWindow->setInterval(kUdpViewWindowMs);
    connect(m_udpViewWindow, &QTimer::timeout, this, &NetTab::udp_view_window_over);
    // Choosing the item already shown applies it too.
    connect(ui->udp_send_obj, QOverload<int>::of(&QComboBox::activated), this,
        &NetTab::on_udp_send_obj_currentIndexChanged);

    ui->udp_ip_d->setText(m_startAddress);
    ui->udp_port_d->setValue(6001);
}

void NetTab::on_udp_link_clicked()
{
    if (ui->udp_link->text() == tr("打开")) {
        // IPv4 like the address fields: senders show as a.b.c.d, not as
        // IPv4-mapped IPv6 addresses.
        if (udpSocket->bind(QHostAddress::AnyIPv4, ui->udp_port_c->text().toUShort())) {
            // Room for about half a second of a 2 MiB/s stream: datagrams
            // that come while the window is busy (a resize, a modal box)
            // wait instead of being lost before the tab can count them.
            udpSocket->setSocketOption(
                QAbstractSocket::ReceiveBufferSizeSocketOption, kUdpReceiveBuffer);
            ui->udp_link->setText(tr("断开"));
            MessageLog::append(
                ui->txtDataUdp, tr("<font color=\"SteelBlue \">打开端口成功</font>"), Scroll::None);
            ui->udp_send->setEnabled(true);
        } else {
            MessageLog::append(
                ui->txtDataUdp, tr("<font color=\"SteelBlue \">打开端口失败</font>"), Scroll::None);
        }
        return;
    }
    udpSocket->abort();
    ui->udp_link->setText(tr("打开"));
    MessageLog::append(
        ui->txtDataUdp, tr("<font color=\"SteelBlue \">断开端口成功</font>"), Scroll::None);
    ui->udp_send->setEnabled(false);
}

void NetTab::UdpReadError(QAbstractSocket::SocketError)
{
    const QString reason = udpSocket->errorString();
    // A datagram that could not go out (too big, refused, no route) leaves
    // the bound endpoint receiving; only a failed bind is reset.
    if (udpSocket->state() != QAbstractSocket::BoundState)
        udpSocket->abort();
    MessageLog::append(ui->txtDataUdp,
        tr("<font color=\"SteelBlue \">错误,原因:%1</font>").arg(reason.toHtmlEscaped()),
        Scroll::None);
}

// A flood must not freeze the window: each pass takes a bounded number of
// datagrams and returns to the event loop (the socket reports the rest at
// once), and the message area shows a bounded number per view window.
// Every datagram is counted as shown or dropped from the view; a notice
// line says how many were left out. The newest ones left out are kept, so
// that when the traffic stops the user sees how it ended.
void NetTab::UdpReadData()
{
    for (int i = 0; i < kMaxDatagramsPerPass && udpSocket->hasPendingDatagrams(); ++i) {
        const QNetworkDatagram datagram = udpSocket->receiveDatagram();
        HeldDatagram held {datagram.data(), datagram.senderAddress().toString(),
            quint16(datagram.senderPort()), QTime::currentTime()};
        if (held.data.isEmpty())
            continue;
        ++m_udpCounts.datagrams;
        m_udpCounts.bytes += held.data.size();
        if (udp_view_admits(held.data.size()))
            udp_view_show(held);
        else
            udp_view_hold(std::move(held));
    }
}

void NetTab::udp_view_show(const HeldDatagram &datagram)
{
    ++m_udpCounts.shown;
    const bool hex = ui->ckHexReceiveUdp->isChecked();
    const QString format = hex ? tr("<font color=\"Blue \">[%3:%4] %1 HEX</font><br>%2 ")
                               : tr("<font color=\"Blue \">[%3:%4] %1</font><br>%2 ");
    const QString line = format.arg(time_stamp(datagram.time),
        data_html(datagram.data, hex ? DataView::Hex : DataView::ReceivedText), datagram.sender,
        QString::number(datagram.port));
    MessageLog::append(ui->txtDataUdp, line, Scroll::BeforeAndAfter);
}

// Keeps the newest left-out datagrams within one window's allowance; older
// ones are dropped from the view.
void NetTab::udp_view_hold(HeldDatagram datagram)
{
    m_udpTailBytes += datagram.data.size();
    m_udpTail.append(std::move(datagram));
    while (m_udpTail.size() > kMaxDatagramsPerWindow
        || (m_udpTail.size() > 1 && m_udpTailBytes > kMaxShownBytes)) {
        m_udpTailBytes -= m_udpTail.first().data.size();
        m_udpTail.removeFirst();
        ++m_udpCounts.dropped;
        ++m_udpDroppedInWindow;
    }
}

// The first datagram of a quiet spell opens a view window; within it at most
// kMaxDatagramsPerWindow datagrams and about kMaxShownBytes bytes are shown.
bool NetTab::udp_view_admits(int bytes)
{
    if (!m_udpViewWindow->isActive()) {
        m_udpViewWindow->start();
        m_udpShownInWindow = 0;
        m_udpShownBytesInWindow = 0;
    }
    if (m_udpShownInWindow >= kMaxDatagramsPerWindow
        || (m_udpShownInWindow > 0 && m_udpShownBytesInWindow + bytes > kMaxShownBytes))
        return false;
    ++m_udpShownInWindow;
    m_udpShownBytesInWindow += bytes;
    return true;
}

void NetTab::udp_view_window_over()
{
    const QVector<HeldDatagram> tail = std::exchange(m_udpTail, {});
    m_udpTailBytes = 0;
    const bool goesOn = udpSocket->hasPendingDatagrams();
    if (goesOn) {
        // The flood goes on: its newer datagrams will show how it continues.
        m_udpCounts.dropped += tail.size();
        m_udpDroppedInWindow += tail.size();
    }
    if (m_udpDroppedInWindow > 0)
        MessageLog::append(ui->txtDataUdp,
            tr("<font color=\"Gray \">[%1 个数据报未显示]</font>").arg(m_udpDroppedInWindow),
            Scroll::BeforeAndAfter);
    m_udpDroppedInWindow = 0;
    if (goesOn) {
        // A flood that goes on gets its next window at once, not at its next datagram.
        UdpReadData();
        return;
    }
    if (tail.isEmpty())
        return;
    // The traffic stopped: its newest datagrams are shown, and they use up
    // the allowance of a new window, so a flood that resumes at once is
    // still held to it.
    m_udpViewWindow->start();
    m_udpShownInWindow = tail.size();
    m_udpShownBytesInWindow = 0;
    for (const HeldDatagram &datagram : tail) {
        m_udpShownBytesInWindow += datagram.data.size();
        udp_view_show(datagram);
    }
}

void NetTab::on_udp_send_obj_currentIndexChanged(int index)
{
    const QStringList parts = ui->udp_send_obj->itemText(index).split(QLatin1Char(':'));
    if (parts.size() != 2)
        return;
    ui->udp_ip_d->setText(parts.at(0));
    ui->udp_port_d->setValue(parts.at(1).toInt());
}

void NetTab::on_udp_send_clicked()
{
    const QString target = ui->udp_ip_d->text() + QLatin1Char(':') + ui->udp_port_d->text();
    if (ui->udp_send_obj->findText(target) < 0)
        ui->udp_send_obj->addItem(target);
    // The selector shows the target the fields hold, without sending the
    // fields through the choice slot again.
    {
        const QSignalBlocker quiet(ui->udp_send_obj);
        ui->udp_send_obj->setCurrentIndex(ui->udp_send_obj->findText(target));
    }

    const QString text = ui->udp_textEdit->toPlainText();
    if (text.isEmpty())
        return;
    const QByteArray data = send_bytes(text, ui->ckHexSendUdp->isChecked());
    udpSocket->writeDatagram(
        data, QHostAddress(ui->udp_ip_d->text()), ui->udp_port_d->text().toUShort());

    const QString ip = localIPv4Text();
    const QString port = QString::number(udpSocket->localPort());
    const QString body
        = data_html(data, ui->ckHexReceiveUdp->isChecked() ? DataView::Hex : DataView::EchoText);
    MessageLog::append(ui->txtDataUdp,
        tr("<font color=\"Green \">[%3:%4] %1</font><br>%2 ").arg(time_stamp(), body, ip, port),
        Scroll::BeforeAndAfter);

    if (ui->udp_send_clean->isChecked())
        ui->udp_textEdit->clear();
}

void NetTab::on_udp_rx_clean_clicked()
{
    ui->txtDataUdp->clear();
}

void NetTab::on_udp_tx_clean_clicked()
{
    ui->udp_textEdit->clear();
}

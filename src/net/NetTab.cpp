#include "NetTab.h"

#include "Conversions.h"
#include "MessageLog.h"
#include "NetText.h"
#include "myTcpServer.h"
#include "ui_NetTab.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

using MessageLog::Scroll;

// Log lines fill all their placeholders in one arg() call: filled one after
// another, a "%1" inside received data would be taken for a placeholder.

namespace {
// A user waits about a second for a connection before being told it failed.
const int kConnectWindowMs = 1000;
const int kDisconnectWaitMs = 1000;
} // namespace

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
    if (index > 0)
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
    ui->tcp_client_link->setText(tr("连接"));

    tcpSocket = new QTcpSocket(this);
    tcpSocket->setObjectName(QStringLiteral("tcpSocket"));
    tcpSocket->abort();
    connect(tcpSocket, &QTcpSocket::readyRead, this, &NetTab::ClientReadData);
    connect(tcpSocket, &QTcpSocket::errorOccurred, this, &NetTab::ClientReadError);
    connect(tcpSocket, &QTcpSocket::connected, this, [this] {
        if (tcpConnectWindow->isActive())
            tcp_client_connected();
    });

    // A connection attempt is followed by signals, not by polling: the
    // window stays live and the button cannot start a second attempt.
    tcpConnectWindow = new QTimer(this);
    tcpConnectWindow->setSingleShot(true);
    tcpConnectWindow->setInterval(kConnectWindowMs);
    connect(tcpConnectWindow, &QTimer::timeout, this, &NetTab::tcp_client_attempt_over);
}

void NetTab::tcp_client_connected()
{
    tcpConnectWindow->stop();
    ui->tcp_client_link->setText(tr("断开"));
    MessageLog::append(
        ui->txtDataClient, tr("<font color=\"SteelBlue \">连接服务器成功</font>"), Scroll::None);
    ui->tcp_client_send->setEnabled(true);
}

// The attempt ended without a connection (timed out or refused). A pending
// attempt is left running; if it completes later its data is shown.
void NetTab::tcp_client_attempt_over()
{
    tcpConnectWindow->stop();
    MessageLog::append(
        ui->txtDataClient, tr("<font color=\"SteelBlue \">连接服务器失败</font>"), Scroll::None);
}

void NetTab::on_tcp_client_link_clicked()
{
    if (ui->tcp_client_link->text() == tr("连接")) {
        if (tcpConnectWindow->isActive())
            return; // still trying
        if (tcpSocket->state() == QAbstractSocket::ConnectedState) {
            // An earlier attempt completed after the user was told it failed.
            tcp_client_connected();
            return;
        }
        if (tcpSocket->state() == QAbstractSocket::UnconnectedState)
            tcpSocket->connectToHost(
                ui->tcp_ip_c->text(), ui->tcp_port_c->text().toUShort(), QIODevice::ReadWrite);
        // connectToHost may already have failed and reported it.
        if (tcpSocket->state() != QAbstractSocket::UnconnectedState)
            tcpConnectWindow->start();
        else
            tcp_client_attempt_over();
        return;
    }

    tcpSocket->disconnectFromHost();
    if (tcpSocket->state() != QAbstractSocket::UnconnectedState
        && !tcpSocket->waitForDisconnected(kDisconnectWaitMs))
        return;
    ui->tcp_client_link->setText(tr("连接"));
    MessageLog::append(
        ui->txtDataClient, tr("<font color=\"SteelBlue \">断开连接成功</font>"), Scroll::None);
    ui->tcp_client_send->setEnabled(false);
}

void NetTab::ClientReadError(QAbstractSocket::SocketError)
{
    tcpSocket->disconnectFromHost();
    ui->tcp_client_link->setText(tr("连接"));
    MessageLog::append(ui->txtDataClient,
        tr("<font color=\"SteelBlue \">连接服务器失败,原因:%1</font>")
            .arg(tcpSocket->errorString().toHtmlEscaped()),
        Scroll::None);
    // A refused attempt is over at once; no need to wait out the window.
    if (tcpConnectWindow->isActive() && tcpSocket->state() == QAbstractSocket::UnconnectedState)
        tcp_client_attempt_over();
}

void NetTab::ClientReadData()
{
    const QByteArray data = tcpSocket->readAll();
    if (data.isEmpty())
        return;
    const QString ip = tcpSocket->peerAddress().toString();
    const QString port = QString::number(tcpSocket->peerPort());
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
    tcpSocket->write(data);

    const QString ip = tcpSocket->localAddress().toString();
    const QString port = QString::number(tcpSocket->localPort());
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

    ui->udp_ip_d->setText(m_startAddress);
    ui->udp_port_d->setValue(6001);
}

void NetTab::on_udp_link_clicked()
{
    if (ui->udp_link->text() == tr("打开")) {
        // IPv4 like the address fields: senders show as a.b.c.d, not as
        // IPv4-mapped IPv6 addresses.
        if (udpSocket->bind(QHostAddress::AnyIPv4, ui->udp_port_c->text().toUShort())) {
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
    udpSocket->abort();
    MessageLog::append(ui->txtDataUdp,
        tr("<font color=\"SteelBlue \">错误,原因:%1</font>").arg(reason.toHtmlEscaped()),
        Scroll::None);
}

void NetTab::UdpReadData()
{
    while (udpSocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udpSocket->receiveDatagram();
        const QByteArray data = datagram.data();
        if (data.isEmpty())
            continue;
        const QString ip = datagram.senderAddress().toString();
        const QString port = QString::number(datagram.senderPort());
        const bool hex = ui->ckHexReceiveUdp->isChecked();
        const QString format = hex ? tr("<font color=\"Blue \">[%3:%4] %1 HEX</font><br>%2 ")
                                   : tr("<font color=\"Blue \">[%3:%4] %1</font><br>%2 ");
        const QString line = format.arg(
            time_stamp(), data_html(data, hex ? DataView::Hex : DataView::ReceivedText), ip, port);
        MessageLog::append(ui->txtDataUdp, line, Scroll::BeforeAndAfter);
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

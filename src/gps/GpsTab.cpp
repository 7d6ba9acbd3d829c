#include "GpsTab.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "MapPage.h"
#include "NetText.h"
#include "SerialPanel.h"
#include "SnapshotReply.h"
#include "WebProfile.h"
#include "myTcpServer.h"
#include "ui_GpsTab.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSerialPort>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWebEngineSettings>

namespace {
// A board that keeps asking for pauses faster than they pass would make the
// steps after them lag ever further; past this many waiting steps the
// pauses are skipped until the queue has caught up.
constexpr int kCatchUp = 10000;
constexpr int kMaxScripts = 200;
const QString kMapUrl = QStringLiteral("qrc:/gps/map.html");

// A chunk as one paragraph of the receive view: at most a quarter of the
// view's bound (hex text is three characters a byte), the newest bytes.
QString chunkHtml(const QByteArray &chunk, DataView view)
{
    const int maxShown = GpsTab::kViewCharacters / 4;
    if (chunk.size() <= maxShown)
        return data_html(chunk, view);
    return QStringLiteral("<font color=\"Gray \">%1</font><br>")
               .arg(GpsTab::tr("[前 %1 字节未显示]").arg(chunk.size() - maxShown))
        + data_html(chunk.right(maxShown), view);
}

QString steelBlue(const QString &text)
{
    return QStringLiteral("<font color=\"SteelBlue \">%1</font>").arg(text);
}
} // namespace

GpsTab::GpsTab(QWidget *parent)
    : ToolTab(parent)
    , ui(new Ui::GpsTab)
    , m_file(QDir::current().absoluteFilePath(QStringLiteral("received_files")))
{
    Q_INIT_RESOURCE(map);
    ui->setupUi(this);
    setObjectName(QStringLiteral("gps_tab"));

    ui->recvEdit_gps->document()->setUndoRedoEnabled(false);
    const QList<QLabel *> labels = ui->gps_values->findChildren<QLabel *>()
        + QList<QLabel *> {ui->label_gps_seed_2, ui->label_gps_utc_data, ui->label_gps_utc_time,
            ui->label_gps_utc8_data, ui->label_gps_utc8_time};
    for (QLabel *label : labels) {
        // Values come from the receiver: always plain text.
        label->setTextFormat(Qt::PlainText);
        m_labels.insert(label->objectName(), label);
    }

    SerialPanelWidgets w;
    w.portBox = ui->gps_portBox;
    w.baudRateBox = ui->baudRateBox_gps;
    w.dataBitsBox = ui->dataBitsBox_gps;
    w.parityBox = ui->parityBox_gps;
    w.stopBitsBox = ui->stopBitsBox_gps;
    w.openCloseButton = ui->openCloseButton_gps;
    m_panel = new SerialPanel(w, SerialPanel::Kind::Modem, this);
    connect(m_panel, &SerialPanel::readyRead, this, &GpsTab::onReadyRead_gps);
    connect(m_panel, &SerialPanel::openStateChanged, this, &GpsTab::serialOpenChanged);
    connect(m_panel, &SerialPanel::closed, this, [this] { sourceClosed(tr("串口已关闭")); });

    ui->gps_tcp_port_s->setValue(6000);
    ui->gps_tcp_server_link->setText(tr("监听"));
    gps_tcpServer = new myTcpServer(this);
    gps_tcpServer->setObjectName(QStringLiteral("gps_tcpServer"));
    connect(
        gps_tcpServer, &myTcpServer::ClientConnect, this, &GpsTab::gps_tcp_server_ClientConnect);
    connect(gps_tcpServer, &myTcpServer::ClientDisConnect, this,
        &GpsTab::gps_tcp_server_ClientDisConnect);
    connect(gps_tcpServer, &myTcpServer::ClientReadData, this, &GpsTab::gps_tcp_server_readdata);

    m_waitTimer = new QTimer(this);
    m_waitTimer->setSingleShot(true);
    connect(m_waitTimer, &QTimer::timeout, this, &GpsTab::endWait);
    m_fileTimer = new QTimer(this);
    m_fileTimer->setSingleShot(true);
    m_fileTimer->setInterval(kFileSilenceMs);
    connect(m_fileTimer, &QTimer::timeout, this, [this] {
        GpsActions actions;
        m_parser.abortFile(tr("%1 秒内没有收到数据").arg(kFileSilenceMs / 1000), actions);
        enqueue(actions);
    });

    loadMap();
}

GpsTab::~GpsTab()
{
    // The page must go before the view's profile does.
    ui->webView_gps->setPage(nullptr);
    delete m_page;
    delete ui;
}

// ------------------------------------------------------------------ map page

void GpsTab::loadMap()
{
    m_page = new MapPage(web_profile(), ui->webView_gps);
    connect(m_page, &MapPage::markerDrawn, this, &GpsTab::onMarkerDrawn);
    ui->webView_gps->setPage(m_page);
    connect(
        ui->webView_gps, &QWebEngineView::loadFinished, this, &GpsTab::webView_gps_loadFinished);
    if (!QFile::exists(QStringLiteral(":/gps/map.html"))) {
        Dialogs::information(nullptr, tr("Unable to open file"), tr("The map page is missing"));
        return;
    }
    ui->webView_gps->setUrl(QUrl(kMapUrl));
}

void GpsTab::webView_gps_loadFinished(bool ok)
{
    if (!ok)
        qDebug() << "map page did not load";
    m_pageReady = true;
    m_movesSent = m_movesDrawn = 0;
    const QStringList held = m_heldScripts;
    m_heldScripts.clear();
    for (const QString &script : held)
        runScript(script);
}

void GpsTab::runScript(const QString &script)
{
    if (!m_pageReady) {
        if (m_heldScripts.size() < 100)
            m_heldScripts.append(script);
        return;
    }
    m_scripts.append(script);
    if (m_scripts.size() > kMaxScripts)
        m_scripts.removeFirst();
    if (script.startsWith(QLatin1String("fixed_position("))
        || script.startsWith(QLatin1String("my_setzoom(")))
        ++m_movesSent;
    m_page->runJavaScript(script);
}

void GpsTab::gps_updata_location()
{
    const QString script = m_parser.locationScript();
    if (!script.isEmpty())
        runScript(script);
}

void GpsTab::onMarkerDrawn(int n)
{
    m_movesDrawn = n;
    // The frame is on screen in the page; give the view a moment to take it.
    if (m_wait == Wait::Map && m_movesDrawn >= m_movesSent)
        m_waitTimer->start(30);
}

QImage GpsTab::gps_map_snapshot(const PictureSettings &picture)
{
    static const QImage logo(QStringLiteral(":/gps/logo.png"));
    const QImage page = ui->webView_gps->grab().toImage();
    return SnapshotReply::cut(page, picture.width, picture.height, logo);
}

void GpsTab::gps_send_snapshot(const PictureSettings &picture)
{
    const QImage shot = gps_map_snapshot(picture);
    QByteArray reply;
    if (picture.format == PictureSettings::Rgb565) {
        if (!gps_source_active())
            return;
        reply = SnapshotReply::rgb565(shot);
    } else {
        const QString path = QStringLiteral("./save.jpg");
        QString error;
        if (!SnapshotReply::saveJpg(shot, path, &error)) {
            qDebug() << "save.jpg:" << error;
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qDebug() << "open error";
            return;
        }
        if (!gps_source_active())
            return;
        reply = SnapshotReply::jpg(file.readAll());
    }
    gps_source_send(reply);
    ++m_repliesSent;
}

// ------------------------------------------------------------------- steps

void GpsTab::gps_parse(const QByteArray &chunk)
{
    GpsActions actions;
    m_parser.feed(chunk, actions);
    if (m_parser.receivingFile())
        m_fileTimer->start();
    else
        m_fileTimer->stop();
    enqueue(actions);
}

void GpsTab::enqueue(const GpsActions &actions)
{
    for (const GpsAction &a : actions)
        m_queue.enqueue(a);
    if (m_wait != Wait::None && m_queue.size() > kCatchUp) {
        m_waitTimer->stop();
        m_wait = Wait::None;
    }
    runQueue();
}

void GpsTab::runQueue()
{
    if (m_running)
        return;
    m_running = true;
    while (m_wait == Wait::None && !m_queue.isEmpty())
        apply(m_queue.dequeue());
    m_running = false;
}

void GpsTab::endWait()
{
    m_wait = Wait::None;
    runQueue();
}

void GpsTab::apply(const GpsAction &a)
{
    switch (a.kind) {
    case GpsAction::SetLabel:
        if (QLabel *label = m_labels.value(a.name))
            label->setText(a.text);
        break;
    case GpsAction::RunScript:
        runScript(a.text);
        break;
    case GpsAction::WaitForMap:
        if (m_queue.size() > kCatchUp)
            break;
        m_wait = Wait::Map;
        m_waitTimer->start(kMapWaitMs);
        break;
    case GpsAction::Pause:
        if (m_queue.size() > kCatchUp)
            break;
        m_wait = Wait::Pause;
        m_waitTimer->start(int(a.value));
        break;
    case GpsAction::Snapshot:
        gps_send_snapshot(a.picture);
        break;
    case GpsAction::FileBegin:
        m_fileFailed = !m_file.begin(a.name);
        if (m_fileFailed)
            notice(tr("KZFLE: 无法写入文件 %1：%2").arg(m_file.path(), m_file.errorString()));
        break;
    case GpsAction::FileData:
        if (!m_fileFailed && !m_file.write(a.data)) {
            m_fileFailed = true;
            notice(tr("KZFLE: 无法写入文件 %1：%2").arg(m_file.path(), m_file.errorString()));
            m_file.cancel();
        }
        break;
    case GpsAction::FileEnd:
        if (!m_fileFailed) {
            if (m_file.commit())
                notice(tr("KZFLE: 已接收文件 %1（%2 字节）").arg(m_file.path()).arg(a.value));
            else
                notice(tr("KZFLE: 无法写入文件 %1：%2").arg(m_file.path(), m_file.errorString()));
        }
        m_fileFailed = false;
        break;
    case GpsAction::FileAbort:
        m_file.cancel();
        m_fileFailed = false;
        break;
    case GpsAction::Notice:
        notice(a.text);
        break;
    }
}

// ----------------------------------------------------------------- sources

bool GpsTab::gps_source_active() const
{
    return m_panel->isOpen() || gps_tcpServer->isListening();
}

QByteArray GpsTab::gps_source_read()
{
    QSerialPort *port = m_panel->port();
    if (port->isOpen() && port->bytesAvailable() > 0)
        return port->readAll();
    if (gps_tcpServer->isListening())
        return gps_tcpServer->ReadAllData(gps_tcpServer_clientID);
    return QByteArray();
}

void GpsTab::gps_source_send(const QByteArray &bytes)
{
    if (m_panel->isOpen())
        m_panel->port()->write(bytes);
    if (gps_tcpServer->isListening())
        gps_tcpServer->SendData(gps_tcpServer_clientID, bytes);
}

void GpsTab::sourceClosed(const QString &reason)
{
    GpsActions actions;
    m_parser.abortFile(reason, actions);
    m_fileTimer->stop();
    enqueue(actions);
}

void GpsTab::serialOpenChanged(bool open)
{
    ui->gps_com->setEnabled(!open);
}

void GpsTab::onReadyRead_gps()
{
    QSerialPort *port = m_panel->port();
    if (!port->isOpen() || port->bytesAvailable() <= 0)
        return;
    const QByteArray chunk = gps_source_read();
    const bool hex = ui->checkBox_gps_re16->isChecked();
    appendView(chunkHtml(chunk, hex ? DataView::Hex : DataView::ReceivedText), true);
    gps_parse(chunk);
}

void GpsTab::on_gps_tcp_server_link_clicked()
{
    if (!gps_tcpServer->isListening()) {
        gps_tcpServer->SetMaxConnection(1);
        if (gps_tcpServer->listen(QHostAddress::AnyIPv4, quint16(ui->gps_tcp_port_s->value()))) {
            ui->gps_tcp_server_link->setText(tr("停止"));
            appendView(steelBlue(tr("监听成功")), false);
            ui->gps_com->setEnabled(false);
        } else {
            // Say why, and leave the source switch free: there is nothing to stop.
            appendView(
                steelBlue(tr("监听失败,原因:%1").arg(gps_tcpServer->errorString().toHtmlEscaped())),
                false);
        }
    } else {
        gps_tcpServer->CloseAllClient();
        gps_tcpServer->close();
        ui->gps_tcp_server_link->setText(tr("监听"));
        appendView(steelBlue(tr("停止监听成功")), false);
        ui->gps_com->setEnabled(true);
    }
    GpsActions actions;
    m_parser.clear(tr("停止监听"), actions);
    m_fileTimer->stop();
    enqueue(actions);
    gps_tcpServer_clientIP.clear();
    gps_tcpServer_clientPort = 0;
}

void GpsTab::gps_tcp_server_ClientConnect(int clientID, QString IP, int Port)
{
    appendView(
        steelBlue(tr("上线通知:[%1:%2]  %3").arg(IP.toHtmlEscaped()).arg(Port).arg(time_stamp())),
        true);
    ui->recvEdit_gps->moveCursor(QTextCursor::End);
    gps_tcpServer_clientID = clientID;
    gps_tcpServer_clientIP = IP;
    gps_tcpServer_clientPort = Port;
}

void GpsTab::gps_tcp_server_ClientDisConnect(int clientID, QString IP, int Port)
{
    appendView(
        steelBlue(tr("下线通知:[%1:%2]  %3").arg(IP.toHtmlEscaped()).arg(Port).arg(time_stamp())),
        true);
    ui->recvEdit_gps->moveCursor(QTextCursor::End);
    if (clientID != gps_tcpServer_clientID)
        return;
    GpsActions actions;
    m_parser.clear(tr("客户端已下线"), actions);
    m_fileTimer->stop();
    enqueue(actions);
    gps_tcpServer_clientID = 0;
    gps_tcpServer_clientIP.clear();
    gps_tcpServer_clientPort = 0;
}

void GpsTab::gps_tcp_server_readdata(int clientID, QString IP, int Port)
{
    if (clientID != gps_tcpServer_clientID) {
        qDebug() << "gps_tcpServer_clientID == clientID"
                 << "断言失败";
        return;
    }
    const QByteArray chunk = gps_tcpServer->ReadAllData(clientID);
    if (chunk.isEmpty())
        return;
    appendView(QStringLiteral("<font color=\"Blue \">[%2:%3]  %4</font><br>%1")
                   .arg(chunkHtml(chunk, DataView::ReceivedText), IP.toHtmlEscaped(),
                       QString::number(Port), time_stamp()),
        true);
    gps_parse(chunk);
}

// ------------------------------------------------------------ receive view

void GpsTab::appendView(const QString &html, bool scrollBefore)
{
    QTextEdit *view = ui->recvEdit_gps;
    if (scrollBefore)
        view->moveCursor(QTextCursor::End);
    view->append(html);
    // Whole paragraphs go, oldest first, so no markup is ever cut in half.
    QTextDocument *doc = view->document();
    if (doc->characterCount() > kViewCharacters && doc->blockCount() > 1) {
        int excess = doc->characterCount() - kViewCharacters;
        QTextBlock block = doc->firstBlock();
        while (block.isValid() && block != doc->lastBlock() && excess > 0) {
            excess -= block.length();
            block = block.next();
        }
        QTextCursor cursor(doc);
        cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    view->moveCursor(QTextCursor::End);
}

void GpsTab::notice(const QString &text)
{
    appendView(steelBlue(text.toHtmlEscaped()), true);
}

void GpsTab::on_gps_com_currentIndexChanged(int index)
{
    ui->gps_com_stacked->setCurrentIndex(index);
}

void GpsTab::on_gps_cleanButton_clicked()
{
    ui->recvEdit_gps->clear();
}

#include "GpsTab.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "GpsReceiveView.h"
#include "MapPage.h"
#include "SerialPanel.h"
#include "SnapshotReply.h"
#include "WebProfile.h"
#include "myTcpServer.h"
#include "ui_GpsTab.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>
#include <QWebEngineView>

namespace {
// A board that keeps asking for pauses faster than they pass would make the
// steps after them lag ever further; past this many waiting steps the
// pauses are skipped until the queue has caught up.
constexpr int kCatchUp = 10000;
constexpr int kMaxScripts = 200;
const QString kMapUrl = QStringLiteral("qrc:/gps/map.html");

const QColor kNoticeColor(70, 130, 180); // SteelBlue
const QColor kPeerColor(Qt::blue);
const QColor kOmittedColor(Qt::gray);

// A chunk as the receive view shows it: its hex listing, or its text up to
// the first zero byte with each line break (CR LF, LF) starting a new line.
QString chunkText(const QByteArray &chunk, bool hex)
{
    if (hex)
        return bytes_to_hex(chunk);
    QString text = bytes_to_text(chunk);
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.remove(QLatin1Char('\r'));
    // The paragraph's end already ends the last line.
    if (text.endsWith(QChar::LineSeparator))
        text.chop(1);
    return text;
}

// A chunk as parts of a paragraph: at most a quarter of the view's bound
// (hex text is three characters a byte), the newest bytes.
GpsReceiveView::Paragraph chunkParts(const QByteArray &chunk, bool hex)
{
    const int maxShown = GpsTab::kViewCharacters / 4;
    if (chunk.size() <= maxShown)
        return {{chunkText(chunk, hex), QColor()}};
    return {{GpsTab::tr("[前 %1 字节未显示]").arg(chunk.size() - maxShown)
                    + QChar(QChar::LineSeparator),
                kOmittedColor},
        {chunkText(chunk.right(maxShown), hex), QColor()}};
}

GpsReceiveView::Paragraph noticeParts(const QString &text)
{
    return {{text, kNoticeColor}};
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

    m_view = std::make_unique<GpsReceiveView>(ui->recvEdit_gps, int(kViewCharacters));
    m_screenTimer = new QTimer(this);
    m_screenTimer->setSingleShot(true);
    connect(m_screenTimer, &QTimer::timeout, this, &GpsTab::showPending);

    const QList<QLabel *> labels = ui->gps_values->findChildren<QLabel *>();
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
}

GpsTab::~GpsTab()
{
    // The page must go before the view's profile does.
    if (m_mapView)
        m_mapView->setPage(nullptr);
    delete m_page;
    delete m_mapHost;
    delete ui;
}

// ------------------------------------------------------------------ map page

void GpsTab::showEvent(QShowEvent *event)
{
    makeMap();
    ToolTab::showEvent(event);
    // The marker moves that waited while the map was hidden.
    if (!m_pendingPosition.isEmpty())
        scheduleScreen();
}

// Makes the map's view and page once; false when the web engine cannot start
// here (a notice stands in the map's place).
bool GpsTab::makeMap()
{
    if (m_mapMade)
        return m_mapView != nullptr;
    m_mapMade = true;
    m_mapBlocker = web_engine_blocker();
    if (!m_mapBlocker.isEmpty()) {
        ui->gps_map_layout->addWidget(web_engine_notice(m_mapBlocker, ui->gps_map_area));
        return false;
    }
    m_mapView = new QWebEngineView(ui->gps_map_area);
    m_mapView->setObjectName(QStringLiteral("webView_gps"));
    // A window of its own: the view is drawn by OpenGL, and in the tab's
    // window every change of a label or of the receive view would then
    // recompose the whole window with it.
    m_mapView->setAttribute(Qt::WA_NativeWindow);
    ui->gps_map_layout->addWidget(m_mapView);
    m_page = new MapPage(web_profile(), m_mapView);
    connect(m_page, &MapPage::markerDrawn, this, &GpsTab::onMarkerDrawn);
    m_mapView->setPage(m_page);
    connect(m_mapView, &QWebEngineView::loadFinished, this, &GpsTab::webView_gps_loadFinished);
    if (!QFile::exists(QStringLiteral(":/gps/map.html"))) {
        Dialogs::information(nullptr, tr("Unable to open file"), tr("The map page is missing"));
        return true;
    }
    m_mapView->setUrl(QUrl(kMapUrl));
    return true;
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
    showPosition();
    // A snapshot waiting for the page now waits for the marker only.
    if (m_wait == Wait::Map)
        m_waitTimer->start(kMapWaitMs);
}

// Moves the marker to the newest fix not shown yet, once the page can take it.
void GpsTab::showPosition()
{
    if (m_pendingPosition.isEmpty() || !m_pageReady)
        return;
    const QString script = m_pendingPosition;
    m_pendingPosition.clear();
    runScript(script);
}

void GpsTab::runScript(const QString &script)
{
    if (!m_page)
        return;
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
    m_pendingPosition = m_parser.locationScript();
    showPosition();
}

void GpsTab::onMarkerDrawn(int n)
{
    m_movesDrawn = n;
    // The frame is on screen in the page; give the view a moment to take it.
    if (m_wait == Wait::Map && m_movesDrawn >= m_movesSent)
        m_waitTimer->start(30);
}

// A page that cannot be seen is not drawn. While a board waits for a
// picture of it, it is drawn all the same, at the size it has on the tab.
void GpsTab::drawHiddenMap(bool draw)
{
    if (!m_mapView)
        return;
    if (draw && !m_mapView->isVisible()) {
        m_mapHost = new QWidget;
        m_mapHost->setAttribute(Qt::WA_DontShowOnScreen);
        m_mapHost->resize(ui->gps_map_area->size());
        m_mapView->setParent(m_mapHost);
        m_mapView->setGeometry(m_mapHost->rect());
        m_mapView->show();
        m_mapHost->show();
    } else if (!draw && m_mapHost) {
        ui->gps_map_layout->addWidget(m_mapView);
        delete m_mapHost;
        m_mapHost = nullptr;
    }
}

QImage GpsTab::gps_map_snapshot(const PictureSettings &picture)
{
    static const QImage logo(QStringLiteral(":/gps/logo.png"));
    const QImage page = m_mapView ? m_mapView->grab().toImage() : QImage();
    return SnapshotReply::cut(page, picture.width, picture.height, logo);
}

void GpsTab::gps_send_snapshot(const PictureSettings &picture)
{
    if (!makeMap()) {
        qDebug() << "no map picture for the board:" << m_mapBlocker;
        return;
    }
    const QImage shot = gps_map_snapshot(picture);
    drawHiddenMap(false);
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
        if (QLabel *label = m_labels.value(a.name)) {
            m_pendingLabels.insert(label, a.text);
            scheduleScreen();
        }
        break;
    case GpsAction::ShowPosition:
        m_pendingPosition = a.text;
        scheduleScreen();
        break;
    case GpsAction::RunScript:
        // The board's call comes after the fixes before it.
        makeMap();
        showPosition();
        runScript(a.text);
        break;
    case GpsAction::WaitForMap:
        if (m_queue.size() > kCatchUp || !m_mapView)
            break;
        drawHiddenMap(true);
        m_wait = Wait::Map;
        m_waitTimer->start(m_pageReady ? kMapWaitMs : kMapStartMs);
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

// The port closed (button or device gone): what it left unfinished goes, as
// with a TCP client that leaves, so that it is never joined to the first
// bytes after the next open.
void GpsTab::sourceClosed(const QString &reason)
{
    GpsActions actions;
    m_parser.clear(reason, actions);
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
    appendView(chunkParts(chunk, hex));
    gps_parse(chunk);
}

void GpsTab::on_gps_tcp_server_link_clicked()
{
    if (!gps_tcpServer->isListening()) {
        gps_tcpServer->SetMaxConnection(1);
        if (gps_tcpServer->listen(QHostAddress::AnyIPv4, quint16(ui->gps_tcp_port_s->value()))) {
            ui->gps_tcp_server_link->setText(tr("停止"));
            appendView(noticeParts(tr("监听成功")));
            ui->gps_com->setEnabled(false);
        } else {
            // Say why, and leave the source switch free: there is nothing to stop.
            appendView(noticeParts(tr("监听失败,原因:%1").arg(gps_tcpServer->errorString())));
        }
    } else {
        gps_tcpServer->CloseAllClient();
        gps_tcpServer->close();
        ui->gps_tcp_server_link->setText(tr("监听"));
        appendView(noticeParts(tr("停止监听成功")));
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
    appendView(noticeParts(tr("上线通知:[%1:%2]  %3").arg(IP).arg(Port).arg(time_stamp())));
    gps_tcpServer_clientID = clientID;
    gps_tcpServer_clientIP = IP;
    gps_tcpServer_clientPort = Port;
}

void GpsTab::gps_tcp_server_ClientDisConnect(int clientID, QString IP, int Port)
{
    appendView(noticeParts(tr("下线通知:[%1:%2]  %3").arg(IP).arg(Port).arg(time_stamp())));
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
    GpsReceiveView::Paragraph paragraph {
        {QStringLiteral("[%1:%2]  %3").arg(IP).arg(Port).arg(time_stamp())
                + QChar(QChar::LineSeparator),
            kPeerColor}};
    paragraph += chunkParts(chunk, false);
    appendView(paragraph);
    gps_parse(chunk);
}

// ------------------------------------------------------------ receive view

void GpsTab::appendView(const GpsReceiveView::Paragraph &paragraph)
{
    m_view->append(paragraph);
    scheduleScreen();
}

// The first change after a quiet spell shows at once; later ones wait for
// the next screen update.
void GpsTab::scheduleScreen()
{
    if (m_screenTimer->isActive())
        return;
    const qint64 wait = m_screenClock.isValid() ? kScreenMs - m_screenClock.elapsed() : 0;
    m_screenTimer->start(int(qBound<qint64>(0, wait, kScreenMs)));
}

// The screen update: everything the steps changed since the last one, in
// one repaint; the marker only while the map can be seen.
void GpsTab::showPending()
{
    m_screenClock.start();
    m_view->flush();
    for (auto it = m_pendingLabels.cbegin(); it != m_pendingLabels.cend(); ++it)
        it.key()->setText(it.value());
    m_pendingLabels.clear();
    if (m_pendingPosition.isEmpty() || !m_mapView || !m_mapView->isVisible())
        return;
    if (m_mapClock.isValid() && m_mapClock.elapsed() < kMapMs) {
        scheduleScreen();
        return;
    }
    m_mapClock.start();
    showPosition();
}

void GpsTab::notice(const QString &text)
{
    appendView(noticeParts(text));
}

void GpsTab::on_gps_com_currentIndexChanged(int index)
{
    ui->gps_com_stacked->setCurrentIndex(index);
}

void GpsTab::on_gps_cleanButton_clicked()
{
    m_view->clear();
}

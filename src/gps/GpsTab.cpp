#include "GpsTab.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "GpsReceiveView.h"
#include "GpsSource.h"
#include "GpxWriter.h"
#include "MapPage.h"
#include "Recorder.h"
#include "ReplayLink.h"
#include "SatellitePage.h"
#include "SerialPanel.h"
#include "SnapshotReply.h"
#include "TcpConnectLink.h"
#include "UdpLink.h"
#include "WebProfile.h"
#include "ui_GpsTab.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QSerialPort>
#include <QSettings>
#include <QTimer>
#include <QWebEngineView>

namespace {
// A board that keeps asking for pauses faster than they pass would make the
// steps after them lag ever further; past this many waiting steps the
// pauses are skipped until the queue has caught up.
constexpr int kCatchUp = 10000;
constexpr int kMaxScripts = 200;
const QString kMapUrl = QStringLiteral("qrc:/gps/map.html");
const QString kGroup = QStringLiteral("gps");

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

// "address:port" as the address and the port apart.
QString peerAddress(const QString &peer)
{
    return peer.left(peer.lastIndexOf(QLatin1Char(':')));
}

QString peerPort(const QString &peer)
{
    return peer.mid(peer.lastIndexOf(QLatin1Char(':')) + 1);
}

// A track point as the map page takes it: [latitude, longitude].
void appendPoint(QString &out, const TrackPoint &p)
{
    out += QLatin1Char('[');
    out += QString::number(p.latitude, 'f', 7);
    out += QLatin1Char(',');
    out += QString::number(p.longitude, 'f', 7);
    out += QLatin1Char(']');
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

    // The sources.
    m_source = new GpsSource(m_panel->port(), this);
    connect(m_panel, &SerialPanel::opened, m_source, &GpsSource::serialOpened);
    connect(m_panel, &SerialPanel::openStateChanged, this, &GpsTab::showSourceState);
    connect(m_source, &GpsSource::received, this, &GpsTab::sourceReceived);
    connect(m_source, &GpsSource::runStarted, this, &GpsTab::sourceStarted);
    connect(m_source, &GpsSource::runEnded, this, &GpsTab::sourceEnded);
    connect(m_source, &GpsSource::peerChanged, this, &GpsTab::peerChanged);
    connect(m_source, &GpsSource::stateChanged, this, &GpsTab::showSourceState);
    connect(m_source, &GpsSource::replayEnded, this, &GpsTab::replayEnded);
    connect(m_source, &GpsSource::discontinuity, this,
        [this] { dropUnfinished(tr("回放位置已改变")); });
    connect(m_source, &GpsSource::recordingStopped, this, [this](const QString &reason) {
        showRecording();
        Dialogs::critical(window(), tr("错误"), tr("录制已停止：%1").arg(reason));
    });
    const Link::Kind kinds[] = {Link::Kind::Serial, Link::Kind::TcpServer, Link::Kind::TcpClient,
        Link::Kind::Udp, Link::Kind::Replay};
    for (int i = 0; i < ui->gps_com->count(); ++i)
        ui->gps_com->setItemData(i, int(kinds[i]));
    ui->gps_tcp_port_s->setValue(6000);
    ui->gps_tcp_server_link->setText(tr("监听"));
    ui->gps_replay_speed->addItem(QStringLiteral("1×"), 1.0);
    ui->gps_replay_speed->addItem(QStringLiteral("10×"), 10.0);
    ui->gps_replay_speed->addItem(tr("最快"), 0.0);
    connect(
        ui->gps_tcp_client_host, &QLineEdit::editingFinished, this, &GpsTab::takeChoiceFromWidgets);
    for (QSpinBox *box : {ui->gps_tcp_port_s, ui->gps_tcp_client_port, ui->gps_udp_port})
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &GpsTab::takeChoiceFromWidgets);
    connect(ui->gps_tcp_client_link, &QPushButton::clicked, this, &GpsTab::openNetwork);
    connect(ui->gps_udp_link, &QPushButton::clicked, this, &GpsTab::openNetwork);
    connect(ui->gps_replay, &QPushButton::clicked, this, &GpsTab::replayClicked);
    connect(ui->gps_record, &QPushButton::clicked, this, &GpsTab::recordClicked);
    connect(ui->gps_replay_speed, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (ReplayLink *r = m_source->replay())
            r->setSpeed(ui->gps_replay_speed->currentData().toDouble());
    });
    connect(ui->gps_replay_pause, &QPushButton::toggled, this, [this](bool paused) {
        if (ReplayLink *r = m_source->replay())
            r->setPaused(paused);
        showReplay();
    });
    const auto seekToSlider = [this] {
        if (ReplayLink *r = m_source->replay()) {
            r->seek(quint64(ui->gps_replay_position->sliderPosition()) * 1000);
            m_replayEnded = r->atEnd();
        }
        showReplay();
    };
    connect(ui->gps_replay_position, &QSlider::sliderReleased, this, seekToSlider);
    // Clicks beside the handle and keys: the position is already moved.
    connect(ui->gps_replay_position, &QSlider::actionTriggered, this, [seekToSlider](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            seekToSlider();
    });
    m_sourceTimer = new QTimer(this);
    m_sourceTimer->setInterval(250);
    connect(m_sourceTimer, &QTimer::timeout, this, [this] {
        showRecording();
        showReplay();
    });
    showChoice();

    // What the area under the receive view shows, and the track.
    m_satellites = new SatellitePage(this);
    m_satellites->setGeometry(ui->gps_map_area->geometry());
    m_satellites->hide();
    m_expireTimer = new QTimer(this);
    m_expireTimer->setInterval(1000);
    connect(m_expireTimer, &QTimer::timeout, this, &GpsTab::expireSatellites);
    connect(ui->gps_view_map, &QToolButton::clicked, this, [this] { setView(View::Map); });
    connect(ui->gps_view_sky, &QToolButton::clicked, this, [this] { setView(View::Sky); });
    connect(ui->gps_view_signal, &QToolButton::clicked, this, [this] { setView(View::Signal); });
    connect(ui->gps_track_clear, &QToolButton::clicked, this, &GpsTab::clearTrack);
    connect(ui->gps_track_export, &QToolButton::clicked, this, &GpsTab::exportClicked);
    ui->gps_track_info->setText(tr("轨迹: %1 点").arg(0));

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
    showSourceState();
}

GpsTab::~GpsTab()
{
    disconnect(m_source, nullptr, this, nullptr);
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
    if (m_shown == View::Map)
        makeMap();
    ToolTab::showEvent(event);
    // What waited while the tab was hidden.
    scheduleScreen();
}

void GpsTab::setView(View view)
{
    m_shown = view;
    ui->gps_view_map->setChecked(view == View::Map);
    ui->gps_view_sky->setChecked(view == View::Sky);
    ui->gps_view_signal->setChecked(view == View::Signal);
    if (view == View::Map) {
        m_expireTimer->stop();
        m_satellites->hide();
        ui->gps_map_area->show();
        if (isVisible())
            makeMap();
    } else {
        m_satellites->setPlot(
            view == View::Sky ? SatellitePage::Plot::Sky : SatellitePage::Plot::Signal);
        ui->gps_map_area->hide();
        m_satellites->show();
        m_expireTimer->start();
        expireSatellites();
        showSatellites();
    }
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
    // A new page holds no track: what there is goes whole.
    m_trackWhole = !m_track.isEmpty();
    m_trackSent = 0;
    showTrack();
    showPosition();
    // A snapshot waiting for a page that did not load waits no longer for
    // a marker it will not draw. One that loaded waits on under the start's
    // bound: the first drawing, tiles and marker picture, can take seconds
    // on a busy machine.
    if (m_wait == Wait::Map && !ok)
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

void GpsTab::runTrackScript(const QString &script)
{
    if (!m_page || !m_pageReady)
        return;
    ++m_trackCalls;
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
    m_sentences.clear();
    m_parser.feed(chunk, actions, &m_sentences);
    if (m_parser.receivingFile())
        m_fileTimer->start();
    else
        m_fileTimer->stop();
    enqueue(actions);
    takeSentences();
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
    case GpsAction::WaitForMap: {
        if (m_queue.size() > kCatchUp || !m_mapView)
            break;
        // A page that is loading, or was not drawn while unseen, needs
        // longer for its first frame than one that is drawing already.
        const bool starting = !m_pageReady || !m_mapView->isVisible();
        drawHiddenMap(true);
        m_wait = Wait::Map;
        m_waitTimer->start(starting ? kMapStartMs : kMapWaitMs);
        break;
    }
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
    return m_source->mode() == GpsSource::Mode::Live;
}

void GpsTab::gps_source_send(const QByteArray &bytes)
{
    m_source->write(bytes);
}

Link::Kind GpsTab::chosenKind() const
{
    return Link::Kind(ui->gps_com->currentData().toInt());
}

void GpsTab::readLinkChoice(const QSettings &settings)
{
    m_source->setChoice(LinkChoice::read(settings, kGroup, m_source->choice()));
    showChoice();
}

void GpsTab::writeLinkChoice(QSettings &settings) const
{
    m_source->choice().write(settings, kGroup);
}

void GpsTab::takeChoiceFromWidgets()
{
    LinkChoice c = m_source->choice();
    if (chosenKind() != Link::Kind::Replay)
        c.kind = chosenKind();
    const QString host = ui->gps_tcp_client_host->text().trimmed();
    if (LinkChoice::isValidHost(host))
        c.clientHost = host;
    c.clientPort = quint16(ui->gps_tcp_client_port->value());
    c.serverPort = quint16(ui->gps_tcp_port_s->value());
    c.udpPort = quint16(ui->gps_udp_port->value());
    m_source->setChoice(c);
    if (ui->gps_tcp_client_host->text() != m_source->choice().clientHost)
        ui->gps_tcp_client_host->setText(m_source->choice().clientHost);
}

void GpsTab::showChoice()
{
    const LinkChoice &c = m_source->choice();
    const QSignalBlocker b1(ui->gps_tcp_port_s), b2(ui->gps_tcp_client_port), b3(ui->gps_udp_port);
    ui->gps_tcp_client_host->setText(c.clientHost);
    ui->gps_tcp_client_port->setValue(c.clientPort);
    ui->gps_tcp_port_s->setValue(c.serverPort);
    ui->gps_udp_port->setValue(c.udpPort);
    if (!m_source->isRunning() && chosenKind() != c.kind)
        ui->gps_com->setCurrentIndex(qMax(0, ui->gps_com->findData(int(c.kind))));
}

void GpsTab::on_gps_com_currentIndexChanged(int index)
{
    ui->gps_com_stacked->setCurrentIndex(index);
    if (!m_source->isRunning())
        takeChoiceFromWidgets();
    showSourceState();
}

// What the source controls say and allow, from the source's state.
void GpsTab::showSourceState()
{
    const GpsSource::Mode mode = m_source->mode();
    const bool idle = mode == GpsSource::Mode::Idle;
    const bool live = mode == GpsSource::Mode::Live;
    const bool replaying = mode == GpsSource::Mode::Replay;
    Link *link = m_source->link();
    ui->gps_com->setEnabled(idle && !m_panel->isOpen());

    const bool serverLive = live && m_runKind == Link::Kind::TcpServer;
    ui->gps_tcp_server_link->setText(serverLive ? tr("停止") : tr("监听"));
    ui->gps_tcp_port_s->setEnabled(idle);

    const bool clientLive = live && m_runKind == Link::Kind::TcpClient;
    ui->gps_tcp_client_link->setText(clientLive ? tr("断开") : tr("连接"));
    ui->gps_tcp_client_host->setEnabled(idle);
    ui->gps_tcp_client_port->setEnabled(idle);
    QString clientState;
    if (clientLive && link) {
        switch (link->state()) {
        case Link::State::Open:
            clientState = tr("已连接");
            break;
        case Link::State::Waiting:
            clientState = tr("等待重连") + QLatin1Char('\n') + link->lastError();
            break;
        default:
            clientState = tr("正在连接");
            break;
        }
    }
    ui->gps_tcp_client_state->setText(clientState);

    const bool udpLive = live && m_runKind == Link::Kind::Udp;
    ui->gps_udp_link->setText(udpLive ? tr("关闭") : tr("打开"));
    ui->gps_udp_port->setEnabled(idle);
    QString udpState;
    if (udpLive)
        udpState = m_source->peer().isEmpty()
            ? tr("等数据报")
            : tr("数据来自") + QLatin1Char('\n') + m_source->peer();
    ui->gps_udp_state->setText(udpState);

    ui->gps_replay->setText(replaying ? tr("停止回放") : tr("回放"));
    ui->gps_replay->setEnabled(idle || replaying);
    ui->gps_replay_pause->setEnabled(replaying);
    ui->gps_replay_position->setEnabled(replaying);
    ui->gps_record->setEnabled(!replaying);
    showRecording();
    showReplay();
    if (replaying || m_source->isRecording())
        m_sourceTimer->start();
    else
        m_sourceTimer->stop();
}

void GpsTab::sourceStarted()
{
    m_runKind = m_source->link() ? m_source->link()->kind() : Link::Kind::Serial;
    m_replayEnded = false;
    m_problemTold = false;
    dropUnfinished(QString());
}

void GpsTab::sourceEnded()
{
    QString reason;
    switch (m_runKind) {
    case Link::Kind::Serial:
        reason = tr("串口已关闭");
        break;
    case Link::Kind::TcpServer:
        reason = tr("停止监听");
        break;
    case Link::Kind::TcpClient:
        reason = tr("连接已断开");
        break;
    case Link::Kind::Udp:
        reason = tr("UDP端口已关闭");
        break;
    case Link::Kind::Replay:
        reason = tr("回放已停止");
        break;
    }
    dropUnfinished(reason);
}

// The far end changed: said in the receive view, and what the last one left
// unfinished goes.
void GpsTab::peerChanged(const QString &previous, const QString &current, const QString &reason)
{
    const QString now = time_stamp();
    QString why;
    switch (m_runKind) {
    case Link::Kind::TcpServer:
        if (!previous.isEmpty())
            notice(tr("下线通知:[%1:%2]  %3").arg(peerAddress(previous), peerPort(previous), now));
        if (!current.isEmpty())
            notice(tr("上线通知:[%1:%2]  %3").arg(peerAddress(current), peerPort(current), now));
        why = tr("客户端已下线");
        break;
    case Link::Kind::TcpClient:
        if (!previous.isEmpty())
            notice(tr("连接断开:[%1]  %2  %3").arg(previous, now, reason));
        if (!current.isEmpty())
            notice(tr("已连接:[%1]  %2").arg(current, now));
        why = tr("连接已断开");
        break;
    case Link::Kind::Udp:
        if (!current.isEmpty())
            notice(tr("数据来自:[%1]  %2").arg(current, now));
        why = tr("发送方已改变");
        break;
    case Link::Kind::Serial:
    case Link::Kind::Replay:
        why = tr("串口已关闭");
        break;
    }
    dropUnfinished(why);
    showSourceState();
}

// Forgets what the source left unfinished: a sentence, a file, a fix.
void GpsTab::dropUnfinished(const QString &reason)
{
    GpsActions actions;
    m_parser.clear(reason, actions);
    m_fileTimer->stop();
    enqueue(actions);
    if (const auto point = m_fixes.flush())
        addTrackPoint(*point);
    m_fixes.clear();
}

void GpsTab::sourceReceived(const QByteArray &bytes)
{
    if (m_runKind == Link::Kind::TcpServer) {
        // Who sent it and when, then the text; hex does not apply here.
        const QString peer = m_source->peer();
        GpsReceiveView::Paragraph paragraph {
            {QStringLiteral("[%1:%2]  %3").arg(peerAddress(peer), peerPort(peer), time_stamp())
                    + QChar(QChar::LineSeparator),
                kPeerColor}};
        paragraph += chunkParts(bytes, false);
        appendView(paragraph);
    } else {
        appendView(chunkParts(bytes, ui->checkBox_gps_re16->isChecked()));
    }
    gps_parse(bytes);
}

void GpsTab::on_gps_tcp_server_link_clicked()
{
    if (m_source->mode() == GpsSource::Mode::Idle) {
        takeChoiceFromWidgets();
        LinkChoice c = m_source->choice();
        c.kind = Link::Kind::TcpServer;
        m_source->setChoice(c);
        QString why;
        if (m_source->openLive(&why))
            notice(tr("监听成功"));
        else
            // Say why, and leave the source switch free: there is nothing to stop.
            notice(tr("监听失败,原因:%1").arg(why));
    } else if (m_source->mode() == GpsSource::Mode::Live && m_runKind == Link::Kind::TcpServer) {
        m_source->close();
        notice(tr("停止监听成功"));
    }
    showSourceState();
}

// The open buttons of the TCP client and UDP pages.
void GpsTab::openNetwork()
{
    const Link::Kind kind = sender() == ui->gps_udp_link ? Link::Kind::Udp : Link::Kind::TcpClient;
    if (m_source->mode() == GpsSource::Mode::Live && m_runKind == kind) {
        m_source->close();
        notice(kind == Link::Kind::Udp ? tr("UDP端口已关闭") : tr("已断开"));
        showSourceState();
        return;
    }
    if (m_source->mode() != GpsSource::Mode::Idle)
        return;
    takeChoiceFromWidgets();
    LinkChoice c = m_source->choice();
    c.kind = kind;
    m_source->setChoice(c);
    QString why;
    if (!m_source->openLive(&why)) {
        notice(tr("无法打开UDP端口%1：%2").arg(c.udpPort).arg(why));
    } else if (kind == Link::Kind::Udp) {
        auto *udp = qobject_cast<UdpLink *>(m_source->link());
        notice(tr("UDP端口%1已打开").arg(udp ? udp->boundPort() : c.udpPort));
    } else {
        notice(tr("正在连接 %1:%2").arg(c.clientHost).arg(c.clientPort));
    }
    showSourceState();
}

// ------------------------------------------------------- recording, replay

void GpsTab::recordClicked()
{
    if (m_source->isRecording() || m_source->isRecordingArmed()) {
        m_source->stopRecording();
        showSourceState();
        return;
    }
    const QString dir = m_lastDir.isEmpty() ? QDir::currentPath() : m_lastDir;
    QString path = Dialogs::saveFileName(window(), tr("录制到文件"),
        QDir(dir).filePath(
            QStringLiteral("gps-%1.pcapng")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))),
        tr("录制文件(*.pcapng)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pcapng");
    m_lastDir = QFileInfo(path).absolutePath();
    QString why;
    if (!m_source->startRecording(path, &why))
        Dialogs::critical(window(), tr("错误"),
            tr("录制文件%1未能创建：%2").arg(QDir::toNativeSeparators(path), why));
    showSourceState();
}

void GpsTab::showRecording()
{
    QString text, tip;
    const Recorder &r = m_source->recorder();
    const QString size = data_size_text(r.fileSize());
    if (m_source->isRecordingArmed()) {
        text = tr("打开后开始录制");
        tip = QDir::toNativeSeparators(m_source->recordingPath());
    } else if (r.isRecording()) {
        text = tr("已录制 %1").arg(size);
        tip = QDir::toNativeSeparators(r.fileName());
    } else if (!m_source->recordingPath().isEmpty()) {
        text = r.error().isEmpty() ? tr("已保存 %1").arg(size) : tr("录制已停止");
        tip = QDir::toNativeSeparators(m_source->recordingPath());
        if (!r.error().isEmpty())
            tip += QLatin1Char('\n') + r.error();
    }
    ui->gps_record->setText(
        m_source->isRecording() || m_source->isRecordingArmed() ? tr("停止录制") : tr("录制"));
    ui->gps_record_info->setText(text);
    ui->gps_record_info->setToolTip(tip);
}

void GpsTab::replayClicked()
{
    if (m_source->mode() == GpsSource::Mode::Replay) {
        m_source->close();
        notice(tr("回放已停止"));
        showSourceState();
        return;
    }
    if (m_source->mode() != GpsSource::Mode::Idle)
        return;
    const QString path = Dialogs::openFileName(window(), tr("选择录制文件"), m_lastDir,
        tr("录制文件(*.pcapng)") + QStringLiteral(";;") + Dialogs::allFilesFilter());
    if (path.isEmpty())
        return;
    m_lastDir = QFileInfo(path).absolutePath();
    {
        const QSignalBlocker quiet(ui->gps_replay_pause);
        ui->gps_replay_pause->setChecked(false);
    }
    QString why;
    if (!m_source->startReplay(path, ui->gps_replay_speed->currentData().toDouble(), &why)) {
        Dialogs::critical(window(), tr("错误"), why);
        showSourceState();
        return;
    }
    notice(tr("回放 %1").arg(QDir::toNativeSeparators(path)));
    showSourceState();
}

void GpsTab::replayEnded(const QString &problem)
{
    m_replayEnded = true;
    notice(problem.isEmpty() ? tr("回放结束") : tr("回放到文件损坏处为止：%1").arg(problem));
    showReplay();
    // Once per replay, also when the user goes back and plays it again.
    if (!problem.isEmpty() && !m_problemTold) {
        m_problemTold = true;
        Dialogs::critical(window(), tr("错误"), problem);
    }
}

void GpsTab::showReplay()
{
    ReplayLink *r = m_source->replay();
    ui->gps_replay_pause->setText(ui->gps_replay_pause->isChecked() ? tr("继续") : tr("暂停"));
    if (!r) {
        ui->gps_replay_file->clear();
        ui->gps_replay_time->clear();
        ui->gps_replay_state->clear();
        return;
    }
    const QString file = QFileInfo(r->file()).fileName();
    ui->gps_replay_file->setText(ui->gps_replay_file->fontMetrics().elidedText(
        file, Qt::ElideMiddle, ui->gps_replay_file->width()));
    ui->gps_replay_file->setToolTip(QDir::toNativeSeparators(r->file()));
    QString state;
    if (!r->problemText().isEmpty())
        state = m_replayEnded ? tr("已回放到文件损坏处") : tr("文件有损坏，只回放完好的部分");
    else if (m_replayEnded)
        state = tr("回放结束");
    else if (r->isPaused())
        state = tr("已暂停");
    else
        state = tr("正在回放");
    ui->gps_replay_state->setText(state);
    ui->gps_replay_state->setToolTip(r->problemText());

    const quint64 duration = r->durationUs();
    const quint64 position = r->positionUs();
    ui->gps_replay_time->setText(clock_text(position) + QLatin1Char('/') + clock_text(duration));
    QSlider *slider = ui->gps_replay_position;
    if (slider->isSliderDown())
        return;
    const QSignalBlocker quiet(slider);
    slider->setRange(0, int(qMin<quint64>(duration / 1000, INT_MAX)));
    slider->setPageStep(qMax(1, slider->maximum() / 10));
    slider->setValue(int(qMin<quint64>(position / 1000, INT_MAX)));
}

// --------------------------------------------------- satellites and track

// The checked sentences the parser found feed the satellites and the track.
void GpsTab::takeSentences()
{
    if (m_sentences.isEmpty())
        return;
    const quint64 readUs = m_source->readTimeUs();
    const qint64 nowMs = qint64((readUs ? readUs : m_source->clockUs()) / 1000);
    bool skyChanged = false;
    for (const NmeaSentence &s : qAsConst(m_sentences)) {
        if (m_sky.apply(s, nowMs))
            skyChanged = true;
        if (const auto point = m_fixes.apply(s))
            addTrackPoint(*point);
    }
    if (skyChanged && m_satellites->isVisible())
        scheduleScreen();
}

void GpsTab::addTrackPoint(const TrackPoint &point)
{
    // Older points thinned: the map's track is drawn anew.
    if (m_track.append(point))
        m_trackWhole = true;
    scheduleScreen();
}

bool GpsTab::trackPending() const
{
    return m_trackWhole || m_track.appended() != m_trackSent;
}

// The track's new points to the map page, or the whole track when the page
// holds another one; the newest point carries the heading.
void GpsTab::showTrack()
{
    if (!m_pageReady || !trackPending())
        return;
    const QVector<TrackPoint> &points = m_track.points();
    const int fresh = m_trackWhole
        ? points.size()
        : int(qMin<quint64>(m_track.appended() - m_trackSent, quint64(points.size())));
    QString script = m_trackWhole ? QStringLiteral("track_set([") : QStringLiteral("track_add([");
    script.reserve(script.size() + fresh * 26 + 64);
    for (int i = points.size() - fresh; i < points.size(); ++i) {
        if (i > points.size() - fresh)
            script += QLatin1Char(',');
        appendPoint(script, points.at(i));
    }
    const TrackPoint newest = points.isEmpty() ? TrackPoint() : points.last();
    const auto known
        = [](float v) { return qIsNaN(v) ? QStringLiteral("-1") : QString::number(v); };
    script += QStringLiteral("],%1,%2);").arg(known(newest.course), known(newest.speed));
    m_trackSent = m_track.appended();
    m_trackWhole = false;
    runTrackScript(script);
}

void GpsTab::clearTrack()
{
    m_track.clear();
    m_trackSent = 0;
    m_trackWhole = true;
    scheduleScreen();
}

void GpsTab::exportClicked()
{
    const QString dir = m_lastDir.isEmpty() ? QDir::currentPath() : m_lastDir;
    QString path = Dialogs::saveFileName(window(), tr("导出GPX"),
        QDir(dir).filePath(
            QStringLiteral("track-%1.gpx")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))),
        tr("GPX文件(*.gpx)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".gpx");
    m_lastDir = QFileInfo(path).absolutePath();
    exportTrack(path);
}

bool GpsTab::exportTrack(const QString &path)
{
    QString error;
    if (!GpxWriter::save(m_track.points(), path, &error, QStringLiteral("Marlune"))) {
        Dialogs::critical(window(), tr("错误"),
            tr("GPX文件%1未能保存：%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    notice(
        tr("轨迹已导出到 %1（%2 个点）").arg(QDir::toNativeSeparators(path)).arg(m_track.size()));
    return true;
}

void GpsTab::expireSatellites()
{
    if (m_sky.expire(qint64(m_source->clockUs() / 1000)))
        scheduleScreen();
}

void GpsTab::showSatellites()
{
    if (m_satellites->isVisible() && m_satellites->shownRevision() != m_sky.revision())
        m_satellites->showModel(m_sky);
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
// one repaint; the satellites, the marker and the track only while they can
// be seen.
void GpsTab::showPending()
{
    m_screenClock.start();
    m_view->flush();
    for (auto it = m_pendingLabels.cbegin(); it != m_pendingLabels.cend(); ++it)
        it.key()->setText(it.value());
    m_pendingLabels.clear();
    const QString trackInfo = tr("轨迹: %1 点").arg(m_track.size());
    if (ui->gps_track_info->text() != trackInfo)
        ui->gps_track_info->setText(trackInfo);
    showSatellites();
    if ((m_pendingPosition.isEmpty() && !trackPending()) || !m_mapView || !m_mapView->isVisible())
        return;
    if (m_mapClock.isValid() && m_mapClock.elapsed() < kMapMs) {
        scheduleScreen();
        return;
    }
    m_mapClock.start();
    showTrack();
    showPosition();
}

void GpsTab::notice(const QString &text)
{
    appendView(noticeParts(text));
}

void GpsTab::on_gps_cleanButton_clicked()
{
    m_view->clear();
}

#include "LinkPanel.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "Recorder.h"
#include "ReplayLink.h"
#include "SerialLink.h"
#include "SerialPanel.h"
#include "TcpConnectLink.h"
#include "TcpListenLink.h"
#include "UdpLink.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QSpinBox *portBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(1, 65535);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}
} // namespace

LinkPanel::LinkPanel(
    SerialPanel *serial, QWidget *serialGroup, const QString &prefix, QWidget *parent)
    : QGroupBox(tr("数据来源"), parent)
    , m_serial(serial)
    , m_serialGroup(serialGroup)
    , m_serialLink(new SerialLink(serial->port(), this))
    , m_recorder(new Recorder(this))
    , m_refresh(new QTimer(this))
{
    setObjectName(prefix + QStringLiteral("link_group"));
    m_epochUs = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
    m_clock.start();
    buildWidgets(prefix);

    connect(m_serial, &SerialPanel::opened, this, &LinkPanel::serialOpened);
    connect(m_serialLink, &Link::stateChanged, this, &LinkPanel::serialStateChanged);
    connect(m_serialLink, &Link::received, this, &LinkPanel::onReceived);
    connect(m_recorder, &Recorder::stopped, this, &LinkPanel::recordingStopped);
    m_refresh->setInterval(250);
    connect(m_refresh, &QTimer::timeout, this, &LinkPanel::refresh);
    showChoice();
    refresh();
}

LinkPanel::~LinkPanel()
{
    // The port's owner may close it after this panel is gone.
    m_serialLink->disconnect(this);
}

void LinkPanel::buildWidgets(const QString &prefix)
{
    const auto named = [&prefix](QWidget *w, const char *name) {
        w->setObjectName(prefix + QLatin1String(name));
        return w;
    };
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(3);

    m_pages = new QStackedWidget(this);
    named(m_pages, "link_pages");
    outer->addWidget(m_pages);

    // Live: the kind, its address, open and what the link is doing.
    auto *live = new QWidget;
    named(live, "link_live_page");
    auto *liveGrid = new QGridLayout(live);
    liveGrid->setContentsMargins(0, 0, 0, 0);
    liveGrid->setSpacing(3);
    m_kind = new QComboBox(live);
    named(m_kind, "link_kind");
    m_kind->addItem(tr("串口"), int(Link::Kind::Serial));
    m_kind->addItem(tr("TCP客户端"), int(Link::Kind::TcpClient));
    m_kind->addItem(tr("TCP服务器"), int(Link::Kind::TcpServer));
    m_kind->addItem(tr("UDP"), int(Link::Kind::Udp));
    liveGrid->addWidget(m_kind, 0, 0);

    m_fields = new QStackedWidget(live);
    named(m_fields, "link_fields");
    const auto portRow = [&](QWidget *page, QSpinBox *box, const char *labelName) {
        auto *row = new QHBoxLayout;
        row->setSpacing(3);
        auto *label = new QLabel(tr("端口:"), page);
        named(label, labelName);
        row->addWidget(label);
        row->addWidget(box, 1);
        return row;
    };
    auto *serialPage = new QWidget;
    named(serialPage, "link_serial_page");
    m_fields->addWidget(serialPage);

    auto *clientPage = new QWidget;
    named(clientPage, "link_client_page");
    auto *client = new QVBoxLayout(clientPage);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(3);
    m_host = new QLineEdit(clientPage);
    named(m_host, "link_host");
    m_host->setToolTip(tr("开发板（或它的无线模块）的地址"));
    client->addWidget(m_host);
    m_clientPort = portBox(clientPage, prefix + QStringLiteral("link_client_port"));
    client->addLayout(portRow(clientPage, m_clientPort, "link_client_port_label"));
    m_fields->addWidget(clientPage);

    auto *serverPage = new QWidget;
    named(serverPage, "link_server_page");
    auto *server = new QVBoxLayout(serverPage);
    server->setContentsMargins(0, 0, 0, 0);
    m_serverPort = portBox(serverPage, prefix + QStringLiteral("link_server_port"));
    m_serverPort->setToolTip(tr("在这个端口等开发板连接，一次一块"));
    server->addLayout(portRow(serverPage, m_serverPort, "link_server_port_label"));
    server->addStretch();
    m_fields->addWidget(serverPage);

    auto *udpPage = new QWidget;
    named(udpPage, "link_udp_page");
    auto *udp = new QVBoxLayout(udpPage);
    udp->setContentsMargins(0, 0, 0, 0);
    m_udpPort = portBox(udpPage, prefix + QStringLiteral("link_udp_port"));
    m_udpPort->setToolTip(tr("在这个端口接收数据报，回复发给最后的发送方"));
    udp->addLayout(portRow(udpPage, m_udpPort, "link_udp_port_label"));
    udp->addStretch();
    m_fields->addWidget(udpPage);
    liveGrid->addWidget(m_fields, 1, 0);

    m_open = new QPushButton(live);
    named(m_open, "link_open");
    liveGrid->addWidget(m_open, 2, 0);
    m_state = new QLabel(live);
    named(m_state, "link_state");
    m_state->setWordWrap(true);
    m_state->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines of room, so that the panel keeps its shape as texts change.
    m_state->setMinimumHeight(2 * m_state->fontMetrics().lineSpacing());
    liveGrid->addWidget(m_state, 3, 0);
    liveGrid->setRowStretch(3, 1);
    m_pages->addWidget(live);

    // Replay: the file, speed, pause, one step and the position.
    auto *replayPage = new QWidget;
    named(replayPage, "link_replay_page");
    auto *replayGrid = new QGridLayout(replayPage);
    replayGrid->setContentsMargins(0, 0, 0, 0);
    replayGrid->setSpacing(3);
    m_replayFile = new QLabel(replayPage);
    named(m_replayFile, "replay_file");
    replayGrid->addWidget(m_replayFile, 0, 0, 1, 2);
    m_speed = new QComboBox(replayPage);
    named(m_speed, "replay_speed");
    m_speed->addItem(QStringLiteral("1×"), 1.0);
    m_speed->addItem(QStringLiteral("10×"), 10.0);
    m_speed->addItem(tr("最快"), 0.0);
    m_speed->setToolTip(tr("回放速度"));
    replayGrid->addWidget(m_speed, 1, 0);
    m_pause = new QPushButton(tr("暂停"), replayPage);
    named(m_pause, "replay_pause");
    m_pause->setCheckable(true);
    replayGrid->addWidget(m_pause, 1, 1);
    m_step = new QPushButton(tr("单步"), replayPage);
    named(m_step, "replay_step");
    m_step->setToolTip(tr("暂停，再送出下一次读到的数据"));
    replayGrid->addWidget(m_step, 2, 0, 1, 2);
    m_position = new QSlider(Qt::Horizontal, replayPage);
    named(m_position, "replay_position");
    m_position->setToolTip(tr("回放位置"));
    replayGrid->addWidget(m_position, 3, 0, 1, 2);
    m_time = new QLabel(replayPage);
    named(m_time, "replay_time");
    replayGrid->addWidget(m_time, 4, 0, 1, 2);
    m_replayState = new QLabel(replayPage);
    named(m_replayState, "replay_state");
    m_replayState->setWordWrap(true);
    m_replayState->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    replayGrid->addWidget(m_replayState, 5, 0, 1, 2);
    replayGrid->setRowStretch(5, 1);
    m_pages->addWidget(replayPage);

    m_record = new QPushButton(this);
    named(m_record, "record");
    m_record->setToolTip(tr("把收到的每个字节连同到达时间写入录制文件（pcapng）"));
    outer->addWidget(m_record);
    m_recordInfo = new QLabel(this);
    named(m_recordInfo, "record_info");
    outer->addWidget(m_recordInfo);
    m_replayButton = new QPushButton(this);
    named(m_replayButton, "replay");
    m_replayButton->setToolTip(tr("把录制文件当作数据来源回放"));
    outer->addWidget(m_replayButton);
    outer->addStretch(1);

    connect(m_kind, qOverload<int>(&QComboBox::currentIndexChanged), this, &LinkPanel::kindChosen);
    connect(m_host, &QLineEdit::editingFinished, this, [this] {
        const QString host = m_host->text().trimmed();
        if (LinkChoice::isValidHost(host))
            m_choice.clientHost = host;
        m_host->setText(m_choice.clientHost);
    });
    connect(m_clientPort, qOverload<int>(&QSpinBox::valueChanged), this,
        [this](int v) { m_choice.clientPort = quint16(v); });
    connect(m_serverPort, qOverload<int>(&QSpinBox::valueChanged), this,
        [this](int v) { m_choice.serverPort = quint16(v); });
    connect(m_udpPort, qOverload<int>(&QSpinBox::valueChanged), this,
        [this](int v) { m_choice.udpPort = quint16(v); });
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (m_mode == Mode::Live)
            closeLive();
        else
            openLive();
    });
    connect(m_record, &QPushButton::clicked, this, &LinkPanel::recordClicked);
    connect(m_replayButton, &QPushButton::clicked, this, &LinkPanel::replayClicked);
    connect(m_speed, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (ReplayLink *r = replay())
            r->setSpeed(m_speed->currentData().toDouble());
    });
    connect(m_pause, &QPushButton::toggled, this, [this](bool paused) {
        if (ReplayLink *r = replay())
            r->setPaused(paused);
        refresh();
    });
    connect(m_step, &QPushButton::clicked, this, &LinkPanel::step);
    const auto seekToSlider = [this] {
        if (ReplayLink *r = replay()) {
            r->seek(quint64(m_position->sliderPosition()) * 1000);
            m_replayEnded = r->atEnd();
        }
        refresh();
    };
    connect(m_position, &QSlider::sliderReleased, this, seekToSlider);
    // Clicks beside the handle and keys: the position is already moved.
    connect(m_position, &QSlider::actionTriggered, this, [seekToSlider](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            seekToSlider();
    });
}

void LinkPanel::setChoice(const LinkChoice &choice)
{
    if (m_mode != Mode::Idle)
        return;
    m_choice = choice;
    if (m_choice.kind == Link::Kind::Replay)
        m_choice.kind = Link::Kind::Serial;
    showChoice();
    refresh();
    emit sourceChanged();
}

void LinkPanel::showChoice()
{
    const QSignalBlocker b1(m_kind), b2(m_clientPort), b3(m_serverPort), b4(m_udpPort);
    m_kind->setCurrentIndex(qMax(0, m_kind->findData(int(m_choice.kind))));
    m_fields->setCurrentIndex(m_kind->currentIndex());
    m_host->setText(m_choice.clientHost);
    m_clientPort->setValue(m_choice.clientPort);
    m_serverPort->setValue(m_choice.serverPort);
    m_udpPort->setValue(m_choice.udpPort);
}

void LinkPanel::kindChosen(int index)
{
    if (index < 0 || m_mode != Mode::Idle)
        return;
    m_choice.kind = Link::Kind(m_kind->itemData(index).toInt());
    m_fields->setCurrentIndex(index);
    refresh();
    emit sourceChanged();
}

QString LinkPanel::sourceText() const
{
    return m_mode == Mode::Replay ? tr("回放") : m_kind->currentText();
}

ReplayLink *LinkPanel::replay() const
{
    return m_mode == Mode::Replay ? static_cast<ReplayLink *>(m_link) : nullptr;
}

void LinkPanel::setRecordingProperties(std::function<LinkProperties()> extra)
{
    m_extraProperties = std::move(extra);
}

void LinkPanel::setStepper(
    const QString &text, const QString &toolTip, std::function<bool(ReplayLink *)> step)
{
    m_step->setText(text);
    m_step->setToolTip(toolTip);
    m_stepper = std::move(step);
}

qint64 LinkPanel::write(const QByteArray &bytes)
{
    return canWrite() && m_link ? m_link->write(bytes) : -1;
}

qint64 LinkPanel::bytesToWrite() const
{
    return m_link ? m_link->bytesToWrite() : 0;
}

quint64 LinkPanel::nowUs() const
{
    return m_epochUs + quint64(m_clock.nsecsElapsed() / 1000);
}

// ---- runs ------------------------------------------------------------------

void LinkPanel::serialOpened()
{
    if (m_choice.kind == Link::Kind::Serial && m_mode == Mode::Idle) {
        m_serialLink->open();
        return;
    }
    // The panel re-opened a lost port by itself while another source is in
    // use: it is closed again, after the panel has finished opening it.
    QTimer::singleShot(0, this, [this] {
        if (m_serial->isOpen() && (m_choice.kind != Link::Kind::Serial || m_mode != Mode::Idle)
            && m_link != m_serialLink)
            m_serial->onOpenCloseButtonClicked();
    });
}

void LinkPanel::serialStateChanged()
{
    if (m_serialLink->state() == Link::State::Open && m_mode == Mode::Idle
        && m_choice.kind == Link::Kind::Serial)
        beginRun(m_serialLink, Mode::Live);
    else if (!m_serialLink->isActive() && m_link == m_serialLink)
        endRun();
}

void LinkPanel::openLive()
{
    if (m_mode != Mode::Idle || m_choice.kind == Link::Kind::Serial)
        return;
    Link *link = m_choice.createLink(nullptr, this);
    connect(link, &Link::received, this, &LinkPanel::onReceived);
    connect(link, &Link::stateChanged, this, &LinkPanel::showState);
    if (auto *server = qobject_cast<TcpListenLink *>(link))
        connect(server, &TcpListenLink::peerChanged, this, &LinkPanel::showState);
    if (auto *udp = qobject_cast<UdpLink *>(link))
        connect(udp, &UdpLink::peerChanged, this, &LinkPanel::showState);
    link->open();
    if (!link->isActive()) {
        const QString why = link->lastError();
        const Link::Kind kind = link->kind();
        delete link;
        refresh();
        Dialogs::information(window(), tr("出错啦！"),
            kind == Link::Kind::Udp
                ? tr("无法打开UDP端口%1：%2").arg(m_choice.udpPort).arg(why)
                : tr("无法监听TCP端口%1：%2").arg(m_choice.serverPort).arg(why));
        return;
    }
    beginRun(link, Mode::Live);
}

void LinkPanel::closeLive()
{
    if (m_mode != Mode::Live || !m_link || m_link == m_serialLink)
        return;
    Link *link = m_link;
    link->close(); // what is still there is delivered first
    endRun();
    link->deleteLater();
}

bool LinkPanel::startReplay(const QString &path)
{
    if (m_mode != Mode::Idle)
        return false;
    m_lastDir = QFileInfo(path).absolutePath();
    auto *r = new ReplayLink(this);
    r->setFile(path);
    r->setSpeed(m_speed->currentData().toDouble());
    {
        const QSignalBlocker quiet(m_pause);
        m_pause->setChecked(false);
    }
    connect(r, &Link::received, this, &LinkPanel::onReceived);
    connect(r, &ReplayLink::ended, this, &LinkPanel::replayEnded);
    connect(r, &ReplayLink::discontinuity, this, &LinkPanel::discontinuity);
    r->open();
    // Damage before the first record leaves nothing to play.
    if (r->state() != Link::State::Open || (r->recordCount() == 0 && !r->problemText().isEmpty())) {
        const QString why = r->state() == Link::State::Open ? r->problemText() : r->lastError();
        delete r;
        Dialogs::critical(window(), tr("错误"), why);
        refresh();
        return false;
    }
    m_replayProblem = r->problemText();
    beginRun(r, Mode::Replay);
    return true;
}

void LinkPanel::stopReplay()
{
    ReplayLink *r = replay();
    if (!r)
        return;
    r->close();
    endRun();
    r->deleteLater();
}

void LinkPanel::beginRun(Link *link, Mode mode)
{
    m_link = link;
    m_mode = mode;
    m_readUs = 0;
    m_replayEnded = false;
    m_problemTold = false;
    if (mode != Mode::Replay)
        m_replayProblem.clear();
    emit started();
    startArmedRecording();
    emit runningChanged(true);
    emit sourceChanged();
    refresh();
}

void LinkPanel::endRun()
{
    if (m_recorder->isRecording())
        m_recorder->stop();
    m_link = nullptr;
    m_mode = Mode::Idle;
    emit stopped();
    emit runningChanged(false);
    emit sourceChanged();
    refresh();
}

void LinkPanel::onReceived(const QByteArray &bytes)
{
    if (sender() != m_link)
        return;
    m_readUs = m_mode == Mode::Replay ? replay()->readTimeUs() : nowUs();
    if (m_recorder->isRecording())
        m_recorder->append(bytes, m_readUs);
    emit received(bytes);
}

// ---- recording -------------------------------------------------------------

QString LinkPanel::suggestedPath() const
{
    const QString dir = m_lastDir.isEmpty() ? QDir::currentPath() : m_lastDir;
    return QDir(dir).filePath(
        QStringLiteral("%1-%2.pcapng")
            .arg(m_stem, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

bool LinkPanel::startRecording(const QString &path)
{
    if (m_mode == Mode::Replay || path.isEmpty())
        return false;
    m_lastDir = QFileInfo(path).absolutePath();
    m_armedPath = path;
    startArmedRecording();
    refresh();
    return m_mode == Mode::Idle ? true : m_recorder->isRecording();
}

void LinkPanel::startArmedRecording()
{
    if (m_armedPath.isEmpty() || m_mode != Mode::Live || !m_link)
        return;
    const QString path = m_armedPath;
    m_armedPath.clear();
    LinkProperties properties = m_link->properties();
    if (m_extraProperties)
        properties += m_extraProperties();
    m_lastRecording = path;
    if (!m_recorder->start(path, properties))
        Dialogs::critical(window(), tr("错误"),
            tr("录制文件%1未能创建：%2").arg(QDir::toNativeSeparators(path), m_recorder->error()));
}

void LinkPanel::stopRecording()
{
    m_armedPath.clear();
    m_recorder->stop();
    refresh();
}

void LinkPanel::recordClicked()
{
    if (m_recorder->isRecording() || isRecordingArmed()) {
        stopRecording();
        return;
    }
    QString path = Dialogs::saveFileName(
        window(), tr("录制到文件"), suggestedPath(), tr("录制文件(*.pcapng)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pcapng");
    startRecording(path);
}

void LinkPanel::recordingStopped(const QString &reason)
{
    refresh();
    Dialogs::critical(window(), tr("错误"), tr("录制已停止：%1").arg(reason));
}

// ---- replay ----------------------------------------------------------------

void LinkPanel::replayClicked()
{
    if (m_mode == Mode::Replay) {
        stopReplay();
        return;
    }
    if (m_mode != Mode::Idle)
        return;
    const QString path = Dialogs::openFileName(window(), tr("选择录制文件"), m_lastDir,
        tr("录制文件(*.pcapng)") + QStringLiteral(";;") + Dialogs::allFilesFilter());
    if (!path.isEmpty())
        startReplay(path);
}

void LinkPanel::replayEnded(const QString &problem)
{
    m_replayEnded = true;
    refresh();
    // Once per replay, also when the user goes back and plays it again.
    if (!problem.isEmpty() && !m_problemTold) {
        m_problemTold = true;
        Dialogs::critical(window(), tr("错误"), problem);
    }
}

void LinkPanel::step()
{
    ReplayLink *r = replay();
    if (!r)
        return;
    m_pause->setChecked(true);
    if (m_stepper)
        m_stepper(r);
    else
        r->stepRecord();
    m_replayEnded = r->atEnd();
    refresh();
}

// ---- what the widgets show -------------------------------------------------

void LinkPanel::refresh()
{
    const bool idle = m_mode == Mode::Idle;
    const bool replaying = m_mode == Mode::Replay;
    const Link::Kind kind = m_choice.kind;
    m_pages->setCurrentIndex(replaying ? 1 : 0);
    m_kind->setEnabled(idle);
    m_fields->setEnabled(idle);
    m_open->setVisible(kind != Link::Kind::Serial);
    const bool live = m_mode == Mode::Live;
    switch (kind) {
    case Link::Kind::TcpClient:
        m_open->setText(live ? tr("断开") : tr("连接"));
        break;
    case Link::Kind::TcpServer:
        m_open->setText(live ? tr("停止监听") : tr("监听"));
        break;
    default:
        m_open->setText(live ? tr("关闭") : tr("打开"));
        break;
    }
    m_open->setEnabled(!replaying);
    if (m_serialGroup)
        m_serialGroup->setEnabled(kind == Link::Kind::Serial && !replaying);

    const bool recording = m_recorder->isRecording();
    m_record->setText(recording || isRecordingArmed() ? tr("停止录制") : tr("录制"));
    m_record->setEnabled(!replaying);
    m_replayButton->setText(replaying ? tr("停止回放") : tr("回放"));
    m_replayButton->setEnabled(idle || replaying);
    m_pause->setText(m_pause->isChecked() ? tr("继续") : tr("暂停"));

    showState();
    showRecording();
    showReplayPosition();
    if (replaying || recording) {
        if (!m_refresh->isActive())
            m_refresh->start();
    } else {
        m_refresh->stop();
    }
}

void LinkPanel::showState()
{
    // What the link does, then whom or where, each on a line of its own:
    // an address or a device path has no place to wrap, so it is shortened
    // in the middle (the tool tip has it whole).
    QString what, detail;
    if (m_mode == Mode::Live && m_link) {
        const Link::State s = m_link->state();
        if (auto *client = qobject_cast<TcpConnectLink *>(m_link)) {
            detail = QStringLiteral("%1:%2").arg(client->host()).arg(client->port());
            if (s == Link::State::Open) {
                what = tr("已连接");
            } else if (s == Link::State::Waiting) {
                what = tr("等待重连");
                detail = client->lastError();
            } else {
                what = tr("正在连接");
            }
        } else if (auto *server = qobject_cast<TcpListenLink *>(m_link)) {
            what = s == Link::State::Open ? tr("开发板已连接") : tr("等开发板连接");
            detail = s == Link::State::Open ? server->peerText()
                                            : tr("端口 %1").arg(server->serverPort());
        } else if (auto *udp = qobject_cast<UdpLink *>(m_link)) {
            what = udp->peerText().isEmpty() ? tr("等数据报") : tr("收到数据报");
            detail
                = udp->peerText().isEmpty() ? tr("端口 %1").arg(udp->boundPort()) : udp->peerText();
        } else {
            what = tr("已打开");
            detail = m_link->displayName();
        }
    }
    const QString shortDetail = m_state->fontMetrics().elidedText(
        detail, Qt::ElideMiddle, m_state->contentsRect().width());
    m_state->setText(detail.isEmpty() ? what : what + QLatin1Char('\n') + shortDetail);
    m_state->setToolTip(detail.isEmpty() ? what : what + QLatin1Char('\n') + detail);

    if (ReplayLink *r = replay()) {
        const QString file = QFileInfo(r->file()).fileName();
        m_replayFile->setText(
            m_replayFile->fontMetrics().elidedText(file, Qt::ElideMiddle, m_replayFile->width()));
        m_replayFile->setToolTip(QDir::toNativeSeparators(r->file()));
        QString state;
        if (!m_replayProblem.isEmpty())
            state = m_replayEnded ? tr("已回放到文件损坏处") : tr("文件有损坏，只回放完好的部分");
        else if (m_replayEnded)
            state = tr("回放结束");
        else if (r->isPaused())
            state = tr("已暂停");
        else
            state = tr("正在回放");
        m_replayState->setText(state);
        m_replayState->setToolTip(m_replayProblem);
    }
}

void LinkPanel::showRecording()
{
    QString text, tip;
    const QString size = data_size_text(m_recorder->fileSize());
    if (isRecordingArmed()) {
        text = tr("打开后开始录制");
        tip = QDir::toNativeSeparators(m_armedPath);
    } else if (m_recorder->isRecording()) {
        text = tr("已录制 %1").arg(size);
        tip = QDir::toNativeSeparators(m_recorder->fileName());
    } else if (!m_lastRecording.isEmpty()) {
        text = m_recorder->error().isEmpty() ? tr("已保存 %1").arg(size) : tr("录制已停止");
        tip = QDir::toNativeSeparators(m_lastRecording);
        if (!m_recorder->error().isEmpty())
            tip += QLatin1Char('\n') + m_recorder->error();
    }
    m_recordInfo->setText(text);
    m_recordInfo->setToolTip(tip);
}

void LinkPanel::showReplayPosition()
{
    ReplayLink *r = replay();
    if (!r) {
        m_time->clear();
        return;
    }
    const quint64 duration = r->durationUs();
    const quint64 position = r->positionUs();
    m_time->setText(clock_text(position) + QStringLiteral("/") + clock_text(duration));
    if (m_position->isSliderDown())
        return;
    const QSignalBlocker quiet(m_position);
    m_position->setRange(0, int(qMin<quint64>(duration / 1000, INT_MAX)));
    m_position->setPageStep(qMax(1, m_position->maximum() / 10));
    m_position->setValue(int(qMin<quint64>(position / 1000, INT_MAX)));
}

#include "GsmTab.h"

#include "AtCatalogue.h"
#include "Dialogs.h"
#include "GsmCommands.h"
#include "GsmText.h"
#include "ReceiveView.h"
#include "SendSequence.h"
#include "SequencePage.h"
#include "SequenceRunner.h"
#include "SerialPanel.h"
#include "ui_GsmTab.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QTextBlock>
#include <QTime>
#include <QTimer>

using QueueStep = ModemCommandQueue::Step;
using After = ModemCommandQueue::After;

namespace {

const char kEsc = '\x1B';
// RING repeats every few seconds while a call waits; this long without one,
// the caller has given up even if no NO CARRIER came.
const int kRingQuietMs = 10000;

// The steps of the example sequence the editor starts with.
const char *const kExampleSteps = "send \"AT\\r\"\n"
                                  "wait \"OK\" 1s\n"
                                  "send \"AT+CSQ\\r\"\n"
                                  "wait \"+CSQ:\" 1s\n";

bool isAtCommand(const QByteArray &bytes)
{
    return bytes.left(2).toUpper() == "AT" && (bytes.endsWith('\r') || bytes.endsWith("\r\n"));
}

} // namespace

GsmTab::GsmTab(QWidget *parent) : ToolTab(parent), ui(new Ui::GsmTab)
{
    ui->setupUi(this);
    m_recvChoice = std::make_unique<ReceiveFileChoice>(ui->gsm_file_ck, ui->gsm_fileEdit,
        gsm_recvFile, [this](const QString &filter) { return chooseFile(filter); });
    SerialPanelWidgets w;
    w.portBox = ui->gsm_portBox;
    w.baudRateBox = ui->gsm_baudRateBox;
    w.dataBitsBox = ui->gsm_dataBitsBox;
    w.parityBox = ui->gsm_parityBox;
    w.stopBitsBox = ui->gsm_stopBitsBox;
    w.openCloseButton = ui->gsm_OpenCloseButton;
    m_panel = new SerialPanel(w, SerialPanel::Kind::Modem, this);

    m_rows = {
        {ui->gsm_sendHex_ck1, ui->gsm_sendEdit1, ui->gsm_sendButton1},
        {ui->gsm_sendHex_ck2, ui->gsm_sendEdit2, ui->gsm_sendButton2},
        {ui->gsm_sendHex_ck3, ui->gsm_sendEdit3, ui->gsm_sendButton3},
        {ui->gsm_sendHex_ck4, ui->gsm_sendEdit4, ui->gsm_sendButton4},
        {ui->gsm_sendHex_ck5, ui->gsm_sendEdit5, ui->gsm_sendButton5},
        {ui->gsm_sendHex_ck6, ui->gsm_sendEdit6, ui->gsm_sendButton6},
        {ui->gsm_sendHex_ck7, ui->gsm_sendEdit7, ui->gsm_sendButton7},
        {ui->gsm_sendHex_ck8, ui->gsm_sendEdit8, ui->gsm_sendButton8},
    };

    // What is left of a sequence, and what waits behind it, is not for a
    // later session of the port.
    m_queue = new ModemCommandQueue(this);
    connect(m_panel, &SerialPanel::closed, m_queue, &ModemCommandQueue::clear);
    // A prompt is left before the user's close: the port drops what it has
    // not written yet when it closes.
    disconnect(ui->gsm_OpenCloseButton, &QPushButton::clicked, m_panel,
        &SerialPanel::onOpenCloseButtonClicked);
    connect(ui->gsm_OpenCloseButton, &QPushButton::clicked, this, [this] {
        if (m_panel->isOpen())
            leavePrompt();
        m_panel->onOpenCloseButtonClicked();
    });
    connect(m_queue, &ModemCommandQueue::failed, this, &GsmTab::queueFailed);
    connect(m_panel, &SerialPanel::readyRead, this, &GsmTab::gsm_read);

    m_smsReference = quint8(QRandomGenerator::global()->bounded(256));
    m_ringQuiet = new QTimer(this);
    m_ringQuiet->setSingleShot(true);
    m_ringQuiet->setInterval(kRingQuietMs);
    connect(m_ringQuiet, &QTimer::timeout, this, [this] {
        if (m_notice == Notice::Call)
            showNotice(m_unread.isEmpty() ? Notice::None : Notice::Stored);
    });
    m_pollTimer = new QTimer(this);
    connect(m_pollTimer, &QTimer::timeout, this, &GsmTab::pollDue);
    m_pollRetry = new QTimer(this);
    m_pollRetry->setSingleShot(true);
    connect(m_pollRetry, &QTimer::timeout, this, &GsmTab::pollDue);
    ui->gsm_signalChart->setHistory(&m_signal);

    m_runner = new SequenceRunner(this);
    m_runner->setWriter(
        [this](const QByteArray &bytes, QString *error) { return sequenceWrite(bytes, error); },
        SequenceRunner::Writes::Deferred);
    m_sequencePage = new SequencePage(
        {ui->gsm_seqEdit, ui->gsm_seqLoops, ui->gsm_seqStatus, ui->gsm_seqRunButton,
            ui->gsm_seqStopButton, ui->gsm_seqLoadButton, ui->gsm_seqSaveButton},
        m_runner, [this] { return m_panel->isOpen(); },
        [this](const QString &line) { logNote(line); }, this);
    ui->gsm_seqEdit->setPlainText(QStringLiteral("%1 %2\n# %3\n%4")
                                      .arg(QLatin1String(SendSequence::kMagic))
                                      .arg(SendSequence::kVersion)
                                      .arg(tr("先问模块在不在，再问信号强度"))
                                      .arg(QLatin1String(kExampleSteps)));

    // The modem's state is not the next session's.
    connect(m_panel, &SerialPanel::closed, this, [this] {
        m_monitor.clear();
        m_runner->stop();
        m_unread.clear();
        if (m_notice != Notice::Shown)
            showNotice(Notice::None);
    });
    connect(ui->gsm_inboxList, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { showInboxText(item); });
    const QFontMetrics fm = fontMetrics();
    ui->gsm_urcList->header()->resizeSection(
        0, fm.horizontalAdvance(QStringLiteral("00:00:00")) + 12);
    ui->gsm_urcList->header()->resizeSection(1, fm.horizontalAdvance(QStringLiteral("M")) * 12);
    ui->gsm_inboxList->header()->resizeSection(0, fm.horizontalAdvance(QStringLiteral("0")) * 14);
    ui->gsm_inboxList->header()->resizeSection(
        1, fm.horizontalAdvance(QStringLiteral("00-00-00 00:00")) + 12);

    // The panel applied the closed state before these controls were ours.
    setPortControlsEnabled(m_panel->isOpen());
    connect(m_panel, &SerialPanel::openStateChanged, this, &GsmTab::setPortControlsEnabled);

    QPalette palette = ui->gsm_recvEdit->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::black, Qt::SolidPattern));
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::white, Qt::SolidPattern));
    ui->gsm_recvEdit->setPalette(palette);
    ui->gsm_txEdit->setPalette(palette);
    m_recvView = new ReceiveView(ui->gsm_recvEdit);
    m_txLog = new ReceiveView(ui->gsm_txEdit);
    // A notice stands out in light yellow.
    QPalette notice = ui->gsm_noticeBar->palette();
    notice.setColor(QPalette::Window, QColor(0xff, 0xf1, 0xa8));
    notice.setColor(QPalette::WindowText, QColor(0x6b, 0x50, 0x00));
    ui->gsm_noticeBar->setPalette(notice);
}

GsmTab::~GsmTab()
{
    // Jobs that end on the way out must not reach for the widgets.
    disconnect(m_runner, nullptr, this, nullptr);
    delete m_sequencePage;
    delete m_queue;
    delete ui;
}

void GsmTab::setPortControlsEnabled(bool open)
{
    const QList<QWidget *> openOnly {
        ui->gsm_CNUMButton,
        ui->gsm_COPSButton,
        ui->gsm_CPINButton,
        ui->gsm_CSQButton,
        ui->gsm_CGMIButton,
        ui->gsm_CGMMButton,
        ui->gsm_CGSNButton,
        ui->gsm_ATE1Button,
        ui->gsm_ATE0Button,
        ui->gsm_callButton,
        ui->gsm_CLIP1Button,
        ui->gsm_sendsmsButton,
        ui->gsm_hangoffButton,
        ui->gsm_CLIP0Button,
        ui->gsm_querysmsButton,
        ui->gsm_ATDLButton,
        ui->gsm_COLP1Button,
        ui->gsm_readsmsButton,
        ui->gsm_answerButton,
        ui->gsm_COLP0Button,
        ui->gsm_set_myphonenum,
        ui->gsm_volumeslider,
        ui->gsm_sendButton,
        ui->gsm_IPinit,
        ui->gsm_TCPIPlink,
        ui->gsm_UDPIPlink,
        ui->gsm_IPlinkclose,
        ui->gsm_CIPSHUTButton,
        ui->gsm_CIPSTATUSButton,
        ui->gsm_GPRSsend,
        ui->gsm_inboxListButton,
    };
    for (QWidget *w : openOnly)
        w->setEnabled(open);
    for (const Row &row : qAsConst(m_rows))
        row.button->setEnabled(open);
    m_sequencePage->updateControls();
    updatePolling();
    if (m_notice != Notice::None)
        showNotice(m_notice);
}

void GsmTab::secondTick()
{
    if (!gsm_recvFile.flush())
        m_recvChoice->writeFailed();
}

// ---- terminal --------------------------------------------------------------

void GsmTab::gsm_read()
{
    QSerialPort *port = m_panel->port();
    if (!port->isOpen() || port->bytesAvailable() <= 0)
        return;
    const QByteArray data = port->readAll();
    m_rxCount += data.size();
    // The answer is read before the queue, which may write the next
    // command as soon as it sees the answer end.
    for (const ModemMonitor::Event &e : m_monitor.feed(data))
        onModemEvent(e);
    m_runner->feed(data);
    m_queue->feed(data);
    if (!gsm_recvFile.write(data))
        m_recvChoice->writeFailed();
    if (ui->gsm_sendtime_ck->isChecked()) {
        m_recvView->appendReceived(GsmText::timeMark(QTime::currentTime()));
        m_afterCr = false;
    }
    if (ui->gsm_recvHex_ck->isChecked()) {
        m_recvView->appendReceived(bytes_to_hex(data));
        m_decoder.reset();
        m_afterCr = false;
    } else {
        m_recvView->appendReceived(
            GsmText::unifyLineBreaks(GsmText::receivedText(m_decoder, data), m_afterCr));
    }
}

void GsmTab::logSent(const QByteArray &bytes, bool stamp)
{
    if (stamp) {
        m_txLog->appendReceived(GsmText::timeMark(QTime::currentTime()));
        m_txLogEmpty = false;
    }
    // Each entry is a paragraph of its own, even after a lone CR.
    const QString text = GsmText::shown(bytes, ui->gsm_recvHex_ck->isChecked());
    m_txLog->appendReceived(m_txLogEmpty ? text : QChar(QChar::ParagraphSeparator) + text);
    m_txLogEmpty = false;
}

void GsmTab::logNote(const QString &note)
{
    m_txLog->appendReceived(m_txLogEmpty ? note : QChar(QChar::ParagraphSeparator) + note);
    m_txLogEmpty = false;
}

void GsmTab::writeNow(const QByteArray &bytes, Log log)
{
    if (!m_panel->isOpen())
        return;
    m_panel->port()->write(bytes);
    m_monitor.sent(bytes);
    if (isAtCommand(bytes))
        m_lastCommand.start();
    if (log != Log::None)
        logSent(bytes, log == Log::Command && ui->gsm_sendtime_ck->isChecked());
}

void GsmTab::leavePrompt()
{
    if (!m_queue->inPrompt())
        return;
    QSerialPort *port = m_panel->port();
    // Nothing the modem says meanwhile may move the queue on.
    const QSignalBlocker blocker(port);
    if (m_queue->state() == ModemCommandQueue::State::AwaitingPrompt)
        writeNow(QByteArray(1, kEsc), Log::Command);
    QElapsedTimer waited;
    waited.start();
    while (port->bytesToWrite() > 0 && waited.elapsed() < kLeavePromptMs
        && port->waitForBytesWritten(int(kLeavePromptMs - waited.elapsed()))) { }
}

void GsmTab::submit(QVector<QueueStep> steps, Log log, std::function<void()> finished)
{
    ModemCommandQueue::Job job;
    job.steps = std::move(steps);
    job.write = [this, log](const QByteArray &bytes) { writeNow(bytes, log); };
    job.finished = std::move(finished);
    if (!m_queue->submit(std::move(job)))
        logNote(tr("未发送：已有 %1 项在排队等待模块").arg(m_queue->waiting()));
}

void GsmTab::submit(
    const QVector<GsmCommands::Step> &steps, Log log, std::function<void()> finished)
{
    QVector<QueueStep> out;
    for (const GsmCommands::Step &s : steps) {
        const QByteArray bytes = s.bytes;
        out.append({[bytes] { return bytes; }, s.after, s.ms, s.command});
    }
    submit(out, log, std::move(finished));
}

void GsmTab::queueFailed(ModemCommandQueue::Failure failure, const QByteArray &answer, int windowMs)
{
    switch (failure) {
    case ModemCommandQueue::Failure::Refused:
        logNote(tr("未发送：模块回答 %1，没有给出 \"> \" 提示").arg(QString::fromLatin1(answer)));
        break;
    case ModemCommandQueue::Failure::NoPrompt:
        logNote(
            tr("未发送：%1 秒内没有等到模块的 \"> \" 提示，已发 Esc 取消").arg(windowMs / 1000));
        break;
    case ModemCommandQueue::Failure::NoResult:
        m_monitor.abandonCommand();
        // A poll the modem missed is a gap in the chart.
        if (m_pollRunning)
            break;
        if (windowMs == ModemCommandQueue::kResultWindowMs)
            logNote(tr("%1 秒内没有等到模块的发送结果").arg(windowMs / 1000));
        else
            logNote(tr("%1 秒内没有等到模块的回答").arg(windowMs / 1000));
        break;
    case ModemCommandQueue::Failure::Rejected:
        logNote(tr("模块回答 %1，后面的命令不再发送").arg(QString::fromLatin1(answer)));
        break;
    }
}

void GsmTab::gsm_sendCommand(const QByteArray &bytes)
{
    if (!m_panel->isOpen())
        return;
    submit(QVector<QueueStep> {{[bytes] { return bytes; }}}, Log::Command);
}

void GsmTab::gsm_showCommandInfo(
    const QString &title, const QString &sample, const QString &explanation)
{
    QTextEdit *pane = ui->gsm_cmd_info;
    pane->clear();
    pane->setTextColor(QColor(0, 0, 0, 255));
    QTextCharFormat text;
    text.setForeground(QColor(0, 0, 0, 255));
    QTextCharFormat red = text;
    red.setForeground(QColor(Qt::red));
    QTextCharFormat blue = text;
    blue.setForeground(QColor(Qt::blue));

    // Everything goes in as plain text: a CR LF, a lone LF or a lone CR
    // starts a new line. An empty line stands before each label, before the
    // sample and before the explanation.
    QTextCursor c(pane->document());
    c.insertText(title, red);
    if (!sample.isEmpty()) {
        c.insertBlock();
        c.insertText(QString(QChar::LineSeparator), text);
        c.insertText(tr("响应实例："), blue);
        c.insertBlock();
        c.insertText(QLatin1String("\r\n") + sample + QLatin1String("\r\n"), text);
    }
    c.insertBlock();
    c.insertText(tr("响应详解："), blue);
    c.insertBlock();
    c.insertText(QLatin1String("\r\n") + explanation, text);
    pane->moveCursor(QTextCursor::Start);
}

void GsmTab::showInfo(const CommandInfo &info)
{
    gsm_showCommandInfo(info.titleText(), info.sampleText(), info.explanationText());
}

std::optional<QByteArray> GsmTab::typedBytes(const QString &text, bool hex, bool newLine)
{
    std::optional<QByteArray> bytes = hex ? GsmCommands::hexBytes(text) : text_to_bytes(text);
    if (!bytes) {
        refuseHex();
        return std::nullopt;
    }
    if (newLine)
        bytes->append("\r\n");
    return bytes;
}

void GsmTab::refuseHex()
{
    Dialogs::information(window(), tr("出错啦！"),
        tr("发送内容不是十六进制数：请输入成对的十六进制数字（0-9、A-F），可用空格分隔。"));
}

void GsmTab::on_gsm_sendButton_clicked()
{
    const QString text = ui->gsm_sendEdit->toPlainText();
    if (!m_panel->isOpen() || text.isEmpty())
        return;
    const auto bytes
        = typedBytes(text, ui->gsm_sendHex_ck->isChecked(), ui->gsm_sendnewline_ck->isChecked());
    if (!bytes)
        return;
    // What is typed may be anything; no answer is counted on.
    QueueStep step {[bytes] { return *bytes; }};
    step.command = false;
    submit(QVector<QueueStep> {step}, Log::Typed);
    if (ui->gsm_send_clean->isChecked())
        ui->gsm_sendEdit->clear();
}

void GsmTab::sendRow(int row)
{
    const Row &r = m_rows.at(row - 1);
    const QString text = r.edit->text();
    if (!m_panel->isOpen() || text.isEmpty())
        return;
    const auto bytes = typedBytes(text, r.hex->isChecked(), ui->gsm_senddnewline_ck->isChecked());
    if (!bytes)
        return;
    QueueStep step {[bytes] { return *bytes; }};
    step.command = false;
    submit(QVector<QueueStep> {step}, Log::None);
    if (ui->gsm_sendd_clean->isChecked())
        r.edit->clear();
}

void GsmTab::on_gsm_send_cleanButton_clicked()
{
    ui->gsm_sendEdit->clear();
}

void GsmTab::on_gsm_recv_cleanButton_clicked()
{
    m_recvView->clear();
    m_afterCr = false;
}

void GsmTab::on_gsm_tx_cleanButton_clicked()
{
    m_txLog->clear();
    m_txLogEmpty = true;
}

// ---- receive to file -------------------------------------------------------

QString GsmTab::chooseFile(const QString &filter)
{
    return Dialogs::openFileName(
        nullptr, tr("选择文件"), QCoreApplication::applicationDirPath(), filter);
}

void GsmTab::on_gsm_file_ck_stateChanged(int state)
{
    m_recvChoice->stateChanged(state);
}

// ---- commands --------------------------------------------------------------

void GsmTab::runEntry(const char *button)
{
    const AtEntry *entry = atEntry(QLatin1String(button));
    if (!entry)
        return;
    gsm_sendCommand(entry->command);
    showInfo(entry->info);
}

QString GsmTab::number()
{
    const QString n = GsmCommands::phoneNumber(ui->gsm_numEdit->text());
    if (n.isEmpty())
        Dialogs::information(window(), tr("出错啦！"), tr("没有电话号码！"));
    return n;
}

void GsmTab::on_gsm_callButton_clicked()
{
    const QString n = number();
    if (n.isEmpty())
        return;
    gsm_sendCommand(GsmCommands::dial(n));
    showInfo(dialInfo());
}

void GsmTab::on_gsm_sendsmsButton_clicked()
{
    const QString n = number();
    if (n.isEmpty() || !m_panel->isOpen())
        return;
    const QString text = ui->gsm_smstextEdit->toPlainText();
    if (!GsmCommands::fitsOneMessage(text)) {
        sendLongSms(n, text);
        return;
    }
    submit(GsmCommands::sendSms(n, text), Log::Command, [this] { showInfo(sendSmsInfo()); });
}

void GsmTab::sendLongSms(const QString &number, const QString &text)
{
    const QVector<SmsPdu::SubmitPart> parts = SmsPdu::encodeSubmit(number, text, m_smsReference);
    if (parts.isEmpty()) {
        if (SmsPdu::encodeSubmit(number, QString(), 0).isEmpty())
            Dialogs::information(window(), tr("出错啦！"),
                tr("长短信要在 PDU 模式下分条发送，号码只能由数字、*、# 和开头的 + 组成：%1")
                    .arg(number));
        else
            Dialogs::information(window(), tr("出错啦！"),
                tr("短信太长：最多分成 %1 条发送").arg(SmsPdu::kMaxParts));
        return;
    }
    ++m_smsReference;
    // A refusal ends the job wherever it comes; the modem goes back to text
    // mode all the same.
    const auto backInTextMode = std::make_shared<bool>(false);
    QVector<QueueStep> steps;
    for (const GsmCommands::Step &s : GsmCommands::sendPduSms(parts)) {
        const QByteArray bytes = s.bytes;
        steps.append({[bytes] { return bytes; }, s.after, s.ms, s.command});
    }
    steps.last().bytes = [backInTextMode] {
        *backInTextMode = true;
        return GsmCommands::textMode();
    };
    submit(steps, Log::Command, [this, backInTextMode] {
        if (!*backInTextMode && m_panel->isOpen())
            gsm_sendCommand(GsmCommands::textMode());
        showInfo(sendSmsInfo());
    });
}

void GsmTab::on_gsm_readsmsButton_clicked()
{
    const QString index = ui->gsm_smsnum->text();
    if (index.isEmpty()) {
        error_box(tr("没有指定短信存储位置！"));
        return;
    }
    gsm_sendCommand(GsmCommands::readSms(index));
    showInfo(readSmsInfo());
}

void GsmTab::on_gsm_set_myphonenum_clicked()
{
    const QString number = ui->gsm_numEdit->text();
    if (!Dialogs::question(nullptr, tr("询问"),
            tr("存储为本机号码，是在查询本机号码时没识别到号码时使用。请确保你配置的号码%"
               "1与本机号码"
               "一致。是否继续？")
                .arg(number)))
        return;
    if (!m_panel->isOpen())
        return;
    // The number is read again when its command is due.
    submit(
        QVector<QueueStep> {
            {[] { return GsmCommands::selectOwnNumberBook(); }, After::Pause,
                GsmCommands::kPauseMs},
            {[this] {
                return GsmCommands::writeOwnNumber(
                    GsmCommands::phoneNumber(ui->gsm_numEdit->text()));
            }},
        },
        Log::Command);
}

void GsmTab::on_gsm_volumeslider_valueChanged(int value)
{
    ui->gsm_volumetest->setText(QString::number(value));
    gsm_sendCommand(GsmCommands::volume(value));
}

// ---- GPRS ------------------------------------------------------------------

void GsmTab::on_gsm_IPinit_clicked()
{
    if (m_panel->isOpen())
        submit(GsmCommands::gprsInit(), Log::Command);
}

void GsmTab::connectLink(bool tcp)
{
    const auto transport = tcp ? GsmCommands::Transport::Tcp : GsmCommands::Transport::Udp;
    const QByteArray local = GsmCommands::localPort(transport, ui->gsm_lipport->text());
    if (!m_panel->isOpen())
        return;
    // The server is read when its command is due.
    submit(
        QVector<QueueStep> {
            {[local] { return local; }, After::Pause, GsmCommands::kPauseMs},
            {[this, transport] {
                return GsmCommands::startLink(
                    transport, ui->gsm_IP->text(), ui->gsm_ipport->text());
            }},
        },
        Log::Command);
}

void GsmTab::on_gsm_TCPIPlink_clicked()
{
    connectLink(true);
}

void GsmTab::on_gsm_UDPIPlink_clicked()
{
    connectLink(false);
}

void GsmTab::on_gsm_IPlinkclose_clicked()
{
    gsm_sendCommand(GsmCommands::closeLink());
}

void GsmTab::on_gsm_CIPSHUTButton_clicked()
{
    gsm_sendCommand(GsmCommands::shutContext());
}

void GsmTab::on_gsm_CIPSTATUSButton_clicked()
{
    gsm_sendCommand(GsmCommands::linkStatus());
}

void GsmTab::on_gsm_GPRSsend_clicked()
{
    if (!m_panel->isOpen())
        return;
    // Read now: the command carries the payload's length when it holds 1A or 1B.
    const auto payload = GsmCommands::gprsPayload(ui->gsm_GPRStext->toPlainText(),
        ui->gsm_gprssendnewline_ck->isChecked(), ui->gsm_gprssendHex_ck->isChecked());
    if (!payload) {
        refuseHex();
        return;
    }
    submit(GsmCommands::gprsSend(*payload), Log::Command);
}

// ---- unasked lines, notices, inbox -----------------------------------------

void GsmTab::onModemEvent(const ModemMonitor::Event &e)
{
    using Kind = ModemMonitor::Event::Kind;
    switch (e.kind) {
    case Kind::Unsolicited:
        addUrcRow(e.urc);
        break;
    case Kind::Ringing:
        // RING comes every few seconds, +CLIP after each.
        if (m_notice != Notice::Call)
            m_caller.clear();
        if (!e.urc.number.isEmpty())
            m_caller = e.urc.number;
        showNotice(Notice::Call);
        m_ringQuiet->start();
        break;
    case Kind::CallEnded:
        if (m_notice == Notice::Call)
            showNotice(m_unread.isEmpty() ? Notice::None : Notice::Stored);
        break;
    case Kind::NewMessage:
        if (!m_unread.contains(e.urc.index) && m_unread.size() < ModemCommandQueue::kMaxWaiting)
            m_unread.append(e.urc.index);
        if (m_notice != Notice::Call)
            showNotice(Notice::Stored);
        break;
    case Kind::Received:
        showInbox(e.entry);
        if (e.shown && m_notice == Notice::None)
            showNotice(Notice::Shown);
        break;
    case Kind::Signal:
        m_rssi = e.rssi;
        m_signal.add(QDateTime::currentMSecsSinceEpoch(), e.rssi);
        showSignal();
        break;
    case Kind::Registration:
        m_registration = e.status;
        showSignal();
        break;
    }
}

void GsmTab::addUrcRow(const Urc &urc)
{
    QTreeWidget *list = ui->gsm_urcList;
    auto *item = new QTreeWidgetItem({QTime::currentTime().toString(QStringLiteral("hh:mm:ss")),
        ModemMonitor::describe(urc), QString::fromLatin1(urc.line)});
    item->setToolTip(2, item->text(2));
    list->addTopLevelItem(item);
    while (list->topLevelItemCount() > kMaxUrcRows)
        delete list->takeTopLevelItem(0);
    list->scrollToBottom();
}

void GsmTab::showNotice(Notice notice)
{
    m_notice = notice;
    if (notice == Notice::None) {
        ui->gsm_noticeBar->hide();
        return;
    }
    switch (notice) {
    case Notice::Call:
        ui->gsm_noticeLabel->setText(
            m_caller.isEmpty() ? tr("来电") : tr("来电：%1").arg(m_caller));
        ui->gsm_noticeButton->setText(tr("接听"));
        break;
    case Notice::Stored:
        ui->gsm_noticeLabel->setText(tr("收到 %1 条新短信").arg(m_unread.size()));
        ui->gsm_noticeButton->setText(tr("读取"));
        break;
    case Notice::Shown:
        ui->gsm_noticeLabel->setText(tr("收到新短信"));
        ui->gsm_noticeButton->setText(tr("查看"));
        break;
    case Notice::None:
        break;
    }
    ui->gsm_noticeButton->setEnabled(notice == Notice::Shown || m_panel->isOpen());
    ui->gsm_noticeBar->show();
}

void GsmTab::on_gsm_noticeButton_clicked()
{
    switch (m_notice) {
    case Notice::Call:
        if (const AtEntry *answer = atEntry(QStringLiteral("gsm_answerButton")))
            gsm_sendCommand(answer->command);
        showNotice(m_unread.isEmpty() ? Notice::None : Notice::Stored);
        return;
    case Notice::Stored: {
        const QVector<int> unread = m_unread;
        m_unread.clear();
        showNotice(Notice::None);
        readStored(unread);
        break;
    }
    case Notice::Shown:
        showNotice(Notice::None);
        break;
    case Notice::None:
        return;
    }
    ui->tabWidget_3->setCurrentWidget(ui->tab_10);
    ui->gsm_toolTabs->setCurrentWidget(ui->gsm_inboxPage);
}

void GsmTab::on_gsm_noticeClose_clicked()
{
    if (m_notice == Notice::Call && !m_unread.isEmpty()) {
        showNotice(Notice::Stored);
        return;
    }
    m_unread.clear();
    showNotice(Notice::None);
}

void GsmTab::on_gsm_urcClearButton_clicked()
{
    ui->gsm_urcList->clear();
}

void GsmTab::readStored(const QVector<int> &indices)
{
    if (m_panel->isOpen() && !indices.isEmpty())
        submit(GsmCommands::readStored(indices), Log::Command);
}

void GsmTab::on_gsm_inboxListButton_clicked()
{
    if (m_panel->isOpen())
        submit(GsmCommands::listStored(), Log::Command);
}

void GsmTab::on_gsm_inboxClearButton_clicked()
{
    m_monitor.clearInbox();
    showInbox();
}

void GsmTab::showInbox(int select)
{
    QTreeWidget *list = ui->gsm_inboxList;
    const QVector<SmsInbox::Entry> &entries = m_monitor.inbox().entries();
    if (select < 0 && list->currentItem())
        select = list->currentItem()->data(0, Qt::UserRole).toInt();
    const QSignalBlocker blocker(list);
    list->clear();
    QTreeWidgetItem *current = nullptr;
    // Newest first.
    for (int i = entries.size() - 1; i >= 0; --i) {
        const SmsInbox::Entry &e = entries.at(i);
        QString text = e.text().simplified();
        if (!e.isComplete())
            text = QStringLiteral("[%1/%2] ").arg(e.received()).arg(e.parts.size()) + text;
        auto *item = new QTreeWidgetItem(
            {e.sender, e.timestamp.toString(QStringLiteral("yy-MM-dd hh:mm")), text});
        item->setData(0, Qt::UserRole, i);
        list->addTopLevelItem(item);
        if (i == select)
            current = item;
    }
    list->setCurrentItem(current);
    showInboxText(current);
}

void GsmTab::showInboxText(QTreeWidgetItem *item)
{
    const QVector<SmsInbox::Entry> &entries = m_monitor.inbox().entries();
    const int i = item ? item->data(0, Qt::UserRole).toInt() : -1;
    if (i < 0 || i >= entries.size()) {
        ui->gsm_inboxText->clear();
        return;
    }
    const SmsInbox::Entry &e = entries.at(i);
    QString head = e.sender + QStringLiteral("  ")
        + e.timestamp.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (!e.isComplete())
        head += QStringLiteral("  ")
            + tr("（长短信，收到 %1 条中的 %2 条）").arg(e.parts.size()).arg(e.received());
    ui->gsm_inboxText->setPlainText(head + QStringLiteral("\n\n") + e.text());
}

// ---- signal ----------------------------------------------------------------

void GsmTab::showSignal()
{
    QStringList parts;
    if (m_rssi >= 0)
        parts << (SignalHistory::known(m_rssi)
                ? tr("信号 %1 dBm（%2）").arg(SignalHistory::dbm(m_rssi)).arg(m_rssi)
                : tr("信号强度不明（%1）").arg(m_rssi));
    if (m_registration >= 0)
        parts << tr("网络：%1").arg(ModemMonitor::registrationText(m_registration));
    ui->gsm_signalLabel->setText(
        parts.isEmpty() ? tr("还没有信号数据") : parts.join(QStringLiteral("，")));
    ui->gsm_signalChart->update();
}

void GsmTab::on_gsm_pollCheck_toggled(bool)
{
    updatePolling();
}

void GsmTab::on_gsm_pollInterval_valueChanged(int)
{
    updatePolling();
}

void GsmTab::on_gsm_signalClearButton_clicked()
{
    m_signal.clear();
    m_rssi = -1;
    m_registration = -1;
    showSignal();
}

void GsmTab::updatePolling()
{
    const int ms = ui->gsm_pollInterval->value() * 1000;
    // About 120 polls across.
    ui->gsm_signalChart->setSpan(qMax<qint64>(qint64(ms) * 120, 2 * 60 * 1000));
    if (!ui->gsm_pollCheck->isChecked() || !m_panel->isOpen()) {
        m_pollTimer->stop();
        m_pollRetry->stop();
        return;
    }
    if (m_pollTimer->isActive() && m_pollTimer->interval() == ms)
        return;
    m_pollTimer->start(ms);
    pollDue();
}

void GsmTab::pollDue()
{
    if (!ui->gsm_pollCheck->isChecked() || !m_panel->isOpen() || m_pollRunning)
        return;
    // Only into silence: nothing queued or running, no sequence, and no
    // command still being answered (unless it has had long enough).
    const bool answering = m_monitor.commandInFlight() && m_lastCommand.isValid()
        && m_lastCommand.elapsed() < kPollHoldMs;
    if (m_queue->state() != ModemCommandQueue::State::Idle || m_queue->waiting() > 0
        || m_runner->isRunning() || answering) {
        m_pollRetry->start(kPollRetryMs);
        return;
    }
    m_pollRunning = true;
    submit(GsmCommands::signalPoll(kPollWindowMs), Log::Command, [this] { m_pollRunning = false; });
}

// ---- send sequences --------------------------------------------------------

bool GsmTab::sequenceWrite(const QByteArray &bytes, QString *error)
{
    if (!m_panel->isOpen()) {
        *error = tr("串口没有打开");
        return false;
    }
    QueueStep step {[bytes] { return bytes; }};
    step.command = isAtCommand(bytes);
    const auto written = std::make_shared<bool>(false);
    ModemCommandQueue::Job job;
    job.steps = {step};
    job.write = [this, written](const QByteArray &b) {
        writeNow(b, Log::Command);
        *written = true;
        m_runner->wentOut();
    };
    job.finished = [this, written] {
        if (!*written)
            m_runner->notSent(tr("串口已关闭"));
    };
    if (m_queue->submit(std::move(job)))
        return true;
    *error = tr("已有 %1 项在排队等待模块").arg(m_queue->waiting());
    return false;
}

// ---- converters ------------------------------------------------------------

void GsmTab::on_gsm_ch2ucs2Button_clicked()
{
    ui->gsm_ucs2textEdit->setPlainText(GsmText::textToUcs2(ui->gsm_chtextEdit->toPlainText()));
}

void GsmTab::on_gsm_ucs22chButton_clicked()
{
    // Decoded characters are text, whatever they look like.
    ui->gsm_chtextEdit->setPlainText(GsmText::ucs2ToText(ui->gsm_ucs2textEdit->toPlainText()));
}

void GsmTab::on_gsm_string2hexButton_clicked()
{
    ui->gsm_hexEdit->setPlainText(GsmText::textToHex(ui->gsm_stringEdit->toPlainText()));
}

void GsmTab::on_gsm_gsm_hex2stringButton_clicked()
{
    ui->gsm_stringEdit->setPlainText(GsmText::hexToText(ui->gsm_hexEdit->toPlainText()));
}

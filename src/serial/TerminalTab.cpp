#include "TerminalTab.h"

#include "ChecksumBoxes.h"
#include "Conversions.h"
#include "Dialogs.h"
#include "FileSender.h"
#include "FrameSettingsDialog.h"
#include "Link.h"
#include "LinkPanel.h"
#include "ReceiveView.h"
#include "SendSequence.h"
#include "SequencePage.h"
#include "SequenceRunner.h"
#include "SerialPanel.h"
#include "ui_TerminalTab.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

using Dialogs::isFile;
using Dialogs::shownPath;
using Dialogs::typedPath;

namespace {

enum RecvMode { Raw, Framed };

// How often the frame count may change while frames pour in.
constexpr int kCountShownMs = 200;

} // namespace

TerminalTab::TerminalTab(QWidget *parent)
    : ToolTab(parent)
    , ui(new Ui::TerminalTab)
    , uart_sendTimer(new QTimer(this))
    , uart_cycleTimer(new QTimer(this))
{
    ui->setupUi(this);
    m_recvChoice = std::make_unique<ReceiveFileChoice>(ui->uart_file_ck, ui->uart_fileEdit,
        uart_recvFile, [this](const QString &filter) { return chooseFile(filter); });
    SerialPanelWidgets w;
    w.portBox = ui->uart_portBox;
    w.baudRateBox = ui->uart_baudRateBox;
    w.dataBitsBox = ui->uart_dataBitsBox;
    w.parityBox = ui->uart_parityBox;
    w.stopBitsBox = ui->uart_stopBitsBox;
    w.openCloseButton = ui->uart_OpenCloseButton;
    w.noErrorCheck = ui->uart_iserror_check;
    w.relinkCheck = ui->uart_is_relink_check;
    m_panel = new SerialPanel(w, SerialPanel::Kind::Terminal, this);
    // Whatever closes the port drops what it still holds: that was never sent.
    connect(m_panel->port(), &QIODevice::aboutToClose, this, [this] {
        m_counters.portClosing(m_panel->port()->bytesToWrite());
        // A file's rest goes with it, counted while the port still knows it.
        if (m_links->link() && m_links->link()->kind() == Link::Kind::Serial)
            m_fileSender->stop();
    });

    // The source of the bytes lives in a small window: the left column is full.
    m_linkDialog = new QDialog(this);
    m_linkDialog->setObjectName(QStringLiteral("uart_link_dialog"));
    m_linkDialog->setWindowTitle(tr("数据来源"));
    m_links = new LinkPanel(m_panel, ui->groupBox, QStringLiteral("uart_"), m_linkDialog);
    m_links->setRecordingStem(QStringLiteral("terminal"));
    m_links->setMinimumWidth(LinkDialogWidth);
    auto *dialogLayout = new QVBoxLayout(m_linkDialog);
    dialogLayout->setSizeConstraint(QLayout::SetFixedSize);
    dialogLayout->addWidget(m_links);
    connect(ui->uart_link_button, &QPushButton::clicked, this, [this] {
        m_linkDialog->show();
        m_linkDialog->raise();
        m_linkDialog->activateWindow();
    });

    m_rows = {{
        {ui->uart_sendHex_ck1, ui->uart_sendEdit1, ui->uart_sendButton1},
        {ui->uart_sendHex_ck2, ui->uart_sendEdit2, ui->uart_sendButton2},
        {ui->uart_sendHex_ck3, ui->uart_sendEdit3, ui->uart_sendButton3},
        {ui->uart_sendHex_ck4, ui->uart_sendEdit4, ui->uart_sendButton4},
        {ui->uart_sendHex_ck5, ui->uart_sendEdit5, ui->uart_sendButton5},
        {ui->uart_sendHex_ck6, ui->uart_sendEdit6, ui->uart_sendButton6},
        {ui->uart_sendHex_ck7, ui->uart_sendEdit7, ui->uart_sendButton7},
        {ui->uart_sendHex_ck8, ui->uart_sendEdit8, ui->uart_sendButton8},
        {ui->uart_sendHex_ck9, ui->uart_sendEdit9, ui->uart_sendButton9},
        {ui->uart_sendHex_ck10, ui->uart_sendEdit10, ui->uart_sendButton10},
    }};

    // The panel applied the closed state before these controls were ours.
    setSendControlsEnabled(false);
    connect(m_links, &LinkPanel::runningChanged, this,
        [this] { setSendControlsEnabled(m_links->canWrite()); });
    connect(m_links, &LinkPanel::sourceChanged, this, &TerminalTab::showLinkButton);
    connect(m_links, &LinkPanel::received, this, &TerminalTab::receive);
    showLinkButton();

    QPalette palette = ui->uart_recvEdit->palette();
    palette.setColor(QPalette::All, QPalette::Base, Qt::black);
    palette.setColor(QPalette::All, QPalette::Text, Qt::white);
    ui->uart_recvEdit->setPalette(palette);
    m_view = new ReceiveView(ui->uart_recvEdit);

    connect(uart_sendTimer, &QTimer::timeout, this, &TerminalTab::uart_sendtimeout);
    connect(uart_cycleTimer, &QTimer::timeout, this, &TerminalTab::uart_cycletimeout);

    m_fileSender = new FileSender(this);
    m_fileSender->setStream([this] {
        return FileSender::Stream {m_handedTotal, m_handedTotal - queuedBytes()};
    });
    connect(m_fileSender, &FileSender::chunk, this, &TerminalTab::sendFileChunk);
    connect(m_fileSender, &FileSender::progress, this, [this] { showFileProgress(); });
    connect(m_fileSender, &FileSender::finished, this, [this] { showFileProgress(); });
    // Closing the link ends a transfer; what is left of the file is not sent.
    connect(m_links, &LinkPanel::stopped, m_fileSender, &FileSender::stop);

    m_checksum = new ChecksumBoxes(ui->uart_checksumKind, ui->uart_checksumOrder, this);
    m_rowChecksum
        = new ChecksumBoxes(ui->uart_checksumKind_rows, ui->uart_checksumOrder_rows, this);

    // The panel says when it opened a lost port again, or would not.
    connect(m_panel, &SerialPanel::reconnected, this,
        [this](const QString &name) { m_view->appendLine(SerialPanel::reconnectedText(name)); });
    connect(m_panel, &SerialPanel::reconnectRefused, this,
        [this](const QString &text) { m_view->appendLine(text); });

    // The framed mode: a frame that silence ends is reported by a timer.
    m_frameDialog = new FrameSettingsDialog(this);
    m_frameDialog->setValues(m_frames.settings(), m_frames.format(), m_fileLines);
    connect(m_frameDialog, &FrameSettingsDialog::chosen, this, [this] {
        m_frames.setSettings(m_frameDialog->settings());
        m_frames.setFormat(m_frameDialog->format());
        m_fileLines = m_frameDialog->fileLines();
        updateFrameOutputs(ui->uart_file_ck->isChecked());
    });
    m_frameSilence = new QTimer(this);
    m_frameSilence->setSingleShot(true);
    m_frameSilence->setTimerType(Qt::PreciseTimer);
    connect(m_frameSilence, &QTimer::timeout, this, &TerminalTab::frameSilence);
    // A run is a stream of its own; what its end holds is still shown.
    connect(m_links, &LinkPanel::started, this, [this] { m_frames.restart(); });
    connect(m_links, &LinkPanel::discontinuity, this, [this] { m_frames.restart(); });
    connect(m_links, &LinkPanel::stopped, this, [this] {
        m_frameSilence->stop();
        m_frames.finish(m_lastReadMs + (m_sinceRead.isValid() ? m_sinceRead.elapsed() : 0));
        showFrameLines();
        showFrameCount();
    });
    showFrameCount();

    m_runner = new SequenceRunner(this);
    m_runner->setWriter(
        [this](const QByteArray &bytes, QString *error) { return sequenceWrite(bytes, error); });
    m_sequencePage = new SequencePage(
        {ui->uart_seqEdit, ui->uart_seqLoops, ui->uart_seqStatus, ui->uart_seqRunButton,
            ui->uart_seqStopButton, ui->uart_seqLoadButton, ui->uart_seqSaveButton},
        m_runner, [this] { return m_links->canWrite(); },
        [this](const QString &line) { m_view->appendLine(line); }, this);
    // A run needs its link: what is left of it is not for the next one.
    connect(m_links, &LinkPanel::stopped, m_runner, &SequenceRunner::stop);
    connect(m_links, &LinkPanel::runningChanged, m_sequencePage, &SequencePage::updateControls);
    ui->uart_seqEdit->setPlainText(QStringLiteral("%1 %2\n# %3\n%4")
                                       .arg(QLatin1String(SendSequence::kMagic))
                                       .arg(SendSequence::kVersion)
                                       .arg(tr("读两个保持寄存器，等从机回答"))
                                       .arg(QStringLiteral("sendhex 01 03 00 0A 00 02 crc16modbus\n"
                                                           "waithex 01 03 04 500ms\n")));
}

TerminalTab::~TerminalTab()
{
    // The port closes when the panel goes, after this tab's widgets: the
    // run it ends is not this tab's business any more.
    disconnect(m_panel->port(), nullptr, this, nullptr);
    disconnect(m_links, nullptr, this, nullptr);
    disconnect(m_links, nullptr, m_runner, nullptr);
    disconnect(m_runner, nullptr, this, nullptr);
    disconnect(m_links, nullptr, m_fileSender, nullptr);
    disconnect(m_fileSender, nullptr, this, nullptr);
    delete m_sequencePage;
    delete ui;
}

void TerminalTab::setSendControlsEnabled(bool open)
{
    ui->uart_sendButton->setEnabled(open);
    for (const Row &row : m_rows)
        row.button->setEnabled(open);
    ui->uart_sendButton_cycle->setEnabled(open);
    ui->uart_sendfile->setEnabled(open);
    ui->uart_sendtimer_ck->setEnabled(open);
}

void TerminalTab::readLinkChoice(const QSettings &settings)
{
    m_links->setChoice(LinkChoice::read(settings, QStringLiteral("terminal")));
}

void TerminalTab::writeLinkChoice(QSettings &settings) const
{
    m_links->choice().write(settings, QStringLiteral("terminal"));
}

qint64 TerminalTab::queuedBytes() const
{
    return m_links->bytesToWrite();
}

void TerminalTab::showLinkButton()
{
    ui->uart_link_button->setText(tr("数据来源：%1").arg(m_links->sourceText()));
}

void TerminalTab::secondTick()
{
    ui->uart_recvgroup->setTitle(m_counters.nextStatisticsLine(queuedBytes()));
    showFrameCount();
    if (!uart_recvFile.flush())
        m_recvChoice->writeFailed();
}

// ---- receive ---------------------------------------------------------------

void TerminalTab::receive(const QByteArray &data)
{
    if (ui->uart_revecho->isChecked())
        send(data);
    m_counters.rx += data.size();
    m_runner->feed(data);
    if (!m_fileLines && !uart_recvFile.write(data))
        m_recvChoice->writeFailed();
    if (m_frames.isActive()) {
        m_lastReadMs = qint64(m_links->readTimeUs() / 1000);
        m_sinceRead.start();
        m_frames.received(data, m_lastReadMs);
        showFrameLines();
        const int silence = m_frames.silenceMs();
        if (silence < 0)
            m_frameSilence->stop();
        else
            m_frameSilence->start(silence);
    }
    if (!isFramed())
        m_view->appendReceived(
            ui->uart_recvHex_ck->isChecked() ? bytes_to_hex(data) : bytes_to_text(data));
}

bool TerminalTab::isFramed() const
{
    return ui->uart_recvMode->currentIndex() == Framed;
}

QDialog *TerminalTab::frameDialog() const
{
    return m_frameDialog;
}

qint64 TerminalTab::nowMs() const
{
    return qint64(m_links->nowUs() / 1000);
}

void TerminalTab::frameSilence()
{
    const qint64 quiet = m_sinceRead.elapsed();
    const int silence = m_frames.silenceMs();
    if (silence < 0)
        return;
    if (quiet < silence) {
        m_frameSilence->start(int(silence - quiet));
        return;
    }
    m_frames.idle(m_lastReadMs + quiet);
    showFrameLines();
}

void TerminalTab::updateFrameOutputs(bool fileChecked)
{
    m_frames.setOutputs(isFramed(), m_fileLines && fileChecked);
    if (!m_frames.isActive())
        m_frameSilence->stop();
    showFrameCount();
}

void TerminalTab::showFrameLines()
{
    if (m_frames.hasView())
        m_view->appendLines(m_frames.takeView());
    if (m_frames.hasFile() && !uart_recvFile.write(m_frames.takeFile()))
        m_recvChoice->writeFailed();
    if (!m_countShown.isValid() || m_countShown.elapsed() >= kCountShownMs)
        showFrameCount();
}

void TerminalTab::showFrameCount()
{
    m_countShown.start();
    ui->uart_frameCount->setText(m_frames.isActive()
            ? tr("%1帧，垃圾%2字节").arg(m_frames.frames()).arg(m_frames.garbageBytes())
            : QString());
}

void TerminalTab::on_uart_recvMode_currentIndexChanged(int index)
{
    // One frame a line, however long: the line scrolls sideways.
    ui->uart_recvEdit->setLineWrapMode(
        index == Framed ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    ui->uart_recvHex_ck->setEnabled(index != Framed);
    updateFrameOutputs(ui->uart_file_ck->isChecked());
}

void TerminalTab::on_uart_frameSettingsButton_clicked()
{
    m_frameDialog->show();
    m_frameDialog->raise();
    m_frameDialog->activateWindow();
}

void TerminalTab::on_uart_recv_cleanButton_clicked()
{
    m_view->clear();
}

void TerminalTab::on_uart_recv_cleannumButton_clicked()
{
    m_counters.clear(queuedBytes());
    m_frames.resetCounts();
    showFrameCount();
}

void TerminalTab::on_uart_file_ck_stateChanged(int state)
{
    // Lines made while the file is being chosen are held with it.
    updateFrameOutputs(state == Qt::Checked);
    m_recvChoice->stateChanged(state);
    updateFrameOutputs(ui->uart_file_ck->isChecked());
}

// ---- send ------------------------------------------------------------------

void TerminalTab::send(const QByteArray &bytes)
{
    const qint64 n = m_links->write(bytes);
    if (n > 0) {
        m_counters.handed(n);
        m_handedTotal += n;
    }
}

void TerminalTab::echo(const QByteArray &bytes)
{
    if (!ui->uart_echo->isChecked())
        return;
    // Framed lines get a TX line at the end, the raw view the text where its
    // cursor is (as text even in hex mode).
    if (m_frames.isActive()) {
        m_frames.sent(bytes, nowMs());
        showFrameLines();
    }
    if (!isFramed())
        m_view->insertAtCursor(bytes_to_text(bytes));
}

bool TerminalTab::sendText(const QString &text, bool hex, const Checksum::Choice &checksum)
{
    if (!m_links->canWrite() || text.isEmpty())
        return false;
    QByteArray bytes = hex ? hex_to_bytes(text) : text_to_bytes(text);
    // Nothing to check when hex gave no byte: only the new line goes.
    if (!bytes.isEmpty())
        bytes = checksum.apply(bytes);
    if (ui->uart_sendnewline_ck->isChecked())
        bytes.append("\r\n");
    send(bytes);
    echo(bytes);
    return true;
}

void TerminalTab::on_uart_sendButton_clicked()
{
    if (sendText(ui->uart_sendEdit->toPlainText(), ui->uart_sendHex_ck->isChecked(),
            m_checksum->choice())
        && ui->uart_send_clean->isChecked())
        ui->uart_sendEdit->clear();
}

bool TerminalTab::skipTick()
{
    // A line slower than the timer would otherwise pile up every tick in the
    // port's buffer without limit.
    // Qt hands the driver its buffer between events, so a non-empty buffer
    // at the next tick means the driver would not take more.
    if (!m_links->canWrite() || queuedBytes() == 0)
        return false;
    ++m_counters.skipped;
    return true;
}

void TerminalTab::uart_sendtimeout()
{
    if (!skipTick())
        on_uart_sendButton_clicked();
}

void TerminalTab::on_uart_send_cleanButton_clicked()
{
    ui->uart_sendEdit->clear();
}

void TerminalTab::on_uart_sendtimer_ck_stateChanged(int state)
{
    if (state == Qt::Checked) {
        uart_sendTimer->start(ui->uart_sendtime_ms->value());
    } else {
        // Only the ticks stop: what was handed over, a file's rest
        // included, still goes out.
        uart_sendTimer->stop();
    }
}

void TerminalTab::on_uart_sendtime_ms_valueChanged(int ms)
{
    // A running timer starts its new period at once.
    uart_sendTimer->setInterval(ms);
}

void TerminalTab::sendRow(int row)
{
    const Row &r = m_rows.at(row - 1);
    if (sendText(r.edit->text(), r.hex->isChecked(), m_rowChecksum->choice())
        && ui->uart_send_clean->isChecked())
        r.edit->clear();
}

void TerminalTab::on_uart_sendButton_cycle_clicked()
{
    if (ui->uart_sendButton_cycle->text() == tr("循环发送")) {
        // The first row goes out one period from now.
        uart_cycleRow = 1;
        uart_cycleTimer->start(ui->uart_cycletime_ms->value());
        ui->uart_sendButton_cycle->setText(tr("停止"));
    } else {
        uart_cycleTimer->stop();
        ui->uart_sendButton_cycle->setText(tr("循环发送"));
        for (const Row &r : m_rows)
            r.edit->setEnabled(true);
    }
}

void TerminalTab::uart_cycletimeout()
{
    // A skipped tick keeps its row, so rows still go out in turn.
    if (skipTick())
        return;
    const int r = uart_cycleRow;
    // The row being sent is shown greyed; empty rows still take their turn.
    m_rows.at(r == 1 ? 9 : r - 2).edit->setEnabled(true);
    m_rows.at(r - 1).edit->setEnabled(false);
    sendRow(r);
    uart_cycleRow = r == 10 ? 1 : r + 1;
}

void TerminalTab::on_uart_cycletime_ms_valueChanged(int ms)
{
    uart_cycleTimer->setInterval(ms);
}

// ---- file send -------------------------------------------------------------

QString TerminalTab::chooseFile(const QString &filter)
{
    return Dialogs::openFileName(
        nullptr, tr("选择文件"), QCoreApplication::applicationDirPath(), filter);
}

void TerminalTab::on_uart_openfile_clicked()
{
    const QString path = chooseFile(Dialogs::allFilesFilter());
    if (isFile(path))
        ui->uart_sendfileEdit->setText(shownPath(path));
}

void TerminalTab::on_uart_sendfile_clicked()
{
    const auto refuseWhileSending = [this] {
        m_fileSender->update(); // it may have just ended
        if (!m_fileSender->isRunning())
            return false;
        Dialogs::information(this, tr("提示"),
            tr("正在发送文件（已发送%1/%2字节），请等待发送结束，"
               "或关闭串口结束发送。")
                .arg(m_fileSender->sent())
                .arg(m_fileSender->total()));
        return true;
    };
    if (refuseWhileSending())
        return;

    QString path;
    const QString typed = ui->uart_sendfileEdit->text();
    if (typed.isEmpty()) {
        path = chooseFile(Dialogs::allFilesFilter());
        ui->uart_sendfileEdit->setText(shownPath(path));
        if (!isFile(path)) {
            error_box(tr("文件不存在，取消发送"));
            return;
        }
    } else if (isFile(typedPath(typed))) {
        path = typedPath(typed);
    } else {
        if (!Dialogs::question(nullptr, tr("询问"), tr("文件不存在，是否重新选择文件"))) {
            error_box(tr("文件不存在，取消发送"));
            return;
        }
        path = chooseFile(Dialogs::anyFileFilter());
        ui->uart_sendfileEdit->setText(shownPath(path));
    }

    // The dialogs above keep the event loop running: the link may have closed.
    if (refuseWhileSending() || !m_links->canWrite())
        return;
    switch (m_fileSender->start(
        path, ui->uart_file_everynum->value(), ui->uart_file_everytime->value())) {
    case FileSender::Start::CannotOpen:
        error_box(tr("打开文件失败，取消发送"));
        break;
    case FileSender::Start::Empty:
        error_box(tr("文件为空，取消发送"));
        break;
    case FileSender::Start::Sending:
    case FileSender::Start::Done:
    case FileSender::Start::Busy:
        break;
    }
}

void TerminalTab::sendFileChunk(const QByteArray &bytes)
{
    if (!m_links->canWrite()) {
        m_fileSender->stop();
        return;
    }
    // Files go out unchanged: no hex, no new line.
    send(bytes);
    echo(bytes);
}

void TerminalTab::showFileProgress()
{
    const qint64 sent = m_fileSender->sent();
    const qint64 total = m_fileSender->total();
    QString text;
    if (m_fileSender->isRunning())
        text = tr("正在发送：%1/%2字节");
    else if (sent == total)
        text = tr("发送完毕：%1/%2字节");
    else
        text = tr("发送中止：%1/%2字节");
    ui->uart_sendfile_progress->setText(text.arg(sent).arg(total));
}

// ---- send sequences --------------------------------------------------------

bool TerminalTab::sequenceWrite(const QByteArray &bytes, QString *error)
{
    if (!m_links->canWrite()) {
        *error = tr("没有打开的连接");
        return false;
    }
    const qint64 n = m_links->write(bytes);
    if (n < 0) {
        *error = m_links->link() ? m_links->link()->writeError() : tr("没有打开的连接");
        return false;
    }
    m_counters.handed(n);
    m_handedTotal += n;
    echo(bytes);
    return true;
}

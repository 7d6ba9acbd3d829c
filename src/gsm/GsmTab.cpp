#include "GsmTab.h"

#include "AtCatalogue.h"
#include "Dialogs.h"
#include "GsmCommands.h"
#include "GsmText.h"
#include "ReceiveView.h"
#include "SerialPanel.h"
#include "ui_GsmTab.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QTextBlock>
#include <QTime>

using QueueStep = ModemCommandQueue::Step;
using After = ModemCommandQueue::After;

GsmTab::GsmTab(QWidget *parent) : ToolTab(parent), ui(new Ui::GsmTab)
{
    ui->setupUi(this);
    m_recvChoice = std::make_unique<ReceiveFileChoice>(
        ui->gsm_file_ck, ui->gsm_fileEdit, gsm_recvFile, [this](const QString &filter) { return chooseFile(filter); });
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

    // The panel applied the closed state before these controls were ours.
    setPortControlsEnabled(m_panel->isOpen());
    connect(m_panel, &SerialPanel::openStateChanged, this, &GsmTab::setPortControlsEnabled);
    // What is left of a sequence, and what waits behind it, is not for a
    // later session of the port.
    m_queue = new ModemCommandQueue(this);
    connect(m_panel, &SerialPanel::closed, m_queue, &ModemCommandQueue::clear);
    connect(m_queue, &ModemCommandQueue::failed, this, &GsmTab::queueFailed);
    connect(m_panel, &SerialPanel::readyRead, this, &GsmTab::gsm_read);

    QPalette palette = ui->gsm_recvEdit->palette();
    palette.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::black, Qt::SolidPattern));
    palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::white, Qt::SolidPattern));
    ui->gsm_recvEdit->setPalette(palette);
    ui->gsm_txEdit->setPalette(palette);
    m_recvView = new ReceiveView(ui->gsm_recvEdit);
    m_txLog = new ReceiveView(ui->gsm_txEdit);
}

GsmTab::~GsmTab()
{
    // Jobs that end on the way out must not reach for the widgets.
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
    };
    for (QWidget *w : openOnly)
        w->setEnabled(open);
    for (const Row &row : qAsConst(m_rows))
        row.button->setEnabled(open);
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
    if (log != Log::None)
        logSent(bytes, log == Log::Command && ui->gsm_sendtime_ck->isChecked());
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

void GsmTab::queueFailed(
    ModemCommandQueue::Failure failure, const QByteArray &answer, int windowMs)
{
    switch (failure) {
    case ModemCommandQueue::Failure::Refused:
        logNote(tr("未发送：模块回答 %1，没有给出 \"> \" 提示").arg(QString::fromLatin1(answer)));
        break;
    case ModemCommandQueue::Failure::NoPrompt:
        logNote(tr("未发送：%1 秒内没有等到模块的 \"> \" 提示，已发 Esc 取消").arg(windowMs / 1000));
        break;
    case ModemCommandQueue::Failure::NoResult:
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

QByteArray GsmTab::typedBytes(const QString &text, bool hex, bool newLine) const
{
    QByteArray bytes = hex ? hex_to_bytes(text) : text_to_bytes(text);
    if (newLine)
        bytes.append("\r\n");
    return bytes;
}

void GsmTab::on_gsm_sendButton_clicked()
{
    const QString text = ui->gsm_sendEdit->toPlainText();
    if (!m_panel->isOpen() || text.isEmpty())
        return;
    const QByteArray bytes
        = typedBytes(text, ui->gsm_sendHex_ck->isChecked(), ui->gsm_sendnewline_ck->isChecked());
    // What is typed may be anything; no answer is counted on.
    QueueStep step {[bytes] { return bytes; }};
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
    const QByteArray bytes
        = typedBytes(text, r.hex->isChecked(), ui->gsm_senddnewline_ck->isChecked());
    QueueStep step {[bytes] { return bytes; }};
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
    submit(GsmCommands::sendSms(n, ui->gsm_smstextEdit->toPlainText()), Log::Command,
        [this] { showInfo(sendSmsInfo()); });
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
        Dialogs::information(window(), tr("出错啦！"),
            tr("发送内容不是十六进制数：请输入成对的十六进制数字（0-9、A-F），可用空格分隔。"));
        return;
    }
    submit(GsmCommands::gprsSend(*payload), Log::Command);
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

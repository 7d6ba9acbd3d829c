#pragma once

#include "Conversions.h"
#include "GsmCommands.h"
#include "ModemCommandQueue.h"
#include "ModemMonitor.h"
#include "ReceiveFile.h"
#include "ReceiveFileChoice.h"
#include "SignalHistory.h"
#include "ToolTab.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QTimer;
class QTreeWidgetItem;
class ReceiveView;
class SequencePage;
class SequenceRunner;
class SerialPanel;
struct CommandInfo;
namespace Ui {
class GsmTab;
}

// The GSM/GPRS modem assistant: a terminal on the modem's port (raw answers
// with optional hex and time stamps, a log of what was sent, manual and
// stored-line send, receive to file), the fixed AT commands with their
// explanations, calls and SMS, GPRS link commands and offline converters.
// Every write goes through one queue: a command sequence runs whole, what is
// sent meanwhile waits behind it, and message text or link data goes out
// only once the modem's prompt has come.
//
// The page "工具" lists what the modem says unasked, with time stamps, keeps
// the messages read back (long ones joined) in an inbox, charts the signal
// (polled when asked, never inside another command's answer) and runs send
// sequences through the same queue. An incoming call or message raises a
// notice above the received data, with a button to answer or read it.
class GsmTab : public ToolTab {
    Q_OBJECT
public:
    explicit GsmTab(QWidget *parent = nullptr);
    ~GsmTab() override;

    SerialPanel *panel() const { return m_panel; }
    ReceiveView *receiveView() const { return m_recvView; }
    ReceiveView *sentLog() const { return m_txLog; }
    // Bytes read from the modem's port since start-up.
    qint64 rxCount() const { return m_rxCount; }
    const SequenceRunner *sequenceRunner() const { return m_runner; }

    // Without an answer within this, a poll counts as missed.
    static const int kPollWindowMs = 3000;
    // A command that has had this long without an answer no longer holds
    // polls back.
    static const int kPollHoldMs = 3000;
    // How soon a poll that had to wait is tried again.
    static const int kPollRetryMs = 200;
    static const int kMaxUrcRows = 500;
    // How long closing the port waits for the bytes that leave a prompt.
    static const int kLeavePromptMs = 1000;

    // Writes one command whole and logs it, or queues it behind a running
    // sequence; nothing while the port is closed.
    void gsm_sendCommand(const QByteArray &bytes);
    // Rewrites the explanation pane: title in red, sample (if any) and
    // explanation in black under blue labels.
    void gsm_showCommandInfo(
        const QString &title, const QString &sample, const QString &explanation);

    // Receive-file flush, once a second.
    void secondTick() override;

private slots:
    void gsm_read();

    void on_gsm_sendButton_clicked();
    void on_gsm_sendButton1_clicked() { sendRow(1); }
    void on_gsm_sendButton2_clicked() { sendRow(2); }
    void on_gsm_sendButton3_clicked() { sendRow(3); }
    void on_gsm_sendButton4_clicked() { sendRow(4); }
    void on_gsm_sendButton5_clicked() { sendRow(5); }
    void on_gsm_sendButton6_clicked() { sendRow(6); }
    void on_gsm_sendButton7_clicked() { sendRow(7); }
    void on_gsm_sendButton8_clicked() { sendRow(8); }
    void on_gsm_send_cleanButton_clicked();
    void on_gsm_recv_cleanButton_clicked();
    void on_gsm_tx_cleanButton_clicked();
    void on_gsm_file_ck_stateChanged(int state);

    // The fixed commands of the catalogue.
    void on_gsm_CNUMButton_clicked() { runEntry("gsm_CNUMButton"); }
    void on_gsm_COPSButton_clicked() { runEntry("gsm_COPSButton"); }
    void on_gsm_CPINButton_clicked() { runEntry("gsm_CPINButton"); }
    void on_gsm_CSQButton_clicked() { runEntry("gsm_CSQButton"); }
    void on_gsm_CGMIButton_clicked() { runEntry("gsm_CGMIButton"); }
    void on_gsm_CGMMButton_clicked() { runEntry("gsm_CGMMButton"); }
    void on_gsm_CGSNButton_clicked() { runEntry("gsm_CGSNButton"); }
    void on_gsm_ATE1Button_clicked() { runEntry("gsm_ATE1Button"); }
    void on_gsm_ATE0Button_clicked() { runEntry("gsm_ATE0Button"); }
    void on_gsm_CLIP1Button_clicked() { runEntry("gsm_CLIP1Button"); }
    void on_gsm_CLIP0Button_clicked() { runEntry("gsm_CLIP0Button"); }
    void on_gsm_COLP1Button_clicked() { runEntry("gsm_COLP1Button"); }
    void on_gsm_COLP0Button_clicked() { runEntry("gsm_COLP0Button"); }
    void on_gsm_ATDLButton_clicked() { runEntry("gsm_ATDLButton"); }
    void on_gsm_answerButton_clicked() { runEntry("gsm_answerButton"); }
    void on_gsm_hangoffButton_clicked() { runEntry("gsm_hangoffButton"); }
    void on_gsm_querysmsButton_clicked() { runEntry("gsm_querysmsButton"); }

    // Calls and SMS.
    void on_gsm_callButton_clicked();
    void on_gsm_sendsmsButton_clicked();
    void on_gsm_readsmsButton_clicked();
    void on_gsm_set_myphonenum_clicked();
    void on_gsm_volumeslider_valueChanged(int value);

    // GPRS link.
    void on_gsm_IPinit_clicked();
    void on_gsm_TCPIPlink_clicked();
    void on_gsm_UDPIPlink_clicked();
    void on_gsm_IPlinkclose_clicked();
    void on_gsm_CIPSHUTButton_clicked();
    void on_gsm_CIPSTATUSButton_clicked();
    void on_gsm_GPRSsend_clicked();

    // The notice, unasked lines, inbox, signal and send sequences.
    void on_gsm_noticeButton_clicked();
    void on_gsm_noticeClose_clicked();
    void on_gsm_urcClearButton_clicked();
    void on_gsm_inboxListButton_clicked();
    void on_gsm_inboxClearButton_clicked();
    void on_gsm_pollCheck_toggled(bool on);
    void on_gsm_pollInterval_valueChanged(int seconds);
    void on_gsm_signalClearButton_clicked();

    // Converters.
    void on_gsm_ch2ucs2Button_clicked();
    void on_gsm_ucs22chButton_clicked();
    void on_gsm_string2hexButton_clicked();
    void on_gsm_gsm_hex2stringButton_clicked();

private:
    struct Row {
        class QCheckBox *hex;
        class QLineEdit *edit;
        QPushButton *button;
    };

    // How a write shows in the sent log.
    enum class Log { Command, Typed, None };
    enum class Notice { None, Call, Stored, Shown };

    void setPortControlsEnabled(bool open);
    void runEntry(const char *button);
    void showInfo(const CommandInfo &info);
    // Queues the steps as one job; finished runs when it ends, however it
    // ends (the port closing drops it).
    void submit(
        QVector<ModemCommandQueue::Step> steps, Log log, std::function<void()> finished = {});
    void submit(
        const QVector<GsmCommands::Step> &steps, Log log, std::function<void()> finished = {});
    void writeNow(const QByteArray &bytes, Log log);
    // Before the user's close: cancels a prompt still awaited with Esc, and
    // lets that, or the text written into an open prompt, leave the port.
    void leavePrompt();
    void queueFailed(ModemCommandQueue::Failure failure, const QByteArray &answer, int windowMs);
    void logNote(const QString &note);
    void connectLink(bool tcp);
    // The typed number without blanks and dashes; empty after a message.
    QString number();
    void logSent(const QByteArray &bytes, bool stamp);
    // No value, after a message, when hex text is not hex.
    std::optional<QByteArray> typedBytes(const QString &text, bool hex, bool newLine);
    void refuseHex();
    void sendRow(int row);
    QString chooseFile(const QString &filter);

    void onModemEvent(const ModemMonitor::Event &event);
    void addUrcRow(const Urc &urc);
    void showNotice(Notice notice);
    // Rebuilt newest first; select: the entry to show (-1: the one shown).
    void showInbox(int select = -1);
    void showInboxText(QTreeWidgetItem *item);
    void readStored(const QVector<int> &indices);
    void sendLongSms(const QString &number, const QString &text);
    void showSignal();
    void pollDue();
    void updatePolling();
    bool sequenceWrite(const QByteArray &bytes, QString *error);
    Ui::GsmTab *ui;
    SerialPanel *m_panel;
    ReceiveView *m_recvView;
    ReceiveView *m_txLog;
    bool m_txLogEmpty = true;
    Gb18030StreamDecoder m_decoder;
    bool m_afterCr = false;
    qint64 m_rxCount = 0;
    ReceiveFile gsm_recvFile;
    std::unique_ptr<ReceiveFileChoice> m_recvChoice;
    ModemCommandQueue *m_queue;
    QVector<Row> m_rows;

    ModemMonitor m_monitor;
    Notice m_notice = Notice::None;
    QString m_caller;
    QVector<int> m_unread; // announced with +CMTI, not read yet
    SignalHistory m_signal;
    int m_rssi = -1;
    int m_registration = -1;
    QTimer *m_ringQuiet; // the call notice ends when RING stops coming
    QTimer *m_pollTimer;
    QTimer *m_pollRetry;
    bool m_pollRunning = false;
    // Since the last AT command went out.
    QElapsedTimer m_lastCommand;
    quint8 m_smsReference;
    SequenceRunner *m_runner;
    SequencePage *m_sequencePage;
};

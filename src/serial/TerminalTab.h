#pragma once

#include "Checksum.h"
#include "FrameLog.h"
#include "ReceiveFile.h"
#include "ReceiveFileChoice.h"
#include "ToolTab.h"
#include "TrafficCounters.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <array>
#include <memory>

class ChecksumBoxes;
class FileSender;
class FrameSettingsDialog;
class LinkPanel;
class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QTimer;
class ReceiveView;
class SequencePage;
class SequenceRunner;
class SerialPanel;
namespace Ui {
class TerminalTab;
}

// The serial terminal: receive as text or hex, or one line per frame
// (optionally sent back and written to a file, raw or as those lines),
// single, timed, multi-row and cyclic send with an optional checksum, send
// sequences that wait for replies, and file send whole or in chunks. Bytes
// come from the tab's link ("数据来源": the serial port, TCP, UDP, or a
// recording played back) and go back through it.
//
// What a send puts on the wire: the typed bytes (text or hex), their
// checksum when one is chosen, then "\r\n" when "发送新行" is checked, so
// the checksum covers the payload alone, as line-framed protocols expect.
class TerminalTab : public ToolTab {
    Q_OBJECT
public:
    explicit TerminalTab(QWidget *parent = nullptr);
    ~TerminalTab() override;

    SerialPanel *panel() const { return m_panel; }
    LinkPanel *links() const { return m_links; }
    // The small window that chooses the source, behind "数据来源".
    QDialog *linkDialog() const { return m_linkDialog; }
    ReceiveView *receiveView() const { return m_view; }
    FileSender *fileSender() const { return m_fileSender; }
    QDialog *frameDialog() const;
    const FrameLog &frameLog() const { return m_frames; }
    const SequenceRunner *sequenceRunner() const { return m_runner; }
    // "按帧显示" is chosen.
    bool isFramed() const;
    qint64 rxCount() const { return m_counters.rx; }
    // Bytes the port has written, not those it still holds.
    qint64 txCount() const { return m_counters.sent(queuedBytes()); }
    // Timed and cyclic ticks skipped because the previous send was still queued.
    qint64 skippedTicks() const { return m_counters.skipped; }

    static constexpr int LinkDialogWidth = 200;

    // Statistics line and receive-file flush, once a second.
    void secondTick() override;
    void readLinkChoice(const QSettings &settings) override;
    void writeLinkChoice(QSettings &settings) const override;

    // Everything received goes through here: sent back when asked, counted,
    // written to the receive file and shown.
    void receive(const QByteArray &bytes);

private slots:
    void uart_sendtimeout();
    void uart_cycletimeout();

    void on_uart_recv_cleanButton_clicked();
    void on_uart_recv_cleannumButton_clicked();
    void on_uart_file_ck_stateChanged(int state);

    void on_uart_sendButton_clicked();
    void on_uart_send_cleanButton_clicked();
    void on_uart_sendtimer_ck_stateChanged(int state);
    void on_uart_sendtime_ms_valueChanged(int ms);

    void on_uart_sendButton1_clicked() { sendRow(1); }
    void on_uart_sendButton2_clicked() { sendRow(2); }
    void on_uart_sendButton3_clicked() { sendRow(3); }
    void on_uart_sendButton4_clicked() { sendRow(4); }
    void on_uart_sendButton5_clicked() { sendRow(5); }
    void on_uart_sendButton6_clicked() { sendRow(6); }
    void on_uart_sendButton7_clicked() { sendRow(7); }
    void on_uart_sendButton8_clicked() { sendRow(8); }
    void on_uart_sendButton9_clicked() { sendRow(9); }
    void on_uart_sendButton10_clicked() { sendRow(10); }
    void on_uart_sendButton_cycle_clicked();
    void on_uart_cycletime_ms_valueChanged(int ms);

    void on_uart_openfile_clicked();
    void on_uart_sendfile_clicked();

    void on_uart_recvMode_currentIndexChanged(int index);
    void on_uart_frameSettingsButton_clicked();

private:
    struct Row {
        QCheckBox *hex;
        QLineEdit *edit;
        QPushButton *button;
    };

    void setSendControlsEnabled(bool open);
    void showLinkButton();
    // True (and counted) when a timer tick must not send because the port
    // has not yet taken everything sent before.
    bool skipTick();
    // What the link holds and has not written yet.
    qint64 queuedBytes() const;
    // Everything sent goes through here: handed to the link and counted.
    void send(const QByteArray &bytes);
    // One send of typed text with the shared options (checksum, new line,
    // echo); false when nothing was sent (port closed, empty text).
    bool sendText(const QString &text, bool hex, const Checksum::Choice &checksum);
    void sendRow(int row);
    void echo(const QByteArray &bytes);
    // Milliseconds since 1970 on the clock of the link's read times.
    qint64 nowMs() const;

    // The framed mode: which lines are made, showing and writing them, and
    // the silence after the last read that ends a frame.
    void updateFrameOutputs(bool fileChecked);
    void showFrameLines();
    void showFrameCount();
    void frameSilence();

    bool sequenceWrite(const QByteArray &bytes, QString *error);
    void sendFileChunk(const QByteArray &bytes);
    void showFileProgress();
    QString chooseFile(const QString &filter);

    Ui::TerminalTab *ui;
    SerialPanel *m_panel;
    LinkPanel *m_links;
    QDialog *m_linkDialog;
    ReceiveView *m_view;
    FileSender *m_fileSender;
    QTimer *uart_sendTimer;
    QTimer *uart_cycleTimer;
    int uart_cycleRow = 1;
    std::array<Row, 10> m_rows;
    TrafficCounters m_counters;
    // Bytes ever handed to a link: where the next send starts in the stream
    // the port writes, whatever the counters were reset to.
    qint64 m_handedTotal = 0;
    ReceiveFile uart_recvFile;
    std::unique_ptr<ReceiveFileChoice> m_recvChoice;

    ChecksumBoxes *m_checksum;
    ChecksumBoxes *m_rowChecksum;

    FrameLog m_frames;
    FrameSettingsDialog *m_frameDialog;
    bool m_fileLines = false; // the receive file gets the framed lines
    QTimer *m_frameSilence;
    qint64 m_lastReadMs = 0;
    QElapsedTimer m_sinceRead;
    QElapsedTimer m_countShown;

    SequenceRunner *m_runner;
    SequencePage *m_sequencePage;
};

#pragma once

#include "LinkChoice.h"
#include "LinkProperties.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTimer;
class Recorder;
class ReplayLink;
class SerialLink;
class SerialPanel;

// Where a tab's bytes come from, "数据来源": the port of the tab's
// SerialPanel ("串口", the panel opens and closes it as it always has), a
// TCP client that keeps itself connected, a TCP server for one board, UDP,
// or a recording played back ("回放"). "录制" writes what arrives to a
// recording. The tab reads received() and writes through write(), whatever
// the source.
//
// A run lasts from the user's open (the port opened, the client started,
// the server listening, the replay opened) to the close: started() comes
// first, so the tab takes its settings before any byte, and stopped() last.
// A TCP client that reconnects stays in its run. A recording started
// between runs begins with the next one; it ends with its run.
//
// The widgets' object names begin with the tab's prefix ("car_link_kind").
class LinkPanel : public QGroupBox {
    Q_OBJECT
public:
    enum class Mode { Idle, Live, Replay };

    // serialGroup holds the port panel's widgets: greyed while another
    // source is chosen or a recording plays.
    LinkPanel(SerialPanel *serial, QWidget *serialGroup, const QString &prefix,
        QWidget *parent = nullptr);
    ~LinkPanel() override;

    LinkChoice choice() const { return m_choice; }
    // Shown and used from the next run on; ignored during a run.
    void setChoice(const LinkChoice &choice);

    Mode mode() const { return m_mode; }
    // The chosen kind as the kind box shows it, or "回放".
    QString sourceText() const;
    bool isRunning() const { return m_mode != Mode::Idle; }
    // The link of the current run; null between runs.
    Link *link() const { return m_link; }
    // The recording being played; null unless replaying.
    ReplayLink *replay() const;
    // Live and at an end that takes bytes (a replay does not).
    bool canWrite() const { return m_mode == Mode::Live; }
    // Bytes to the far end; -1 when there is nobody to take them.
    qint64 write(const QByteArray &bytes);
    qint64 bytesToWrite() const;
    // Arrival time, in microseconds since 1970, of the read being handed
    // out: stamped as it arrives, or as it was recorded. The same run
    // replayed sees the same times.
    quint64 readTimeUs() const { return m_readUs; }
    // Now, on the clock of live reads' times.
    quint64 nowUs() const;

    const Recorder &recorder() const { return *m_recorder; }
    bool isRecordingArmed() const { return !m_armedPath.isEmpty(); }

    // What the tab adds to a recording's header (its frame settings).
    void setRecordingProperties(std::function<LinkProperties()> extra);
    // The start of suggested recording names: "car" gives car-20250101-120000.pcapng.
    void setRecordingStem(const QString &stem) { m_stem = stem; }
    // What "单帧"/"单步" does to the paused replay; by default one read.
    void setStepper(
        const QString &text, const QString &toolTip, std::function<bool(ReplayLink *)> step);

    // What the buttons do once their file is chosen.
    bool startRecording(const QString &path);
    void stopRecording();
    bool startReplay(const QString &path);
    void stopReplay();
    // The open button of the network kinds.
    void openLive();
    void closeLive();

signals:
    void received(const QByteArray &bytes);
    void started();
    void stopped();
    void runningChanged(bool running);
    // sourceText() changed.
    void sourceChanged();
    // A replay moved to another time: what the viewers hold is from before.
    void discontinuity();

private:
    void buildWidgets(const QString &prefix);
    void showChoice();
    void kindChosen(int index);
    void serialOpened();
    void serialStateChanged();
    void beginRun(Link *link, Mode mode);
    void endRun();
    void onReceived(const QByteArray &bytes);
    void startArmedRecording();
    void recordClicked();
    void replayClicked();
    void recordingStopped(const QString &reason);
    void replayEnded(const QString &problem);
    void step();
    void refresh();
    void showState();
    void showRecording();
    void showReplayPosition();
    QString suggestedPath() const;

    SerialPanel *m_serial;
    QPointer<QWidget> m_serialGroup; // may go before the port closes
    SerialLink *m_serialLink;
    Recorder *m_recorder;
    LinkChoice m_choice;
    Mode m_mode = Mode::Idle;
    Link *m_link = nullptr;
    quint64 m_readUs = 0;
    quint64 m_epochUs = 0;
    QElapsedTimer m_clock;
    QString m_armedPath;
    QString m_lastRecording;
    QString m_lastDir;
    QString m_stem = QStringLiteral("link");
    QString m_replayProblem;
    bool m_replayEnded = false;
    bool m_problemTold = false;
    std::function<LinkProperties()> m_extraProperties;
    std::function<bool(ReplayLink *)> m_stepper;

    QStackedWidget *m_pages;
    QComboBox *m_kind;
    QStackedWidget *m_fields;
    QLineEdit *m_host;
    QSpinBox *m_clientPort;
    QSpinBox *m_serverPort;
    QSpinBox *m_udpPort;
    QPushButton *m_open;
    QLabel *m_state;
    QLabel *m_replayFile;
    QComboBox *m_speed;
    QPushButton *m_pause;
    QPushButton *m_step;
    QLabel *m_time;
    QSlider *m_position;
    QLabel *m_replayState;
    QPushButton *m_record;
    QPushButton *m_replayButton;
    QLabel *m_recordInfo;
    QTimer *m_refresh;
};

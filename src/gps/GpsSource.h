#pragma once

#include "LinkChoice.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QSerialPort;
class Recorder;
class ReplayLink;
class SerialLink;

// Where the GPS tab's bytes come from: the tab's serial port (its panel
// opens and closes it as it always has), a TCP server for one board, a TCP
// client that keeps itself connected, UDP, or a recording played back; and
// the recording of what arrives. The tab reads received() and writes back
// through write(), whatever the kind.
//
// A run lasts from the user's open (the port opened, the server listening,
// the client started, the socket bound, the replay opened) to the close:
// runStarted() comes first and runEnded() last. Within a run the far end
// may change: a board connects to the server or leaves it, the client
// loses its connection and makes a new one, datagrams come from another
// sender. Each change is one peerChanged(), so the tab can drop what the
// previous peer left unfinished.
//
// A recording started between runs begins with the next one; it ends with
// its run.
class GpsSource : public QObject {
    Q_OBJECT
public:
    enum class Mode { Idle, Live, Replay };

    // port: the tab's serial port, opened and closed by its panel.
    explicit GpsSource(QSerialPort *port, QObject *parent = nullptr);
    ~GpsSource() override;

    Mode mode() const { return m_mode; }
    bool isRunning() const { return m_mode != Mode::Idle; }
    // The link of the current run; null between runs.
    Link *link() const { return m_link; }
    ReplayLink *replay() const;

    // The kind and the settings of the next live run; the kind is kept
    // during a run.
    const LinkChoice &choice() const { return m_choice; }
    void setChoice(const LinkChoice &choice);

    // A network kind's run. False, with the reason, when the socket could
    // not be opened.
    bool openLive(QString *error);
    // Ends a live run of a network kind or a replay (the serial port is
    // closed by its panel).
    void close();
    // The panel opened the port: a serial run starts when that is the kind.
    void serialOpened();

    // A recording as the source, at that speed (ReplayLink::setSpeed).
    // False, with the reason, when nothing of it can be played.
    bool startReplay(const QString &path, double speed, QString *error);

    // Someone at the far end to take bytes: a live run with its peer.
    bool canWrite() const;
    // Bytes to the far end; -1 when there is nobody to take them.
    qint64 write(const QByteArray &bytes);

    // Arrival time, in microseconds since 1970, of the read being handed
    // out: stamped as it arrives, or as it was recorded.
    quint64 readTimeUs() const { return m_readUs; }
    // Now, on the clock of the reads: the wall clock live, the recording's
    // time in a replay.
    quint64 clockUs() const;
    // The far end of the current run: "address:port", empty without one.
    QString peer() const { return m_peer; }

    // Records the reads of the current run, or of the next one when none
    // runs. False, with the reason, when the file cannot be made.
    bool startRecording(const QString &path, QString *error);
    void stopRecording();
    bool isRecording() const;
    bool isRecordingArmed() const { return !m_armedPath.isEmpty(); }
    const Recorder &recorder() const { return *m_recorder; }
    // The file of the last recording, made or armed.
    QString recordingPath() const { return m_recordingPath; }

signals:
    void received(const QByteArray &bytes);
    void runStarted();
    void runEnded();
    // The far end changed: previous and current "address:port", either
    // empty. reason says why a peer went, when the link knows.
    void peerChanged(const QString &previous, const QString &current, const QString &reason);
    // The link's state changed (connecting, waiting for a peer...).
    void stateChanged();
    // The replay reached the end of the recording, or of what is whole of
    // it (problem says what stopped it early).
    void replayEnded(const QString &problem);
    // The replay jumped: what came before belongs to another time.
    void discontinuity();
    void recordingStopped(const QString &reason);

private:
    quint64 nowUs() const;
    void beginRun(Link *link, Mode mode);
    void endRun();
    void onReceived(const QByteArray &bytes);
    void onSerialState();
    void onLinkState();
    void setPeer(const QString &peer, const QString &reason = QString());
    bool startArmedRecording(QString *error);

    SerialLink *m_serialLink;
    Recorder *m_recorder;
    LinkChoice m_choice;
    Mode m_mode = Mode::Idle;
    QPointer<Link> m_link;
    QString m_peer;
    quint64 m_readUs = 0;
    quint64 m_epochUs = 0;
    QElapsedTimer m_clock;
    QString m_armedPath;
    QString m_recordingPath;
};

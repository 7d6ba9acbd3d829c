#pragma once

#include "ByteWriter.h"
#include "SendSequence.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Runs a send sequence on the event loop: one step at a time on a timer,
// never blocking and never running a nested loop, so the window, the
// receive path and everything else go on meanwhile.
//
// Sends go through the writer. An immediate writer (a link, a port) has
// the bytes on their way when it returns. A deferred one (the GSM tab's
// queue, where a send may wait behind other jobs) only takes them; its
// owner calls wentOut() when they are written, or notSent() when they were
// dropped, and the run goes on from there.
//
// What the far end answers comes in through feed(), in whatever pieces it
// arrives. A wait looks at everything received since the last send went
// out, so a reply split across reads matches, and so does a reply that came
// before the wait began: during a pause, or while the writer still held
// the send (a reply may even come in from inside the writer). Answers to
// earlier commands that arrive while a deferred send waits in the queue are
// not taken for its reply. A match consumes the bytes up to its end, so two
// waits for "OK" need two. At most kMaxReceived bytes are kept, the newest.
//
// The run ends with finished(): completed, stopped, no reply in time (the
// message names the step, its line and the pass), or a write that failed.
// A pass that holds neither a wait nor a pause takes at least kMinPassMs,
// so "loop forever" cannot flood a link.
class SequenceRunner : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Running, Sending, Pausing, Waiting };
    Q_ENUM(State)
    enum class Outcome { Completed, Stopped, NoReply, WriteFailed };
    Q_ENUM(Outcome)
    enum class Writes { Immediate, Deferred };

    static constexpr int kMaxReceived = 64 * 1024;
    static constexpr int kMinPassMs = 10;

    explicit SequenceRunner(QObject *parent = nullptr);
    ~SequenceRunner() override;

    void setWriter(ByteWriter writer, Writes writes = Writes::Immediate)
    {
        m_writer = std::move(writer);
        m_writes = writes;
    }

    // Starts from the first step; false (and nothing happens) while a run
    // goes on, without a writer or without steps. The sequence is copied.
    bool start(const SendSequence &sequence);
    // Ends the run where it is; nothing more is written.
    void stop();
    // Bytes from the far end.
    void feed(const QByteArray &bytes);
    // A deferred writer wrote the send's bytes (maybe from inside the
    // writer call), or dropped them.
    void wentOut();
    void notSent(const QString &reason);

    State state() const { return m_state; }
    bool isRunning() const { return m_state != State::Idle; }
    const SendSequence &sequence() const { return m_sequence; }
    // The step running (0-based) and the pass (from 1).
    int stepIndex() const { return m_index; }
    int pass() const { return m_pass; }

signals:
    void stateChanged(SequenceRunner::State state);
    void stepStarted(int pass, int index);
    // A send step's bytes went out.
    void sent(int index, const QByteArray &bytes);
    // The run ended; message is the line to show.
    void finished(SequenceRunner::Outcome outcome, const QString &message);

private:
    void setState(State state);
    void onTimer();
    void runStep();
    void advance();
    void sendDone();
    bool match();
    void finish(Outcome outcome, const QString &message);
    QString where() const;

    ByteWriter m_writer;
    Writes m_writes = Writes::Immediate;
    SendSequence m_sequence;
    State m_state = State::Idle;
    int m_index = 0;
    int m_pass = 1;
    // Changes when a run ends, so that a step learns it was stopped from
    // inside a signal or the writer.
    int m_generation = 0;
    QByteArray m_received;
    qsizetype m_searchFrom = 0;
    QTimer m_timer;
    QElapsedTimer m_passClock;
};

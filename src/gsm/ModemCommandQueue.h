#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVector>
#include <functional>

// Everything written to the modem goes through one queue, one job at a time:
// a job is one command, one typed line or a command sequence. While a job
// runs, later jobs wait, so that nothing lands in the modem's "> " prompt but
// the text meant for it. clear() (the port closed) drops the running job and
// every waiting one. Jobs that had to wait go out 100 ms apart.
//
// After each write a job waits for one of:
// - nothing: the next write goes out at once;
// - a pause: the pacing of commands the modem need not answer first;
// - the prompt "> ": the next write (the message or data) goes out only once
//   it has come. A final result instead (ERROR, +CMS ERROR: ...) drops the
//   rest of the job. So does no prompt within the window, after an Esc that
//   cancels a prompt still on its way, so it cannot swallow the next command;
// - the final result (OK, ERROR, SEND OK, ...): the job goes on when it has
//   come, or after the window;
// - success: the final result, and only OK (SEND OK, ...) lets the job go
//   on. An error, or nothing within the window, ends the job: for steps
//   whose followers would do harm after a refusal (a PDU written to a modem
//   that stayed in text mode would go out as a message's text).
//
// The modem's answers are read line by line from feed(). A modem slower than
// the pacing may still be answering earlier commands when the prompt is
// awaited; the queue counts the commands not yet answered, so that their
// results are not taken for the answer to the command that opens the prompt.
class ModemCommandQueue : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Pausing, AwaitingPrompt, AwaitingResult, AwaitingSuccess };
    Q_ENUM(State)
    enum class After { Nothing, Pause, Prompt, Result, Success };
    // Refused: an error instead of the prompt. Rejected: an error where
    // success was needed.
    enum class Failure { Refused, NoPrompt, NoResult, Rejected };
    Q_ENUM(Failure)

    static const int kPaceMs = 100;
    static const int kPromptWindowMs = 5000;
    // A SIM900 takes up to a minute to send a message.
    static const int kResultWindowMs = 60000;
    static const int kMaxWaiting = 50;
    // Longer answer lines are cut; only their start matters here.
    static const int kMaxLine = 256;

    struct Step {
        // Makes the bytes when the step is due, so that it can read what the
        // user changed meanwhile.
        std::function<QByteArray()> bytes;
        After after = After::Nothing;
        // The pause, or how long to wait for the prompt or the result.
        int ms = 0;
        // An AT command, which the modem ends with a final result code (a
        // typed line or message text is not).
        bool command = true;
    };
    struct Job {
        QVector<Step> steps;
        // Carries out one write (the port, the log).
        std::function<void(const QByteArray &)> write;
        // Runs once when the job ends, however it ends.
        std::function<void()> finished;
    };

    explicit ModemCommandQueue(QObject *parent = nullptr);
    ~ModemCommandQueue() override;

    State state() const { return m_state; }
    // Jobs waiting behind the running one.
    int waiting() const { return m_waiting.size(); }
    // The running job waits for the prompt, or has written into it and
    // waits for the result: the modem may hold the prompt open, and would
    // take whatever comes next, the next session's commands too, as text.
    bool inPrompt() const { return m_state == State::AwaitingPrompt || m_prompted; }

    // Runs the job now when nothing runs, else after the jobs before it.
    // Takes nothing and returns false when kMaxWaiting jobs wait already.
    bool submit(Job job);
    // Bytes from the modem, as they arrive.
    void feed(const QByteArray &bytes);
    // The port closed: every job is dropped (each one's finished() runs),
    // and so is the start of an answer line.
    void clear();

    // Verbose final result codes: the line ends the answer to a command.
    static bool isFinalResult(const QByteArray &line);
    // The final results that say the command succeeded.
    static bool isSuccess(const QByteArray &line);

signals:
    void stateChanged(ModemCommandQueue::State state);
    // A step failed (the job ended early, or went on after NoResult).
    // answer: the modem's line that refused; windowMs: how long was waited.
    void failed(ModemCommandQueue::Failure failure, const QByteArray &answer, int windowMs);

private:
    void setState(State state);
    void startNext();
    void runSteps();
    void write(const QByteArray &bytes);
    void endJob();
    void onLine(const QByteArray &line);
    void onPrompt();
    void onTimeout();

    QList<Job> m_waiting;
    Job m_job;
    bool m_running = false;
    int m_next = 0;
    // Changes with every clear(), so that a write that closes the port ends
    // the steps after it.
    int m_generation = 0;
    State m_state = State::Idle;
    QTimer m_timer;
    QByteArray m_line;
    int m_unanswered = 0;
    bool m_prompted = false; // the prompt came; its command's result has not
    int m_windowMs = 0; // of the step waited on
};

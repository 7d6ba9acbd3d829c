#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QVector>
#include <functional>

// One run of a command sequence: each write, then its pause on a timer, so
// the window stays responsive and no handler runs inside another. Several
// sequences may run at once; their writes then interleave. The object
// deletes itself after the last step.
class CommandSequence : public QObject {
    Q_OBJECT
public:
    struct Step {
        // Makes the bytes when the step is due, so that it can read what
        // the user changed during the pause.
        std::function<QByteArray()> bytes;
        int pauseAfterMs = 0;
    };
    using Write = std::function<void(const QByteArray &)>;

    CommandSequence(QVector<Step> steps, Write write, QObject *parent);

    // Called once after the last write (and its pause, if any).
    void setFinished(std::function<void()> finished) { m_finished = std::move(finished); }

    // Runs the first step now and the others on the timer.
    void start();

private:
    void next();

    QVector<Step> m_steps;
    Write m_write;
    std::function<void()> m_finished;
    QTimer m_timer;
    int m_next = 0;
};

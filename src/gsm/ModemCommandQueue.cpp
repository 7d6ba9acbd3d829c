#include "ModemCommandQueue.h"

namespace {
const char kEsc = '\x1B';
}

ModemCommandQueue::ModemCommandQueue(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ModemCommandQueue::onTimeout);
}

ModemCommandQueue::~ModemCommandQueue() = default;

void ModemCommandQueue::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

bool ModemCommandQueue::submit(Job job)
{
    if (m_running || m_state != State::Idle) {
        if (m_waiting.size() >= kMaxWaiting)
            return false;
        m_waiting.append(std::move(job));
        return true;
    }
    m_job = std::move(job);
    m_running = true;
    m_next = 0;
    runSteps();
    return true;
}

void ModemCommandQueue::startNext()
{
    if (m_waiting.isEmpty()) {
        setState(State::Idle);
        return;
    }
    m_job = m_waiting.takeFirst();
    m_running = true;
    m_next = 0;
    runSteps();
}

void ModemCommandQueue::runSteps()
{
    const int generation = m_generation;
    while (m_next < m_job.steps.size()) {
        const Step step = m_job.steps.at(m_next++);
        const QByteArray bytes = step.bytes ? step.bytes() : QByteArray();
        if (step.command)
            ++m_unanswered;
        write(bytes);
        if (generation != m_generation)
            return;
        switch (step.after) {
        case After::Nothing:
            continue;
        case After::Pause:
            if (step.ms <= 0)
                continue;
            setState(State::Pausing);
            break;
        case After::Prompt:
            setState(State::AwaitingPrompt);
            break;
        case After::Result:
            setState(State::AwaitingResult);
            break;
        case After::Success:
            setState(State::AwaitingSuccess);
            break;
        }
        m_windowMs = step.ms;
        m_timer.start(qMax(step.ms, 1));
        return;
    }
    endJob();
}

void ModemCommandQueue::write(const QByteArray &bytes)
{
    // A copy: a write that closes the port clears the job, and with it the
    // function that is running.
    const auto write = m_job.write;
    if (write)
        write(bytes);
}

void ModemCommandQueue::endJob()
{
    m_timer.stop();
    m_prompted = false;
    Job done = std::move(m_job);
    m_job = Job();
    m_running = false;
    m_next = 0;
    if (m_waiting.isEmpty()) {
        setState(State::Idle);
    } else {
        setState(State::Pausing);
        m_timer.start(kPaceMs);
    }
    if (done.finished)
        done.finished();
}

void ModemCommandQueue::clear()
{
    ++m_generation;
    m_timer.stop();
    m_line.clear();
    m_unanswered = 0;
    m_prompted = false;
    QList<Job> dropped;
    if (m_running)
        dropped.append(std::move(m_job));
    dropped.append(m_waiting);
    m_waiting.clear();
    m_job = Job();
    m_running = false;
    m_next = 0;
    setState(State::Idle);
    for (const Job &job : qAsConst(dropped)) {
        if (job.finished)
            job.finished();
    }
}

void ModemCommandQueue::onTimeout()
{
    switch (m_state) {
    case State::Idle:
        return;
    case State::Pausing:
        if (m_running)
            runSteps();
        else
            startNext();
        return;
    case State::AwaitingPrompt: {
        // A prompt that opens late is cancelled instead of taking whatever
        // is written next as its text.
        m_unanswered = 0;
        const int generation = m_generation;
        write(QByteArray(1, kEsc));
        if (generation != m_generation)
            return;
        emit failed(Failure::NoPrompt, QByteArray(), m_windowMs);
        endJob();
        return;
    }
    case State::AwaitingResult:
    case State::AwaitingSuccess: {
        const bool mustSucceed = m_state == State::AwaitingSuccess;
        m_unanswered = 0;
        const int generation = m_generation;
        emit failed(Failure::NoResult, QByteArray(), m_windowMs);
        if (generation != m_generation)
            return;
        if (mustSucceed)
            endJob();
        else
            runSteps();
        return;
    }
    }
}

void ModemCommandQueue::feed(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!m_line.isEmpty()) {
                const QByteArray line = m_line;
                m_line.clear();
                onLine(line);
            }
            continue;
        }
        if (m_line.size() < kMaxLine)
            m_line += c;
        if (m_state == State::AwaitingPrompt && m_line == "> ") {
            m_line.clear();
            onPrompt();
        }
    }
    // The blank after ">" may come with the next read.
    if (m_state == State::AwaitingPrompt && m_line == ">") {
        m_line.clear();
        onPrompt();
    }
}

void ModemCommandQueue::onPrompt()
{
    m_timer.stop();
    // The modem has worked through everything before the command that
    // opened the prompt; that command's result comes after the text.
    m_unanswered = 1;
    m_prompted = true;
    runSteps();
}

void ModemCommandQueue::onLine(const QByteArray &line)
{
    if (!isFinalResult(line))
        return;
    if (m_unanswered > 1
        || (m_state != State::AwaitingPrompt && m_state != State::AwaitingResult
            && m_state != State::AwaitingSuccess)) {
        m_unanswered = qMax(0, m_unanswered - 1);
        return;
    }
    // The answer to the command the job waits on.
    m_unanswered = 0;
    m_prompted = false;
    m_timer.stop();
    if (m_state == State::AwaitingPrompt) {
        emit failed(Failure::Refused, line.trimmed(), m_windowMs);
        endJob();
    } else if (m_state == State::AwaitingSuccess && !isSuccess(line)) {
        emit failed(Failure::Rejected, line.trimmed(), m_windowMs);
        endJob();
    } else {
        runSteps();
    }
}

bool ModemCommandQueue::isSuccess(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    return t == "OK" || t == "SEND OK" || t == "CLOSE OK" || t == "SHUT OK";
}

bool ModemCommandQueue::isFinalResult(const QByteArray &line)
{
    static const QList<QByteArray> whole {"OK", "ERROR", "NO CARRIER", "BUSY", "NO ANSWER",
        "NO DIALTONE", "SEND OK", "SEND FAIL", "CLOSE OK", "SHUT OK"};
    const QByteArray t = line.trimmed();
    return whole.contains(t) || t.startsWith("+CME ERROR") || t.startsWith("+CMS ERROR");
}

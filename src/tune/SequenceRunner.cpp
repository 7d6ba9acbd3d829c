#include "SequenceRunner.h"

#include "TuneText.h"

SequenceRunner::SequenceRunner(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SequenceRunner::onTimer);
}

SequenceRunner::~SequenceRunner() = default;

bool SequenceRunner::start(const SendSequence &sequence)
{
    if (isRunning() || !m_writer || sequence.steps.isEmpty())
        return false;
    m_sequence = sequence;
    m_index = 0;
    m_pass = 1;
    m_received.clear();
    m_searchFrom = 0;
    setState(State::Running);
    m_timer.start(0);
    return true;
}

void SequenceRunner::stop()
{
    if (isRunning())
        finish(Outcome::Stopped, tr("已停止，停在%1").arg(where()));
}

void SequenceRunner::feed(const QByteArray &bytes)
{
    if (!isRunning() || bytes.isEmpty())
        return;
    m_received += bytes;
    if (m_received.size() > kMaxReceived) {
        const qsizetype drop = m_received.size() - kMaxReceived;
        m_received.remove(0, drop);
        m_searchFrom = qMax<qsizetype>(0, m_searchFrom - drop);
    }
    if (m_state == State::Waiting && match()) {
        m_timer.stop();
        advance();
    }
}

void SequenceRunner::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void SequenceRunner::onTimer()
{
    switch (m_state) {
    case State::Running:
        runStep();
        break;
    case State::Pausing:
        advance();
        break;
    case State::Waiting:
        finish(Outcome::NoReply,
            tr("%1 内没有等到回复，停在%2")
                .arg(TuneText::durationText(m_sequence.steps.at(m_index).ms), where()));
        break;
    case State::Sending:
    case State::Idle:
        break;
    }
}

void SequenceRunner::runStep()
{
    const int generation = m_generation;
    if (m_index == 0)
        m_passClock.start();
    emit stepStarted(m_pass, m_index);
    if (generation != m_generation)
        return;
    const SequenceStep &step = m_sequence.steps.at(m_index);
    switch (step.kind) {
    case SequenceStep::Kind::Send: {
        // Replies count from here: one may come before the writer returns.
        m_received.clear();
        m_searchFrom = 0;
        setState(State::Sending);
        QString error;
        const bool ok = m_writer(step.wireBytes(), &error);
        if (generation != m_generation)
            return;
        if (!ok)
            notSent(error);
        else if (m_writes == Writes::Immediate && m_state == State::Sending)
            sendDone();
        break;
    }
    case SequenceStep::Kind::Pause:
        setState(State::Pausing);
        m_timer.start(step.ms);
        break;
    case SequenceStep::Kind::Wait:
        m_searchFrom = 0;
        setState(State::Waiting);
        if (match())
            advance();
        else
            m_timer.start(step.ms);
        break;
    }
}

void SequenceRunner::wentOut()
{
    if (m_state != State::Sending || m_writes != Writes::Deferred)
        return;
    // What came before the bytes went out answers something else.
    m_received.clear();
    m_searchFrom = 0;
    sendDone();
}

void SequenceRunner::notSent(const QString &reason)
{
    if (m_state == State::Sending)
        finish(Outcome::WriteFailed, tr("发送失败（%1），停在%2").arg(reason, where()));
}

void SequenceRunner::sendDone()
{
    const int generation = m_generation;
    emit sent(m_index, m_sequence.steps.at(m_index).wireBytes());
    if (generation == m_generation)
        advance();
}

void SequenceRunner::advance()
{
    int delay = 0;
    if (++m_index == m_sequence.steps.size()) {
        if (m_sequence.loops != SendSequence::kForever && m_pass >= m_sequence.loops) {
            finish(Outcome::Completed, tr("发送序列完成（%1 遍）").arg(m_sequence.loops));
            return;
        }
        ++m_pass;
        m_index = 0;
        delay = int(qMax<qint64>(0, kMinPassMs - m_passClock.elapsed()));
    }
    setState(State::Running);
    m_timer.start(delay);
}

bool SequenceRunner::match()
{
    const QByteArray &pattern = m_sequence.steps.at(m_index).bytes;
    const qsizetype at = m_received.indexOf(pattern, int(m_searchFrom));
    if (at < 0) {
        // A match can still start in the last pattern.size() - 1 bytes.
        m_searchFrom = qMax<qsizetype>(0, m_received.size() - pattern.size() + 1);
        return false;
    }
    m_received.remove(0, at + pattern.size());
    m_searchFrom = 0;
    return true;
}

void SequenceRunner::finish(Outcome outcome, const QString &message)
{
    m_timer.stop();
    ++m_generation;
    m_received.clear();
    setState(State::Idle);
    emit finished(outcome, message);
}

QString SequenceRunner::where() const
{
    const SequenceStep &step = m_sequence.steps.at(m_index);
    QString place = step.line > 0
        ? tr("第 %1 步（第 %2 行）：%3").arg(m_index + 1).arg(step.line).arg(step.text())
        : tr("第 %1 步：%2").arg(m_index + 1).arg(step.text());
    if (m_sequence.loops != 1)
        place = tr("第 %1 遍的%2").arg(m_pass).arg(place);
    return place;
}

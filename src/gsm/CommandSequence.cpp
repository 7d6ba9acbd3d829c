#include "CommandSequence.h"

CommandSequence::CommandSequence(QVector<Step> steps, Write write, QObject *parent)
    : QObject(parent), m_steps(std::move(steps)), m_write(std::move(write))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CommandSequence::next);
}

void CommandSequence::start()
{
    next();
}

void CommandSequence::next()
{
    while (m_next < m_steps.size()) {
        const Step &step = m_steps.at(m_next++);
        m_write(step.bytes());
        if (step.pauseAfterMs > 0 && m_next < m_steps.size()) {
            m_timer.start(step.pauseAfterMs);
            return;
        }
    }
    if (m_finished)
        m_finished();
    deleteLater();
}

#include "ParameterSender.h"

ParameterSender::ParameterSender(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_timer.setSingleShot(true);
    // A coarse timer may fire a little early; a precise one does not, and the
    // pacer is asked again anyway.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ParameterSender::onTimer);
}

ParameterSender::~ParameterSender() = default;

void ParameterSender::setParameters(const ParameterSet &set)
{
    m_set = set;
    m_lastSent = QVector<QByteArray>(set.parameters.size());
    m_pacer.clear();
    m_timer.stop();
}

double ParameterSender::setValue(int index, double value)
{
    if (index < 0 || index >= m_set.parameters.size())
        return 0;
    TuneParameter &p = m_set.parameters[index];
    p.value = p.normalized(value);
    if (frameOf(index) == m_lastSent.at(index)) {
        m_pacer.drop(index);
        arm();
    } else if (m_pacer.offer(index, now())) {
        write(index);
    } else {
        arm();
    }
    return p.value;
}

void ParameterSender::sendAll()
{
    for (int i = 0; i < m_set.parameters.size(); ++i) {
        m_pacer.sentNow(i, now());
        write(i);
    }
    arm();
}

QByteArray ParameterSender::frameOf(int index) const
{
    return m_set.frame.encode(m_set.parameters.at(index));
}

void ParameterSender::write(int index)
{
    if (index >= m_set.parameters.size())
        return;
    const QByteArray frame = frameOf(index);
    QString error;
    if (!m_writer) {
        emit writeFailed(tr("没有可发送的连接"));
        return;
    }
    if (!m_writer(frame, &error)) {
        emit writeFailed(error);
        return;
    }
    m_lastSent[index] = frame;
    emit sent(index, frame);
}

void ParameterSender::arm()
{
    const qint64 due = m_pacer.nextDue();
    if (due < 0)
        m_timer.stop();
    else
        m_timer.start(int(qMax<qint64>(0, due - now())));
}

void ParameterSender::onTimer()
{
    for (int index : m_pacer.takeDue(now()))
        write(index);
    arm();
}

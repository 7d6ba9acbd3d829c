#include "ReplayLink.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cmath>

ReplayLink::ReplayLink(QObject *parent) : Link(Kind::Replay, parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReplayLink::pump);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    m_clock = [clock] { return clock->nsecsElapsed(); };
}

ReplayLink::~ReplayLink() = default;

void ReplayLink::setFile(const QString &path)
{
    m_path = path;
}

void ReplayLink::setClock(std::function<qint64()> nowNs)
{
    m_clock = std::move(nowNs);
    anchor();
}

qint64 ReplayLink::now() const
{
    return m_clock();
}

QString ReplayLink::displayName() const
{
    return tr("回放 %1").arg(QFileInfo(m_path).fileName());
}

LinkProperties ReplayLink::properties() const
{
    LinkProperties p = m_recorded;
    p.append({QStringLiteral("replayed_from"), m_path});
    return p;
}

void ReplayLink::open()
{
    if (isActive())
        return;
    setState(State::Opening);
    m_timer.stop();
    m_reader.reset();
    m_file.close();
    m_marks.clear();
    m_recorded.clear();
    m_problem.clear();
    m_firstUs = m_lastUs = 0;
    m_recordCount = m_byteCount = 0;
    m_havePending = false;
    m_pendingOffset = 0;
    m_pending = RecordingReader::Record();
    m_recordsPlayed = m_bytesPlayed = 0;
    m_atEnd = false;

    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        setState(State::Failed, tr("无法打开录制文件：%1").arg(m_file.errorString()));
        return;
    }
    m_reader = std::make_unique<RecordingReader>(&m_file);
    if (!m_reader->open()) {
        const QString why = m_reader->problemText();
        m_reader.reset();
        m_file.close();
        setState(State::Failed, why);
        return;
    }
    m_recorded = m_reader->properties();
    m_start = m_reader->position();

    // Through once: the length, the damage if any, and the marks to seek by.
    RecordingReader::Record r;
    quint64 nextMarkBytes = 0;
    for (;;) {
        const RecordingReader::Position at = m_reader->position();
        if (!m_reader->next(&r))
            break;
        if (m_reader->recordsRead() == 1)
            m_firstUs = r.timeUs;
        if (at.bytes >= nextMarkBytes) {
            m_marks.append({at, r.timeUs});
            nextMarkBytes = at.bytes + kIndexBytes;
        }
        m_lastUs = r.timeUs;
    }
    m_recordCount = m_reader->recordsRead();
    m_byteCount = m_reader->bytesRead();
    m_problem = m_reader->problemText();
    if (!m_reader->seek(m_start)) {
        const QString why = tr("无法打开录制文件：%1").arg(m_file.errorString());
        m_reader.reset();
        m_file.close();
        setState(State::Failed, why);
        return;
    }
    m_positionUs = m_firstUs;
    anchor();
    setState(State::Open);
    if (!m_paused)
        schedule(0);
}

void ReplayLink::close()
{
    m_timer.stop();
    m_reader.reset();
    m_file.close();
    m_havePending = false;
    setState(State::Closed);
}

qint64 ReplayLink::write(const QByteArray &)
{
    return refuseWrite(tr("回放时不发送数据"));
}

void ReplayLink::setSpeed(double factor)
{
    if (!(factor >= 0) || std::isinf(factor))
        factor = 0;
    m_positionUs = m_firstUs + positionUs();
    m_speed = factor;
    anchor();
    if (state() == State::Open && !m_paused)
        schedule(0);
}

void ReplayLink::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    if (paused)
        m_positionUs = m_firstUs + positionUs();
    m_paused = paused;
    m_timer.stop();
    anchor();
    if (!paused && state() == State::Open)
        schedule(0);
}

void ReplayLink::anchor()
{
    m_anchorNs = now();
    m_anchorUs = m_positionUs;
}

quint64 ReplayLink::positionUs() const
{
    quint64 at = m_positionUs;
    if (state() == State::Open && !m_paused && !m_atEnd && m_speed > 0) {
        const double elapsedUs = double(now() - m_anchorNs) / 1000.0 * m_speed;
        at = m_anchorUs + quint64(qMax(0.0, elapsedUs));
        if (m_havePending && m_pendingOffset == 0)
            at = qMin(at, m_pending.timeUs);
        at = qMin(at, m_lastUs);
    }
    return at > m_firstUs ? at - m_firstUs : 0;
}

bool ReplayLink::fetch()
{
    if (m_havePending)
        return true;
    if (!m_reader || m_atEnd)
        return false;
    if (!m_reader->next(&m_pending)) {
        finish();
        return false;
    }
    m_havePending = true;
    m_pendingOffset = 0;
    return true;
}

void ReplayLink::finish()
{
    if (m_atEnd)
        return;
    m_atEnd = true;
    m_timer.stop();
    m_positionUs = m_lastUs;
    const QString problem = m_reader ? m_reader->problemText() : QString();
    emit ended(problem);
}

void ReplayLink::emitPending(qint64 maxBytes)
{
    const int rest = m_pending.bytes.size() - m_pendingOffset;
    const int n = int(qMin<qint64>(rest, maxBytes));
    QByteArray piece = (m_pendingOffset == 0 && n == rest)
        ? m_pending.bytes
        : m_pending.bytes.mid(m_pendingOffset, n);
    m_positionUs = m_pending.timeUs;
    m_readUs = m_pending.timeUs;
    m_pendingOffset += n;
    m_bytesPlayed += quint64(n);
    if (m_pendingOffset >= m_pending.bytes.size()) {
        m_havePending = false;
        m_pending.bytes.clear();
        ++m_recordsPlayed;
    }
    deliver(piece);
}

void ReplayLink::schedule(qint64 waitNs)
{
    const qint64 ms = waitNs <= 0 ? 0 : qMax<qint64>(1, (waitNs + 999999) / 1000000);
    m_timer.start(int(qMin<qint64>(ms, 1000)));
}

void ReplayLink::pump()
{
    if (state() != State::Open || m_paused || m_atEnd)
        return;
    const qint64 turnStart = now();
    qint64 bytes = 0;
    while (state() == State::Open && !m_paused && !m_atEnd) {
        if (!fetch())
            return;
        if (m_speed > 0) {
            const double dueNs = double(m_anchorNs)
                + double(m_pending.timeUs - qMin(m_pending.timeUs, m_anchorUs)) * 1000.0 / m_speed;
            const qint64 t = now();
            if (double(t) < dueNs) {
                schedule(qint64(std::ceil(dueNs - double(t))));
                return;
            }
            if (t - turnStart > qint64(kMaxTurnMs) * 1000000) {
                schedule(0); // far behind: let the rest of the program run
                return;
            }
        } else if (bytes >= kMaxBytesPerTurn) {
            schedule(0);
            return;
        }
        bytes += m_pending.bytes.size() - m_pendingOffset;
        emitPending(m_pending.bytes.size());
    }
}

bool ReplayLink::stepRecord()
{
    if (state() != State::Open || !fetch())
        return false;
    emitPending(m_pending.bytes.size());
    anchor();
    return true;
}

qint64 ReplayLink::stepBytes(qint64 n)
{
    if (n <= 0 || state() != State::Open || !fetch())
        return 0;
    const qint64 before = qint64(m_bytesPlayed);
    emitPending(n);
    anchor();
    return qint64(m_bytesPlayed) - before;
}

bool ReplayLink::stepUntil(const std::function<bool()> &done, qint64 piece)
{
    while (state() == State::Open) {
        if (stepBytes(qMax<qint64>(1, piece)) == 0)
            return false;
        if (done())
            return true;
    }
    return false;
}

void ReplayLink::seek(quint64 us)
{
    if (state() != State::Open || !m_reader)
        return;
    m_timer.stop();
    const quint64 target = m_firstUs + qMin(us, durationUs());
    int i = int(m_marks.size()) - 1;
    while (i > 0 && m_marks.at(i).timeUs > target)
        --i;
    m_reader->seek(i >= 0 ? m_marks.at(i).position : m_start);
    m_havePending = false;
    m_pendingOffset = 0;
    m_atEnd = false;
    // Records before the target are passed over unplayed.
    while (fetch() && m_pending.timeUs < target)
        m_havePending = false;
    m_recordsPlayed = m_reader->recordsRead() - (m_havePending ? 1 : 0);
    m_bytesPlayed = m_reader->bytesRead() - quint64(m_havePending ? m_pending.bytes.size() : 0);
    m_positionUs = target;
    anchor();
    emit discontinuity();
    if (state() == State::Open && !m_paused && !m_atEnd)
        schedule(0);
}

#include "Link.h"

namespace {
const char *const kKindKeys[] = {"serial", "tcp-client", "tcp-server", "udp", "replay"};
}

Link::Link(Kind kind, QObject *parent) : QObject(parent), m_kind(kind)
{
}

QString Link::kindKey(Kind kind)
{
    return QLatin1String(kKindKeys[int(kind)]);
}

bool Link::kindFromKey(const QString &key, Kind *kind)
{
    for (int i = 0; i < int(sizeof kKindKeys / sizeof kKindKeys[0]); ++i) {
        if (key == QLatin1String(kKindKeys[i])) {
            *kind = Kind(i);
            return true;
        }
    }
    return false;
}

void Link::setState(State state, const QString &reason)
{
    if (state == State::Failed)
        m_lastError = reason;
    if (state == m_state)
        return;
    const State before = m_state;
    m_state = state;
    emit stateChanged(state);
    if (state == State::Open)
        emit opened();
    else if (state == State::Closed && before != State::Closed)
        emit closed();
    else if (state == State::Failed)
        emit failed(reason);
}

qint64 Link::refuseWrite(const QString &reason)
{
    m_writeError = reason;
    return -1;
}

qint64 Link::acceptWrite(qint64 n)
{
    m_writeError.clear();
    return n;
}

void Link::deliver(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    m_bytesReceived += quint64(bytes.size());
    ++m_readsReceived;
    emit received(bytes);
}

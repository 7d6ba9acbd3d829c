#include "GpsSource.h"

#include "Recorder.h"
#include "ReplayLink.h"
#include "SerialLink.h"
#include "TcpConnectLink.h"
#include "TcpListenLink.h"
#include "UdpLink.h"

#include <QDateTime>

GpsSource::GpsSource(QSerialPort *port, QObject *parent)
    : QObject(parent), m_serialLink(new SerialLink(port, this)), m_recorder(new Recorder(this))
{
    m_epochUs = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
    m_clock.start();
    connect(m_serialLink, &Link::stateChanged, this, &GpsSource::onSerialState);
    connect(m_serialLink, &Link::received, this, &GpsSource::onReceived);
    connect(m_recorder, &Recorder::stopped, this, &GpsSource::recordingStopped);
}

GpsSource::~GpsSource()
{
    // The port's owner may close it after this object is gone.
    m_serialLink->disconnect(this);
    if (m_link && m_link != m_serialLink)
        m_link->disconnect(this);
}

ReplayLink *GpsSource::replay() const
{
    return m_mode == Mode::Replay ? static_cast<ReplayLink *>(m_link.data()) : nullptr;
}

void GpsSource::setChoice(const LinkChoice &choice)
{
    const Link::Kind kind = m_choice.kind;
    m_choice = choice;
    if (m_choice.kind == Link::Kind::Replay)
        m_choice.kind = Link::Kind::Serial;
    if (m_mode != Mode::Idle)
        m_choice.kind = kind;
}

quint64 GpsSource::nowUs() const
{
    return m_epochUs + quint64(m_clock.nsecsElapsed() / 1000);
}

quint64 GpsSource::clockUs() const
{
    if (ReplayLink *r = replay())
        return r->readTimeUs();
    return nowUs();
}

bool GpsSource::canWrite() const
{
    return m_mode == Mode::Live && m_link && m_link->state() == Link::State::Open;
}

qint64 GpsSource::write(const QByteArray &bytes)
{
    return canWrite() ? m_link->write(bytes) : -1;
}

// ---- runs ------------------------------------------------------------------

void GpsSource::serialOpened()
{
    if (m_choice.kind == Link::Kind::Serial && m_mode == Mode::Idle)
        m_serialLink->open();
}

void GpsSource::onSerialState()
{
    if (m_serialLink->state() == Link::State::Open && m_mode == Mode::Idle
        && m_choice.kind == Link::Kind::Serial) {
        beginRun(m_serialLink, Mode::Live);
        setPeer(m_serialLink->displayName());
    } else if (!m_serialLink->isActive() && m_link == m_serialLink) {
        endRun();
    }
}

bool GpsSource::openLive(QString *error)
{
    if (m_mode != Mode::Idle || m_choice.kind == Link::Kind::Serial)
        return false;
    Link *link = m_choice.createLink(nullptr, this);
    connect(link, &Link::received, this, &GpsSource::onReceived);
    connect(link, &Link::stateChanged, this, &GpsSource::onLinkState);
    if (auto *server = qobject_cast<TcpListenLink *>(link)) {
        connect(server, &TcpListenLink::peerChanged, this,
            [this, server](const QString &peer) { setPeer(peer, server->lastError()); });
    }
    if (auto *udp = qobject_cast<UdpLink *>(link))
        connect(udp, &UdpLink::peerChanged, this, [this](const QString &peer) { setPeer(peer); });
    link->open();
    if (!link->isActive()) {
        if (error)
            *error = link->lastError();
        delete link;
        return false;
    }
    beginRun(link, Mode::Live);
    return true;
}

void GpsSource::close()
{
    if (m_mode == Mode::Idle || m_link == m_serialLink)
        return;
    Link *link = m_link;
    link->close(); // what is still there is delivered first
    endRun();
    link->disconnect(this);
    link->deleteLater();
}

bool GpsSource::startReplay(const QString &path, double speed, QString *error)
{
    if (m_mode != Mode::Idle)
        return false;
    auto *r = new ReplayLink(this);
    r->setFile(path);
    r->setSpeed(speed);
    connect(r, &Link::received, this, &GpsSource::onReceived);
    connect(r, &ReplayLink::ended, this, &GpsSource::replayEnded);
    connect(r, &ReplayLink::discontinuity, this, &GpsSource::discontinuity);
    r->open();
    // Damage before the first record leaves nothing to play.
    if (r->state() != Link::State::Open || (r->recordCount() == 0 && !r->problemText().isEmpty())) {
        if (error)
            *error = r->state() == Link::State::Open ? r->problemText() : r->lastError();
        delete r;
        return false;
    }
    beginRun(r, Mode::Replay);
    return true;
}

void GpsSource::beginRun(Link *link, Mode mode)
{
    m_link = link;
    m_mode = mode;
    m_readUs = 0;
    emit runStarted();
    QString why;
    if (!startArmedRecording(&why))
        emit recordingStopped(why);
    emit stateChanged();
}

void GpsSource::endRun()
{
    if (m_recorder->isRecording())
        m_recorder->stop();
    setPeer(QString());
    m_link = nullptr;
    m_mode = Mode::Idle;
    emit runEnded();
    emit stateChanged();
}

void GpsSource::onLinkState()
{
    // A client's connection is its peer: made, or lost with the reason.
    if (auto *client = qobject_cast<TcpConnectLink *>(sender())) {
        if (client != m_link)
            return;
        if (client->state() == Link::State::Open)
            setPeer(QStringLiteral("%1:%2").arg(client->host()).arg(client->port()));
        else if (!m_peer.isEmpty())
            setPeer(QString(), client->lastError());
    }
    emit stateChanged();
}

void GpsSource::setPeer(const QString &peer, const QString &reason)
{
    if (peer == m_peer)
        return;
    const QString previous = m_peer;
    m_peer = peer;
    emit peerChanged(previous, peer, peer.isEmpty() ? reason : QString());
}

void GpsSource::onReceived(const QByteArray &bytes)
{
    if (sender() != m_link)
        return;
    ReplayLink *r = replay();
    m_readUs = r ? r->readTimeUs() : nowUs();
    if (m_recorder->isRecording())
        m_recorder->append(bytes, m_readUs);
    emit received(bytes);
}

// ---- recording -------------------------------------------------------------

bool GpsSource::startRecording(const QString &path, QString *error)
{
    if (m_mode == Mode::Replay || path.isEmpty())
        return false;
    m_armedPath = path;
    m_recordingPath = path;
    return startArmedRecording(error);
}

bool GpsSource::startArmedRecording(QString *error)
{
    if (m_armedPath.isEmpty() || m_mode != Mode::Live || !m_link)
        return true;
    const QString path = m_armedPath;
    m_armedPath.clear();
    LinkProperties properties = m_link->properties();
    properties.append({QStringLiteral("viewer"), QStringLiteral("gps")});
    if (m_recorder->start(path, properties))
        return true;
    if (error)
        *error = m_recorder->error();
    return false;
}

void GpsSource::stopRecording()
{
    m_armedPath.clear();
    m_recorder->stop();
}

bool GpsSource::isRecording() const
{
    return m_recorder->isRecording();
}

#include "LinkChoice.h"

#include "SerialLink.h"
#include "TcpConnectLink.h"
#include "TcpListenLink.h"
#include "UdpLink.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
quint16 readPort(const QSettings &s, const QString &key, quint16 fallback)
{
    bool ok = false;
    const int v = s.value(key).toString().trimmed().toInt(&ok);
    return ok && v >= 1 && v <= 65535 ? quint16(v) : fallback;
}
} // namespace

bool LinkChoice::isValidHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QChar c : host) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '.' || u == '-' || u == ':' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

LinkChoice LinkChoice::read(const QSettings &s, const QString &group)
{
    return read(s, group, LinkChoice());
}

LinkChoice LinkChoice::read(const QSettings &s, const QString &group, const LinkChoice &defaults)
{
    LinkChoice c = defaults;
    const QString g = group + QLatin1Char('/');
    Link::Kind kind;
    if (Link::kindFromKey(s.value(g + QStringLiteral("kind")).toString().trimmed(), &kind)
        && kind != Link::Kind::Replay)
        c.kind = kind;
    const QString host = s.value(g + QStringLiteral("tcp_client_host")).toString().trimmed();
    if (isValidHost(host))
        c.clientHost = host;
    c.clientPort = readPort(s, g + QStringLiteral("tcp_client_port"), defaults.clientPort);
    c.serverPort = readPort(s, g + QStringLiteral("tcp_server_port"), defaults.serverPort);
    c.udpPort = readPort(s, g + QStringLiteral("udp_port"), defaults.udpPort);
    return c;
}

void LinkChoice::write(QSettings &s, const QString &group) const
{
    s.beginGroup(group);
    s.setValue(QStringLiteral("kind"),
        Link::kindKey(kind == Link::Kind::Replay ? Link::Kind::Serial : kind));
    s.setValue(QStringLiteral("tcp_client_host"), clientHost);
    s.setValue(QStringLiteral("tcp_client_port"), clientPort);
    s.setValue(QStringLiteral("tcp_server_port"), serverPort);
    s.setValue(QStringLiteral("udp_port"), udpPort);
    s.endGroup();
}

QString LinkChoice::fileBeside(const QString &settingsFile)
{
    const QFileInfo info(settingsFile);
    const QString base
        = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".links.ini"));
}

Link *LinkChoice::createLink(QSerialPort *port, QObject *parent) const
{
    switch (kind) {
    case Link::Kind::TcpClient: {
        auto *link = new TcpConnectLink(parent);
        link->setTarget(clientHost, clientPort);
        return link;
    }
    case Link::Kind::TcpServer: {
        auto *link = new TcpListenLink(parent);
        link->setPort(serverPort);
        return link;
    }
    case Link::Kind::Udp: {
        auto *link = new UdpLink(parent);
        link->setPort(udpPort);
        return link;
    }
    case Link::Kind::Serial:
    case Link::Kind::Replay:
        break;
    }
    return new SerialLink(port, parent);
}

#include "PortEnumerator.h"

#include <QFileInfo>
#include <QSerialPortInfo>

QList<PortInfo> PortEnumerator::extraPorts(const QString &list)
{
    QList<PortInfo> ports;
    const auto paths = list.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : paths) {
        // exists() follows links, so a dangling socat link is not listed.
        if (QFileInfo::exists(path))
            ports.append({path, path});
    }
    return ports;
}

QList<PortInfo> PortEnumerator::availablePorts()
{
    return systemPorts() + extraPorts(qEnvironmentVariable("MARLUNE_EXTRA_PORTS"));
}

QList<PortInfo> PortEnumerator::systemPorts()
{
    QList<PortInfo> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        const QString friendly = info.description().isEmpty()
            ? info.systemLocation()
            : info.description() + QStringLiteral(" (") + info.portName() + QLatin1Char(')');
        ports.append({info.portName(), friendly});
    }
    return ports;
}

bool PortEnumerator::sameNames(const QList<PortInfo> &a, const QList<PortInfo> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = a.size() - 1; i >= 0; --i) {
        if (a.at(i).name != b.at(i).name)
            return false;
    }
    return true;
}

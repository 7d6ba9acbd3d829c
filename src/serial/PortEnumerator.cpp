#include "PortEnumerator.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>

namespace {

QString hex4(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

// The USB device a tty hangs off, named by its bus and port chain ("1-1.2"):
// that names the socket, whichever adapter is in it.
QString usbPathOf(const QString &portName)
{
#ifdef Q_OS_LINUX
    const QString device
        = QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(portName)).canonicalFilePath();
    static const QRegularExpression usbDevice(QStringLiteral("^\\d+-\\d+(\\.\\d+)*$"));
    const QStringList parts = device.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = parts.size() - 1; i >= 0; --i) {
        if (usbDevice.match(parts.at(i)).hasMatch())
            return parts.at(i);
    }
#else
    Q_UNUSED(portName)
#endif
    return QString();
}

} // namespace

QString PortEnumerator::friendlyName(const QString &name, const QString &description,
    const PortIdentity &identity, const QString &fallback)
{
    QString text = description.isEmpty()
        ? fallback
        : description + QStringLiteral(" (") + name + QLatin1Char(')');
    if (!identity.serialNumber.isEmpty())
        text += QStringLiteral(", S/N ") + identity.serialNumber;
    if (identity.isUsb())
        text += QStringLiteral(", USB %1:%2").arg(identity.vendorId, identity.productId);
    if (!identity.usbPath.isEmpty())
        text += QStringLiteral(" @ ") + identity.usbPath;
    return text;
}

QHash<QString, PortInfo> PortEnumerator::readIdentityFile(const QString &path)
{
    QHash<QString, PortInfo> ports;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return ports;
    PortInfo *current = nullptr;
    QString model, modelFromDatabase;
    const auto finish = [&] {
        if (current)
            current->description = !modelFromDatabase.isEmpty()
                ? modelFromDatabase
                : QString(model).replace(QLatin1Char('_'), QLatin1Char(' '));
        model.clear();
        modelFromDatabase.clear();
    };
    // A few lines per port; anything longer is not such a file.
    for (int lines = 0; !file.atEnd() && lines < 10000; ++lines) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.startsWith(QLatin1String("N:"))) {
            finish();
            const QString name = line.mid(2).trimmed();
            current = &ports[name];
            current->name = name;
            continue;
        }
        if (!current || !line.startsWith(QLatin1String("E:")))
            continue;
        const QString property = line.mid(2).trimmed();
        const int eq = property.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = property.left(eq);
        const QString value = property.mid(eq + 1);
        if (key == QLatin1String("ID_VENDOR_ID"))
            current->identity.vendorId = value.toLower();
        else if (key == QLatin1String("ID_MODEL_ID"))
            current->identity.productId = value.toLower();
        else if (key == QLatin1String("ID_SERIAL_SHORT"))
            current->identity.serialNumber = value;
        else if (key == QLatin1String("ID_PATH"))
            current->identity.usbPath = value;
        else if (key == QLatin1String("ID_MODEL"))
            model = value;
        else if (key == QLatin1String("ID_MODEL_FROM_DATABASE"))
            modelFromDatabase = value;
    }
    finish();
    return ports;
}

QList<PortInfo> PortEnumerator::extraPorts(const QString &list, const QString &identityFile)
{
    QList<PortInfo> ports;
    const auto paths = list.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (paths.isEmpty())
        return ports;
    const QHash<QString, PortInfo> identities = readIdentityFile(identityFile);
    for (const QString &path : paths) {
        // exists() follows links, so a dangling socat link is not listed.
        if (!QFileInfo::exists(path))
            continue;
        PortInfo port = identities.value(path);
        port.name = path;
        port.friendlyName = friendlyName(path, port.description, port.identity, path);
        ports.append(port);
    }
    return ports;
}

QList<PortInfo> PortEnumerator::availablePorts()
{
    return systemPorts()
        + extraPorts(qEnvironmentVariable("MARLUNE_EXTRA_PORTS"),
            qEnvironmentVariable("MARLUNE_PORT_IDENTITIES"));
}

QList<PortInfo> PortEnumerator::systemPorts()
{
    QList<PortInfo> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
        PortInfo port;
        port.name = info.portName();
        port.description = info.description();
        if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
            port.identity.vendorId = hex4(info.vendorIdentifier());
            port.identity.productId = hex4(info.productIdentifier());
            port.identity.serialNumber = info.serialNumber();
            port.identity.usbPath = usbPathOf(info.portName());
        }
        port.friendlyName
            = friendlyName(port.name, port.description, port.identity, info.systemLocation());
        ports.append(port);
    }
    return ports;
}

bool PortEnumerator::samePorts(const QList<PortInfo> &a, const QList<PortInfo> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = a.size() - 1; i >= 0; --i) {
        if (a.at(i).name != b.at(i).name || a.at(i).identity != b.at(i).identity)
            return false;
    }
    return true;
}

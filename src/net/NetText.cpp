#include "NetText.h"

#include "Conversions.h"

#include <QHostAddress>
#include <QHostInfo>

namespace {
const QString kBreak = QStringLiteral("<br>");
}

QString received_html(const QByteArray &bytes)
{
    QString text = bytes_to_text(bytes).toHtmlEscaped();
    text.replace(QLatin1String("\r\n"), kBreak);
    text.replace(QLatin1Char('\n'), kBreak);
    return text;
}

QString echo_html(const QByteArray &bytes)
{
    QString text = bytes_to_text(bytes).toHtmlEscaped();
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), kBreak);
    return text;
}

QByteArray send_bytes(const QString &text, bool hex)
{
    if (hex)
        return hex_to_bytes(text);
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text_to_bytes(lines);
}

QString localIPv4Text()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address.toString();
    }
    return QStringLiteral("0.0.0.0");
}

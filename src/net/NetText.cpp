#include "NetText.h"

#include "Conversions.h"

#include <QCoreApplication>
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

QString data_html(const QByteArray &bytes, DataView view)
{
    QByteArray shown = bytes;
    if (view != DataView::Hex) {
        const int zero = shown.indexOf('\0');
        if (zero >= 0)
            shown.truncate(zero);
    }
    const int omittedBefore = shown.size() - kMaxShownBytes;
    if (omittedBefore <= 0) {
        switch (view) {
        case DataView::Hex:
            return bytes_to_hex(shown);
        case DataView::ReceivedText:
            return received_html(shown);
        case DataView::EchoText:
            return echo_html(shown);
        }
    }

    int start = omittedBefore;
    // Text starts at a line if one begins soon: a cut through a line (or
    // through a two-byte character) reads badly.
    if (view != DataView::Hex) {
        const int lineStart = shown.indexOf('\n', start);
        if (lineStart >= 0 && lineStart - start < 1024)
            start = lineStart + 1;
    }
    const QString notice = QCoreApplication::translate("NetTab", "[前 %1 字节未显示]").arg(start);
    return QStringLiteral("<font color=\"Gray \">%1</font><br>").arg(notice)
        + data_html(shown.mid(start), view);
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

#include "FileErrors.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>

namespace FileErrors {

QString text(const QString &systemText)
{
    // Qt files these texts under QIODevice without translating them itself.
    const QByteArray source = systemText.toUtf8();
    return QCoreApplication::translate("QIODevice", source.constData());
}

QString of(QFileDevice &file)
{
    // What a device says that never failed: Qt's "Unknown error".
    const bool unknown = file.errorString() == QFile().errorString();
    if (unknown && file.error() == QFileDevice::WriteError && file.isWritable())
        file.flush();
    return text(file.errorString());
}

bool writeAll(QIODevice &device, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeAndFlush(QFileDevice &file, const QByteArray &bytes)
{
    return writeAll(file, bytes) && file.flush();
}

} // namespace FileErrors

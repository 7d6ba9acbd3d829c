#include "ReceivedFile.h"

#include "FileErrors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

bool received_file_name_ok(const QString &name)
{
    if (name.isEmpty() || name.size() > 200)
        return false;
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    for (const QChar c : name) {
        // ':' covers drives and Windows' alternate data streams.
        if (c.unicode() < 0x20 || QStringLiteral(":*?\"<>|").contains(c))
            return false;
    }
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|com\\d|lpt\\d)(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    for (const QString &part : parts) {
        // Windows drops trailing dots and blanks, which would make "..." or
        // "a. " name something else.
        if (part.isEmpty() || part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' '))
            || device.match(part).hasMatch())
            return false;
    }
    return true;
}

ReceivedFile::ReceivedFile(const QString &folder) : m_folder(folder)
{
}

ReceivedFile::~ReceivedFile()
{
    cancel();
}

bool ReceivedFile::begin(const QString &name)
{
    cancel();
    m_error.clear();
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    m_path = QDir(m_folder).absoluteFilePath(relative);
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        m_error = QCoreApplication::translate("ReceivedFile", "无法创建文件夹 %1")
                      .arg(QDir::toNativeSeparators(QFileInfo(m_path).absolutePath()));
        return false;
    }
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_error = FileErrors::of(*m_file);
        m_file.reset();
        return false;
    }
    return true;
}

bool ReceivedFile::write(const QByteArray &bytes)
{
    if (!m_file)
        return false;
    if (!FileErrors::writeAll(*m_file, bytes)) {
        m_error = FileErrors::of(*m_file);
        return false;
    }
    return true;
}

bool ReceivedFile::commit()
{
    if (!m_file)
        return false;
    const bool ok = m_file->commit();
    if (!ok)
        m_error = FileErrors::of(*m_file);
    m_file.reset();
    return ok;
}

void ReceivedFile::cancel()
{
    if (m_file) {
        m_file->cancelWriting();
        m_file->commit(); // after cancelWriting this only removes the temporary file
        m_file.reset();
    }
}

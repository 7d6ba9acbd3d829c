#include "ImageFiles.h"

#include "FileErrors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// The picture is encoded in memory first and then written. A disk that fails
// in the middle then fails in our write, which knows the system's reason;
// inside the PNG library it would only say "Unknown error" (and Qt's PNG
// writer leaks a row buffer on that path).
bool encodePng(const QImage &image, QByteArray *png, QString *error)
{
    QBuffer buffer(png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        *error = writer.errorString();
        return false;
    }
    return true;
}

} // namespace

namespace ImageFiles {

bool savePng(const QImage &image, const QString &path, QString *error)
{
    QByteArray png;
    if (!encodePng(image, &png, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = FileErrors::of(file);
        return false;
    }
    if (!FileErrors::writeAndFlush(file, png)) {
        *error = FileErrors::of(file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = FileErrors::of(file);
        return false;
    }
    return true;
}

QString withPngSuffix(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".png") : path;
}

} // namespace ImageFiles

QString NumberedPngFolder::fileName(int number)
{
    return QStringLiteral("camera_%1.png").arg(number, 6, 10, QLatin1Char('0'));
}

bool NumberedPngFolder::setFolder(const QString &dir)
{
    const QFileInfo info(dir);
    if (dir.isEmpty() || !info.isDir())
        return false;
    m_dir = info.absoluteFilePath();
    m_saved = 0;
    m_last.clear();
    m_next = 1;
    static const QRegularExpression numbered(QStringLiteral("^camera_(\\d+)\\.png$"));
    const QStringList names
        = QDir(m_dir).entryList({QStringLiteral("camera_*.png")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (m.hasMatch())
            m_next = std::max(m_next, m.captured(1).toInt() + 1);
    }
    return true;
}

bool NumberedPngFolder::save(const QImage &image, QString *error)
{
    QByteArray png;
    if (!encodePng(image, &png, error))
        return false;
    QFile file;
    for (;;) {
        file.setFileName(QDir(m_dir).filePath(fileName(m_next)));
        // NewOnly: a file made meanwhile by someone else is not written over.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!file.exists()) {
            *error = FileErrors::of(file);
            return false;
        }
        ++m_next;
    }
    ++m_next;
    if (!FileErrors::writeAndFlush(file, png)) {
        *error = FileErrors::of(file);
        // No partial picture is left behind. QFile::remove() would keep it:
        // closing fails once more on a full disk, and then it gives up.
        file.close();
        QFile::remove(file.fileName());
        return false;
    }
    file.close();
    m_last = file.fileName();
    ++m_saved;
    return true;
}

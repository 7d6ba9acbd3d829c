#include "ImageFiles.h"

#include "FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

// A writer that failed because its file did (a full disk) only knows
// "Unknown error"; the file knows why. The file is flushed before it is
// closed so that a write failure is still told while it can be asked why.
QString writerError(const QImageWriter &writer, QFileDevice &file)
{
    return file.error() != QFileDevice::NoError ? FileErrors::of(file) : writer.errorString();
}

} // namespace

namespace ImageFiles {

bool savePng(const QImage &image, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = FileErrors::of(file);
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(image) || !file.flush()) {
        *error = writerError(writer, file);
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
    QImageWriter writer(&file, "png");
    // No partial picture is left behind. QFile::remove() would not remove
    // it: closing fails once more on a full disk, and then it gives up.
    const auto discard = [&file] {
        file.close();
        QFile::remove(file.fileName());
    };
    if (!writer.write(image) || !file.flush()) {
        *error = writerError(writer, file);
        discard();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = FileErrors::of(file);
        discard();
        return false;
    }
    m_last = file.fileName();
    ++m_saved;
    return true;
}

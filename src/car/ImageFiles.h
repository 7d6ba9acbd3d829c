#pragma once

#include <QString>

class QImage;

namespace ImageFiles {

// Writes a PNG through a QSaveFile: a failed write leaves an existing file
// as it was and no partial one. False with the reason in `error`.
bool savePng(const QImage &image, const QString &path, QString *error);

// The path with ".png" added when it has no suffix.
QString withPngSuffix(const QString &path);

} // namespace ImageFiles

// Saves pictures into one folder as numbered PNG files ("camera_000001.png",
// ...). Numbering goes on after the highest number already there, and a
// file that exists is never written over: its number is skipped.
class NumberedPngFolder {
public:
    // False when the path is not an existing folder.
    bool setFolder(const QString &dir);
    QString folder() const { return m_dir; }

    // Saves the next picture; false with the reason when it cannot be written.
    bool save(const QImage &image, QString *error);
    int saved() const { return m_saved; }
    QString lastFile() const { return m_last; }

    static QString fileName(int number);

private:
    QString m_dir;
    int m_next = 1;
    int m_saved = 0;
    QString m_last;
};

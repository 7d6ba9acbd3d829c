#pragma once

#include <QSaveFile>
#include <QString>
#include <memory>

// Files a board sends with KZFLE. The board names the file, so the name is
// outside input: only a relative name is taken (folders allowed), no drive,
// no leading separator, no "." or ".." part, none of the characters Windows
// forbids, no device names; and it is written below one folder.
bool received_file_name_ok(const QString &name);

// One file being received: written to a temporary file next to its target
// and renamed only when complete, so an interrupted transfer leaves the
// previous file (or none) and never a truncated one.
class ReceivedFile {
public:
    explicit ReceivedFile(const QString &folder);
    ~ReceivedFile();

    // Starts a file; false (with errorString()) when it cannot be created.
    bool begin(const QString &name);
    bool write(const QByteArray &bytes);
    // Renames the finished file into place; false when writing failed.
    bool commit();
    void cancel();

    bool isOpen() const { return bool(m_file); }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    QString m_folder;
    QString m_path;
    QString m_error;
    std::unique_ptr<QSaveFile> m_file;
};

#pragma once

#include <QString>

class QFileDevice;
class QIODevice;

// Why a file operation failed, in the interface's language. Qt hands on the
// system's own message (strerror) untranslated; Qt's translations carry the
// common ones ("No space left on device", "Permission denied"...), so they
// are looked up there and the rest stay as the system gave them.
namespace FileErrors {

QString text(const QString &systemText);
// The reason for the file's last error. A write the system cut short (the
// disk filled up in the middle of it) leaves Qt without the reason, only
// "Unknown error"; then the rest is written once more, which fails at once
// and brings it.
QString of(QFileDevice &file);

// Writes all the bytes; false when the file did not take them all. A write
// the system cuts short is not an error to Qt, so the rest is written again,
// which fails with the system's reason for of() to tell.
bool writeAll(QIODevice &device, const QByteArray &bytes);
// writeAll() and then hands the bytes to the system, so that a failure shows
// while the file is still open to be asked why.
bool writeAndFlush(QFileDevice &file, const QByteArray &bytes);

} // namespace FileErrors

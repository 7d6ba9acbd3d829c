#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The map picture a board asks for with KZLOC, and the reply that carries it:
// "$" 02 FD, a 32-bit little-endian length, the data, FD 02.
namespace SnapshotReply {

// The w × h rectangle around the centre of a rendered page, with the logo
// stamped at its bottom left. Parts of the rectangle outside the page stay
// transparent (sent as black).
QImage cut(const QImage &page, int w, int h, const QImage &logo);

// The picture as 16-bit RGB565 pixels, little-endian, row by row from the
// top; the length field is w × h × 2.
QByteArray rgb565(const QImage &picture);

// Saves the picture as a JPEG file (default quality). False, with the reason,
// when the file could not be written whole: what is on disk is then an older
// map or a cut-off one, which must not be sent.
bool saveJpg(const QImage &picture, const QString &path, QString *error);

// A JPEG file's bytes in the frame; the length field is 0.
QByteArray jpg(const QByteArray &jpegFile);

QByteArray frame(quint32 length, const QByteArray &data);

} // namespace SnapshotReply

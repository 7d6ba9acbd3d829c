#include "SnapshotReply.h"

#include "FileErrors.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

namespace SnapshotReply {

QImage cut(const QImage &page, int w, int h, const QImage &logo)
{
    const QImage source = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The page's own centring rule, kept so boards get the same picture.
    const int x = (source.width() - w) / 2 - 1;
    const int y = (source.height() - h) / 2 - 1;
    QImage picture = source.copy(x, y, w, h); // outside the page: transparent
    QPainter painter(&picture);
    painter.drawImage(0, h - logo.height(), logo);
    return picture;
}

QByteArray frame(quint32 length, const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size() + 9);
    out.append("\x24\x02\xFD", 3);
    char len[4];
    qToLittleEndian(length, len);
    out.append(len, 4);
    out.append(data);
    out.append("\xFD\x02", 2);
    return out;
}

QByteArray rgb565(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    QByteArray data(w * h * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<uchar *>(data.data());
    for (int row = 0; row < h; ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(row));
        for (int col = 0; col < w; ++col) {
            const QRgb p = line[col];
            const quint16 v
                = quint16(((qRed(p) >> 3) << 11) | ((qGreen(p) >> 2) << 5) | (qBlue(p) >> 3));
            *out++ = uchar(v & 0xFF);
            *out++ = uchar(v >> 8);
        }
    }
    return frame(quint32(data.size()), data);
}

bool saveJpg(const QImage &picture, const QString &path, QString *error)
{
    // Encoded in memory and then written: a writer on the file itself would
    // report a disk that fills up as success (its last buffer is flushed
    // without a look at the result) or as "Unknown error".
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    if (!writer.write(picture)) {
        *error = writer.errorString();
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !FileErrors::writeAndFlush(file, jpeg)) {
        *error = FileErrors::of(file);
        return false;
    }
    return true;
}

QByteArray jpg(const QByteArray &jpegFile)
{
    return frame(0, jpegFile);
}

} // namespace SnapshotReply

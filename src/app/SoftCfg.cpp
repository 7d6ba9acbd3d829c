#include "SoftCfg.h"

#include "Conversions.h"
#include "FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

namespace {

qint32 int32At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

void putInt32(QByteArray &b, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, b.data() + offset);
}

quint8 byteAt(const QByteArray &b, int offset)
{
    return quint8(b.at(offset));
}

// The text of a field: its bytes up to the first zero, or the whole field.
QString textAt(const QByteArray &b, int offset, int fieldSize)
{
    return bytes_to_text(b.mid(offset, fieldSize));
}

void putText(QByteArray &b, int offset, const QByteArray &text)
{
    // The record starts zero-filled, so the terminator is already there.
    b.replace(offset, text.size(), text);
}

template <std::size_t N> void readBytes(const QByteArray &b, int offset, std::array<quint8, N> &out)
{
    for (std::size_t i = 0; i < N; ++i)
        out[i] = byteAt(b, offset + int(i));
}

template <std::size_t N> void putBytes(QByteArray &b, int offset, const std::array<quint8, N> &in)
{
    for (std::size_t i = 0; i < N; ++i)
        b[offset + int(i)] = char(in[i]);
}

} // namespace

std::optional<SoftCfg> SoftCfg::decode(const QByteArray &b)
{
    if (b.size() != size || int32At(b, 0) != formatNumber)
        return std::nullopt;
    SoftCfg c;
    c.imgW = int32At(b, 4);
    c.imgH = int32At(b, 8);
    readBytes(b, 12, c.tabOrder);
    c.currentTab = byteAt(b, 18);
    readBytes(b, 19, c.uart);
    readBytes(b, 24, c.car);
    c.carImgBox = byteAt(b, 28);
    c.carCcdNum = byteAt(b, 29);
    c.carWareNum = byteAt(b, 30);
    c.carWareType = byteAt(b, 31);
    for (int k = 0; k < 8; ++k) {
        c.waveChecked[k] = byteAt(b, 32 + k) != 0;
        c.waveNames[k] = textAt(b, 40 + 32 * k, 32);
    }
    readBytes(b, 296, c.gsm);
    c.gsmLocalPort = int32At(b, 300);
    c.gsmPort = int32At(b, 304);
    c.gsmIp = textAt(b, 308, 24);
    return c;
}

QByteArray SoftCfg::encode() const
{
    QByteArray b(size, '\0');
    putInt32(b, 0, formatNumber);
    putInt32(b, 4, imgW);
    putInt32(b, 8, imgH);
    putBytes(b, 12, tabOrder);
    b[18] = char(currentTab);
    putBytes(b, 19, uart);
    putBytes(b, 24, car);
    b[28] = char(carImgBox);
    b[29] = char(carCcdNum);
    b[30] = char(carWareNum);
    b[31] = char(carWareType);
    for (int k = 0; k < 8; ++k) {
        b[32 + k] = char(waveChecked[k] ? 1 : 0);
        putText(b, 40 + 32 * k, cutText(waveNames[k], nameBytes));
    }
    putBytes(b, 296, gsm);
    putInt32(b, 300, gsmLocalPort);
    putInt32(b, 304, gsmPort);
    putText(b, 308, cutText(gsmIp, addressBytes));
    return b;
}

bool SoftCfg::tabOrderIsPermutation() const
{
    std::array<bool, 6> seen {};
    for (const quint8 page : tabOrder) {
        if (page > 5 || seen[page])
            return false;
        seen[page] = true;
    }
    return true;
}

QByteArray SoftCfg::cutText(const QString &text, int maxBytes)
{
    QByteArray whole = text_to_bytes(text);
    // A zero byte would end the field early; the text ends there as well.
    const int zero = whole.indexOf('\0');
    if (zero >= 0)
        whole.truncate(zero);
    if (whole.size() <= maxBytes)
        return whole;
    QByteArray out;
    for (int i = 0; i < text.size();) {
        const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray ch = text_to_bytes(text.mid(i, n));
        if (out.size() + ch.size() > maxBytes)
            break;
        out += ch;
        i += n;
    }
    return out;
}

std::optional<QByteArray> SoftCfg::readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Anything longer than a record is not one; read no more than that.
    return f.read(size + 1);
}

bool SoftCfg::writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // commit() misses a write the disk refused while flushing its buffer and
    // would put an empty file in place of the old one.
    if (!FileErrors::writeAndFlush(f, bytes)) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

void SoftCfg::removeStrayTemporaries(const QString &path)
{
    // QSaveFile writes beside the file, into path + ".XXXXXX", six letters
    // or digits; a crash before the rename leaves that file behind.
    const QFileInfo file(path);
    const QDir dir = file.absoluteDir();
    static const QRegularExpression stray(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QString prefix = file.fileName() + QLatin1Char('.');
    const QStringList names
        = dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (stray.match(name.mid(prefix.size())).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

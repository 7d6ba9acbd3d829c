#include "Conversions.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextCodec>
#include <QTime>

namespace {

QTextCodec *gb18030()
{
    static QTextCodec *const codec = QTextCodec::codecForName("GB18030");
    return codec;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A non-ASCII character becomes the first byte of its GB18030 form, which is
// never a hex digit nor a blank.
char eightBit(QChar c)
{
    return c.unicode() < 0x80 ? char(c.unicode()) : char(0x80);
}

} // namespace

void use_gb18030_for_locale()
{
#ifdef Q_OS_WIN
    QTextCodec::setCodecForLocale(gb18030());
#endif
}

QByteArray text_to_bytes(const QString &text)
{
    return gb18030()->fromUnicode(text);
}

QString gb18030_to_text(const QByteArray &bytes)
{
    return gb18030()->toUnicode(bytes);
}

QString bytes_to_text(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    return gb18030_to_text(zero < 0 ? bytes : bytes.left(zero));
}

QByteArray hex_to_bytes(const QString &text)
{
    const int n = text.size();
    QByteArray out;
    out.reserve(n / 2);
    int i = 0;
    while (i < n) {
        const char hi = eightBit(text.at(i));
        if (hi == ' ') {
            ++i;
            continue;
        }
        if (i + 1 == n)
            break;
        const int h = hexValue(hi);
        const int l = hexValue(eightBit(text.at(i + 1)));
        if (h < 0 || l < 0)
            break;
        out.append(char(h * 16 + l));
        i += 2;
    }
    return out;
}

QString bytes_to_hex(const QByteArray &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out(bytes.size() * 3, QLatin1Char(' '));
    QChar *p = out.data();
    for (const char b : bytes) {
        const auto v = static_cast<unsigned char>(b);
        p[0] = QLatin1Char(digits[v >> 4]);
        p[1] = QLatin1Char(digits[v & 0x0F]);
        p += 3;
    }
    return out;
}

QString data_size_text(qint64 bytes)
{
    // Qt says "368 bytes" in English unless its own translations are loaded.
    if (bytes < 1024)
        return QCoreApplication::translate("MainWindow", "%1 字节").arg(bytes);
    return QLocale().formattedDataSize(bytes, 1);
}

QString clock_text(quint64 us)
{
    const quint64 s = us / 1000000;
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString time_stamp(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

QString time_stamp()
{
    return time_stamp(QTime::currentTime());
}

Gb18030StreamDecoder::Gb18030StreamDecoder() : m_decoder(gb18030()->makeDecoder())
{
}

Gb18030StreamDecoder::~Gb18030StreamDecoder() = default;

QString Gb18030StreamDecoder::decode(const QByteArray &bytes)
{
    const int zero = bytes.indexOf('\0');
    if (zero < 0)
        return m_decoder->toUnicode(bytes);
    const QString text = m_decoder->toUnicode(bytes.constData(), zero);
    reset();
    return text;
}

void Gb18030StreamDecoder::reset()
{
    m_decoder.reset(gb18030()->makeDecoder());
}

#include "TuneText.h"

#include "Conversions.h"
#include "FileErrors.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>

namespace TuneText {
namespace {

struct Strings {
    Q_DECLARE_TR_FUNCTIONS(TuneText)
};

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool isQuoted(const QString &word)
{
    return word.size() >= 2 && word.startsWith(QLatin1Char('"')) && word.endsWith(QLatin1Char('"'));
}

void escapeAscii(char c, QString *out)
{
    switch (c) {
    case '\r':
        *out += QLatin1String("\\r");
        break;
    case '\n':
        *out += QLatin1String("\\n");
        break;
    case '\t':
        *out += QLatin1String("\\t");
        break;
    case '"':
        *out += QLatin1String("\\\"");
        break;
    case '\\':
        *out += QLatin1String("\\\\");
        break;
    default:
        if (quint8(c) >= 0x20 && quint8(c) < 0x7F)
            *out += QLatin1Char(c);
        else
            *out += QLatin1String("\\x")
                + QString::number(quint8(c), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    }
}

} // namespace

bool readFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = Strings::tr("无法打开文件：%1").arg(FileErrors::of(file));
        return false;
    }
    if (file.size() > maxBytes) {
        *error = Strings::tr("文件太大（%1 字节，最多 %2 字节）").arg(file.size()).arg(maxBytes);
        return false;
    }
    // The size may change under us; read one byte more than allowed to see it.
    const QByteArray data = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = Strings::tr("读取文件失败：%1").arg(FileErrors::of(file));
        return false;
    }
    if (data.size() > maxBytes) {
        *error = Strings::tr("文件太大（%1 字节，最多 %2 字节）").arg(data.size()).arg(maxBytes);
        return false;
    }
    *bytes = data;
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !FileErrors::writeAll(file, bytes) || !file.commit()) {
        *error = Strings::tr("无法写入文件：%1").arg(FileErrors::of(file));
        return false;
    }
    return true;
}

QString atLine(int line, const QString &reason)
{
    return Strings::tr("第 %1 行：%2").arg(line).arg(reason);
}

bool lines(
    const QByteArray &bytes, const QString &magic, int version, QStringList *out, QString *error)
{
    QStringList all;
    const QList<QByteArray> rawLines = bytes.split('\n');
    QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    for (int i = 0; i < rawLines.size(); ++i) {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        QString line = utf8->toUnicode(rawLines.at(i).constData(), rawLines.at(i).size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0) {
            *error = atLine(i + 1, Strings::tr("不是 UTF-8 文本"));
            return false;
        }
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        all << line;
    }
    if (all.first().startsWith(QChar(0xFEFF)))
        all.first().remove(0, 1);
    const QStringList first = all.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const int v = first.value(1).toInt(&ok);
    if (first.size() != 2 || first.value(0) != magic || !ok) {
        *error = Strings::tr("第一行应是 \"%1 %2\"").arg(magic).arg(version);
        return false;
    }
    if (v != version) {
        *error = Strings::tr("文件格式版本 %1 不受支持（本程序读版本 %2）").arg(v).arg(version);
        return false;
    }
    all.removeFirst();
    *out = all;
    return true;
}

bool isBlank(const QString &line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char('#'));
}

bool split(const QString &line, QStringList *words, QString *error)
{
    words->clear();
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            word += c;
            if (c == QLatin1Char('\\') && i + 1 < line.size())
                word += line.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                *words << word;
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        word += c;
        if (c == QLatin1Char('"'))
            quoted = true;
    }
    if (quoted) {
        *error = Strings::tr("引号没有闭合");
        return false;
    }
    if (inWord)
        *words << word;
    return true;
}

bool unquoteBytes(const QString &word, QByteArray *bytes, QString *error)
{
    if (!isQuoted(word)) {
        *error = Strings::tr("文字应写在双引号里：%1").arg(word);
        return false;
    }
    QByteArray out;
    QString run; // characters waiting to be encoded
    const auto flush = [&] {
        out += text_to_bytes(run);
        run.clear();
    };
    for (int i = 1; i < word.size() - 1; ++i) {
        const QChar c = word.at(i);
        if (c == QLatin1Char('"')) {
            *error = Strings::tr("双引号在文字中要写成 \\\"");
            return false;
        }
        if (c != QLatin1Char('\\')) {
            run += c;
            continue;
        }
        if (i + 1 >= word.size() - 1) {
            *error = Strings::tr("文字以单独的 \\ 结束");
            return false;
        }
        flush();
        const QChar e = word.at(++i);
        switch (e.unicode()) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case 'x': {
            const int hi = i + 1 < word.size() - 1 ? hexDigit(word.at(i + 1)) : -1;
            const int lo = i + 2 < word.size() - 1 ? hexDigit(word.at(i + 2)) : -1;
            if (hi < 0 || lo < 0) {
                *error = Strings::tr("\\x 后面应是两位十六进制数字");
                return false;
            }
            out += char(hi * 16 + lo);
            i += 2;
            break;
        }
        default:
            *error = Strings::tr("未知的转义 \\%1（可用 \\r \\n \\t \\\" \\\\ \\xNN）").arg(e);
            return false;
        }
    }
    flush();
    *bytes = out;
    return true;
}

QString quoteBytes(const QByteArray &bytes)
{
    QString out(QLatin1Char('"'));
    // Text in the devices' code page stays readable; anything it cannot
    // carry unchanged is written byte by byte.
    const QString text = gb18030_to_text(bytes);
    bool readable = text_to_bytes(text) == bytes;
    for (int i = 0; readable && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x80 && !c.isPrint() && !c.isSurrogate())
            readable = false;
    }
    if (readable) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                escapeAscii(char(c.unicode()), &out);
            else
                out += c;
        }
    } else {
        for (const char c : bytes)
            escapeAscii(c, &out);
    }
    out += QLatin1Char('"');
    return out;
}

bool unquoteText(const QString &word, QString *text, QString *error)
{
    if (!isQuoted(word)) {
        *error = Strings::tr("名称应写在双引号里：%1").arg(word);
        return false;
    }
    QString out;
    for (int i = 1; i < word.size() - 1; ++i) {
        QChar c = word.at(i);
        if (c == QLatin1Char('\\')) {
            const QChar e = i + 1 < word.size() - 1 ? word.at(i + 1) : QChar();
            if (e != QLatin1Char('"') && e != QLatin1Char('\\')) {
                *error = Strings::tr("名称中只能用 \\\" 和 \\\\ 两种转义");
                return false;
            }
            c = e;
            ++i;
        } else if (c == QLatin1Char('"')) {
            *error = Strings::tr("双引号在文字中要写成 \\\"");
            return false;
        } else if (c.category() == QChar::Other_Control) {
            *error = Strings::tr("名称中有控制字符");
            return false;
        }
        out += c;
    }
    *text = out;
    return true;
}

QString quoteText(const QString &text)
{
    QString out(QLatin1Char('"'));
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

bool appendHex(const QString &word, QByteArray *bytes)
{
    if (word.isEmpty() || word.size() % 2 != 0)
        return false;
    QByteArray out;
    for (int i = 0; i < word.size(); i += 2) {
        const int hi = hexDigit(word.at(i));
        const int lo = hexDigit(word.at(i + 1));
        if (hi < 0 || lo < 0)
            return false;
        out += char(hi * 16 + lo);
    }
    *bytes += out;
    return true;
}

QString hexWords(const QByteArray &bytes)
{
    return bytes_to_hex(bytes).trimmed();
}

bool count(const QString &word, qint64 max, qint64 *value)
{
    if (word.isEmpty() || word.size() > 18)
        return false;
    qint64 v = 0;
    for (const QChar c : word) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        v = v * 10 + (c.unicode() - '0');
    }
    if (v > max)
        return false;
    *value = v;
    return true;
}

bool duration(const QString &word, int maxMs, int *ms)
{
    QString digits = word;
    qint64 scale = 1;
    if (digits.endsWith(QLatin1String("ms"))) {
        digits.chop(2);
    } else if (digits.endsWith(QLatin1Char('s'))) {
        digits.chop(1);
        scale = 1000;
    }
    qint64 v = 0;
    if (!count(digits, maxMs, &v) || v * scale > maxMs)
        return false;
    *ms = int(v * scale);
    return true;
}

QString durationText(int ms)
{
    if (ms > 0 && ms % 1000 == 0)
        return QStringLiteral("%1s").arg(ms / 1000);
    return QStringLiteral("%1ms").arg(ms);
}

} // namespace TuneText

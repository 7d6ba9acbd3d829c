#include "ScopeCsv.h"

#include "FileErrors.h"

#include <QIODevice>
#include <QLocale>
#include <charconv>
#include <cmath>

namespace ScopeCsv {

namespace {
QByteArray field(const QString &text)
{
    // A name with a separator, a quote or a line break is quoted, as
    // spreadsheets expect.
    QByteArray utf8 = text.toUtf8();
    if (utf8.contains(',') || utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r'))
        utf8 = '"' + utf8.replace('"', "\"\"") + '"';
    return utf8;
}

void appendInteger(QByteArray &out, qint64 v)
{
    char digits[24];
    int n = 0;
    const bool negative = v < 0;
    quint64 u = negative ? quint64(0) - quint64(v) : quint64(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative)
        out.append('-');
    while (n)
        out.append(digits[--n]);
}

void appendNumber(QByteArray &out, double v)
{
    // Every integer sample type stores whole numbers well below 2^53.
    if (std::trunc(v) == v && std::fabs(v) < 9007199254740992.0) {
        appendInteger(out, qint64(v));
        return;
    }
#if defined(__cpp_lib_to_chars)
    // The shortest text that reads back as v, without the locale: about
    // twenty times faster than going through QString.
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
    out.append(text, int(r.ptr - text));
#else
    // QString::number ignores the locale: the decimal point is always '.'.
    out.append(QString::number(v, 'g', QLocale::FloatingPointShortest).toLatin1());
#endif
}
} // namespace

QByteArray number(double value)
{
    QByteArray out;
    appendNumber(out, value);
    return out;
}

QByteArray header(const QString &sampleColumn, const QStringList &names)
{
    QByteArray out("\xEF\xBB\xBF");
    out += field(sampleColumn);
    for (const QString &name : names)
        out += ',' + field(name);
    out += "\r\n";
    return out;
}

QByteArray rows(const ScopeTable &table, int from, int to)
{
    QByteArray out;
    out.reserve((to - from) * (8 + 12 * table.columns.size()));
    for (int i = from; i < to; ++i) {
        appendNumber(out, table.x[i]);
        for (const QVector<double> &column : table.columns) {
            out.append(',');
            appendNumber(out, column[i]);
        }
        out.append("\r\n");
    }
    return out;
}

bool write(QIODevice *device, const QString &sampleColumn, const ScopeTable &table,
    std::atomic<int> *done, const std::atomic<bool> *cancel)
{
    const QByteArray head = header(sampleColumn, table.names);
    if (!FileErrors::writeAll(*device, head))
        return false;
    constexpr int Block = 8192;
    const int n = table.x.size();
    for (int from = 0; from < n; from += Block) {
        if (cancel && cancel->load())
            return false;
        const int to = std::min(n, from + Block);
        const QByteArray block = rows(table, from, to);
        if (!FileErrors::writeAll(*device, block))
            return false;
        if (done)
            done->store(to);
    }
    return true;
}

} // namespace ScopeCsv

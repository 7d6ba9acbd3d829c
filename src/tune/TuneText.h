#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The pieces the sequence and parameter files share: UTF-8 text, a first
// line that names the format and its version, one item per line, words
// separated by blanks, double-quoted strings with escapes, hex bytes and
// durations. Every problem is told with its line number.
namespace TuneText {

// Reads at most maxBytes; a longer file is refused unread.
bool readFile(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error);
// Replaces the file in one step, so a failure leaves the old one as it was.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error);

// The lines of a file whose first line is "<magic> <version>". lines[0] is
// line 2 of the file; a UTF-8 byte order mark and CR LF line ends are
// accepted. False with the reason for bytes that are not UTF-8, another
// magic or another version.
bool lines(
    const QByteArray &bytes, const QString &magic, int version, QStringList *lines, QString *error);
// "第 N 行：reason".
QString atLine(int line, const QString &reason);
// A line with nothing to say: blank, or a comment starting with '#'.
bool isBlank(const QString &line);

// One line split into words at blanks and tabs. A double quote opens a
// quoted part that runs to the next unescaped double quote, blanks and all,
// so `name="left wheel"` and `"AT\r"` are one word each.
bool split(const QString &line, QStringList *words, QString *error);

// A quoted word to bytes: characters become GB18030 (the devices' code
// page); \r \n \t \" \\ and \xNN (two hex digits) stand for one byte each.
bool unquoteBytes(const QString &word, QByteArray *bytes, QString *error);
// The quoted word that unquoteBytes() reads back as bytes: printable
// characters as they are, the rest escaped.
QString quoteBytes(const QByteArray &bytes);

// A quoted name: \" and \\ are the only escapes; control characters are
// refused.
bool unquoteText(const QString &word, QString *text, QString *error);
QString quoteText(const QString &text);

// A word of hex digits in pairs ("06", "0103", "FC03") appended to bytes.
bool appendHex(const QString &word, QByteArray *bytes);
// "01 03 00 0A".
QString hexWords(const QByteArray &bytes);

// "200" or "200ms" (milliseconds), "2s" (seconds), from 0 to maxMs.
bool duration(const QString &word, int maxMs, int *ms);
QString durationText(int ms);

// A whole decimal number without sign or blanks, within 0..max.
bool count(const QString &word, qint64 max, qint64 *value);

} // namespace TuneText

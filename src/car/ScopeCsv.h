#pragma once

#include <QStringList>
#include <QVector>
#include <atomic>

class QIODevice;

// A copy of oscilloscope samples to be written out: the sample numbers and
// one column per channel, all of the same length.
struct ScopeTable {
    QStringList names; // column headers after the sample number
    QVector<double> x;
    QVector<QVector<double>> columns;
};

// Comma-separated text of a table: a header line, then one line per sample.
// UTF-8 with a byte order mark, so that spreadsheets read the channel names
// in any locale; '.' as the decimal point whatever the locale; CRLF lines.
// Values are written as stored: whole numbers without a fraction, others
// with the fewest digits that read back as the same double.
namespace ScopeCsv {

QByteArray header(const QString &sampleColumn, const QStringList &names);
// Rows [from, to) of the table.
QByteArray rows(const ScopeTable &table, int from, int to);
QByteArray number(double value);

// Writes the whole table to `device`; `done` counts the rows written and
// `cancel` stops between blocks of rows. False when cancelled or when a
// write failed.
bool write(QIODevice *device, const QString &sampleColumn, const ScopeTable &table,
    std::atomic<int> *done = nullptr, const std::atomic<bool> *cancel = nullptr);

} // namespace ScopeCsv

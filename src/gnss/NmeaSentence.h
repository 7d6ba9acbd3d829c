#pragma once

#include <QByteArray>
#include <QList>
#include <QVector>
#include <optional>

// One checked NMEA 0183 sentence: "$" address "," fields "*" checksum.
// The address is split into the talker ("GP", "GN", "GB"...; "P" for a
// maker's own sentence) and the type ("GSV").
struct NmeaSentence {
    QByteArray talker;
    QByteArray type;
    QList<QByteArray> fields; // after the address, empty ones kept

    // A line with or without its line end. No value when it is not a
    // sentence, its checksum is missing or wrong, or it holds bytes outside
    // printable ASCII.
    static std::optional<NmeaSentence> parse(const QByteArray &line);
    // The body already split at "," (address first), its checksum checked:
    // no value when the address is not one.
    static std::optional<NmeaSentence> fromFields(QList<QByteArray> fields);
    // Whether a body holds only what a sentence may (printable ASCII, no
    // "$" or "*").
    static bool isBody(const char *body, int size);
    // The checksum of a body (the bytes between "$" and "*").
    static quint8 checksum(const QByteArray &body);
};

// Cuts a byte stream into sentences. A sentence ends at CR or LF, or where
// the next "$" starts without a line end between them. Lines longer than
// kMaxLine are dropped whole, so a stream without line ends cannot grow the
// buffer.
class NmeaReader {
public:
    static const int kMaxLine = 256;

    void feed(const QByteArray &bytes, QVector<NmeaSentence> &out);
    void clear();

    quint64 sentences() const { return m_sentences; }
    // Lines that started with "$" and were not a sentence with a matching
    // checksum.
    quint64 rejected() const { return m_rejected; }

private:
    void endLine(QVector<NmeaSentence> &out);

    QByteArray m_line;
    bool m_inLine = false;
    bool m_tooLong = false;
    quint64 m_sentences = 0;
    quint64 m_rejected = 0;
};

#pragma once

// A small whole recording and the ways it can be damaged: each case says
// which problem the reader must find and how many whole records come
// before it. Shared by the tests and the benchmark's table.
#include "Recording.h"
#include "RecordingReader.h"

#include <QRandomGenerator>
#include <QVector>
#include <QtEndian>
#include <functional>

namespace DamagedRecordings {

const int kRecords = 5;
const quint64 kStartUs = 1700000000000000ull;

inline QByteArray payload(int i)
{
    QByteArray p;
    for (int k = 0; k < 20 + 7 * i; ++k)
        p.append(char(i * 31 + k));
    return p;
}

inline LinkProperties properties()
{
    return {{QStringLiteral("kind"), QStringLiteral("serial")},
        {QStringLiteral("name"), QStringLiteral("/dev/ttyUSB0 115200")},
        {QStringLiteral("baud"), QStringLiteral("115200")},
        {QStringLiteral("img_mode"), QStringLiteral("0")}};
}

// The whole file and where each record starts.
struct Whole {
    QByteArray bytes;
    QVector<int> at; // offset of record i
    int headerSize = 0;
};

inline Whole whole()
{
    Whole w;
    w.bytes = Recording::header(properties());
    w.headerSize = w.bytes.size();
    for (int i = 0; i < kRecords; ++i) {
        w.at.append(w.bytes.size());
        const QByteArray p = payload(i);
        Recording::appendRecord(&w.bytes, kStartUs + quint64(i) * 1000, p.constData(), p.size());
    }
    return w;
}

inline void put32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

struct Case {
    const char *name;
    std::function<QByteArray(const Whole &)> make;
    RecordingReader::Problem problem;
    int recordsBefore; // whole records replayed before the damage
};

inline QVector<Case> cases()
{
    using P = RecordingReader::Problem;
    // Offsets inside a record block: type 0, length 4, interface 8, time
    // 12/16, captured 20, original 24, data 28.
    return {
        {"whole file", [](const Whole &w) { return w.bytes; }, P::None, kRecords},
        {"empty file", [](const Whole &) { return QByteArray(); }, P::Empty, 0},
        {"wrong magic (a GIF)",
            [](const Whole &w) { return QByteArray("GIF89a") + w.bytes.mid(6); }, P::NotARecording,
            0},
        {"classic pcap header",
            [](const Whole &) {
                return QByteArray::fromHex("d4c3b2a1020004000000000000000000ffff000093000000");
            },
            P::NotARecording, 0},
        {"random bytes",
            [](const Whole &) {
                QRandomGenerator g(42);
                QByteArray b(4096, '\0');
                for (char &c : b)
                    c = char(g.bounded(256));
                return b;
            },
            P::NotARecording, 0},
        {"byte-order magic damaged",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                b[9] = 'x';
                return b;
            },
            P::NotARecording, 0},
        {"format version 2",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                b[12] = 2;
                return b;
            },
            P::UnsupportedVersion, 0},
        {"cut inside the section header", [](const Whole &w) { return w.bytes.left(20); },
            P::HeaderCut, 0},
        {"cut inside the interface block",
            [](const Whole &w) { return w.bytes.left(w.headerSize - 10); }, P::Truncated, 0},
        {"link type Ethernet",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                const int idb = int(qFromLittleEndian<quint32>(b.constData() + 4));
                b[idb + 8] = 1;
                b[idb + 9] = 0;
                return b;
            },
            P::NotBytes, 0},
        {"cut inside a record's header", [](const Whole &w) { return w.bytes.left(w.at[2] + 14); },
            P::Truncated, 2},
        {"cut inside a record's data", [](const Whole &w) { return w.bytes.left(w.at[2] + 35); },
            P::Truncated, 2},
        {"cut inside a record's end length",
            [](const Whole &w) { return w.bytes.left(w.at[3] - 2); }, P::Truncated, 2},
        {"cut between two records", [](const Whole &w) { return w.bytes.left(w.at[3]); }, P::None,
            3},
        {"block length 0",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[2] + 4, 0);
                return b;
            },
            P::BadBlockLength, 2},
        {"block length not a multiple of 4",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[2] + 4, quint32(w.at[3] - w.at[2] + 1));
                return b;
            },
            P::BadBlockLength, 2},
        {"block length 2 GiB",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[2] + 4, 0x7FFFFFF0);
                return b;
            },
            P::BadBlockLength, 2},
        {"block length past the end",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[4] + 4, 4096);
                return b;
            },
            P::Truncated, 4},
        {"the two block lengths differ",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[2] + 4, quint32(w.at[3] - w.at[2] + 12));
                return b;
            },
            P::LengthMismatch, 2},
        {"record longer than its block",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[2] + 20, 5000);
                put32(b, w.at[2] + 24, 5000);
                return b;
            },
            P::BadRecordLength, 2},
        {"original length below captured",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[2] + 24, 1);
                return b;
            },
            P::BadRecordLength, 2},
        {"record cut when captured",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[2] + 24, 100000);
                return b;
            },
            P::RecordCut, 2},
        {"record of interface 5",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[2] + 8, 5);
                return b;
            },
            P::NoInterface, 2},
        {"time goes backwards",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                const quint64 t = kStartUs - 5000000;
                put32(b, w.at[3] + 12, quint32(t >> 32));
                put32(b, w.at[3] + 16, quint32(t));
                return b;
            },
            P::TimeBackwards, 3},
        {"time jumps two days",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                const quint64 t = kStartUs + 2ull * 86400 * 1000000;
                put32(b, w.at[3] + 12, quint32(t >> 32));
                put32(b, w.at[3] + 16, quint32(t));
                return b;
            },
            P::TimeJump, 3},
        {"time at the end of time",
            [](const Whole &w) {
                QByteArray b = w.bytes;
                put32(b, w.at[3] + 12, 0xFFFFFFFF);
                put32(b, w.at[3] + 16, 0xFFFFFFFF);
                return b;
            },
            P::TimeJump, 3},
        {"random bytes after two records",
            [](const Whole &w) {
                QRandomGenerator g(7);
                QByteArray b = w.bytes.left(w.at[2]);
                for (int i = 0; i < 300; ++i)
                    b.append(char(g.bounded(256)));
                return b;
            },
            P::BadBlockLength, 2},
        {"a packet block without time",
            [](const Whole &w) {
                QByteArray b = w.bytes.left(w.at[2]);
                b += QByteArray::fromHex("03000000140000000400000061626364"
                                         "14000000");
                return b + w.bytes.mid(w.at[2]);
            },
            P::NoTime, 2},
        {"a damaged second section",
            [](const Whole &w) {
                QByteArray b = w.bytes.left(w.at[2]);
                QByteArray shb = w.bytes.left(28);
                shb[8] = 0;
                return b + shb + w.bytes.mid(w.at[2]);
            },
            P::BadSection, 2},
    };
}

} // namespace DamagedRecordings

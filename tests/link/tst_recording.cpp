// The recording file: what the recorder writes reads back record for record
// and time for time, also through libpcap when it is there; a crash or a
// full disk leaves a readable file; every kind of damage gives its problem
// after the whole records before it.
#include "DamagedRecordings.h"
#include "FileSizeLimit.h"
#include "Recorder.h"
#include "Recording.h"
#include "RecordingReader.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#ifdef MARLUNE_HAVE_PCAP
#include <pcap/pcap.h>
#endif

Q_DECLARE_METATYPE(RecordingReader::Problem)

namespace {
struct Read {
    QList<RecordingReader::Record> records;
    RecordingReader::Problem problem = RecordingReader::Problem::None;
    bool opened = false;
    LinkProperties properties;
};

Read readAll(const QByteArray &bytes, int chunk = 256 * 1024)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    RecordingReader reader(&buffer, chunk);
    Read out;
    out.opened = reader.open();
    RecordingReader::Record r;
    while (out.opened && reader.next(&r))
        out.records.append(r);
    out.problem = reader.problem();
    out.properties = reader.properties();
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray swapped(const QByteArray &littleEndian)
{
    // The same recording written by a big-endian machine: every block's
    // fixed fields turned round (our blocks hold only 32-bit fields, the
    // interface's link type and reserved 16-bit pair, and options).
    QByteArray b = littleEndian;
    auto swap32 = [&](int at) {
        qToBigEndian(qFromLittleEndian<quint32>(b.constData() + at), b.data() + at);
    };
    auto swap16 = [&](int at) {
        qToBigEndian(qFromLittleEndian<quint16>(b.constData() + at), b.data() + at);
    };
    auto options = [&](int at, int end) {
        while (at + 4 <= end) {
            const int code = qFromLittleEndian<quint16>(b.constData() + at);
            const int len = qFromLittleEndian<quint16>(b.constData() + at + 2);
            swap16(at);
            swap16(at + 2);
            at += 4 + ((len + 3) & ~3);
            if (code == 0)
                break;
        }
    };
    int at = 0;
    while (at + 12 <= b.size()) {
        const quint32 type = qFromLittleEndian<quint32>(b.constData() + at);
        const int len = int(qFromLittleEndian<quint32>(b.constData() + at + 4));
        swap32(at);
        swap32(at + 4);
        swap32(at + len - 4);
        if (type == Recording::kSectionHeader) {
            swap32(at + 8);
            swap16(at + 12);
            swap16(at + 14);
            options(at + 24, at + len - 4);
        } else if (type == Recording::kInterface) {
            swap16(at + 8);
            swap32(at + 12);
            options(at + 16, at + len - 4);
        } else if (type == Recording::kEnhancedPacket) {
            for (int k = 8; k < 28; k += 4)
                swap32(at + k);
        }
        at += len;
    }
    return b;
}
} // namespace

class tst_recording : public QObject {
    Q_OBJECT
private slots:
    void recorderRoundTrip();
    void independentReader();
    void otherByteOrderAndForeignBlocks();
    void damaged_data();
    void damaged();
    void readableWhileRecording();
    void fullDisk();
    void sizeCap();
    void cannotCreate();
};

void tst_recording::recorderRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pcapng"));
    Recorder rec;
    QVERIFY(rec.start(path, DamagedRecordings::properties()));
    QList<QByteArray> pieces;
    for (int i = 0; i < 200; ++i) {
        QByteArray p(1 + (i * 37) % 3000, char(i));
        p[0] = '\0';
        pieces << p;
        rec.append(p, DamagedRecordings::kStartUs + quint64(i) * 1234);
    }
    // A piece over the record limit is split, never lost.
    const QByteArray big(Recording::kMaxRecord + 100, 'b');
    rec.append(big, DamagedRecordings::kStartUs + 999999);
    rec.stop();
    QCOMPARE(rec.records(), quint64(202));

    for (int chunk : {64, 1000, 256 * 1024}) {
        const Read r = readAll(fileBytes(path), chunk);
        QVERIFY(r.opened);
        QCOMPARE(r.problem, RecordingReader::Problem::None);
        QCOMPARE(r.records.size(), 202);
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(r.records.at(i).bytes, pieces.at(i));
            QCOMPARE(r.records.at(i).timeUs, DamagedRecordings::kStartUs + quint64(i) * 1234);
        }
        QCOMPARE(r.records.at(200).bytes + r.records.at(201).bytes, big);
        QCOMPARE(r.properties, DamagedRecordings::properties());
    }

    // Stamped by the recorder: microseconds of today, never backwards.
    QVERIFY(rec.start(path, {}));
    rec.append("a");
    QTest::qWait(5);
    rec.append("b");
    rec.stop();
    const Read r = readAll(fileBytes(path));
    QCOMPARE(r.records.size(), 2);
    const quint64 nowUs = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
    QVERIFY(r.records.at(0).timeUs <= nowUs && r.records.at(0).timeUs + 60000000 > nowUs);
    QVERIFY(r.records.at(1).timeUs >= r.records.at(0).timeUs + 4000);
}

void tst_recording::independentReader()
{
#ifndef MARLUNE_HAVE_PCAP
    QSKIP("libpcap is not installed (scripts/setup installs libpcap-dev)");
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pcapng"));
    Recorder rec;
    QVERIFY(rec.start(path, DamagedRecordings::properties()));
    QList<QByteArray> pieces;
    for (int i = 0; i < 300; ++i) {
        QByteArray p(1 + (i * 211) % Recording::kMaxRecord, char(i * 7));
        pieces << p;
        rec.append(p, DamagedRecordings::kStartUs + quint64(i) * 999);
    }
    rec.stop();

    char err[PCAP_ERRBUF_SIZE] = {};
    pcap_t *pcap = pcap_open_offline(QFile::encodeName(path).constData(), err);
    QVERIFY2(pcap, err);
    QCOMPARE(pcap_datalink(pcap), int(Recording::kLinkTypeUser0));
    int n = 0;
    pcap_pkthdr *h = nullptr;
    const u_char *data = nullptr;
    int status = 0;
    while ((status = pcap_next_ex(pcap, &h, &data)) == 1) {
        QVERIFY(n < pieces.size());
        const quint64 us = DamagedRecordings::kStartUs + quint64(n) * 999;
        QCOMPARE(quint64(h->ts.tv_sec), us / 1000000);
        QCOMPARE(quint64(h->ts.tv_usec), us % 1000000);
        QCOMPARE(int(h->caplen), pieces.at(n).size());
        QCOMPARE(int(h->len), pieces.at(n).size());
        QVERIFY(QByteArray(reinterpret_cast<const char *>(data), int(h->caplen)) == pieces.at(n));
        ++n;
    }
    QCOMPARE(status, PCAP_ERROR_BREAK); // the end, not an error
    QCOMPARE(n, pieces.size());
    pcap_close(pcap);
#endif
}

void tst_recording::otherByteOrderAndForeignBlocks()
{
    const DamagedRecordings::Whole w = DamagedRecordings::whole();
    const Read little = readAll(w.bytes);
    QCOMPARE(little.records.size(), DamagedRecordings::kRecords);
    const Read big = readAll(swapped(w.bytes));
    QCOMPARE(big.problem, RecordingReader::Problem::None);
    QCOMPARE(big.properties, little.properties);
    QCOMPARE(big.records.size(), little.records.size());
    for (int i = 0; i < little.records.size(); ++i) {
        QCOMPARE(big.records.at(i).bytes, little.records.at(i).bytes);
        QCOMPARE(big.records.at(i).timeUs, little.records.at(i).timeUs);
    }

    // Statistics, name resolution and custom blocks between the records, a
    // second section with its own interface in nanoseconds, and an empty
    // record: skipped or followed.
    QByteArray b = w.bytes.left(w.at[1]);
    b += QByteArray::fromHex("05000000180000000000000000000000"
                             "0000000018000000"); // statistics
    b += QByteArray::fromHex("04000000100000000000000010000000"); // name resolution
    b += QByteArray::fromHex("ad0b0000140000009a6a0000616263641400000000"); // custom, then junk
    b.chop(1);
    b += w.bytes.mid(w.at[1], w.at[2] - w.at[1]);
    QByteArray second = Recording::header({});
    const int idb = int(qFromLittleEndian<quint32>(second.constData() + 4));
    const int tsresol = second.indexOf(QByteArray::fromHex("0900010006"), idb);
    QVERIFY(tsresol > 0);
    second[tsresol + 4] = 9; // nanoseconds
    const quint64 tNs = (DamagedRecordings::kStartUs + 5000) * 1000;
    Recording::appendRecord(&second, tNs, "", 0);
    Recording::appendRecord(&second, tNs + 1000, "nano", 4);
    b += second;
    const Read mixed = readAll(b);
    QCOMPARE(mixed.problem, RecordingReader::Problem::None);
    QCOMPARE(mixed.records.size(), 3);
    QCOMPARE(mixed.records.at(2).bytes, QByteArray("nano"));
    QCOMPARE(mixed.records.at(2).timeUs, DamagedRecordings::kStartUs + 5001);
    QCOMPARE(mixed.properties, DamagedRecordings::properties()); // the first interface's
}

void tst_recording::damaged_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<RecordingReader::Problem>("problem");
    QTest::addColumn<int>("recordsBefore");
    const DamagedRecordings::Whole w = DamagedRecordings::whole();
    for (const DamagedRecordings::Case &c : DamagedRecordings::cases())
        QTest::newRow(c.name) << c.make(w) << c.problem << c.recordsBefore;
}

void tst_recording::damaged()
{
    QFETCH(QByteArray, file);
    QFETCH(RecordingReader::Problem, problem);
    QFETCH(int, recordsBefore);
    for (int chunk : {64, 4096}) {
        const Read r = readAll(file, chunk);
        QCOMPARE(r.problem, problem);
        QCOMPARE(r.opened,
            !(problem != RecordingReader::Problem::None && !RecordingReader::isDamage(problem)));
        QCOMPARE(r.records.size(), recordsBefore);
        for (int i = 0; i < r.records.size(); ++i)
            QCOMPARE(r.records.at(i).bytes, DamagedRecordings::payload(i));
    }
    // One sentence for the user, saying where when it can.
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    RecordingReader reader(&buffer);
    RecordingReader::Record rec;
    if (reader.open()) {
        while (reader.next(&rec)) { }
    }
    QCOMPARE(reader.problemText().isEmpty(), problem == RecordingReader::Problem::None);
    if (RecordingReader::isDamage(problem))
        QVERIFY(reader.problemText().contains(QString::number(reader.problemOffset())));
}

void tst_recording::readableWhileRecording()
{
    // What a crash would leave: the file as it stands, never closed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pcapng"));
    Recorder rec;
    QVERIFY(rec.start(path, {}));
    for (int i = 0; i < 50; ++i)
        rec.append(QByteArray(100 + i, char(i)), DamagedRecordings::kStartUs + quint64(i));
    const Read r = readAll(fileBytes(path));
    QCOMPARE(r.problem, RecordingReader::Problem::None);
    QCOMPARE(r.records.size(), 50);
    QCOMPARE(r.records.last().bytes, QByteArray(149, char(49)));
}

void tst_recording::fullDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pcapng"));
    Recorder rec;
    QSignalSpy stopped(&rec, &Recorder::stopped);
    QVERIFY(rec.start(path, {}));
    const qint64 limit = rec.fileSize() + 10000;
    {
        FileSizeLimit full(limit);
        if (!full.isActive())
            QSKIP("cannot limit the file size here");
        for (int i = 0; i < 100 && rec.isRecording(); ++i)
            rec.append(QByteArray(700, char(i)), DamagedRecordings::kStartUs + quint64(i));
    }
    QVERIFY(!rec.isRecording());
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(stopped.at(0).at(0).toString(), FileSizeLimit::reason());
    // Every record that fitted whole is there, and nothing of the one that did not.
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.size() <= limit);
    QCOMPARE(qint64(bytes.size()), rec.fileSize());
    const Read r = readAll(bytes);
    QCOMPARE(r.problem, RecordingReader::Problem::None);
    QCOMPARE(quint64(r.records.size()), rec.records());
    QVERIFY(r.records.size() >= 12);
    rec.append("more", DamagedRecordings::kStartUs + 1000);
    QCOMPARE(fileBytes(path).size(), bytes.size());
}

void tst_recording::sizeCap()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pcapng"));
    Recorder rec;
    rec.setMaxBytes(5000);
    QSignalSpy stopped(&rec, &Recorder::stopped);
    QVERIFY(rec.start(path, {}));
    for (int i = 0; i < 100 && rec.isRecording(); ++i)
        rec.append(QByteArray(300, 'x'), DamagedRecordings::kStartUs + quint64(i));
    QCOMPARE(stopped.count(), 1);
    QVERIFY(fileBytes(path).size() <= 5000);
    QCOMPARE(readAll(fileBytes(path)).problem, RecordingReader::Problem::None);
}

void tst_recording::cannotCreate()
{
    QTemporaryDir dir;
    Recorder rec;
    QVERIFY(!rec.start(dir.filePath(QStringLiteral("no/such/dir/r.pcapng")), {}));
    QVERIFY(!rec.error().isEmpty());
    QVERIFY(!rec.isRecording());
}

QTEST_GUILESS_MAIN(tst_recording)
#include "tst_recording.moc"

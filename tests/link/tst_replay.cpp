// A recording played back as a link: the reads of a live link come back
// exactly, piece for piece; the pace follows the recorded times at each
// speed (checked on a clock the test moves, never by timing); pause, steps
// and seeks land on the right records; damaged files play what is whole
// and end with their message.
#include "CarPatterns.h"
#include "DamagedRecordings.h"
#include "FrameRecogniser.h"
#include "LinkRigs.h"
#include "Recorder.h"
#include "ReplayLink.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
const quint64 kT0 = DamagedRecordings::kStartUs;

// Writes records at these offsets (ms) from kT0; record i holds "r<i>" and
// i filler bytes.
QString writeRecording(const QTemporaryDir &dir, const QList<int> &offsetsMs)
{
    const QString path = dir.filePath(QStringLiteral("paced.pcapng"));
    Recorder rec;
    if (!rec.start(path, DamagedRecordings::properties()))
        return QString();
    for (int i = 0; i < offsetsMs.size(); ++i)
        rec.append("r" + QByteArray::number(i) + QByteArray(i, '.'),
            kT0 + quint64(offsetsMs.at(i)) * 1000);
    return path;
}

// A replay on a clock the test moves; its own timer never runs because the
// test does not process events.
struct Paced {
    ReplayLink link;
    qint64 nowNs = 0;
    QList<QByteArray> reads;
    explicit Paced(const QString &path)
    {
        link.setFile(path);
        link.setClock([this] { return nowNs; });
        QObject::connect(&link, &Link::received, [this](const QByteArray &b) { reads << b; });
    }
    int at(int ms)
    {
        nowNs = qint64(ms) * 1000000;
        link.pump();
        return reads.size();
    }
};
} // namespace

class tst_replay : public QObject {
    Q_OBJECT
private slots:
    void liveReadsComeBackExactly();
    void pace();
    void pauseStepSeek();
    void stepOneFrame();
    void fastestInBoundedTurns();
    void damaged();
    void refusesWrites();
};

void tst_replay::liveReadsComeBackExactly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("live.pcapng"));
    TcpServerRig rig;
    Recorder rec;
    QList<QByteArray> live;
    QObject::connect(&rig.m_link, &Link::received, [&](const QByteArray &b) { live << b; });
    QObject::connect(
        &rig.m_link, &Link::received, &rec, qOverload<const QByteArray &>(&Recorder::append));
    QVERIFY(rig.start());
    QVERIFY(rec.start(path, rig.m_link.properties()));
    QRandomGenerator g(5);
    QByteArray sent;
    for (int i = 0; i < 60; ++i) {
        QByteArray piece(1 + int(g.bounded(20000)), '\0');
        for (char &c : piece)
            c = char(g.bounded(256));
        sent += piece;
        QVERIFY(rig.boardWrite(piece));
        if (i % 3 == 0)
            QTest::qWait(2);
    }
    QVERIFY(
        QTest::qWaitFor([&] { return rig.m_link.bytesReceived() == quint64(sent.size()); }, 5000));
    rec.stop();
    QVERIFY(live.size() > 10);

    for (double speed : {0.0, 1.0}) {
        ReplayLink replay;
        replay.setFile(path);
        replay.setSpeed(speed);
        QList<QByteArray> again;
        connect(&replay, &Link::received, [&](const QByteArray &b) { again << b; });
        QSignalSpy ended(&replay, &ReplayLink::ended);
        replay.open();
        QCOMPARE(replay.state(), Link::State::Open);
        QCOMPARE(linkProperty(replay.recordedProperties(), QStringLiteral("kind")),
            QStringLiteral("tcp-server"));
        QCOMPARE(replay.recordCount(), quint64(live.size()));
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.at(0).at(0).toString(), QString());
        QCOMPARE(again, live);
        QVERIFY(replay.atEnd());
        QCOMPARE(replay.bytesPlayed(), quint64(sent.size()));
    }
}

void tst_replay::pace()
{
    QTemporaryDir dir;
    const QString path = writeRecording(dir, {0, 10, 20, 1000, 1000, 3000});
    {
        Paced p(path);
        p.link.open();
        QCOMPARE(p.link.durationUs(), quint64(3000000));
        QCOMPARE(p.at(0), 1);
        QCOMPARE(p.at(9), 1);
        QCOMPARE(p.at(10), 2);
        QCOMPARE(p.link.positionUs(), quint64(10000));
        QCOMPARE(p.at(999), 3);
        QCOMPARE(p.link.positionUs(), quint64(999000));
        QCOMPARE(p.at(2500), 5);
        QSignalSpy ended(&p.link, &ReplayLink::ended);
        QCOMPARE(p.at(2999), 5);
        QCOMPARE(ended.count(), 0);
        QCOMPARE(p.at(3000), 6);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(p.reads.at(5), QByteArray("r5....."));
    }
    {
        Paced p(path);
        p.link.setSpeed(10);
        p.link.open();
        QCOMPARE(p.at(0), 1);
        QCOMPARE(p.at(1), 2);
        QCOMPARE(p.at(99), 3);
        QCOMPARE(p.at(100), 5);
        QCOMPARE(p.at(299), 5);
        QCOMPARE(p.at(300), 6);
        // The speed changes on the way: the rest follows the new pace from
        // where the replay stands.
    }
    {
        Paced p(path);
        p.link.open();
        QCOMPARE(p.at(15), 2);
        p.link.setSpeed(10);
        QCOMPARE(p.at(15), 2);
        QCOMPARE(p.at(16), 3); // 20 ms of recording is 0.5 ms away at 10x
        QCOMPARE(p.at(113), 3);
        QCOMPARE(p.at(114), 5);
        p.link.setSpeed(0);
        QCOMPARE(p.at(114), 6);
    }
}

void tst_replay::pauseStepSeek()
{
    QTemporaryDir dir;
    const QString path = writeRecording(dir, {0, 100, 200, 300, 400, 500});
    Paced p(path);
    QSignalSpy jumps(&p.link, &ReplayLink::discontinuity);
    p.link.open();
    QCOMPARE(p.at(150), 2);
    p.link.setPaused(true);
    QCOMPARE(p.at(100000), 2); // paused: the clock runs, the replay does not
    QCOMPARE(p.link.positionUs(), quint64(150000));

    // Steps: a record, then a record in pieces.
    QVERIFY(p.link.stepRecord());
    QCOMPARE(p.reads.last(), QByteArray("r2.."));
    QCOMPARE(p.link.stepBytes(2), qint64(2));
    QCOMPARE(p.reads.last(), QByteArray("r3"));
    QCOMPARE(p.link.stepBytes(100), qint64(3)); // only the rest of that record
    QCOMPARE(p.reads.last(), QByteArray("..."));
    QCOMPARE(p.link.recordsPlayed(), quint64(4));

    // Resumed, the pace goes on from where the steps left it (five pieces
    // so far: r0, r1, r2 and r3 in two).
    p.link.setPaused(false);
    QCOMPARE(p.at(100000), 5);
    QCOMPARE(p.at(100099), 5);
    QCOMPARE(p.at(100100), 6);

    // Seeks land on the first record at or after the time.
    p.link.setPaused(true);
    p.link.seek(250000);
    QCOMPARE(jumps.count(), 1);
    QCOMPARE(p.link.recordsPlayed(), quint64(3));
    QVERIFY(p.link.stepRecord());
    QCOMPARE(p.reads.last(), QByteArray("r3..."));
    p.link.seek(0);
    QVERIFY(p.link.stepRecord());
    QCOMPARE(p.reads.last(), QByteArray("r0"));
    p.link.seek(10000000); // past the end: the last record
    QSignalSpy ended(&p.link, &ReplayLink::ended);
    QVERIFY(p.link.stepRecord());
    QCOMPARE(p.reads.last(), QByteArray("r5....."));
    QVERIFY(!p.link.stepRecord());
    QCOMPARE(ended.count(), 1);
    QVERIFY(p.link.atEnd());
    // And back from the end.
    p.link.seek(400000);
    QVERIFY(!p.link.atEnd());
    QVERIFY(p.link.stepRecord());
    QCOMPARE(p.reads.last(), QByteArray("r4...."));
}

void tst_replay::stepOneFrame()
{
    // Reads as a board's serial line gives them: several scope frames and
    // part of a camera frame in one, text in between.
    CarPatternSettings scope;
    CarPatternSettings camera;
    camera.kind = CarPatternSettings::Camera;
    QByteArray stream;
    QList<QByteArray> payloads;
    for (int i = 0; i < 30; ++i) {
        const CarPatterns p(i % 5 == 4 ? camera : scope);
        stream += p.frame(quint64(i));
        payloads << p.payload(quint64(i));
        if (i % 7 == 0)
            stream += "board: hello\r\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("car.pcapng"));
    Recorder rec;
    QVERIFY(rec.start(path, {}));
    for (int at = 0, i = 0; at < stream.size(); at += 1000, ++i)
        rec.append(stream.mid(at, 1000), kT0 + quint64(i) * 1000);
    rec.stop();

    ReplayLink replay;
    replay.setFile(path);
    replay.setPaused(true);
    FrameRecogniser r;
    r.setPayloadLength(CarFrame::Image, CarFrame::imagePayloadLength(0, 80, 60));
    r.setPayloadLength(CarFrame::Samples, CarFrame::samplesPayloadLength(6, 8));
    QList<QByteArray> seen;
    connect(&replay, &Link::received, [&](const QByteArray &b) {
        r.feed(b);
        FrameRecogniser::Frame f;
        while (r.next(&f))
            seen << QByteArray(f.payload, f.length);
    });
    replay.open();
    const qint64 shortest = 4 + CarFrame::samplesPayloadLength(6, 8);
    for (int i = 0; i < payloads.size(); ++i) {
        QVERIFY(replay.stepUntil([&] { return seen.size() > i; }, shortest));
        QCOMPARE(seen.size(), i + 1);
        QCOMPARE(seen.at(i), payloads.at(i));
    }
    // Only the text after the last frame is left.
    QVERIFY(!replay.stepUntil([&] { return seen.size() > payloads.size(); }, shortest));
    QVERIFY(replay.atEnd());
}

void tst_replay::fastestInBoundedTurns()
{
    // 4 MiB in 4 KiB reads; as fast as possible, each turn of the event loop
    // gives at most a little more than the turn's share.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.pcapng"));
    Recorder rec;
    QVERIFY(rec.start(path, {}));
    for (int i = 0; i < 1024; ++i)
        rec.append(QByteArray(4096, char(i)), kT0 + quint64(i) * 4000);
    rec.stop();
    Paced p(path);
    p.link.setSpeed(0);
    QSignalSpy ended(&p.link, &ReplayLink::ended);
    p.link.open();
    QCOMPARE(p.link.byteCount(), quint64(4 * 1024 * 1024));
    int turns = 0;
    int before = 0;
    while (!p.link.atEnd() && turns < 100) {
        p.link.pump();
        ++turns;
        QVERIFY((p.reads.size() - before) * 4096 <= ReplayLink::kMaxBytesPerTurn + 4096);
        before = p.reads.size();
    }
    QCOMPARE(p.reads.size(), 1024);
    QVERIFY(turns >= 4);
    QCOMPARE(ended.count(), 1);
}

void tst_replay::damaged()
{
    // Each damaged file replayed: what is whole, then its message once.
    QTemporaryDir dir;
    const DamagedRecordings::Whole w = DamagedRecordings::whole();
    int n = 0;
    for (const DamagedRecordings::Case &c : DamagedRecordings::cases()) {
        const QString path = dir.filePath(QStringLiteral("d%1.pcapng").arg(n++));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(c.make(w));
        f.close();
        ReplayLink replay;
        replay.setFile(path);
        replay.setSpeed(0);
        QList<QByteArray> reads;
        connect(&replay, &Link::received, [&](const QByteArray &b) { reads << b; });
        QSignalSpy ended(&replay, &ReplayLink::ended);
        QSignalSpy failed(&replay, &Link::failed);
        replay.open();
        const bool unreadable
            = c.problem != RecordingReader::Problem::None && !RecordingReader::isDamage(c.problem);
        if (unreadable) {
            QVERIFY2(replay.state() == Link::State::Failed, c.name);
            QCOMPARE(failed.count(), 1);
            QVERIFY2(!failed.at(0).at(0).toString().isEmpty(), c.name);
            continue;
        }
        QVERIFY2(ended.wait(5000), c.name);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(reads.size(), c.recordsBefore);
        for (int i = 0; i < reads.size(); ++i)
            QCOMPARE(reads.at(i), DamagedRecordings::payload(i));
        QCOMPARE(ended.at(0).at(0).toString(), replay.problemText());
        QCOMPARE(replay.problemText().isEmpty(), c.problem == RecordingReader::Problem::None);
    }

    ReplayLink missing;
    missing.setFile(dir.filePath(QStringLiteral("none.pcapng")));
    missing.open();
    QCOMPARE(missing.state(), Link::State::Failed);
    QVERIFY(!missing.lastError().isEmpty());
}

void tst_replay::refusesWrites()
{
    QTemporaryDir dir;
    ReplayLink replay;
    replay.setFile(writeRecording(dir, {0}));
    replay.open();
    QCOMPARE(replay.write("x"), qint64(-1));
    QVERIFY(!replay.writeError().isEmpty());
    replay.close();
    QCOMPARE(replay.state(), Link::State::Closed);
}

QTEST_GUILESS_MAIN(tst_replay)
#include "tst_replay.moc"

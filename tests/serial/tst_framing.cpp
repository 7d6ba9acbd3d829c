// Frames in a received stream and their lines: the splitter fed each stream
// whole, cut at every position, byte by byte and in random pieces, from one
// table; idle gaps with the reads' times; the bounds; the line format.
#include "FrameFormatter.h"
#include "FrameSplitter.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QtTest>

using Settings = FrameSplitter::Settings;
Q_DECLARE_METATYPE(FrameSplitter::Settings)

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// "F AA 55 01" for a frame, "G 01 02" for garbage.
QString describe(const FrameSplitter::Piece &p)
{
    return QLatin1String(p.kind == FrameSplitter::Piece::Frame ? "F " : "G ")
        + QString::fromLatin1(p.bytes.toHex(' ').toUpper());
}

QStringList drain(FrameSplitter &s)
{
    QStringList out;
    FrameSplitter::Piece p;
    while (s.next(&p))
        out << describe(p);
    return out;
}

// The pieces of a stream fed in reads of the given sizes, then ended.
QStringList splitInReads(const Settings &settings, const QByteArray &stream, QVector<int> sizes)
{
    FrameSplitter s(settings);
    QStringList out;
    int pos = 0;
    for (int i = 0; pos < stream.size(); ++i) {
        const int n = i < sizes.size() ? qMin(sizes[i], stream.size() - pos) : stream.size() - pos;
        s.feed(stream.constData() + pos, n, 0);
        pos += n;
        out += drain(s);
    }
    s.finish(0);
    out += drain(s);
    return out;
}

Settings headerLength()
{
    Settings s;
    s.mode = FrameSplitter::Mode::LengthField;
    s.header = hex("AA55");
    s.lengthOffset = 2;
    s.lengthSize = 1;
    return s;
}

Settings delimiters(const char *header, const char *footer, int maxFrame = 4096)
{
    Settings s;
    s.mode = FrameSplitter::Mode::Delimiters;
    s.header = hex(header);
    s.footer = hex(footer);
    s.maxFrame = maxFrame;
    return s;
}

// Frames of header AA 55, a length at offset 2 and payloads that hold the
// header and CR LF themselves.
QByteArray lengthFrame(int i)
{
    QByteArray payload;
    const int n = i % 41;
    for (int k = 0; k < n; ++k)
        payload += char((i * 7 + k * 13) & 0xFF);
    if (n >= 4) {
        payload[0] = char(0xAA);
        payload[1] = 0x55;
        payload[2] = '\r';
        payload[3] = '\n';
    }
    return hex("AA55") + char(n) + payload;
}

} // namespace

class TestFraming : public QObject {
    Q_OBJECT

private slots:
    void piecesDoNotDependOnReads_data()
    {
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("pieces");

        QTest::newRow("header AA 55, length at 2, payload inside")
            << headerLength() << hex("AA55030102 03 AA5500 AA5502AA55")
            << QStringList {"F AA 55 03 01 02 03", "F AA 55 00", "F AA 55 02 AA 55"};
        QTest::newRow("length mode: garbage between frames as its own piece")
            << headerLength() << hex("0102 AA550141 FF AA550142 5566")
            << QStringList {"G 01 02", "F AA 55 01 41", "G FF", "F AA 55 01 42", "G 55 66"};
        {
            Settings s = headerLength();
            s.maxFrame = 32;
            QTest::newRow("absurd length: resynchronised on the next frame")
                << s << hex("AA55FF00 AA55020102")
                << QStringList {"G AA 55 FF 00", "F AA 55 02 01 02"};
            QTest::newRow("a header cut short at the end is garbage")
                << s << hex("AA55020102 AA55") << QStringList {"F AA 55 02 01 02", "G AA 55"};
        }
        {
            Settings s = headerLength();
            s.lengthCounts = FrameSplitter::LengthCounts::WholeFrame;
            QTest::newRow("whole-frame length shorter than the field: resynchronised")
                << s << hex("AA5502 AA5504EE") << QStringList {"G AA 55 02", "F AA 55 04 EE"};
        }
        {
            Settings s;
            s.mode = FrameSplitter::Mode::LengthField;
            s.header = hex("7E");
            s.footer = hex("7F");
            s.lengthOffset = 1;
            s.lengthSize = 2;
            s.lengthBigEndian = true;
            s.lengthCounts = FrameSplitter::LengthCounts::WholeFrame;
            QTest::newRow("16-bit big-endian, whole frame, footer checked")
                << s << hex("7E0005AA7F 7E0006998877 7EFFFF 7E00047F")
                << QStringList {
                       "F 7E 00 05 AA 7F", "G 7E 00 06 99 88 77 7E FF FF", "F 7E 00 04 7F"};
        }
        {
            Settings s;
            s.mode = FrameSplitter::Mode::LengthField;
            s.lengthOffset = 0;
            s.lengthSize = 4;
            s.lengthCounts = FrameSplitter::LengthCounts::AfterField;
            s.lengthAdjust = 1; // a checksum byte after the payload
            s.maxFrame = 64;
            QTest::newRow("32-bit little-endian, no header, after the field, +1")
                << s << hex("0200000011 22CC 00000000DD FFFFFFFF 0100000033CC")
                << QStringList {"F 02 00 00 00 11 22 CC", "F 00 00 00 00 DD", "G FF FF FF FF",
                       "F 01 00 00 00 33 CC"};
            s.lengthAdjust = -1;
            s.lengthCounts = FrameSplitter::LengthCounts::Payload;
            QTest::newRow("negative adjustment; below zero is garbage")
                << s << hex("03000000AABB 00000000 02000000EE")
                << QStringList {"F 03 00 00 00 AA BB", "G 00 00 00 00", "F 02 00 00 00 EE"};
        }
        {
            Settings s = headerLength();
            s.header = hex("AA");
            s.lengthOffset = 1;
            s.footer = hex("0D");
            QTest::newRow("footer mismatch: the frame inside is found")
                << s << hex("AA04AA01550D99") << QStringList {"G AA 04", "F AA 01 55 0D", "G 99"};
        }
        QTest::newRow("footer 0D 0A")
            << delimiters("", "0D0A") << QByteArray("hello\r\n\r\na\rb\r\nxy")
            << QStringList {"F 68 65 6C 6C 6F 0D 0A", "F 0D 0A", "F 61 0D 62 0D 0A", "G 78 79"};
        QTest::newRow("footer 0D 0A, line longer than a frame")
            << delimiters("", "0D0A", 4) << QByteArray("abcdef\r\nxy\r\n")
            << QStringList {"G 61 62 63 64", "F 65 66 0D 0A", "F 78 79 0D 0A"};
        QTest::newRow("header and footer, garbage between frames, a header inside one")
            << delimiters("AA55", "0D0A") << hex("1122 AA55010D0A 3344AA 55 AA550D0A 0D0A")
            << QStringList {
                   "G 11 22", "F AA 55 01 0D 0A", "G 33 44", "F AA 55 AA 55 0D 0A", "G 0D 0A"};
        QTest::newRow("header and footer, a frame too long is given up")
            << delimiters("AA", "0D", 4) << hex("AA010203040D AA010D")
            << QStringList {"G AA 01 02 03", "G 04 0D", "F AA 01 0D"};
        QTest::newRow("header alone: up to the next header")
            << delimiters("AA55", "") << hex("00 AA5501 AA55 AA550203 AA")
            << QStringList {"G 00", "F AA 55 01", "F AA 55", "F AA 55 02 03 AA"};
        QTest::newRow("header alone, headers overlapping") << delimiters(
            "FFFF", "") << hex("FFFFFF01 FFFF") << QStringList {"F FF FF FF 01", "F FF FF"};
        QTest::newRow("header alone, a frame too long is garbage") << delimiters(
            "AA", "", 3) << hex("AA010203 AA01") << QStringList {"G AA 01 02", "G 03", "F AA 01"};
        QTest::newRow("garbage longer than a frame comes in pieces")
            << delimiters("AA", "0D", 4) << hex("0102030405060708090A AA0D")
            << QStringList {"G 01 02 03 04", "G 05 06 07 08", "G 09 0A", "F AA 0D"};
    }

    void piecesDoNotDependOnReads()
    {
        QFETCH(Settings, settings);
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, pieces);
        QVERIFY(FrameSplitter::isValid(settings));

        QCOMPARE(splitInReads(settings, stream, {}), pieces);
        for (int cut = 1; cut < stream.size(); ++cut)
            QVERIFY2(splitInReads(settings, stream, {cut}) == pieces,
                qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QCOMPARE(splitInReads(settings, stream, QVector<int>(stream.size(), 1)), pieces);
        QRandomGenerator random(7);
        for (int round = 0; round < 50; ++round) {
            QVector<int> sizes;
            for (int n = 0; n < stream.size(); n += sizes.last())
                sizes << random.bounded(1, 5);
            QCOMPARE(splitInReads(settings, stream, sizes), pieces);
        }
    }

    // A board sending AA 55 frames back to back at 1 kHz, each frame cut
    // somewhere else across two reads: one line per frame, 1 ms apart.
    void oneLinePerFrameAt1kHz()
    {
        FrameSplitter splitter(headerLength());
        FrameFormatter::Options o;
        o.time = FrameFormatter::TimeStyle::SincePrevious;
        FrameFormatter formatter(o);
        QStringList lines;
        const auto take = [&] {
            FrameSplitter::Piece p;
            while (splitter.next(&p))
                lines << formatter.line(p);
        };
        const qint64 t0 = 1700000000000;
        QByteArray all;
        const int frames = 1000;
        for (int i = 0; i < frames; ++i) {
            const QByteArray f = lengthFrame(i);
            all += f;
            // Over the frames, every boundary inside a frame gets its turn.
            const int cut = 1 + (i / 41) % f.size();
            splitter.feed(f.left(cut), t0 + i);
            take();
            splitter.feed(f.mid(cut), t0 + i);
            take();
        }
        QCOMPARE(lines.size(), frames);
        QCOMPARE(splitter.frameCount(), quint64(frames));
        QCOMPARE(splitter.garbageBytes(), quint64(0));
        for (int i = 0; i < frames; ++i) {
            const QString expected = QStringLiteral("%1 ms RX  ").arg(i ? "+1" : "+0", 9)
                + QString::fromLatin1(lengthFrame(i).toHex(' ').toUpper());
            QVERIFY2(lines[i].startsWith(expected), qPrintable(lines[i]));
        }

        // The same stream in reads that straddle the frames, at every size
        // from one byte to three frames.
        for (int size = 1; size < 100; ++size) {
            QVector<int> sizes(all.size() / size + 1, size);
            const QStringList pieces = splitInReads(headerLength(), all, sizes);
            QCOMPARE(pieces.size(), frames);
            QVERIFY(pieces.filter(QRegularExpression("^G")).isEmpty());
        }
    }

    void idleGap_data()
    {
        QTest::addColumn<Settings>("settings");
        // "bytes@ms" feeds, "idle@ms" and "end@ms" calls, in order.
        QTest::addColumn<QStringList>("events");
        // A piece's text and the time it got.
        QTest::addColumn<QStringList>("pieces");

        Settings gap;
        gap.mode = FrameSplitter::Mode::IdleGap;
        gap.idleGapMs = 5;
        QTest::newRow("5 ms gap") << gap
                                  << QStringList {"ab@0", "cd@3", "ef@10", "idle@14", "gh@14",
                                         "idle@18", "idle@19"}
                                  << QStringList {"abcd@3", "efgh@14"};
        QTest::newRow("exactly 5 ms is a gap")
            << gap << QStringList {"ab@0", "cd@5", "idle@9", "idle@10"}
            << QStringList {"ab@0", "cd@5"};
        QTest::newRow("a read keeps its bytes together")
            << gap << QStringList {"abc@0", "end@0"} << QStringList {"abc@0"};
        gap.maxFrame = 4;
        QTest::newRow("without a gap, cut at the frame bound")
            << gap << QStringList {"abcdefghij@0", "idle@5"}
            << QStringList {"abcd@0", "efgh@0", "ij@0"};

        Settings held = delimiters("3C", "3E"); // < … >
        held.holdLimitMs = 20;
        // An incomplete frame given up joins the garbage before it.
        QTest::newRow("delimiters: held bytes reported after the hold limit")
            << held << QStringList {"x<a@0", "b@10", "idle@29", "idle@30", "<c>@40"}
            << QStringList {"x<ab@10", "<c>@40"};
        QTest::newRow("delimiters: a late read still completes its frame")
            << held << QStringList {"x<a@0", "b>@50", "idle@100"}
            << QStringList {"x@50", "<ab>@50"};
        held.holdLimitMs = 0;
        QTest::newRow("delimiters without a hold limit wait")
            << held << QStringList {"x<a@0", "idle@1000", "b>@2000"}
            << QStringList {"x@2000", "<ab>@2000"};
    }

    void idleGap()
    {
        QFETCH(Settings, settings);
        QFETCH(QStringList, events);
        QFETCH(QStringList, pieces);
        QVERIFY(FrameSplitter::isValid(settings));
        FrameSplitter s(settings);
        QStringList got;
        for (const QString &e : events) {
            const QString what = e.section('@', 0, 0);
            const qint64 t = e.section('@', 1).toLongLong();
            if (what == "idle")
                s.idle(t);
            else if (what == "end")
                s.finish(t);
            else
                s.feed(what.toLatin1(), t);
            FrameSplitter::Piece p;
            while (s.next(&p))
                got << QString::fromLatin1(p.bytes) + '@' + QString::number(p.timeMs);
        }
        QCOMPARE(got, pieces);
    }

    // Whatever comes in, the splitter holds at most a frame and a run of
    // garbage shorter than one, plus one read; every byte is in a piece or
    // held.
    void boundedBuffers()
    {
        Settings s = headerLength();
        s.maxFrame = 256;
        FrameSplitter splitter(s);
        QRandomGenerator random(3);
        quint64 fed = 0, inPieces = 0;
        for (int read = 0; read < 4096; ++read) {
            QByteArray bytes(random.bounded(1, 600), '\0');
            for (char &c : bytes)
                c = char(random.bounded(256));
            // Headers with plausible lengths that never complete.
            if (read % 3 == 0)
                bytes.replace(0, 3, hex("AA55FA"));
            splitter.feed(bytes, read);
            fed += quint64(bytes.size());
            FrameSplitter::Piece p;
            while (splitter.next(&p)) {
                QVERIFY(p.bytes.size() >= 1 && p.bytes.size() <= s.maxFrame);
                inPieces += quint64(p.bytes.size());
            }
            QVERIFY2(splitter.buffered() < 2 * s.maxFrame + bytes.size(),
                qPrintable(QString::number(splitter.buffered())));
            QCOMPARE(inPieces + quint64(splitter.buffered()), fed);
        }
        // 1 MiB of zeros: less than a garbage piece and a possible header
        // start are kept.
        const QByteArray zeros(1 << 20, '\0');
        splitter.reset();
        splitter.resetCounts();
        splitter.feed(zeros, 0);
        QVERIFY(splitter.buffered() < s.maxFrame + s.header.size());
        QCOMPARE(splitter.garbageBytes() + quint64(splitter.buffered()), quint64(zeros.size()));

        Settings bad = headerLength();
        bad.lengthSize = 3;
        QVERIFY(!FrameSplitter::isValid(bad));
        QVERIFY(!splitter.setSettings(bad));
        QCOMPARE(splitter.settings().lengthSize, 1);
        QVERIFY(!FrameSplitter::isValid(delimiters("", "")));
        QVERIFY(!FrameSplitter::isValid(delimiters("AA", "", 0)));
    }

    void lineFormat_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("time"); // FrameFormatter::TimeStyle
        QTest::addColumn<bool>("tx");
        QTest::addColumn<bool>("garbage");
        QTest::addColumn<QString>("options"); // "hex", "text", "gb" switched off/on
        QTest::addColumn<QString>("line");

        const int none = int(FrameFormatter::TimeStyle::None);
        const int absolute = int(FrameFormatter::TimeStyle::Absolute);
        QTest::newRow("frame") << hex("AA5503410D0A") << absolute << false << false << ""
                               << QString::fromUtf8(
                                      "12:34:56.789 RX  AA 55 03 41 0D 0A  ⟨AA⟩U⟨03⟩A\\r\\n");
        QTest::newRow("control characters")
            << QByteArray("\x00\t\r\n\x1B\x7F\\ z", 9) << none << false << false << ""
            << QString::fromUtf8("RX  00 09 0D 0A 1B 7F 5C 20 7A  \\0\\t\\r\\n⟨1B⟩⟨7F⟩\\\\ z");
        QTest::newRow("garbage") << hex("01FF") << none << false << true << ""
                                 << QString::fromUtf8("RX? 01 FF  ⟨01⟩⟨FF⟩");
        QTest::newRow("sent") << QByteArray("AT\r") << none << true << false << ""
                              << QString::fromUtf8("TX  41 54 0D  AT\\r");
        QTest::newRow("hex only") << QByteArray("AT") << none << false << false << "-text"
                                  << QString("RX  41 54");
        QTest::newRow("text only")
            << QByteArray("AT") << none << false << false << "-hex" << QString("RX  AT");
        // 81 30 81 30 is U+0080, a control: its bytes stay visible.
        QTest::newRow("GB18030 text")
            << hex("C4E3BAC3 81308A31 9439FC36 81308130 C4") << none << false << false << "-hex +gb"
            << QString::fromUtf8("RX  你好ä😀⟨81⟩0⟨81⟩0⟨C4⟩");
        QTest::newRow("GB18030 off")
            << hex("C4E3") << none << false << false << "-hex" << QString::fromUtf8("RX  ⟨C4⟩⟨E3⟩");
    }

    void lineFormat()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, time);
        QFETCH(bool, tx);
        QFETCH(bool, garbage);
        QFETCH(QString, options);
        QFETCH(QString, line);
        FrameFormatter::Options o;
        o.time = FrameFormatter::TimeStyle(time);
        o.hex = !options.contains("-hex");
        o.text = !options.contains("-text");
        o.gb18030 = options.contains("+gb");
        FrameFormatter f(o);
        const qint64 t = QDateTime(QDate(2024, 1, 2), QTime(12, 34, 56, 789)).toMSecsSinceEpoch();
        const auto dir = tx ? FrameFormatter::Direction::Tx : FrameFormatter::Direction::Rx;
        QCOMPARE(f.line(bytes, dir, t, garbage), line);
    }

    void timeStamps()
    {
        FrameFormatter::Options absolute;
        absolute.hex = false;
        FrameFormatter clock(absolute);
        const qint64 t = QDateTime(QDate(2024, 1, 2), QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
        QStringList stamps;
        for (const qint64 dt : {0, 1, 1001, 1002, -1})
            stamps << clock.line("A", FrameFormatter::Direction::Rx, t + dt).left(12);
        QCOMPARE(stamps,
            QStringList(
                {"23:59:59.999", "00:00:00.000", "00:00:01.000", "00:00:01.001", "23:59:59.998"}));

        FrameFormatter::Options o;
        o.time = FrameFormatter::TimeStyle::SincePrevious;
        o.text = false;
        FrameFormatter f(o);
        QStringList lines;
        for (const qint64 ms : {1000, 1001, 1011, 3000})
            lines << f.line("A", FrameFormatter::Direction::Rx, ms);
        lines << f.line("B", FrameFormatter::Direction::Tx, 3000);
        f.restartTime();
        lines << f.line("C", FrameFormatter::Direction::Rx, 9000);
        QCOMPARE(lines,
            QStringList({"       +0 ms RX  41", "       +1 ms RX  41", "      +10 ms RX  41",
                "    +1989 ms RX  41", "       +0 ms TX  42", "       +0 ms RX  43"}));
    }
};

QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"

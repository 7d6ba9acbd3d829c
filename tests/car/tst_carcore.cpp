// The smart-car protocol cores without a window: frame lengths and the
// frame recogniser, image and CCD decoding, sample types and the sliding
// sample store.
#include "CameraImage.h"
#include "CcdLine.h"
#include "FrameRecogniser.h"
#include "SampleStore.h"
#include "ScopeCsv.h"
#include "ScopeSamples.h"

#include <QBuffer>

#include <QtTest>
#include <cmath>

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray bytes(std::initializer_list<uchar> values)
{
    QByteArray out;
    for (uchar v : values)
        out.append(char(v));
    return out;
}

QByteArray filled(int n, char c)
{
    return QByteArray(n, c);
}

// "c:payload-hex" for each frame, the way the table states them.
QStringList drain(FrameRecogniser &r)
{
    QStringList out;
    FrameRecogniser::Frame f;
    while (r.next(&f))
        out << QStringLiteral("%1:%2").arg(f.command).arg(
            QString::fromLatin1(QByteArray(f.payload, f.length).toHex()));
    return out;
}

FrameRecogniser makeRecogniser(int image, int ccd, int samples)
{
    FrameRecogniser r;
    r.setPayloadLength(CarFrame::Image, image);
    r.setPayloadLength(CarFrame::Ccd, ccd);
    r.setPayloadLength(CarFrame::Samples, samples);
    return r;
}

// The value the store should hold for channel ch at x.
double valueAt(double x, int ch)
{
    return x * 10 + ch;
}
} // namespace

class TestCarCore : public QObject {
    Q_OBJECT

    // Checks the store's whole content after `appended` frames.
    void checkStore(const SampleStore &s, quint64 appended)
    {
        const quint64 n = std::min(appended, s.capacity());
        QCOMPARE(s.size(), n);
        const double *block = s.block();
        const double *end = block + s.blockSize();
        struct Span {
            const double *b, *e;
        };
        QVector<Span> spans;
        for (int w = 0; w <= SampleStore::Channels; ++w) {
            const double *d = w == SampleStore::Channels ? s.xData() : s.yData(w);
            QVERIFY2(d >= block && d + n <= end, "a window left the block");
            spans.append(Span {d, d + n});
        }
        for (int a = 0; a < spans.size(); ++a)
            for (int b = a + 1; b < spans.size(); ++b)
                QVERIFY2(spans[a].e <= spans[b].b || spans[b].e <= spans[a].b, "windows overlap");
        const double firstX = double(appended - n);
        for (quint64 i = 0; i < n; ++i) {
            const double x = s.xData()[i];
            if (x != firstX + double(i))
                QFAIL(qPrintable(
                    QStringLiteral("x[%1] = %2 after %3 frames").arg(i).arg(x).arg(appended)));
            for (int ch = 0; ch < SampleStore::Channels; ++ch)
                if (s.yData(ch)[i] != valueAt(x, ch))
                    QFAIL(qPrintable(QStringLiteral("channel %1 at x %2 holds %3")
                                         .arg(ch)
                                         .arg(x)
                                         .arg(s.yData(ch)[i])));
        }
    }

    void appendFrame(SampleStore &s)
    {
        const double x = s.nextX();
        double v[SampleStore::Channels];
        for (int ch = 0; ch < SampleStore::Channels; ++ch)
            v[ch] = valueAt(x, ch);
        s.append(v, SampleStore::Channels);
    }

private slots:
    void payloadLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("binary 80x60") << CarFrame::imagePayloadLength(0, 80, 60) << 600;
        QTest::newRow("gray 80x60") << CarFrame::imagePayloadLength(1, 80, 60) << 4800;
        QTest::newRow("colour 80x60") << CarFrame::imagePayloadLength(2, 80, 60) << 9600;
        QTest::newRow("binary 7x1 truncates") << CarFrame::imagePayloadLength(0, 7, 1) << 0;
        QTest::newRow("binary 9x3 truncates") << CarFrame::imagePayloadLength(0, 9, 3) << 3;
        QTest::newRow("unknown image mode") << CarFrame::imagePayloadLength(3, 80, 60) << -1;
        QTest::newRow("one CCD of 128") << CarFrame::ccdPayloadLength(128, 1) << 128;
        QTest::newRow("two CCDs of 128") << CarFrame::ccdPayloadLength(128, 2) << 256;
        const int sizes[] = {1, 1, 2, 2, 4, 4, 4, 8};
        for (int t = 0; t < 8; ++t)
            QTest::newRow(qPrintable(ScopeSamples::typeNames().at(t)))
                << CarFrame::samplesPayloadLength(t, 8) << 8 * sizes[t];
        QTest::newRow("3 channels of int16") << CarFrame::samplesPayloadLength(2, 3) << 6;
        QTest::newRow("unknown sample type") << CarFrame::samplesPayloadLength(8, 8) << -1;
    }
    void payloadLengths()
    {
        QFETCH(int, length);
        QFETCH(int, expected);
        QCOMPARE(length, expected);
    }

    void recogniser_data()
    {
        QTest::addColumn<QVector<int>>("lengths"); // image, CCD, samples
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("skipped"); // garbage bytes once the stream is in

        const QByteArray image(600, '\x5A');
        QTest::newRow("binary 80x60 image")
            << QVector<int> {600, 128, 8} << hex("01fe") + image + hex("fe01")
            << QStringList {"1:" + QString::fromLatin1(image.toHex())} << 0;
        QTest::newRow("garbage before a frame")
            << QVector<int> {600, 128, 2}
            << QByteArray("board boots\r\n\x00\xff", 15) + hex("03fc0102fc03")
            << QStringList {"3:0102"} << 15;
        QTest::newRow("garbage between frames")
            << QVector<int> {600, 128, 2}
            << hex("03fc0102fc03") + "ok\r\n" + hex("03fc0304fc03") + "x" + hex("03fc0506fc03")
            << QStringList {"3:0102", "3:0304", "3:0506"} << 5;
        QTest::newRow("three commands back to back")
            << QVector<int> {1, 2, 3}
            << hex("01feaafe01"
                   "02fd0102fd02"
                   "03fc000102fc03")
            << QStringList {"1:aa", "2:0102", "3:000102"} << 0;
        // The image header's trailer is wrong; the search resumes on its
        // second byte and finds the samples frame inside its payload.
        QTest::newRow("false header resynchronises inside it") << QVector<int> {8, 2, 2}
                                                               << hex("01fe"
                                                                      "03fc0a0bfc03"
                                                                      "1111"
                                                                      "0000")
                                                               << QStringList {"3:0a0b"} << 5;
        QTest::newRow("trailer wrong by one byte") << QVector<int> {600, 128, 2}
                                                   << hex("03fc0102fc04"
                                                          "03fc0304fc03")
                                                   << QStringList {"3:0304"} << 6;
        QTest::newRow("00 ff and 04 fb are no headers") << QVector<int> {0, 0, 0}
                                                        << hex("00ffff00"
                                                               "04fbfb04"
                                                               "fe01")
                                                        << QStringList {} << 9;
        QTest::newRow("empty payload")
            << QVector<int> {0, 128, 8} << hex("01fefe01") << QStringList {"1:"} << 0;
        QTest::newRow("header bytes inside a payload are data") << QVector<int> {600, 128, 4}
                                                                << hex("03fc"
                                                                       "03fc03fc"
                                                                       "fc03")
                                                                << QStringList {"3:03fc03fc"} << 0;
        // Leftovers of the old length fail the trailer test and are skipped
        // byte by byte until a frame of the new length.
        QTest::newRow("leftover of another length")
            << QVector<int> {600, 128, 4} << hex("03fc0102fc03") + hex("03fc01020304fc03")
            << QStringList {"3:01020304"} << 6;
        QTest::newRow("incomplete frame waits")
            << QVector<int> {600, 128, 8} << hex("03fc0102030405") << QStringList {} << 0;
    }
    void recogniser()
    {
        QFETCH(QVector<int>, lengths);
        QFETCH(QByteArray, stream);
        QFETCH(QStringList, frames);
        QFETCH(int, skipped);

        // Each byte fed is in a frame, skipped, or still buffered; the counts
        // come out the same whatever the reads look like.
        const auto checkCounts = [&](const FrameRecogniser &r, const QString &how) {
            qsizetype inFrames = 0;
            for (const QString &f : frames)
                inFrames += f.section(':', 1).size() / 2 + 4;
            const QString counts = QStringLiteral("%1: %2 frames, %3 skipped, %4 buffered")
                                       .arg(how)
                                       .arg(r.frameCount())
                                       .arg(r.skippedBytes())
                                       .arg(r.buffered());
            QVERIFY2(r.frameCount() == quint64(frames.size()), qPrintable(counts));
            QVERIFY2(r.skippedBytes() == quint64(skipped), qPrintable(counts));
            QVERIFY2(inFrames + qsizetype(r.skippedBytes()) + r.buffered() == stream.size(),
                qPrintable(counts));
        };

        // The same frames whatever the reads look like: all at once, cut at
        // every position, one byte at a time.
        FrameRecogniser whole = makeRecogniser(lengths[0], lengths[1], lengths[2]);
        whole.feed(stream);
        QCOMPARE(drain(whole), frames);
        checkCounts(whole, "whole");

        for (int cut = 1; cut < stream.size(); ++cut) {
            FrameRecogniser r = makeRecogniser(lengths[0], lengths[1], lengths[2]);
            r.feed(stream.left(cut));
            QStringList got = drain(r);
            r.feed(stream.mid(cut));
            got += drain(r);
            QVERIFY2(got == frames,
                qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(got.join(' '))));
            checkCounts(r, QStringLiteral("cut at %1").arg(cut));
            if (QTest::currentTestFailed())
                return;
        }

        FrameRecogniser bytewise = makeRecogniser(lengths[0], lengths[1], lengths[2]);
        QStringList got;
        for (char c : stream) {
            bytewise.feed(&c, 1);
            got += drain(bytewise);
        }
        QCOMPARE(got, frames);
        checkCounts(bytewise, "byte by byte");
        // Bytes given up by a reset are skipped too.
        const quint64 held = quint64(bytewise.buffered());
        bytewise.reset();
        QCOMPARE(bytewise.skippedBytes(), quint64(skipped) + held);
        bytewise.resetCounts();
        QCOMPARE(bytewise.frameCount() + bytewise.skippedBytes(), quint64(0));
    }

    // CSV values as stored: whole numbers without a fraction, the rest with
    // the fewest digits that read back as the same double; '.' whatever the
    // locale says.
    void csvNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("int8 -128") << -128.0 << QByteArray("-128");
        QTest::newRow("uint32 max") << 4294967295.0 << QByteArray("4294967295");
        QTest::newRow("zero") << 0.0 << QByteArray("0");
        QTest::newRow("a million") << 1e6 << QByteArray("1000000");
        QTest::newRow("half") << -0.5 << QByteArray("-0.5");
        QTest::newRow("float 0.1") << double(0.1f) << QByteArray("0.10000000149011612");
        QTest::newRow("double 1/3") << 1.0 / 3 << QByteArray("0.3333333333333333");
        QTest::newRow("huge") << 1.5e300 << QByteArray("1.5e+300");
        QTest::newRow("tiny") << -2.5e-7 << QByteArray("-2.5e-07");
    }
    void csvNumbers()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German)); // decimal comma
        const QByteArray got = ScopeCsv::number(value);
        QLocale::setDefault(before);
        QCOMPARE(got, text);
        QCOMPARE(got.toDouble(), value);
    }

    // Header and rows: a byte order mark, names quoted where they hold a
    // separator or a quote, CRLF lines; the whole table through a device,
    // and nothing more once cancelled.
    void csvTable()
    {
        ScopeTable t;
        t.names = QStringList {QString::fromUtf8("波形1"), "speed, m/s", "say \"hi\""};
        t.x = {7, 8};
        t.columns = {{1, -2}, {0.25, 3}, {100, 200}};
        const QByteArray expected = "\xEF\xBB\xBF" + QString::fromUtf8("序号,波形1").toUtf8()
            + ",\"speed, m/s\",\"say \"\"hi\"\"\"\r\n"
              "7,1,0.25,100\r\n"
              "8,-2,3,200\r\n";
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        std::atomic<int> done {0};
        QVERIFY(ScopeCsv::write(&out, QString::fromUtf8("序号"), t, &done));
        QCOMPARE(out.data(), expected);
        QCOMPARE(done.load(), 2);

        QBuffer cancelled;
        cancelled.open(QIODevice::WriteOnly);
        const std::atomic<bool> cancel {true};
        QVERIFY(!ScopeCsv::write(&cancelled, QString::fromUtf8("序号"), t, nullptr, &cancel));
        QVERIFY(!cancelled.data().contains("7,1"));
    }

    // A board that prints text and never frames must not grow the buffer;
    // a false header holds at most one frame plus the latest read.
    void bufferStaysBounded()
    {
        const int maxFrame = 100000 + 4;
        FrameRecogniser r = makeRecogniser(100000, 128, 8);
        const QByteArray text = QByteArray("speed=12 angle=-3\r\n").repeated(200); // 3800 bytes
        for (int i = 0; i < 300; ++i) {
            r.feed(text);
            QCOMPARE(drain(r), QStringList {});
            QVERIFY(r.buffered() <= 1);
        }
        // The last byte of a read may start a header.
        r.feed(hex("0102"));
        QCOMPARE(drain(r), QStringList {});
        r.feed(hex("03fc"));
        QCOMPARE(drain(r), QStringList {});
        QCOMPARE(r.buffered(), qsizetype(2)); // 03 fc waits for its payload
        r.feed(hex("0102030405060708fc03"));
        QCOMPARE(drain(r), QStringList {"3:0102030405060708"});

        // A false image header: the recogniser waits for a whole frame, then
        // drops one byte and goes on; it never holds more than a frame and a read.
        r.feed(hex("01fe"));
        for (int i = 0; i < 60; ++i) {
            r.feed(text);
            drain(r);
            QVERIFY(r.buffered() <= maxFrame + text.size());
        }
        r.feed(hex("03fc0102030405060708fc03"));
        QCOMPARE(drain(r), QStringList {"3:0102030405060708"});
    }

    void binaryImage_data()
    {
        QTest::addColumn<bool>("highBitFirst");
        QTest::addColumn<bool>("oneIsBlack");
        QTest::addColumn<QByteArray>("pixels");
        const uchar B = 0, W = 255;
        QTest::newRow("high bit first, 1 black") << true << true << bytes({B, B, W, W, W, W, W, B});
        QTest::newRow("low bit first, 1 black") << false << true << bytes({B, W, W, W, W, W, B, B});
        QTest::newRow("high bit first, 0 black")
            << true << false << bytes({W, W, B, B, B, B, B, W});
        QTest::newRow("low bit first, 0 black")
            << false << false << bytes({W, B, B, B, B, B, W, W});
    }
    void binaryImage()
    {
        QFETCH(bool, highBitFirst);
        QFETCH(bool, oneIsBlack);
        QFETCH(QByteArray, pixels);
        const uchar payload[] = {0xC1};
        QByteArray out(8, '\x7F');
        CameraImage::unpackBinary(
            payload, 8, highBitFirst, oneIsBlack, reinterpret_cast<uchar *>(out.data()));
        QCOMPARE(out.toHex(), pixels.toHex());

        // 11 pixels from one byte: the three without bits take the 0 colour.
        QByteArray odd(11, '\x7F');
        CameraImage::unpackBinary(
            payload, 11, highBitFirst, oneIsBlack, reinterpret_cast<uchar *>(odd.data()));
        QCOMPARE(odd.left(8).toHex(), pixels.toHex());
        QCOMPARE(odd.mid(8), QByteArray(3, char(oneIsBlack ? 255 : 0)));
    }

    void grayImage_data()
    {
        QTest::addColumn<QByteArray>("pixels");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("mean");
        QTest::addColumn<int>("median");
        QTest::addColumn<QByteArray>("binary");
        QTest::newRow("2x2, upper middle") << hex("0a141e28") << 20 << 25 << 30 << hex("0000ffff");
        QTest::newRow("equal to threshold is black")
            << filled(16, char(200)) << 200 << 200 << 200 << filled(16, 0);
        QTest::newRow("odd count") << hex("05010302ff") << 0 << 53 << 3 << hex("ffffffffff");
        QTest::newRow("mean truncates") << hex("0102") << 1 << 1 << 2 << hex("00ff");
        QTest::newRow("white") << filled(4800, char(255)) << 254 << 255 << 255
                               << filled(4800, char(255));
    }
    void grayImage()
    {
        QFETCH(QByteArray, pixels);
        QFETCH(int, threshold);
        const auto *p = reinterpret_cast<const uchar *>(pixels.constData());
        QTEST(CameraImage::grayMean(p, pixels.size()), "mean");
        QTEST(CameraImage::grayMedian(p, pixels.size()), "median");
        QByteArray out(pixels.size(), '\x7F');
        CameraImage::binarise(p, pixels.size(), threshold, reinterpret_cast<uchar *>(out.data()));
        QTEST(out, "binary");
    }

    // The median is the element of rank n/2 of the sorted pixels, whatever
    // the picture: checked against a sort on sorted, reversed and random data.
    void grayMedianMatchesSort()
    {
        QRandomGenerator rng(7);
        for (int round = 0; round < 40; ++round) {
            const int n = 1 + int(rng.bounded(3000));
            QByteArray px(n, '\0');
            for (char &c : px)
                c = char(rng.bounded(round % 3 == 0 ? 4 : 256));
            if (round % 4 == 1)
                std::sort(px.begin(), px.end(), [](char a, char b) { return uchar(a) < uchar(b); });
            QByteArray sorted = px;
            std::sort(
                sorted.begin(), sorted.end(), [](char a, char b) { return uchar(a) < uchar(b); });
            QCOMPARE(CameraImage::grayMedian(reinterpret_cast<const uchar *>(px.constData()), n),
                int(uchar(sorted[n / 2])));
        }
    }

    void rgb565_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("pixel");
        QTest::newRow("big-endian red") << hex("f800") << true << 0xF800;
        QTest::newRow("same bytes little-endian") << hex("f800") << false << 0x00F8;
        QTest::newRow("little-endian green") << hex("e007") << false << 0x07E0;
        QTest::newRow("big-endian blue") << hex("001f") << true << 0x001F;
    }
    void rgb565()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, bigEndian);
        quint16 out = 0;
        CameraImage::decodeRgb565(
            reinterpret_cast<const uchar *>(payload.constData()), 1, bigEndian, &out);
        QTEST(int(out), "pixel");
    }

    void grid_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("view");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("navyRow");
        QTest::addColumn<int>("navyColumn");
        QTest::newRow("80x60 in 541x267")
            << QSize(80, 60) << QSize(541, 267) << 59 + 79 << 133 << 270;
        QTest::newRow("188x120 in 541x267") << QSize(188, 120) << QSize(541, 267) << 0 << -1 << -1;
        QTest::newRow("exactly 3 pixels tall") << QSize(10, 89) << QSize(541, 267) << 0 << -1 << -1;
        QTest::newRow("2x2") << QSize(2, 2) << QSize(541, 267) << 2 << 133 << 270;
    }
    void grid()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, view);
        const auto lines
            = CameraImage::gridLines(image.width(), image.height(), view.width(), view.height());
        QTEST(lines.size(), "lines");
        int navyRow = -1, navyColumn = -1;
        bool columnsStarted = false;
        for (const auto &l : lines) {
            QVERIFY2(!(columnsStarted && !l.column), "rows must be painted before columns");
            columnsStarted |= l.column;
            QVERIFY(l.pos > 0 && l.pos < (l.column ? view.width() : view.height()));
            if (l.centre)
                (l.column ? navyColumn : navyRow) = l.pos;
        }
        QTEST(navyRow, "navyRow");
        QTEST(navyColumn, "navyColumn");
        if (!lines.isEmpty()) // row i sits at i * viewH / imgH
            QCOMPARE(lines.first().pos, image.height() == 2 ? 133 : view.height() / image.height());
    }

    void ccdStats_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("diff");
        QTest::addColumn<QVector<int>>("stats"); // max, min, mean, max difference
        QTest::newRow("0 255 0") << hex("00ff00") << hex("ffff00")
                                 << QVector<int> {255, 0, 85, 255};
        QTest::newRow("flat") << hex("0a0a0a") << hex("000000") << QVector<int> {10, 10, 10, 0};
        QTest::newRow("one point") << hex("80") << hex("00") << QVector<int> {128, 128, 128, 0};
        QTest::newRow("empty") << QByteArray() << QByteArray() << QVector<int> {0, 255, 0, 0};
        QTest::newRow("falling") << hex("c8963200") << hex("32643200")
                                 << QVector<int> {200, 0, 100, 100};
    }
    void ccdStats()
    {
        QFETCH(QByteArray, line);
        QFETCH(QVector<int>, stats);
        QByteArray diff(line.size(), '\x7F');
        const CcdLine::Stats s = CcdLine::analyse(reinterpret_cast<const uchar *>(line.constData()),
            line.size(), reinterpret_cast<uchar *>(diff.data()));
        QTEST(diff, "diff");
        QCOMPARE((QVector<int> {s.max, s.min, s.mean, s.maxDiff}), stats);
    }

    void ccdDots()
    {
        // 0 255 0 over 500 x 110: column x shows point x * 3 / 500.
        const QByteArray line = hex("00ff00"), diff = hex("ffff00");
        const auto *v = reinterpret_cast<const uchar *>(line.constData());
        const auto *d = reinterpret_cast<const uchar *>(diff.constData());
        const CcdLine::Dots dots = CcdLine::dots(v, d, 3, 255, 500, 110);
        QCOMPARE(dots.grayY.size(), 500);
        QCOMPARE(dots.diffY.size(), 499);
        QCOMPARE(dots.grayY[0], 108); // level 0 lies on the bottom edge: kept off the frame
        QCOMPARE(dots.grayY[200], 1); // level 255 on the top edge
        QCOMPARE(dots.grayY[400], 108);
        QCOMPARE(dots.diffY[0], 1); // largest difference
        QCOMPARE(dots.diffY[400], 108); // the last point has no difference
        // No difference at all: the dots lie on row 1.
        const QByteArray flat = hex("0a0a0a"), none = hex("000000");
        const CcdLine::Dots flatDots
            = CcdLine::dots(reinterpret_cast<const uchar *>(flat.constData()),
                reinterpret_cast<const uchar *>(none.constData()), 3, 0, 500, 110);
        QVERIFY(std::all_of(
            flatDots.diffY.begin(), flatDots.diffY.end(), [](int y) { return y == 1; }));
        QVERIFY(std::all_of(
            flatDots.grayY.begin(), flatDots.grayY.end(), [](int y) { return y == 106; }));
    }

    void ccdThreshold_data()
    {
        QTest::addColumn<bool>("grayBasis");
        QTest::addColumn<int>("slider");
        QTest::addColumn<int>("maxDiff");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("row");
        QTest::newRow("gray 255 on row 1") << true << 255 << 50 << 255 << 255 << 1;
        QTest::newRow("gray 0 on row H-2") << true << 0 << 50 << 0 << 255 << 108;
        QTest::newRow("gray 128") << true << 128 << 0 << 128 << 255 << 110 - 128 * 110 / 255;
        QTest::newRow("difference pulled to 80%")
            << false << 128 << 50 << 40 << 50 << 110 - 40 * 110 / 50;
        QTest::newRow("difference within range") << false << 25 << 50 << 25 << 50 << 55;
        QTest::newRow("no difference") << false << 128 << 0 << 0 << 0 << 1;
        QTest::newRow("80% truncates") << false << 9 << 7 << 5 << 7 << 110 - 5 * 110 / 7;
    }
    void ccdThreshold()
    {
        QFETCH(bool, grayBasis);
        QFETCH(int, slider);
        QFETCH(int, maxDiff);
        const CcdLine::Threshold t = CcdLine::threshold(grayBasis, slider, maxDiff, 110);
        QTEST(t.value, "value");
        QTEST(t.maximum, "maximum");
        QTEST(t.row, "row");
    }

    void ccdTrack()
    {
        CcdTrack track;
        track.reset(3, 2);
        QCOMPARE(track.rows(), 0);
        for (uchar i = 1; i <= 5; ++i) {
            const uchar line[] = {i, uchar(i * 10)};
            track.append(line);
        }
        QCOMPARE(track.rows(), 3);
        QByteArray out(6, '\0');
        track.copyTo(reinterpret_cast<uchar *>(out.data()));
        QCOMPARE(out,
            hex("031e"
                "0428"
                "0532")); // oldest first, newest at the bottom
        track.clear();
        QCOMPARE(track.rows(), 0);
    }

    void sampleTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QVector<double>>("values");
        QTest::newRow("int16 1 and -1") << 2 << hex("0100ffff") << QVector<double> {1, -1};
        QTest::newRow("uint32 max is not -1")
            << 5 << hex("ffffffff") << QVector<double> {4294967295.0};
        QTest::newRow("int32 -1") << 4 << hex("ffffffff") << QVector<double> {-1};
        QTest::newRow("int8") << 0 << hex("807f") << QVector<double> {-128, 127};
        QTest::newRow("uint8") << 1 << hex("80ff") << QVector<double> {128, 255};
        QTest::newRow("uint16") << 3 << hex("ffff3412") << QVector<double> {65535, 0x1234};
        QTest::newRow("float") << 6 << hex("0000c03f") << QVector<double> {1.5};
        QTest::newRow("double") << 7 << hex("0000000000000240") << QVector<double> {2.25};
    }
    void sampleTypes()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, payload);
        QFETCH(QVector<double>, values);
        QCOMPARE(ScopeSamples::sampleSize(type) * values.size(), payload.size());
        QVector<double> out(values.size());
        ScopeSamples::decode(payload.constData(), type, values.size(), out.data());
        QCOMPARE(out, values);
    }

    void sampleTypeRanges()
    {
        const double ranges[][2] = {{-128, 128}, {0, 256}, {-2000, 2000}, {0, 4000}, {-3000, 3000},
            {0, 1000}, {0, 1000}, {0, 1000}};
        for (int t = 0; t < 8; ++t) {
            QCOMPARE(ScopeSamples::defaultRange(t).lower, ranges[t][0]);
            QCOMPARE(ScopeSamples::defaultRange(t).upper, ranges[t][1]);
        }
    }

    // Small segments run the store through many relocations; after every
    // frame each window must hold exactly the newest samples, stay in the
    // block and keep clear of the others.
    void storeSlides_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("segments of 2") << 1;
        QTest::newRow("segments of 8") << 3;
        QTest::newRow("segments of 32") << 5;
    }
    void storeSlides()
    {
        QFETCH(int, bits);
        SampleStore s(bits);
        QVERIFY(s.isValid());
        const quint64 segment = quint64(1) << bits;
        // Two full turns of the spare segment round all nine windows.
        const quint64 frames = 2 * 9 * segment + 3 * segment;
        for (quint64 i = 1; i <= frames; ++i) {
            appendFrame(s);
            checkStore(s, i);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after frame %1").arg(i)));
        }
        s.clear();
        QCOMPARE(s.size(), quint64(0));
        QCOMPARE(s.nextX(), 0.0);
        appendFrame(s);
        checkStore(s, 1);
    }

    // The real store: after 2^20 + 5 frames each channel holds 2^20 - 1
    // samples starting at x = 6, in place; then through the first relocation.
    void storeAtFullSize()
    {
        SampleStore s;
        QVERIFY(s.isValid());
        QCOMPARE(s.capacity(), quint64((1 << 20) - 1));
        QCOMPARE(s.blockSize() * sizeof(double), quint64(83886080));
        const quint64 frames = (quint64(1) << 20) + 5;
        for (quint64 i = 0; i < frames; ++i)
            appendFrame(s);
        QCOMPARE(s.size(), quint64((1 << 20) - 1));
        QCOMPARE(s.xData()[0], 6.0);
        QCOMPARE(s.xData()[s.size() - 1], double(frames - 1));
        checkStore(s, frames);

        for (quint64 i = 0; i < (quint64(1) << 20); ++i)
            appendFrame(s);
        checkStore(s, frames + (quint64(1) << 20));
        QCOMPARE(s.yData(SampleStore::Channels - 1) >= s.block(), true);
    }

    void storeZeroesMissingChannels()
    {
        SampleStore s(4);
        const double v[] = {5, 6};
        s.append(v, 2);
        QCOMPARE(s.yData(0)[0], 5.0);
        QCOMPARE(s.yData(1)[0], 6.0);
        for (int ch = 2; ch < SampleStore::Channels; ++ch)
            QCOMPARE(s.yData(ch)[0], 0.0);
        s.append(v, 2);
        s.append(v, 2);
        QCOMPARE(s.xData()[2], 2.0);
    }
};

QTEST_APPLESS_MAIN(TestCarCore)
#include "tst_carcore.moc"

// The terminal's widget-free parts: how received text is cut to what the
// view holds, the receive file that keeps bytes while a file is chosen, the
// file sender's chunks, and the statistics line.
#include "FileSender.h"
#include "ReceiveBacklog.h"
#include "ReceiveFile.h"
#include "TestFiles.h"
#include "TrafficCounters.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QList<int>)

class TestTerminalCore : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // ---- ReceiveBacklog ----------------------------------------------------

    void longLinesAreContinued_data()
    {
        QTest::addColumn<int>("column"); // length of the view's last line
        QTest::addColumn<QStringList>("appends");
        QTest::addColumn<QString>("shown");

        // Lines of at most 6 characters.
        QTest::newRow("short stays") << 0 << QStringList {"abc"} << "abc";
        QTest::newRow("exactly full") << 0 << QStringList {"abcdef"} << "abcdef";
        QTest::newRow("broken") << 0 << QStringList {"abcdefghij"} << "abcdef\nghij";
        QTest::newRow("view line counts") << 4 << QStringList {"abcdefghij"} << "ab\ncdefgh\nij";
        QTest::newRow("across appends") << 0 << QStringList {"abcd", "efgh"} << "abcdef\ngh";
        QTest::newRow("line feed resets")
            << 0 << QStringList {"abc\ndefghijk"} << "abc\ndefghi\njk";
        QTest::newRow("CR LF resets") << 5 << QStringList {"a\r\nbcdefgh"} << "a\r\nbcdefg\nh";
        QTest::newRow("lone CR resets") << 5 << QStringList {"a\rbcdefgh"} << "a\rbcdefg\nh";
        QTest::newRow("hex listing")
            << 0 << QStringList {"01 02 ", "03 04 05 "} << "01 02 \n03 04 \n05 ";
        // U+1F600 is a surrogate pair: the break goes after it, not inside.
        QTest::newRow("surrogate pair kept")
            << 0 << QStringList {QString::fromUtf8("abcde\xF0\x9F\x98\x80z")}
            << QString::fromUtf8("abcde\xF0\x9F\x98\x80\nz");
    }

    void longLinesAreContinued()
    {
        QFETCH(int, column);
        QFETCH(QStringList, appends);
        QFETCH(QString, shown);
        ReceiveBacklog backlog({800, 1000, 6});
        backlog.setColumn(column);
        for (const QString &a : appends)
            backlog.append(a);
        const ReceiveBacklog::Batch b = backlog.take();
        QCOMPARE(b.text, shown);
        QVERIFY(!b.replaceView);
        QVERIFY(backlog.isEmpty());
    }

    void keepsOnlyTheNewest_data()
    {
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QStringList>("appends");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("replaceView");

        QTest::newRow("within limits")
            << 3 << 100 << QStringList {"1\n2\n", "3"} << "1\n2\n3" << false;
        QTest::newRow("too many lines")
            << 3 << 100 << QStringList {"1\n2\n3\n", "4\n5"} << "3\n4\n5" << true;
        QTest::newRow("CR LF is one line")
            << 3 << 100 << QStringList {"1\r\n2\r\n3\r\n4"} << "2\r\n3\r\n4" << true;
        QTest::newRow("too many characters, no line start")
            << 800 << 10 << QStringList {"abcdefghijklmnop"} << "ghijklmnop" << true;
        QTest::newRow("too many characters, cut at a line start")
            << 800 << 10 << QStringList {"abcdefg\nhijklmno"} << "hijklmno" << true;
    }

    void keepsOnlyTheNewest()
    {
        QFETCH(int, maxLines);
        QFETCH(int, maxChars);
        QFETCH(QStringList, appends);
        QFETCH(QString, shown);
        QFETCH(bool, replaceView);
        ReceiveBacklog backlog({maxLines, maxChars, 1000});
        for (const QString &a : appends)
            backlog.append(a);
        const ReceiveBacklog::Batch b = backlog.take();
        QCOMPARE(b.text, shown);
        QCOMPARE(b.replaceView, replaceView);
    }

    void hugeTextSameAsPiecewise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no line ends") << QString("0123456789").repeated(10);
        QTest::newRow("lines") << QString("abc\n" + QString(37, 'x')).repeated(3);
        QTest::newRow("ends in a line end") << QString(50, 'y') + "\n";
        QTest::newRow("long last line") << "a\nb\n" + QString(61, 'z');
    }

    // A text far larger than the view is cut before it is broken into lines;
    // what is shown must not change.
    void hugeTextSameAsPiecewise()
    {
        QFETCH(QString, text);
        const ReceiveBacklog::Limits limits {800, 10, 4};
        ReceiveBacklog whole(limits), pieces(limits);
        whole.setColumn(2);
        pieces.setColumn(2);
        whole.append(text);
        for (int i = 0; i < text.size(); i += 7)
            pieces.append(text.mid(i, 7));
        QCOMPARE(whole.column(), pieces.column());
        const ReceiveBacklog::Batch a = whole.take(), b = pieces.take();
        QCOMPARE(a.text, b.text);
        QVERIFY(a.replaceView && b.replaceView);
    }

    void boundedUnderAFlood()
    {
        // A second of 1 MiB/s in hex, 10 ms at a time, never shown in between.
        const ReceiveBacklog::Limits limits = ReceiveBacklog::kDefaultLimits;
        ReceiveBacklog backlog(limits);
        const QString tick = QString("A5 ").repeated(10486);
        for (int i = 0; i < 100; ++i)
            backlog.append(tick);
        const ReceiveBacklog::Batch b = backlog.take();
        QVERIFY(b.replaceView);
        QVERIFY(b.text.size() <= limits.maxChars);
        QVERIFY(b.text.size() > limits.maxChars - limits.maxLineChars - 1);
        for (const QStringRef &line : b.text.splitRef('\n'))
            QVERIFY(line.size() <= limits.maxLineChars);
        QVERIFY(b.text.startsWith("A5 ")); // cut at a line start
    }

    // ---- ReceiveFile -------------------------------------------------------

    void heldBytesReachTheFile_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("append");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("new file") << QByteArray() << false << QByteArray("while-after");
        QTest::newRow("append") << QByteArray("old-") << true << QByteArray("old-while-after");
        QTest::newRow("overwrite") << QByteArray("old-") << false << QByteArray("while-after");
    }

    void heldBytesReachTheFile()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, append);
        QFETCH(QByteArray, after);
        const QString path = m_dir.filePath(QTest::currentDataTag());
        if (!before.isEmpty())
            QVERIFY(writeFile(path, before));

        ReceiveFile file;
        file.write("ignored-"); // nothing chosen yet
        file.hold();
        file.write("while-");
        QVERIFY(file.isHolding());
        QVERIFY(file.open(path, append));
        QVERIFY(!file.isHolding());
        file.write("after");
        file.flush();
        QCOMPARE(readFile(path), after);
        file.close();
        file.write("closed");
        QCOMPARE(readFile(path), after);
    }

    void holdingIsBoundedAndCounted()
    {
        const QString path = m_dir.filePath("bounded");
        ReceiveFile file(8);
        file.hold();
        file.write("12345");
        file.write("6789A");
        file.write("BC");
        QCOMPARE(file.dropped(), qint64(4));
        QVERIFY(file.open(path, false));
        file.close();
        QCOMPARE(readFile(path), QByteArray("12345678"));
    }

    void failedOpenKeepsHoldingUntilClosed()
    {
        ReceiveFile file;
        file.hold();
        file.write("kept");
        QVERIFY(!file.open(m_dir.path(), false)); // a directory
        QVERIFY(!file.open(QString(), false));
        QVERIFY(file.isHolding());
        const QString path = m_dir.filePath("second-try");
        QVERIFY(file.open(path, false));
        file.close();
        QCOMPARE(readFile(path), QByteArray("kept"));

        file.hold();
        file.write("dropped");
        file.close();
        QVERIFY(file.open(path, true));
        file.close();
        QCOMPARE(readFile(path), QByteArray("kept"));
    }

    // ---- FileSender --------------------------------------------------------

    void sendsInChunks_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("pauseMs");
        QTest::addColumn<QList<int>>("chunks");
        QTest::newRow("4, 4, 2") << 10 << 4 << 20 << QList<int> {4, 4, 2};
        QTest::newRow("even split") << 9 << 3 << 20 << QList<int> {3, 3, 3};
        QTest::newRow("chunk 0: whole") << 10 << 0 << 20 << QList<int> {10};
        QTest::newRow("pause 0: whole") << 10 << 4 << 0 << QList<int> {10};
        QTest::newRow("chunk = size: whole") << 10 << 10 << 20 << QList<int> {10};
        QTest::newRow("chunk > size: whole") << 10 << 11 << 20 << QList<int> {10};
    }

    void sendsInChunks()
    {
        QFETCH(int, size);
        QFETCH(int, chunk);
        QFETCH(int, pauseMs);
        QFETCH(QList<int>, chunks);
        QByteArray content;
        for (int i = 0; i < size; ++i)
            content.append(char('a' + i));
        const QString path = m_dir.filePath("send");
        QVERIFY(writeFile(path, content));

        FileSender sender;
        QByteArray got;
        QList<int> sizes;
        connect(&sender, &FileSender::chunk, this, [&](const QByteArray &b) {
            got += b;
            sizes << b.size();
        });
        QSignalSpy finished(&sender, &FileSender::finished);
        const FileSender::Start started = sender.start(path, chunk, pauseMs);
        QCOMPARE(
            started, chunks.size() == 1 ? FileSender::Start::Done : FileSender::Start::Sending);
        QCOMPARE(sizes.size(), 1); // the first chunk goes out at once
        QCOMPARE(sender.start(path, chunk, pauseMs),
            chunks.size() == 1 ? FileSender::Start::Done : FileSender::Start::Busy);
        if (chunks.size() > 1)
            QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.size(), chunks.size() == 1 ? 2 : 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
        QCOMPARE(sizes.mid(0, chunks.size()), chunks);
        QCOMPARE(got.left(size), content);
        QVERIFY(!sender.isRunning());
        QCOMPARE(sender.sent(), qint64(size));
    }

    void stopEndsTheTransfer()
    {
        const QString path = m_dir.filePath("stop");
        QVERIFY(writeFile(path, "0123456789"));
        FileSender sender;
        QByteArray got;
        connect(&sender, &FileSender::chunk, this, [&](const QByteArray &b) { got += b; });
        QSignalSpy finished(&sender, &FileSender::finished);
        // A pause long enough for the check between two chunks, under load too.
        QCOMPARE(sender.start(path, 3, 300), FileSender::Start::Sending);
        QTRY_COMPARE(got, QByteArray("012345"));
        sender.stop();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), false);
        QTest::qWait(400); // past the next chunk's time
        QCOMPARE(got, QByteArray("012345"));
        QCOMPARE(sender.sent(), qint64(6));
        QCOMPARE(sender.total(), qint64(10));
        // The file is free again.
        QCOMPARE(sender.start(path, 0, 0), FileSender::Start::Done);
    }

    void refusesEmptyAndMissingFiles()
    {
        const QString empty = m_dir.filePath("empty");
        QVERIFY(writeFile(empty, QByteArray()));
        FileSender sender;
        QSignalSpy chunks(&sender, &FileSender::chunk);
        QCOMPARE(sender.start(empty, 4, 10), FileSender::Start::Empty);
        QCOMPARE(sender.start(m_dir.filePath("missing"), 4, 10), FileSender::Start::CannotOpen);
        QCOMPARE(sender.start(QString(), 4, 10), FileSender::Start::CannotOpen);
        QVERIFY(chunks.isEmpty());
        QVERIFY(!sender.isRunning());
    }

    // ---- TrafficCounters ---------------------------------------------------

    void statisticsLine()
    {
        TrafficCounters c;
        c.rx = 100;
        c.handed(7);
        QCOMPARE(c.nextStatisticsLine(),
            QString::fromUtf8("接收区：共接收100字节，速度100字节/秒。共发送7字节。"));
        c.rx += 50;
        QCOMPARE(c.nextStatisticsLine(),
            QString::fromUtf8("接收区：共接收150字节，速度50字节/秒。共发送7字节。"));
        c.rx = 5000000000LL; // past 32 bits
        QCOMPARE(c.nextStatisticsLine(),
            QString::fromUtf8(
                "接收区：共接收5000000000字节，速度4999999850字节/秒。共发送7字节。"));
        c.clear(0);
        c.rx = 3;
        QCOMPARE(c.nextStatisticsLine(),
            QString::fromUtf8("接收区：共接收3字节，速度3字节/秒。共发送0字节。"));

        // A busy line: what waits and how many timer sends were skipped.
        c.skipped = 12;
        c.handed(1500);
        QCOMPARE(c.nextStatisticsLine(1000),
            QString::fromUtf8(
                "接收区：共接收3字节，速度0字节/秒。共发送500字节。待发送1000字节，跳过12次。"));
        c.clear(0);
        QCOMPARE(c.nextStatisticsLine(0),
            QString::fromUtf8("接收区：共接收0字节，速度0字节/秒。共发送0字节。"));
    }

    // Sent is what left the port: what it still holds counts once written,
    // and never when the port closes with it.
    void sentCountsOnlyWhatLeft()
    {
        TrafficCounters c;
        c.handed(1000);
        QCOMPARE(c.sent(1000), qint64(0));
        QCOMPARE(c.sent(400), qint64(600));
        c.portClosing(400);
        QCOMPARE(c.sent(0), qint64(600));
        c.handed(50);
        QCOMPARE(c.sent(50), qint64(600));
        QCOMPARE(c.sent(0), qint64(650));
        // Cleared while 30 bytes wait: they count once written.
        c.clear(30);
        QCOMPARE(c.sent(30), qint64(0));
        QCOMPARE(c.sent(0), qint64(30));
    }
};

QTEST_GUILESS_MAIN(TestTerminalCore)
#include "tst_terminalcore.moc"

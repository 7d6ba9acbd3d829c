// The terminal's checksums and send sequences, seen from the far end of a
// pseudo-terminal: the bytes each send kind puts on the wire, and a board
// scripted by the test that answers (or does not) a sequence's requests.
#include "Checksum.h"
#include "DialogRecorder.h"
#include "SequenceRunner.h"
#include "TerminalRig.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}
} // namespace

class TestTerminalSend : public QObject {
    Q_OBJECT

    TerminalRig m_rig;
    QTemporaryDir m_dir;

    void setChecksum(const QString &page, Checksum::Kind kind, int order)
    {
        const QByteArray suffix = page == "rows" ? "_rows" : "";
        m_rig.choose("uart_checksumKind" + suffix, int(kind));
        if (order >= 0)
            m_rig.choose("uart_checksumOrder" + suffix, order);
    }

    // The board's answers: what it answers to what it got, in pieces that
    // go out 20 ms apart, one answer after the other.
    struct Answer {
        QByteArray request;
        QList<QByteArray> pieces;
    };
    QList<Answer> m_answers;
    QByteArray m_boardGot;
    QByteArray m_boardPending;
    QList<QByteArray> m_boardOut;
    QTimer m_boardTimer;

    void boardListen()
    {
        m_boardGot.clear();
        m_boardPending.clear();
        m_boardOut.clear();
        connect(m_rig.peer.get(), &QSerialPort::readyRead, this, [this] {
            const QByteArray b = m_rig.peer->readAll();
            m_boardGot += b;
            m_boardPending += b;
            for (const Answer &a : qAsConst(m_answers)) {
                const int at = m_boardPending.indexOf(a.request);
                if (at < 0)
                    continue;
                m_boardPending.remove(0, at + a.request.size());
                m_boardOut += a.pieces;
            }
            if (!m_boardTimer.isActive())
                m_boardTimer.start(0);
        });
        m_boardTimer.disconnect();
        connect(&m_boardTimer, &QTimer::timeout, this, [this] {
            if (m_boardOut.isEmpty())
                return m_boardTimer.stop();
            m_rig.peer->write(m_boardOut.takeFirst());
            m_rig.peer->flush();
            m_boardTimer.start(20);
        });
    }
    void setSequence(const QString &steps, int loops)
    {
        m_rig.w<QPlainTextEdit>("uart_seqEdit")->setPlainText("marlune-sequence 1\n" + steps);
        m_rig.w<QSpinBox>("uart_seqLoops")->setValue(loops);
    }
    const SequenceRunner *runner() const { return m_rig.tab->sequenceRunner(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.startCable());
        QVERIFY(m_dir.isValid());
    }
    void init() { QVERIFY(m_rig.openTab()); }
    void cleanup()
    {
        m_boardTimer.stop();
        m_answers.clear();
        m_rig.close();
    }

    // Each send kind with the checksum of its page: what the far end gets.
    // The checksum covers the typed bytes; "发送新行" comes after it.
    void checksumOnEverySend_data()
    {
        QTest::addColumn<QString>("kind"); // single, timed, row, cycle
        QTest::addColumn<bool>("hexInput");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("checksum"); // Checksum::Kind
        QTest::addColumn<int>("order"); // ByteOrder, -1: the algorithm's own
        QTest::addColumn<bool>("newLine");
        QTest::addColumn<QByteArray>("wire");

        const QString modbus = "01 03 00 0A 00 02";
        const int modbusKind = int(Checksum::Kind::Crc16Modbus);
        const int little = int(ByteOrder::Little), big = int(ByteOrder::Big);
        QTest::newRow("single, none by default")
            << "single" << true << modbus << int(Checksum::Kind::None) << -1 << false
            << hex("0103000A0002");
        QTest::newRow("single, Modbus")
            << "single" << true << modbus << modbusKind << -1 << false << hex("0103000A0002E409");
        QTest::newRow("single, Modbus high byte first")
            << "single" << true << modbus << modbusKind << big << false << hex("0103000A000209E4");
        QTest::newRow("single, Modbus then the new line")
            << "single" << true << modbus << modbusKind << little << true
            << hex("0103000A0002E4090D0A");
        QTest::newRow("single, text with CRC-32")
            << "single" << false << "123456789" << int(Checksum::Kind::Crc32) << -1 << false
            << QByteArray("123456789") + hex("2639F4CB");
        QTest::newRow("single, text with CCITT-FALSE, high byte first by its own rule")
            << "single" << false << "123456789" << int(Checksum::Kind::Crc16CcittFalse) << -1
            << false << QByteArray("123456789") + hex("29B1");
        QTest::newRow("single, hex without a byte: the new line alone")
            << "single" << true << "zz" << modbusKind << -1 << true << hex("0D0A");
        QTest::newRow("timed, Modbus")
            << "timed" << true << modbus << modbusKind << -1 << false << hex("0103000A0002E409");
        QTest::newRow("row, Modbus")
            << "row" << true << modbus << modbusKind << -1 << false << hex("0103000A0002E409");
        QTest::newRow("row, text with Sum8 and the new line")
            << "row" << false << "123456789" << int(Checksum::Kind::Sum8) << -1 << true
            << QByteArray("123456789") + hex("DD0D0A");
        QTest::newRow("cycle, XOR8") << "cycle" << false << "123456789" << int(Checksum::Kind::Xor8)
                                     << -1 << false << QByteArray("123456789") + hex("31");
    }
    void checksumOnEverySend()
    {
        QFETCH(QString, kind);
        QFETCH(bool, hexInput);
        QFETCH(QString, text);
        QFETCH(int, checksum);
        QFETCH(int, order);
        QFETCH(bool, newLine);
        QFETCH(QByteArray, wire);

        m_rig.check("uart_sendnewline_ck")->setChecked(newLine);
        if (kind == "single" || kind == "timed") {
            if (checksum != int(Checksum::Kind::None))
                setChecksum("single", Checksum::Kind(checksum), order);
            m_rig.w<QPlainTextEdit>("uart_sendEdit")->setPlainText(text);
            m_rig.check("uart_sendHex_ck")->setChecked(hexInput);
        } else {
            setChecksum("rows", Checksum::Kind(checksum), order);
            m_rig.w<QLineEdit>("uart_sendEdit3")->setText(text);
            m_rig.check("uart_sendHex_ck3")->setChecked(hexInput);
        }
        QByteArray got;
        if (kind == "single") {
            m_rig.button("uart_sendButton")->click();
        } else if (kind == "row") {
            m_rig.button("uart_sendButton3")->click();
        } else if (kind == "timed") {
            m_rig.w<QSpinBox>("uart_sendtime_ms")->setValue(100);
            m_rig.check("uart_sendtimer_ck")->setChecked(true);
            got = m_rig.peerReads(2 * wire.size());
            m_rig.check("uart_sendtimer_ck")->setChecked(false);
        } else {
            // Rows 1 and 2 are empty and take their turns; row 3 is the one.
            m_rig.w<QSpinBox>("uart_cycletime_ms")->setValue(30);
            m_rig.button("uart_sendButton_cycle")->click();
            got = m_rig.peerReads(wire.size(), 1000);
            m_rig.button("uart_sendButton_cycle")->click();
        }
        got += m_rig.peerDrain();
        const int times = got.size() / wire.size();
        QCOMPARE(got, wire.repeated(times));
        if (kind == "single" || kind == "row")
            QCOMPARE(times, 1);
        else
            QVERIFY(times >= (kind == "timed" ? 2 : 1));
    }

    // A board that answers Modbus requests in two pieces and "PING" with
    // "PONG": the sequence runs its passes, each request goes out once per
    // pass, and the view says how it ended.
    void sequenceAgainstABoard()
    {
        const QByteArray reply = Checksum::append(
            hex("01030400010002"), Checksum::Kind::Crc16Modbus, ByteOrder::Little);
        m_answers = {
            {hex("0103000A0002E409"), {reply.left(4), reply.mid(4)}}, {"PING\r", {"PO", "NG\r\n"}}};
        boardListen();
        m_rig.tab->findChild<QTabWidget *>("tabWidget_2")
            ->setCurrentWidget(m_rig.w<QWidget>("uart_seqPage"));
        setSequence("sendhex 01 03 00 0A 00 02 crc16modbus\n"
                    "waithex 01 03 04 500ms\n"
                    "send \"PING\\r\"\n"
                    "wait \"PONG\" 500ms\n",
            3);
        m_rig.button("uart_seqRunButton")->click();
        QVERIFY(runner()->isRunning());
        QVERIFY(!m_rig.button("uart_seqRunButton")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!runner()->isRunning(), 5000);
        const QByteArray pass = hex("0103000A0002E409") + "PING\r";
        QCOMPARE(m_boardGot, pass + pass + pass);
        const QString done = QString::fromUtf8("发送序列完成（3 遍）");
        QCOMPARE(m_rig.w<QLabel>("uart_seqStatus")->text(), done);
        QVERIFY2(m_rig.shownLines().contains(QString::fromUtf8("发送序列：") + done),
            qPrintable(m_rig.shown()));
        QVERIFY(m_rig.button("uart_seqRunButton")->isEnabled());
    }

    // No answer to the second request: the run stops there, says which
    // step (and line) in the view, and sends nothing more.
    void sequenceStopsWhereNoReplyCame()
    {
        m_answers = {{"AT\r", {"OK\r\n"}}};
        boardListen();
        setSequence("send \"AT\\r\"\nwait \"OK\" 300ms\nsend \"AT+CSQ\\r\"\n"
                    "wait \"+CSQ:\" 300ms\nsend \"AT+NEXT\\r\"\n",
            1);
        m_rig.button("uart_seqRunButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!runner()->isRunning(), 3000);
        QCOMPARE(m_rig.peerDrain(300), QByteArray());
        QCOMPARE(m_boardGot, QByteArray("AT\rAT+CSQ\r"));
        const QString line = m_rig.shownLines().value(m_rig.shownLines().size() - 1);
        QVERIFY2(line.startsWith(QString::fromUtf8("发送序列：300ms 内没有等到回复"))
                && line.contains(QString::fromUtf8("第 4 步（第 5 行）：wait \"+CSQ:\" 300ms")),
            qPrintable(line));
    }

    // "不停" runs until "停止"; after it nothing more goes out, and the
    // view says where it stopped. The window's events ran all along.
    void sequenceStoppedMidRun()
    {
        m_answers = {{"AT\r", {"OK\r\n"}}};
        boardListen();
        setSequence("send \"AT\\r\"\nwait \"OK\" 1s\npause 20ms\n", 0);
        m_rig.button("uart_seqRunButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_boardGot.count("AT\r") >= 5, 5000);
        QVERIFY(runner()->isRunning());
        m_rig.button("uart_seqStopButton")->click();
        QVERIFY(!runner()->isRunning());
        m_rig.run(100);
        const QByteArray got = m_boardGot;
        m_rig.run(300);
        QCOMPARE(m_boardGot, got);
        // A reply already on its way when the run stopped may follow the
        // stop line; nothing else may.
        const QStringList lines = m_rig.shownLines();
        int stopLine = lines.size() - 1;
        while (stopLine >= 0 && !lines[stopLine].startsWith(QString::fromUtf8("发送序列：已停止")))
            --stopLine;
        QVERIFY2(stopLine >= 0, qPrintable(m_rig.shown()));
        for (int i = stopLine + 1; i < lines.size(); ++i)
            QVERIFY2(lines[i] == "OK", qPrintable(m_rig.shown()));
        // The replies were shown as they came, while the sequence ran.
        QVERIFY(m_rig.shown().count("OK") >= 5);
    }

    // Closing the port ends a run: nothing is left to go out later.
    void closingThePortStopsTheRun()
    {
        setSequence("send \"AT\\r\"\nwait \"OK\" 5s\n", 1);
        m_rig.button("uart_seqRunButton")->click();
        QVERIFY(runner()->isRunning());
        m_rig.button("uart_OpenCloseButton")->click();
        QVERIFY(!runner()->isRunning());
        QVERIFY(!m_rig.button("uart_seqRunButton")->isEnabled());
        QVERIFY(m_rig.shown().contains(QString::fromUtf8("发送序列：已停止")));
    }

    // Saved with its passes as the loop line, read back into the editor and
    // the passes; a damaged file changes nothing.
    void sequenceFiles()
    {
        DialogRecorder dialogs;
        const QString path = m_dir.filePath("modbus.txt");
        setSequence("sendhex 01 03 00 0A 00 02 crc16modbus\nwaithex 01 03 04 500ms\n", 7);
        dialogs.queueAnswer(path);
        m_rig.button("uart_seqSaveButton")->click();
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(),
            QByteArray("marlune-sequence 1\nsendhex 01 03 00 0A 00 02 crc16modbus\n"
                       "waithex 01 03 04 500ms\nloop 7\n"));

        setSequence("pause 1s\n", 1);
        dialogs.queueAnswer(path);
        m_rig.button("uart_seqLoadButton")->click();
        QCOMPARE(m_rig.w<QSpinBox>("uart_seqLoops")->value(), 7);
        QVERIFY(m_rig.w<QPlainTextEdit>("uart_seqEdit")->toPlainText().contains("waithex"));
        // A file that says nothing of passes runs once.
        const QString once = m_dir.filePath("once.txt");
        QFile onceFile(once);
        QVERIFY(onceFile.open(QIODevice::WriteOnly));
        onceFile.write("marlune-sequence 1\npause 1s\n");
        onceFile.close();
        dialogs.queueAnswer(once);
        m_rig.button("uart_seqLoadButton")->click();
        QCOMPARE(m_rig.w<QSpinBox>("uart_seqLoops")->value(), 1);

        const QString damaged = m_dir.filePath("damaged.txt");
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("marlune-sequence 1\nsend \"AT\\r\"\nsned \"x\"\n");
        f.close();
        const QString before = m_rig.w<QPlainTextEdit>("uart_seqEdit")->toPlainText();
        dialogs.clear();
        dialogs.queueAnswer(damaged);
        m_rig.button("uart_seqLoadButton")->click();
        QCOMPARE(m_rig.w<QPlainTextEdit>("uart_seqEdit")->toPlainText(), before);
        QVERIFY2(dialogs.texts().join('|').contains(QString::fromUtf8("第 3 行")),
            qPrintable(dialogs.texts().join('|')));
    }
};

QTEST_MAIN(TestTerminalSend)
#include "tst_terminalsend.moc"

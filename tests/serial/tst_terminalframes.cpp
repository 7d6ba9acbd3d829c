// The terminal's framed receive mode from the far end of a pseudo-terminal:
// what a board writes, cut however the reads fall, becomes one line per
// frame in the view and in the receive file; sent bytes come back as TX
// lines.
#include "Checksum.h"
#include "DialogRecorder.h"
#include "Language.h"
#include "TerminalRig.h"
#include "TextFit.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The frame settings a case chooses, by the dialog's fields.
struct Framing {
    int mode = 0; // 0 idle gap, 1 header/footer, 2 length field
    int gapMs = 5;
    QString header;
    QString footer;
    int lengthOffset = 2;
    int holdMs = 600; // 0: an incomplete frame waits for ever
    int time = 2; // 0 time of day, 1 since the previous line, 2 none
    int file = 0; // 0 raw bytes, 1 the lines
};

// AA 55, a one-byte payload length, the payload.
QByteArray lengthFrame(int i)
{
    const int n = 1 + i % 13;
    QByteArray f("\xAA\x55", 2);
    f += char(n);
    for (int k = 0; k < n; ++k)
        f += char((i * 7 + k) & 0xFF);
    return f;
}
} // namespace
Q_DECLARE_METATYPE(Framing)

class TestTerminalFrames : public QObject {
    Q_OBJECT

    TerminalRig m_rig;
    QTemporaryDir m_dir;

    template <typename T> T *field(const char *name)
    {
        T *w = m_rig.tab->frameDialog()->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no field %s", name);
        return w;
    }
    // Chooses the settings in the dialog, as a user does, and the mode.
    void frame(const Framing &f)
    {
        m_rig.button("uart_frameSettingsButton")->click();
        QVERIFY(m_rig.tab->frameDialog()->isVisible());
        field<QComboBox>("uart_frame_mode")->setCurrentIndex(f.mode);
        field<QSpinBox>("uart_frame_gap")->setValue(f.gapMs);
        field<QLineEdit>("uart_frame_header")->setText(f.header);
        field<QLineEdit>("uart_frame_footer")->setText(f.footer);
        field<QSpinBox>("uart_frame_lengthOffset")->setValue(f.lengthOffset);
        field<QSpinBox>("uart_frame_hold")->setValue(f.holdMs);
        field<QComboBox>("uart_frame_time")->setCurrentIndex(f.time);
        field<QComboBox>("uart_frame_file")->setCurrentIndex(f.file);
        field<QPushButton>("uart_frame_ok")->click();
        QVERIFY(!m_rig.tab->frameDialog()->isVisible());
        m_rig.w<QComboBox>("uart_recvMode")->setCurrentIndex(1);
    }
    QString frameCount()
    {
        m_rig.tab->secondTick();
        return m_rig.w<QLabel>("uart_frameCount")->text();
    }
    // Writes each piece, then waits pauseMs, so the tab reads them apart.
    // The pause is far above the idle gap and far below the hold limit: a
    // loaded machine (the sanitizer round runs tests two at a time) may
    // stall this process for tens of milliseconds.
    static constexpr int kPauseMs = 150;
    void write(const QList<QByteArray> &pieces, int pauseMs = kPauseMs)
    {
        for (const QByteArray &p : pieces) {
            m_rig.peerWrite(p);
            m_rig.run(pauseMs);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rig.startCable());
        QVERIFY(m_dir.isValid());
    }
    void init() { QVERIFY(m_rig.openTab()); }
    void cleanup() { m_rig.close(); }

    // Each way of finding frames, the stream written in pieces the tab reads
    // apart: one line per frame, garbage on a line of its own.
    void oneLinePerFrame_data()
    {
        QTest::addColumn<Framing>("framing");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("count");

        Framing footer;
        footer.mode = 1;
        footer.footer = "0D 0A";
        QTest::newRow("footer 0D 0A") << footer << QList<QByteArray> {"AT\r", "\nOK\r\n\r", "\n"}
                                      << QStringList {u("RX  41 54 0D 0A  AT\\r\\n"),
                                             u("RX  4F 4B 0D 0A  OK\\r\\n"), u("RX  0D 0A  \\r\\n")}
                                      << u("3帧，垃圾0字节");

        Framing length;
        length.mode = 2;
        length.header = "AA55";
        QTest::newRow("length field, garbage between frames")
            << length
            << QList<QByteArray> {QByteArray::fromHex("AA550241"), QByteArray::fromHex("42"), "xyz",
                   QByteArray::fromHex("AA5501"), QByteArray::fromHex("43")}
            << QStringList {u("RX  AA 55 02 41 42  ⟨AA⟩U⟨02⟩AB"), u("RX? 78 79 7A  xyz"),
                   u("RX  AA 55 01 43  ⟨AA⟩U⟨01⟩C")}
            << u("2帧，垃圾3字节");
        QTest::newRow("length field, a frame cut short by silence")
            << length << QList<QByteArray> {QByteArray::fromHex("AA550541")}
            << QStringList {u("RX? AA 55 05 41  ⟨AA⟩U⟨05⟩A")} << u("0帧，垃圾4字节");

        Framing idle;
        QTest::newRow("idle gap of 5 ms, control bytes")
            << idle << QList<QByteArray> {"one", "two\x1b", QByteArray("A\0\r\n\\", 5)}
            << QStringList {u("RX  6F 6E 65  one"), u("RX  74 77 6F 1B  two⟨1B⟩"),
                   u("RX  41 00 0D 0A 5C  A\\0\\r\\n\\\\")}
            << u("3帧，垃圾0字节");
    }
    void oneLinePerFrame()
    {
        QFETCH(Framing, framing);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, lines);
        QFETCH(QString, count);
        frame(framing);
        write(pieces);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.shownLines().join("|"), lines.join("|"), 3000);
        QCOMPARE(frameCount(), count);
    }

    // AA 55 and a length, 1000 frames a second back to back, each write
    // cut inside a frame at a position that moves one byte a frame, so
    // every boundary falls between two reads: exactly one line a frame,
    // the view keeping the newest, and every frame counted.
    void lengthFramesAt1kHz()
    {
        Framing length;
        length.mode = 2;
        length.header = "AA 55";
        length.time = 0;
        // The writer shares this thread: a pause of the test program must
        // not count as the line falling silent inside a frame.
        length.holdMs = 0;
        frame(length);
        const int frames = 1200;
        QByteArray stream;
        QList<int> cuts;
        for (int i = 0; i < frames; ++i) {
            const QByteArray f = lengthFrame(i);
            cuts << stream.size() + i % f.size();
            stream += f;
        }
        cuts << stream.size();
        int next = 0, written = 0;
        QTimer writer;
        writer.setTimerType(Qt::PreciseTimer);
        connect(&writer, &QTimer::timeout, this, [&] {
            if (next == cuts.size())
                return writer.stop();
            m_rig.peer->write(stream.mid(written, cuts[next] - written));
            written = cuts[next++];
        });
        writer.start(1);
        QVERIFY(m_rig.waitForRx(stream.size(), 10000));
        m_rig.run(150);

        QCOMPARE(frameCount(), u("1200帧，垃圾0字节"));
        const QStringList shown = m_rig.shownLines();
        QVERIFY2(
            shown.size() > 700 && shown.size() < 800, qPrintable(QString::number(shown.size())));
        const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d RX  "));
        for (int k = 0; k < shown.size(); ++k) {
            const int i = frames - shown.size() + k;
            const QString hex = QString::fromLatin1(lengthFrame(i).toHex(' ').toUpper());
            QVERIFY2(stamp.match(shown[k]).hasMatch()
                    && shown[k].mid(13).startsWith("RX  " + hex + "  "),
                qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(shown[k])));
        }
    }

    // "+N ms" counts from the previous line; writes apart show it.
    void timeSincePreviousLine()
    {
        Framing idle;
        idle.time = 1;
        frame(idle);
        write({"a", "b", "c"});
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.shownLines().size(), 3, 3000);
        const QStringList lines = m_rig.shownLines();
        const QRegularExpression plus(QStringLiteral("^ *\\+(\\d+) ms RX  "));
        QVector<int> ms;
        for (const QString &line : lines) {
            const auto m = plus.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            ms << m.captured(1).toInt();
        }
        QCOMPARE(ms[0], 0);
        QVERIFY2(
            ms[1] >= 100 && ms[2] >= 100 && ms[1] < 2000 && ms[2] < 2000, qPrintable(lines.join('|')));
    }

    // With "回显", what goes out (its checksum included) is a TX line among
    // the received ones; the far end gets the same bytes.
    void sentBytesAsTxLines()
    {
        frame(Framing());
        m_rig.check("uart_echo")->setChecked(true);
        m_rig.choose("uart_checksumKind", int(Checksum::Kind::Crc16Modbus));
        m_rig.check("uart_sendHex_ck")->setChecked(true);
        m_rig.w<QPlainTextEdit>("uart_sendEdit")->setPlainText("01 03 00 0A 00 02");
        m_rig.peerWrite("before");
        m_rig.run(kPauseMs);
        m_rig.button("uart_sendButton")->click();
        QCOMPARE(m_rig.peerReads(8), QByteArray::fromHex("0103000A0002E409"));
        m_rig.peerWrite("after");
        QTRY_COMPARE_WITH_TIMEOUT(m_rig.shownLines(),
            QStringList({u("RX  62 65 66 6F 72 65  before"),
                u("TX  01 03 00 0A 00 02 E4 09  ⟨01⟩⟨03⟩\\0\\n\\0⟨02⟩⟨E4⟩\\t"),
                u("RX  61 66 74 65 72  after")}),
            3000);
    }

    // The receive file gets the lines (UTF-8, every byte of a long frame,
    // TX lines too) or, by default, the raw bytes; the view cuts a long
    // frame's line short and says how long it was.
    void receiveFileOfLines_data()
    {
        QTest::addColumn<int>("file");
        QTest::newRow("lines") << 1;
        QTest::newRow("raw bytes") << 0;
    }
    void receiveFileOfLines()
    {
        QFETCH(int, file);
        DialogRecorder dialogs;
        Framing idle;
        idle.time = 0;
        idle.file = file;
        frame(idle);
        m_rig.check("uart_echo")->setChecked(true);
        const QString path = m_dir.filePath(QStringLiteral("log%1.txt").arg(file));
        QFile(path).open(QIODevice::WriteOnly);
        m_rig.w<QLineEdit>("uart_fileEdit")->setText(path);
        m_rig.check("uart_file_ck")->setChecked(true);
        QVERIFY(dialogs.requests().isEmpty());

        QByteArray longFrame;
        for (int i = 0; i < 300; ++i)
            longFrame += char(i);
        write({"hi\r\n", longFrame});
        m_rig.w<QPlainTextEdit>("uart_sendEdit")->setPlainText(u("好"));
        m_rig.button("uart_sendButton")->click();
        QCOMPARE(m_rig.peerReads(2), QByteArray("\xBA\xC3"));
        m_rig.check("uart_file_ck")->setChecked(false);

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (file == 0) {
            QCOMPARE(bytes, "hi\r\n" + longFrame);
        } else {
            const QStringList lines = QString::fromUtf8(bytes).split('\n');
            QCOMPARE(lines.size(), 4);
            QCOMPARE(lines[3], QString());
            const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));
            for (int i = 0; i < 3; ++i)
                QVERIFY2(stamp.match(lines[i]).hasMatch(), qPrintable(lines[i]));
            QCOMPARE(lines[0].mid(13), u("RX  68 69 0D 0A  hi\\r\\n"));
            QVERIFY(lines[1].mid(13).startsWith(
                "RX  " + QString::fromLatin1(longFrame.toHex(' ').toUpper()) + u("  \\0⟨01⟩")));
            QVERIFY(lines[1].endsWith("()*+"));
            QCOMPARE(lines[2].mid(13), u("TX  BA C3  ⟨BA⟩⟨C3⟩"));
        }
        const QStringList shown = m_rig.shownLines();
        QCOMPARE(shown.size(), 3);
        QVERIFY2(shown[1].endsWith(u(" …（共300字节）")), qPrintable(shown[1]));
        QVERIFY(shown[1].contains(" FD FE FF  "));
        QVERIFY(!shown[1].contains("FE FF 00"));
    }

    // A field the splitter cannot use is named and nothing changes.
    void frameSettingsRefused()
    {
        Framing length;
        length.mode = 2;
        length.header = "AA 55";
        frame(length);
        m_rig.button("uart_frameSettingsButton")->click();
        field<QLineEdit>("uart_frame_header")->setText("AA 5");
        field<QPushButton>("uart_frame_ok")->click();
        QVERIFY(m_rig.tab->frameDialog()->isVisible());
        QVERIFY(field<QLabel>("uart_frame_problem")->isVisible());
        QCOMPARE(m_rig.tab->frameLog().settings().header, QByteArray("\xAA\x55"));
        field<QComboBox>("uart_frame_mode")->setCurrentIndex(1);
        field<QLineEdit>("uart_frame_header")->setText("");
        field<QPushButton>("uart_frame_ok")->click();
        QVERIFY(m_rig.tab->frameDialog()->isVisible());
        QCOMPARE(m_rig.tab->frameLog().settings().mode, FrameSplitter::Mode::LengthField);
    }

    // The frame dialog in each mode and the tab's send pages read whole in
    // both languages, at the window's 9 pt font.
    void textsReadInBothLanguages()
    {
        for (const QString lang : {"zh", "en"}) {
            QList<QTranslator *> installed;
            QVERIFY(Language::install(qApp, lang, &installed) || lang == "zh");
            QVERIFY(m_rig.openTab());
            QFont small = m_rig.tab->font();
            small.setPointSize(9);
            m_rig.tab->setFont(small);
            m_rig.button("uart_frameSettingsButton")->click();
            QDialog *dialog = m_rig.tab->frameDialog();
            dialog->setFont(small);
            auto *pages = m_rig.w<QTabWidget>("tabWidget_2");
            for (int mode = 0; mode < 3; ++mode) {
                field<QComboBox>("uart_frame_mode")->setCurrentIndex(mode);
                pages->setCurrentIndex(mode % pages->count());
                m_rig.w<QComboBox>("uart_recvMode")->setCurrentIndex(1);
                m_rig.tab->secondTick();
                QCoreApplication::processEvents();
                const QStringList clipped
                    = clippedTexts(dialog) + clippedTexts(m_rig.tab.get(), {"uart_portBox"});
                QVERIFY2(clipped.isEmpty(), qPrintable(lang + ": " + clipped.join('\n')));
            }
            pages->setCurrentIndex(3);
            QCoreApplication::processEvents();
            const QStringList clipped = clippedTexts(m_rig.tab.get(), {"uart_portBox"});
            QVERIFY2(clipped.isEmpty(), qPrintable(lang + ": " + clipped.join('\n')));
            m_rig.close();
            for (QTranslator *t : installed)
                QCoreApplication::removeTranslator(t);
        }
    }
};

QTEST_MAIN(TestTerminalFrames)
#include "tst_terminalframes.moc"

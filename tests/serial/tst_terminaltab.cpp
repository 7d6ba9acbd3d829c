// The terminal tab end to end: the tab's port is one end of a socat pair and
// the test holds the other, so every byte crosses a real pseudo-terminal.
#include "Conversions.h"
#include "DialogRecorder.h"
#include "FileSender.h"
#include "FileSizeLimit.h"
#include "PtyLine.h"
#include "PtyPair.h"
#include "ReceiveView.h"
#include "SerialPanel.h"
#include "TerminalTab.h"
#include "TestFiles.h"
#include "TextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Answers the program's dialogs like DialogRecorder, and can run something
// while a dialog is "open" (the real dialogs keep the event loop running).
class ScriptedDialogs {
public:
    std::function<void()> whileOpen;
    QStringList answers;
    QList<Dialogs::Request> requests;

    ScriptedDialogs()
    {
        Dialogs::setResponder([this](const Dialogs::Request &r) {
            requests.append(r);
            if (whileOpen
                && (r.kind == Dialogs::Kind::Question || r.kind == Dialogs::Kind::OpenFile))
                whileOpen();
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~ScriptedDialogs() { Dialogs::setResponder({}); }
    QStringList texts() const
    {
        QStringList out;
        // A file dialog is known by its caption.
        for (const auto &r : requests)
            out << (r.kind == Dialogs::Kind::OpenFile ? r.title : r.text);
        return out;
    }
};
} // namespace

class TestTerminalTab : public QObject {
    Q_OBJECT

    PtyPair m_cable;
    PtyLine m_line; // a device the test reads at its own pace
    QTemporaryDir m_dir;
    TerminalTab *m_tab = nullptr;
    QSerialPort *m_peer = nullptr;

    template <typename T> T *w(const char *name)
    {
        T *widget = m_tab->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QCheckBox *check(const char *name) { return w<QCheckBox>(name); }
    QPushButton *button(const char *name) { return w<QPushButton>(name); }
    QPlainTextEdit *view() { return w<QPlainTextEdit>("uart_recvEdit"); }

    bool openTab(const QString &port = QString())
    {
        QComboBox *box = w<QComboBox>("uart_portBox");
        box->setCurrentIndex(box->findText(port.isEmpty() ? m_cable.endA() : port));
        if (!m_tab->panel()->isOpen())
            button("uart_OpenCloseButton")->click();
        return m_tab->panel()->isOpen();
    }
    void closeTab()
    {
        if (m_tab->panel()->isOpen())
            button("uart_OpenCloseButton")->click();
    }

    // What reaches the test's end of the cable within a short while.
    QByteArray peerReads(int atLeast, int ms = 2000)
    {
        QByteArray got;
        QElapsedTimer t;
        t.start();
        while (got.size() < atLeast && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            m_peer->waitForReadyRead(10);
            got += m_peer->readAll();
        }
        return got;
    }
    // Reads until nothing more comes for quietMs.
    QByteArray peerDrain(int quietMs = 150)
    {
        QByteArray got;
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            QCoreApplication::processEvents();
            m_peer->waitForReadyRead(10);
            const QByteArray b = m_peer->readAll();
            if (!b.isEmpty()) {
                got += b;
                quiet.restart();
            }
        }
        return got;
    }
    // The pieces as they arrive, one per burst.
    QList<QByteArray> peerBursts(int total, int ms = 5000)
    {
        QList<QByteArray> bursts;
        int n = 0;
        QElapsedTimer t;
        t.start();
        while (n < total && t.elapsed() < ms) {
            QCoreApplication::processEvents();
            if (m_peer->waitForReadyRead(10) || m_peer->bytesAvailable()) {
                QTest::qWait(20); // let the rest of a burst come
                const QByteArray b = m_peer->readAll();
                bursts << b;
                n += b.size();
            }
        }
        return bursts;
    }
    void peerWrite(const QByteArray &bytes)
    {
        m_peer->write(bytes);
        m_peer->flush();
        m_peer->waitForBytesWritten(1000);
    }
    QString shown()
    {
        m_tab->receiveView()->flush();
        return view()->toPlainText();
    }
    bool waitForRx(qint64 n)
    {
        QElapsedTimer t;
        t.start();
        while (m_tab->rxCount() < n && t.elapsed() < 3000) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return m_tab->rxCount() >= n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cable.start());
        QVERIFY(m_line.isOpen());
        qputenv("MARLUNE_EXTRA_PORTS", (m_cable.endA() + ':' + m_line.slavePath()).toUtf8());
    }

    void init()
    {
        m_tab = new TerminalTab;
        m_tab->resize(834, 590);
        m_tab->show();
        m_peer = new QSerialPort(m_cable.endB());
        QVERIFY(m_peer->open(QIODevice::ReadWrite));
        m_peer->clear();
    }

    void cleanup()
    {
        delete m_tab;
        m_tab = nullptr;
        delete m_peer;
        m_peer = nullptr;
    }

    void formDefaults_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        const auto row = [](const char *obj, const char *prop, const QVariant &v) {
            QTest::addRow("%s.%s", obj, prop) << QString(obj) << QByteArray(prop) << v;
        };
        row("uart_recvHex_ck", "text", u("16进制显示"));
        row("uart_file_ck", "text", u("接收数据到文件:"));
        row("uart_echo", "toolTip", u("发送的内容都在接收区显示"));
        row("uart_send_clean", "toolTip", u("输入内容都直接发送出去"));
        row("uart_revecho", "text", u("接收回发"));
        row("uart_iserror_check", "checked", true);
        row("uart_is_relink_check", "checked", true);
        row("uart_recvgroup", "title", u("接收区"));
        row("uart_recvEdit", "readOnly", true);
        row("uart_recvEdit", "maximumBlockCount", 800);
        row("tabWidget_2", "currentIndex", 1);
        row("tabWidget_2", "tabShape", int(QTabWidget::Triangular));
        row("uart_sendHex_ck", "toolTip", u("例如输入1A，则发送的数据为0x1A"));
        row("uart_sendtime_ms", "minimum", 1);
        row("uart_sendtime_ms", "maximum", 999999);
        row("uart_sendtime_ms", "value", 1000);
        row("uart_cycletime_ms", "value", 1000);
        row("uart_sendButton_cycle", "text", u("循环发送"));
        row("uart_sendHex_ck10", "toolTip", u("16进制发送"));
        row("uart_file_everynum", "maximum", 99999999);
        row("uart_file_everynum", "value", 0);
        row("uart_file_everytime", "maximum", 999999999);
        row("uart_file_everytime", "value", 1000);
        row("label_9", "toolTip", u("值为0表示一次发送整个文件。"));
        row("plainTextEdit", "plainText",
            u("1.每次发送字节数设为0时表示连续发送整个文件。\n2.发送间隔时间设为0时表示连续发送整个"
              "文件。\n3.支持回显功能。\n"));
    }

    void formDefaults()
    {
        QFETCH(QString, object);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QObject *o = m_tab->findChild<QObject *>(object);
        QVERIFY2(o, qPrintable(object));
        QVariant actual = o->property(property);
        if (actual.userType() != value.userType())
            actual.convert(value.userType());
        QCOMPARE(actual, value);
    }

    // Every text of the tab can be read whole at the window's 9 pt font, on
    // each send page, every item of the boxes included.
    void everyTextReadable()
    {
        QFont small = m_tab->font(); // as the main window sets it
        small.setPointSize(9);
        m_tab->setFont(small);
        auto *pages = w<QTabWidget>("tabWidget_2");
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            QCoreApplication::processEvents();
            const QStringList clipped = clippedTexts(m_tab, {"uart_portBox"});
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
        }
    }

    void sendControlsFollowThePort()
    {
        const QStringList names {"uart_sendButton", "uart_sendButton1", "uart_sendButton10",
            "uart_sendButton_cycle", "uart_sendfile", "uart_sendtimer_ck"};
        for (const QString &n : names)
            QVERIFY2(!m_tab->findChild<QWidget *>(n)->isEnabled(), qPrintable(n));
        QVERIFY(openTab());
        for (const QString &n : names)
            QVERIFY2(m_tab->findChild<QWidget *>(n)->isEnabled(), qPrintable(n));
        closeTab();
        for (const QString &n : names)
            QVERIFY2(!m_tab->findChild<QWidget *>(n)->isEnabled(), qPrintable(n));
    }

    // ---- receive -----------------------------------------------------------

    void receivesTextAndHex_data()
    {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("shown");
        // The zero byte ends the text of its chunk.
        QTest::newRow("text") << false << "He\n";
        QTest::newRow("hex") << true << "48 65 0A 00 41 ";
    }

    void receivesTextAndHex()
    {
        QFETCH(bool, hex);
        QFETCH(QString, shown);
        QVERIFY(openTab());
        check("uart_recvHex_ck")->setChecked(hex);
        peerWrite(QByteArray("\x48\x65\x0A\x00\x41", 5));
        QVERIFY(waitForRx(5));
        QTRY_COMPARE(view()->toPlainText(), shown);
        QCOMPARE(m_tab->rxCount(), qint64(5));
        QCOMPARE(m_tab->txCount(), qint64(0));

        // The next chunk continues where the last one ended.
        peerWrite("\x31\x32");
        QVERIFY(waitForRx(7));
        QCOMPARE(this->shown(), shown + (hex ? "31 32 " : "12"));
    }

    void statisticsAndSendBack()
    {
        QGroupBox *group = w<QGroupBox>("uart_recvgroup");
        m_tab->secondTick(); // counts even while closed
        QCOMPARE(group->title(), u("接收区：共接收0字节，速度0字节/秒。共发送0字节。"));

        QVERIFY(openTab());
        check("uart_revecho")->setChecked(true);
        peerWrite("ping!");
        QCOMPARE(peerReads(5), QByteArray("ping!"));
        QCOMPARE(m_tab->rxCount(), qint64(5));
        QCOMPARE(m_tab->txCount(), qint64(5));
        m_tab->secondTick();
        QCOMPARE(group->title(), u("接收区：共接收5字节，速度5字节/秒。共发送5字节。"));
        m_tab->secondTick();
        QCOMPARE(group->title(), u("接收区：共接收5字节，速度0字节/秒。共发送5字节。"));

        button("uart_recv_cleannumButton")->click();
        check("uart_revecho")->setChecked(false);
        peerWrite("abc");
        QVERIFY(waitForRx(3));
        m_tab->secondTick();
        QCOMPARE(group->title(), u("接收区：共接收3字节，速度3字节/秒。共发送0字节。"));

        // Closing and opening the port keeps the counts.
        closeTab();
        QVERIFY(openTab());
        m_tab->secondTick();
        QCOMPARE(group->title(), u("接收区：共接收3字节，速度0字节/秒。共发送0字节。"));

        QVERIFY(!this->shown().isEmpty());
        button("uart_recv_cleanButton")->click();
        QCOMPARE(view()->toPlainText(), QString());
    }

    void viewKeepsTheNewestLines()
    {
        QVERIFY(openTab());
        QByteArray lines;
        for (int i = 1; i <= 1000; ++i)
            lines += "line " + QByteArray::number(i) + "\n";
        peerWrite(lines);
        QVERIFY(waitForRx(lines.size()));
        this->shown();
        QTextDocument *doc = view()->document();
        QCOMPARE(doc->blockCount(), 800);
        QCOMPARE(doc->firstBlock().text(), QString("line 202"));
        QCOMPARE(doc->lastBlock().previous().text(), QString("line 1000"));
    }

    void viewStaysBoundedInHex()
    {
        QVERIFY(openTab());
        check("uart_recvHex_ck")->setChecked(true);
        const ReceiveBacklog::Limits limits = m_tab->receiveView()->limits();
        QByteArray data;
        for (int i = 0; i < 200000; ++i)
            data.append(char(i * 7 + i / 256));
        peerWrite(data);
        QVERIFY(waitForRx(data.size()));
        const QString text = this->shown();
        QVERIFY2(view()->document()->characterCount() <= limits.maxChars,
            qPrintable(QString::number(view()->document()->characterCount())));
        for (QTextBlock b = view()->document()->firstBlock(); b.isValid(); b = b.next())
            QVERIFY(b.length() - 1 <= limits.maxLineChars);
        // The newest bytes are at the end, nothing lost in between.
        QString tail = text.right(3 * 2000);
        tail.remove('\n');
        QCOMPARE(tail.right(3 * 1500), bytes_to_hex(data.right(1500)));
    }

    // ---- receive to file ---------------------------------------------------

    void receiveToFile_data()
    {
        QTest::addColumn<QString>("typed"); // into uart_fileEdit: "", "file", "missing"
        QTest::addColumn<QByteArray>("before"); // the file's content before
        QTest::addColumn<QStringList>("answers"); // "file" stands for the file's path
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QByteArray>("after");

        const QString appendQ = u("文件非空，是否追加？（确定则追加,取消则覆盖）");
        QTest::newRow("append") << "file" << QByteArray("old|") << QStringList {"yes"}
                                << QStringList {appendQ} << QByteArray("old|during|after");
        QTest::newRow("overwrite") << "file" << QByteArray("old|") << QStringList {""}
                                   << QStringList {appendQ} << QByteArray("during|after");
        QTest::newRow("chosen in the dialog")
            << "" << QByteArray() << QStringList {"file"} << QStringList {u("选择文件")}
            << QByteArray("during|after");
        QTest::newRow("missing, chosen again")
            << "missing" << QByteArray() << QStringList {"yes", "file"}
            << QStringList {u("打开文件失败，是否重新选择文件"), u("选择文件")}
            << QByteArray("during|after");
    }

    void receiveToFile()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, before);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QFETCH(QByteArray, after);
        const QString path
            = m_dir.filePath(QStringLiteral("capture-%1").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(path, before));
        QVERIFY(openTab());

        ScriptedDialogs dialogs;
        for (const QString &a : answers)
            dialogs.answers << (a == "file" ? path : a);
        // Data arrive while the dialogs are open: none of it may be lost.
        bool sentDuring = false;
        dialogs.whileOpen = [&] {
            if (sentDuring)
                return;
            sentDuring = true;
            peerWrite("during|");
            QVERIFY(waitForRx(7));
        };
        w<QLineEdit>("uart_fileEdit")
            ->setText(typed == "file"    ? QDir::toNativeSeparators(path)
                    : typed == "missing" ? m_dir.filePath("missing")
                                         : QString());
        check("uart_file_ck")->setChecked(true);
        QVERIFY(check("uart_file_ck")->isChecked());
        QCOMPARE(dialogs.texts(), asked);
        QCOMPARE(w<QLineEdit>("uart_fileEdit")->text(), QDir::toNativeSeparators(path));

        peerWrite("after");
        QVERIFY(waitForRx(12));
        m_tab->secondTick(); // flushes
        QCOMPARE(readFile(path), after);
        check("uart_file_ck")->setChecked(false);
        peerWrite("+more");
        QVERIFY(waitForRx(17));
        QCOMPARE(readFile(path), after);
        // Shown on screen as well.
        QCOMPARE(this->shown(), QString("during|after+more"));
    }

    void receiveToFileRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("dialog cancelled")
            << QString() << QStringList() << QStringList {u("选择文件")};
        QTest::newRow("choose again declined")
            << "missing" << QStringList() << QStringList {u("打开文件失败，是否重新选择文件")};
        QTest::newRow("cannot open")
            << "missing" << QStringList {"yes", "dir"}
            << QStringList {u("打开文件失败，是否重新选择文件"), u("选择文件"), u("打开文件失败")};
    }

    void receiveToFileRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        ScriptedDialogs dialogs;
        for (const QString &a : answers)
            dialogs.answers << (a == "dir" ? m_dir.path() : a);
        w<QLineEdit>("uart_fileEdit")->setText(typed.isEmpty() ? typed : m_dir.filePath(typed));
        check("uart_file_ck")->setChecked(true);
        QVERIFY(!check("uart_file_ck")->isChecked());
        QCOMPARE(dialogs.texts(), asked);
        if (asked.size() == 3)
            QCOMPARE(dialogs.requests.last().kind, Dialogs::Kind::Critical);
    }

    // The same refusals with the mouse: the box is left ready, and the next
    // session's bytes reach the disk.
    void receiveToFileAfterRefusal_data() { receiveToFileRefused_data(); }
    void receiveToFileAfterRefusal()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        ScriptedDialogs dialogs;
        for (const QString &a : answers)
            dialogs.answers << (a == "dir" ? m_dir.path() : a);
        QVERIFY(openTab());
        QCheckBox *box = check("uart_file_ck");
        const auto click
            = [box] { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); };
        w<QLineEdit>("uart_fileEdit")->setText(typed.isEmpty() ? typed : m_dir.filePath(typed));
        click();
        QVERIFY(!box->isChecked());

        const QString path = m_dir.filePath("after-refusal");
        QVERIFY(writeFile(path, QByteArray()));
        w<QLineEdit>("uart_fileEdit")->setText(path);
        dialogs.answers.clear();
        click();
        QVERIFY(box->isChecked());
        peerWrite("kept");
        QVERIFY(waitForRx(4));
        m_tab->secondTick();
        QCOMPARE(readFile(path), QByteArray("kept"));
        click();
        QVERIFY(!box->isChecked());
    }

    // The disk refuses more bytes, while they stream in or at the second's
    // flush: the user is told why and where, the box clears, what the file
    // took stays, and the view goes on showing everything.
    void receiveToFileWhenTheDiskRefuses_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("sent");
        QTest::newRow("while streaming") << 4096 << 64 * 1024;
        QTest::newRow("at the flush") << 500 << 1000;
    }
    void receiveToFileWhenTheDiskRefuses()
    {
        QFETCH(int, limit);
        QFETCH(int, sent);
        const QString path = m_dir.filePath(QStringLiteral("full-%1").arg(limit));
        QVERIFY(writeFile(path, QByteArray()));
        QVERIFY(openTab());
        ScriptedDialogs dialogs;
        w<QLineEdit>("uart_fileEdit")->setText(path);
        check("uart_file_ck")->setChecked(true);
        QVERIFY(check("uart_file_ck")->isChecked());

        FileSizeLimit full(limit);
        if (!full.isActive())
            QSKIP("no file size limit on this system");
        QByteArray data(sent, 'x');
        for (int i = 0; i < sent; i += 100)
            data[i] = '\n';
        peerWrite(data);
        QVERIFY(waitForRx(sent));
        m_tab->secondTick();

        QVERIFY(!check("uart_file_ck")->isChecked());
        QCOMPARE(dialogs.requests.size(), 1);
        QCOMPARE(dialogs.requests.at(0).kind, Dialogs::Kind::Critical);
        const QString reason = FileSizeLimit::reason();
        QCOMPARE(dialogs.requests.at(0).text,
            u("写入文件失败，已停止接收到文件：%1（%2）")
                .arg(reason, QDir::toNativeSeparators(path)));
        QCOMPARE(readFile(path), data.left(limit));

        peerWrite("after");
        QVERIFY(waitForRx(sent + 5));
        m_tab->secondTick();
        QCOMPARE(dialogs.requests.size(), 1); // told once
        QVERIFY(shown().endsWith(QLatin1String("xxxxafter")));
    }

    // ---- single send -------------------------------------------------------

    void singleSend_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("options"); // h: hex, n: new line, e: echo, c: clear, x: hex view
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("echoed");

        QTest::newRow("text") << "hello"
                              << "" << QByteArray("hello") << "";
        QTest::newRow("two lines") << "a\nb"
                                   << "" << QByteArray("a\nb") << "";
        QTest::newRow("gb18030") << u("中a") << "" << QByteArray("\xD6\xD0\x61") << "";
        QTest::newRow("new line") << "at"
                                  << "n" << QByteArray("at\r\n") << "";
        QTest::newRow("hex") << "1A"
                             << "h" << QByteArray("\x1A") << "";
        QTest::newRow("hex, new line") << "1A"
                                       << "hn" << QByteArray("\x1A\r\n") << "";
        QTest::newRow("hex pairs") << "01 ab CD"
                                   << "h" << QByteArray("\x01\xAB\xCD") << "";
        QTest::newRow("hex, nothing valid, new line") << "zz"
                                                      << "hn" << QByteArray("\r\n") << "";
        QTest::newRow("echo") << "Hi"
                              << "e" << QByteArray("Hi") << "Hi";
        QTest::newRow("echo as text in hex view") << "Hi"
                                                  << "ex" << QByteArray("Hi") << "Hi";
        QTest::newRow("echo of hex input") << "41 42"
                                           << "he" << QByteArray("AB") << "AB";
        QTest::newRow("echo with new line") << "ok"
                                            << "en" << QByteArray("ok\r\n") << "ok\n";
        QTest::newRow("clear after") << "bye"
                                     << "c" << QByteArray("bye") << "";
    }

    void singleSend()
    {
        QFETCH(QString, typed);
        QFETCH(QString, options);
        QFETCH(QByteArray, sent);
        QFETCH(QString, echoed);
        QVERIFY(openTab());
        auto *editor = w<QPlainTextEdit>("uart_sendEdit");
        editor->setPlainText(typed);
        check("uart_sendHex_ck")->setChecked(options.contains('h'));
        check("uart_sendnewline_ck")->setChecked(options.contains('n'));
        check("uart_echo")->setChecked(options.contains('e'));
        check("uart_send_clean")->setChecked(options.contains('c'));
        check("uart_recvHex_ck")->setChecked(options.contains('x'));

        button("uart_sendButton")->click();
        QCOMPARE(peerDrain(), sent);
        QCOMPARE(m_tab->txCount(), qint64(sent.size()));
        QCOMPARE(this->shown(), echoed);
        QCOMPARE(editor->toPlainText(), options.contains('c') ? QString() : typed);
    }

    void singleSendDoesNothingWhenItCannot()
    {
        DialogRecorder dialogs;
        auto *editor = w<QPlainTextEdit>("uart_sendEdit");
        editor->setPlainText("x");
        QVERIFY(QMetaObject::invokeMethod(m_tab, "on_uart_sendButton_clicked")); // port closed
        QVERIFY(openTab());
        editor->clear();
        button("uart_sendButton")->click();
        QCOMPARE(peerDrain(), QByteArray());
        QCOMPARE(m_tab->txCount(), qint64(0));
        QVERIFY(dialogs.requests().isEmpty());
    }

    void echoGoesWhereTheCursorIs()
    {
        QVERIFY(openTab());
        peerWrite("old text");
        QVERIFY(waitForRx(8));
        QCOMPARE(this->shown(), QString("old text"));
        QTextCursor c = view()->textCursor();
        c.setPosition(3); // a click after "old"
        view()->setTextCursor(c);
        check("uart_echo")->setChecked(true);
        w<QPlainTextEdit>("uart_sendEdit")->setPlainText("!");
        button("uart_sendButton")->click();
        QCOMPARE(view()->toPlainText(), QString("old! text"));
        QCOMPARE(view()->textCursor().position(), view()->document()->characterCount() - 1);
    }

    void timedSend()
    {
        QVERIFY(openTab());
        auto *period = w<QSpinBox>("uart_sendtime_ms");
        period->setValue(999999);
        w<QPlainTextEdit>("uart_sendEdit")->setPlainText("T");
        check("uart_sendtimer_ck")->setChecked(true);
        QCOMPARE(peerDrain(200), QByteArray());
        // A new period applies at once.
        period->setValue(20);
        QVERIFY(peerReads(3).startsWith("TTT"));
        check("uart_sendtimer_ck")->setChecked(false);
        peerDrain(50);
        QCOMPARE(peerDrain(200), QByteArray());

        // With "clear after sending" the second tick finds nothing to send.
        check("uart_send_clean")->setChecked(true);
        const qint64 tx = m_tab->txCount();
        check("uart_sendtimer_ck")->setChecked(true);
        QCOMPARE(peerReads(1), QByteArray("T"));
        QCOMPARE(peerDrain(200), QByteArray());
        QCOMPARE(m_tab->txCount(), tx + 1);
    }

    void timedSendPausesWhileClosed()
    {
        QVERIFY(openTab());
        w<QSpinBox>("uart_sendtime_ms")->setValue(20);
        w<QPlainTextEdit>("uart_sendEdit")->setPlainText("T");
        check("uart_sendtimer_ck")->setChecked(true);
        QVERIFY(!peerReads(1).isEmpty());
        closeTab();
        peerDrain(50);
        const qint64 tx = m_tab->txCount();
        QTest::qWait(200);
        QCOMPARE(m_tab->txCount(), tx);
        QVERIFY(check("uart_sendtimer_ck")->isChecked());
        QVERIFY(openTab());
        QVERIFY(!peerReads(1).isEmpty());
    }

    // A line slower than the timer: 1000 bytes every 1 ms (slower than the
    // line even when a loaded machine fires the timer only now and then)
    // against a device that reads at the pace of 115200 baud (11520
    // bytes/s), or not at all. The port's queue stays within one send, the
    // skipped ticks are counted and shown, and stopping ends the ticks
    // without taking back what was already handed over.
    void timerFasterThanTheLine_data()
    {
        QTest::addColumn<bool>("cyclic");
        QTest::addColumn<int>("pace"); // bytes per second the device reads
        QTest::newRow("timed, 115200 baud reader") << false << 11520;
        QTest::newRow("timed, reader reads nothing") << false << 0;
        QTest::newRow("cyclic, 115200 baud reader") << true << 11520;
    }
    void timerFasterThanTheLine()
    {
        QFETCH(bool, cyclic);
        QFETCH(int, pace);
        QVERIFY(openTab(m_line.slavePath()));
        m_line.read(1 << 20); // nothing left over from an earlier test
        QByteArray message;
        for (int i = 0; i < 1000; ++i)
            message += char('0' + i % 10);
        QPushButton *cycle = button("uart_sendButton_cycle");
        if (cyclic) {
            for (int r = 1; r <= 10; ++r)
                w<QLineEdit>(("uart_sendEdit" + QByteArray::number(r)).constData())
                    ->setText(QString::fromLatin1(message));
            w<QSpinBox>("uart_cycletime_ms")->setValue(1);
            cycle->click();
        } else {
            w<QPlainTextEdit>("uart_sendEdit")->setPlainText(QString::fromLatin1(message));
            w<QSpinBox>("uart_sendtime_ms")->setValue(1);
            check("uart_sendtimer_ck")->setChecked(true);
        }

        // Long enough for the kernel's buffers to fill at this pace.
        QSerialPort *port = m_tab->panel()->port();
        qint64 received = 0, mostQueued = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000 || m_tab->skippedTicks() < 50) {
            if (clock.elapsed() > 30000)
                QFAIL(qPrintable(
                    QString("no tick was ever skipped; %1 bytes sent").arg(m_tab->txCount())));
            QTest::qWait(10);
            mostQueued = qMax(mostQueued, port->bytesToWrite());
            received += m_line.read(int(pace * clock.elapsed() / 1000 - received)).size();
        }
        QVERIFY2(mostQueued <= message.size(), qPrintable(QString::number(mostQueued)));
        QVERIFY(received <= m_tab->txCount());
        m_tab->secondTick();
        QVERIFY2(w<QGroupBox>("uart_recvgroup")
                     ->title()
                     .contains(u("跳过%1次。").arg(m_tab->skippedTicks())),
            qPrintable(w<QGroupBox>("uart_recvgroup")->title()));

        if (cyclic)
            cycle->click();
        else
            check("uart_sendtimer_ck")->setChecked(false);
        // No tick sends any more; what was handed over before still goes
        // out, and the device, now reading everything, gets exactly what the
        // title counts as sent.
        for (QElapsedTimer quiet; !quiet.isValid() || quiet.elapsed() < 500;) {
            QTest::qWait(20);
            const int n = m_line.read(1 << 20).size();
            if (!quiet.isValid() || n > 0)
                quiet.start();
            received += n;
        }
        QVERIFY(m_tab->panel()->isOpen());
        QCOMPARE(port->bytesToWrite(), qint64(0));
        m_tab->secondTick();
        const QString title = w<QGroupBox>("uart_recvgroup")->title();
        qInfo("counted %lld, arrived %lld", m_tab->txCount(), received);
        QVERIFY2(title.contains(u("共发送%1字节。待发送0字节").arg(received)), qPrintable(title));
        button("uart_recv_cleannumButton")->click();
        QCOMPARE(m_tab->skippedTicks(), qint64(0));
    }

    // A file sent whole into a device that reads at the pace of 115200 baud
    // while a timed or cyclic send runs; the repeat is stopped, or the port
    // closed, with most of the file still on its way. A stopped repeat costs
    // the file nothing, and the title counts as sent exactly what reaches
    // the device.
    void sentCountIsWhatArrives_data()
    {
        QTest::addColumn<QString>("repeat"); // timed, cyclic
        QTest::addColumn<bool>("closePort"); // else the repeat is stopped
        QTest::newRow("timed send stopped") << "timed" << false;
        QTest::newRow("cyclic send stopped") << "cyclic" << false;
        QTest::newRow("port closed") << "timed" << true;
    }
    void sentCountIsWhatArrives()
    {
        QFETCH(QString, repeat);
        QFETCH(bool, closePort);
        const int pace = 11520;
        QVERIFY(openTab(m_line.slavePath()));
        m_line.read(1 << 20); // nothing left over from an earlier test
        QByteArray file;
        for (int i = 0; file.size() < 24 * 1024; ++i)
            file += QByteArray::number(i) + ',';
        const QString path = m_dir.filePath("long.txt");
        QVERIFY(writeFile(path, file));
        w<QLineEdit>("uart_sendfileEdit")->setText(path);

        // The repeat sends R; while the file waits in the port its ticks pass.
        QByteArray arrived;
        const auto readAtPace = [&](int ms) {
            QElapsedTimer clock;
            clock.start();
            const int start = arrived.size();
            while (clock.elapsed() < ms) {
                QTest::qWait(10);
                arrived
                    += m_line.read(int(pace * clock.elapsed() / 1000) - (arrived.size() - start));
            }
        };
        if (repeat == "cyclic") {
            w<QLineEdit>("uart_sendEdit1")->setText("R");
            w<QSpinBox>("uart_cycletime_ms")->setValue(5);
            button("uart_sendButton_cycle")->click();
        } else {
            w<QPlainTextEdit>("uart_sendEdit")->setPlainText("R");
            w<QSpinBox>("uart_sendtime_ms")->setValue(5);
            check("uart_sendtimer_ck")->setChecked(true);
        }
        readAtPace(200);
        QVERIFY(arrived.contains('R'));
        button("uart_sendfile")->click();
        readAtPace(300);

        if (closePort)
            closeTab();
        else if (repeat == "cyclic")
            button("uart_sendButton_cycle")->click();
        else
            check("uart_sendtimer_ck")->setChecked(false);
        // The device now reads everything, until nothing more comes.
        for (QElapsedTimer quiet; !quiet.isValid() || quiet.elapsed() < 500;) {
            QTest::qWait(20);
            const QByteArray b = m_line.read(1 << 20);
            if (!quiet.isValid() || !b.isEmpty())
                quiet.start();
            arrived += b;
        }
        qInfo("counted %lld, arrived %d", m_tab->txCount(), arrived.size());
        if (closePort)
            QVERIFY(file.startsWith(arrived.mid(arrived.indexOf(file.left(8)))));
        else
            QVERIFY2(arrived.contains(file),
                qPrintable(QString("%1 of the file's %2 bytes arrived")
                               .arg(arrived.size() - arrived.count('R'))
                               .arg(file.size())));
        m_tab->secondTick();
        const QString title = w<QGroupBox>("uart_recvgroup")->title();
        QVERIFY2(title.contains(u("共发送%1字节。").arg(arrived.size())), qPrintable(title));
        // The R sent before the file are not the file's.
        const int fileArrived = arrived.size() - arrived.indexOf(file.left(8));
        QTRY_COMPARE(w<QLabel>("uart_sendfile_progress")->text(),
            u(closePort ? "发送中止：%1/%2字节" : "发送完毕：%1/%2字节")
                .arg(fileArrived)
                .arg(file.size()));
    }

    // A file larger than the kernel holds, sent into a device that reads at
    // 115200 baud or not at all. The label counts what left the port: while
    // the rest waits there the transfer runs on (a second send is refused,
    // with the same count), and a closed port ends it at what reached the
    // device.
    void fileProgressIsWhatArrives_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("pause");
        QTest::addColumn<int>("pace"); // bytes per second the device reads
        QTest::addColumn<bool>("closePort"); // else the device then reads the rest
        QTest::newRow("whole, 115200 baud reader, port closed") << 0 << 1000 << 11520 << true;
        QTest::newRow("whole, reader reads nothing, port closed") << 0 << 1000 << 0 << true;
        QTest::newRow("chunks faster than the line, port closed") << 4096 << 20 << 11520 << true;
        QTest::newRow("whole, read to the end") << 0 << 1000 << 11520 << false;
    }
    void fileProgressIsWhatArrives()
    {
        QFETCH(int, chunk);
        QFETCH(int, pause);
        QFETCH(int, pace);
        QFETCH(bool, closePort);
        QVERIFY(openTab(m_line.slavePath()));
        m_line.read(1 << 20); // nothing left over from an earlier test
        QByteArray file;
        for (int i = 0; file.size() < 100 * 1024; ++i)
            file += QByteArray::number(i) + ',';
        const QString path = m_dir.filePath("large.txt");
        QVERIFY(writeFile(path, file));
        w<QLineEdit>("uart_sendfileEdit")->setText(path);
        w<QSpinBox>("uart_file_everynum")->setValue(chunk);
        w<QSpinBox>("uart_file_everytime")->setValue(pause);
        auto *label = w<QLabel>("uart_sendfile_progress");

        DialogRecorder dialogs;
        button("uart_sendfile")->click();
        QByteArray arrived;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000) {
            QTest::qWait(10);
            arrived += m_line.read(int(pace * clock.elapsed() / 1000) - arrived.size());
        }
        button("uart_sendfile")->click();
        QCOMPARE(dialogs.requests().size(), 1);
        const QRegularExpressionMatch running
            = QRegularExpression(u("^正在发送：(\\d+)/%1字节$").arg(file.size()))
                  .match(label->text());
        QVERIFY2(running.hasMatch(), qPrintable(label->text()));
        const int written = running.captured(1).toInt();
        QVERIFY2(arrived.size() <= written && written < file.size(),
            qPrintable(QString("%1 arrived, %2 written").arg(arrived.size()).arg(written)));
        QVERIFY2(
            dialogs.texts().first().contains(u("已发送%1/%2字节").arg(written).arg(file.size())),
            qPrintable(dialogs.texts().first()));

        if (closePort)
            closeTab();
        for (QElapsedTimer quiet; !quiet.isValid() || quiet.elapsed() < 500;) {
            QTest::qWait(20);
            const QByteArray b = m_line.read(1 << 20);
            if (!quiet.isValid() || !b.isEmpty())
                quiet.start();
            arrived += b;
        }
        if (closePort) {
            QVERIFY(arrived.size() < file.size());
            QVERIFY(file.startsWith(arrived));
        } else {
            QCOMPARE(arrived, file);
        }
        QTRY_COMPARE(label->text(),
            u(closePort ? "发送中止：%1/%2字节" : "发送完毕：%1/%2字节")
                .arg(arrived.size())
                .arg(file.size()));
    }

    // ---- multi-send and cycle ----------------------------------------------

    void rowSend_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("options"); // n: new line, c: clear
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("row 1 text") << 1 << "r1" << false << "" << QByteArray("r1");
        QTest::newRow("row 7 hex, new line")
            << 7 << "0d 0a 7f" << true << "n" << QByteArray("\r\n\x7F\r\n");
        QTest::newRow("row 10 clears itself") << 10 << "last" << false << "c" << QByteArray("last");
    }

    void rowSend()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, hex);
        QFETCH(QString, options);
        QFETCH(QByteArray, sent);
        QVERIFY(openTab());
        const QByteArray n = QByteArray::number(row);
        auto *edit = w<QLineEdit>(("uart_sendEdit" + n).constData());
        edit->setText(typed);
        w<QPlainTextEdit>("uart_sendEdit")->setPlainText("single editor stays");
        check(("uart_sendHex_ck" + n).constData())->setChecked(hex);
        check("uart_sendnewline_ck")->setChecked(options.contains('n'));
        check("uart_send_clean")->setChecked(options.contains('c'));
        button(("uart_sendButton" + n).constData())->click();
        QCOMPARE(peerDrain(), sent);
        QCOMPARE(edit->text(), options.contains('c') ? QString() : typed);
        QCOMPARE(w<QPlainTextEdit>("uart_sendEdit")->toPlainText(), QString("single editor stays"));
    }

    void cycleSendsRowsInTurn()
    {
        QVERIFY(openTab());
        w<QLineEdit>("uart_sendEdit1")->setText("1");
        w<QLineEdit>("uart_sendEdit3")->setText("3");
        w<QSpinBox>("uart_cycletime_ms")->setValue(999999); // ticks driven by hand below
        QPushButton *cycle = button("uart_sendButton_cycle");
        cycle->click();
        QCOMPARE(cycle->text(), u("停止"));

        // Each tick sends one row, empty rows included, and greys it.
        QByteArray expected;
        for (int tick = 1; tick <= 11; ++tick) {
            const int row = (tick - 1) % 10 + 1;
            // As between real ticks, the port hands what it holds to the line.
            QTRY_COMPARE(m_tab->panel()->port()->bytesToWrite(), qint64(0));
            QVERIFY(QMetaObject::invokeMethod(m_tab, "uart_cycletimeout"));
            if (row == 1 || row == 3)
                expected += QByteArray::number(row);
            QTRY_COMPARE(m_tab->txCount(), qint64(expected.size()));
            for (int r = 1; r <= 10; ++r) {
                const QByteArray name = "uart_sendEdit" + QByteArray::number(r);
                QCOMPARE(w<QLineEdit>(name.constData())->isEnabled(), r != row);
            }
        }
        QCOMPARE(peerReads(3), QByteArray("131"));

        cycle->click();
        QCOMPARE(cycle->text(), u("循环发送"));
        for (int r = 1; r <= 10; ++r)
            QVERIFY(
                w<QLineEdit>(("uart_sendEdit" + QByteArray::number(r)).constData())->isEnabled());

        // The timer drives the same turns, the first one period after the start.
        // A busy machine may let the next turn out before the first three are
        // read: the order is what counts.
        w<QSpinBox>("uart_cycletime_ms")->setValue(10);
        cycle->click();
        const QByteArray turns = peerReads(3);
        QVERIFY2(turns.startsWith("131"), turns.constData());
        cycle->click();
    }

    // ---- file send ---------------------------------------------------------

    void fileInChunks()
    {
        const QString path = m_dir.filePath("ten.bin");
        QVERIFY(writeFile(path, "0123456789"));
        QVERIFY(openTab());
        w<QLineEdit>("uart_sendfileEdit")->setText(QDir::toNativeSeparators(path));
        w<QSpinBox>("uart_file_everynum")->setValue(4);
        w<QSpinBox>("uart_file_everytime")->setValue(300);
        check("uart_echo")->setChecked(true);

        DialogRecorder dialogs;
        button("uart_sendfile")->click();
        QVERIFY(m_tab->fileSender()->isRunning());
        // Handed to the port, not yet written by it.
        QCOMPARE(w<QLabel>("uart_sendfile_progress")->text(), u("正在发送：0/10字节"));
        // A second click while it runs is refused: no second reader of the file.
        button("uart_sendfile")->click();
        QCOMPARE(dialogs.requests().size(), 1);
        QVERIFY(dialogs.texts().first().contains(u("正在发送文件")));

        const QList<QByteArray> bursts = peerBursts(10);
        QCOMPARE(bursts, (QList<QByteArray> {"0123", "4567", "89"}));
        QTRY_VERIFY(!m_tab->fileSender()->isRunning());
        QCOMPARE(w<QLabel>("uart_sendfile_progress")->text(), u("发送完毕：10/10字节"));
        QCOMPARE(m_tab->txCount(), qint64(10));
        QCOMPARE(this->shown(), QString("0123456789"));
        QCOMPARE(peerDrain(), QByteArray());
    }

    void wholeFile_data()
    {
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("pause");
        QTest::newRow("chunk 0") << 0 << 1000;
        QTest::newRow("pause 0") << 4 << 0;
        QTest::newRow("chunk 10") << 10 << 1000;
        QTest::newRow("chunk larger") << 99 << 1000;
    }

    void wholeFile()
    {
        QFETCH(int, chunk);
        QFETCH(int, pause);
        const QString path = m_dir.filePath("ten.bin");
        QVERIFY(writeFile(path,
            QByteArray("01234\x00"
                       "6789",
                10)));
        QVERIFY(openTab());
        w<QLineEdit>("uart_sendfileEdit")->setText(path);
        w<QSpinBox>("uart_file_everynum")->setValue(chunk);
        w<QSpinBox>("uart_file_everytime")->setValue(pause);
        check("uart_sendnewline_ck")->setChecked(true); // not applied to files
        check("uart_echo")->setChecked(true);
        button("uart_sendfile")->click();
        QCOMPARE(peerBursts(10),
            QList<QByteArray> {QByteArray("01234\x00"
                                          "6789",
                10)});
        QCOMPARE(m_tab->txCount(), qint64(10));
        QCOMPARE(this->shown(), QString("01234")); // echo stops at the zero byte
        QTRY_VERIFY(!m_tab->fileSender()->isRunning());
        QCOMPARE(w<QLabel>("uart_sendfile_progress")->text(), u("发送完毕：10/10字节"));
    }

    void fileRefused_data()
    {
        QTest::addColumn<QString>("typed"); // "empty" names an empty file
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("asked");
        const QString missing = u("文件不存在，取消发送");
        QTest::newRow("empty file")
            << "empty" << QStringList() << QStringList {u("文件为空，取消发送")};
        QTest::newRow("nothing chosen")
            << "" << QStringList() << QStringList {u("选择文件"), missing};
        QTest::newRow("missing, not chosen again")
            << "missing" << QStringList()
            << QStringList {u("文件不存在，是否重新选择文件"), missing};
        QTest::newRow("missing, chosen again, cannot open")
            << "missing" << QStringList {"yes", "nowhere"}
            << QStringList {
                   u("文件不存在，是否重新选择文件"), u("选择文件"), u("打开文件失败，取消发送")};
    }

    void fileRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QStringList, asked);
        QVERIFY(writeFile(m_dir.filePath("empty"), QByteArray()));
        QVERIFY(openTab());
        ScriptedDialogs dialogs;
        for (const QString &a : answers)
            dialogs.answers << (a == "nowhere" ? m_dir.filePath("nowhere") : a);
        w<QLineEdit>("uart_sendfileEdit")->setText(typed.isEmpty() ? typed : m_dir.filePath(typed));
        button("uart_sendfile")->click();
        QCOMPARE(dialogs.texts(), asked);
        QCOMPARE(dialogs.requests.last().kind, Dialogs::Kind::Critical);
        QCOMPARE(dialogs.requests.last().title, u("错误"));
        QCOMPARE(peerDrain(), QByteArray());
        QCOMPARE(m_tab->txCount(), qint64(0));
    }

    void openFileButtonFillsThePath()
    {
        const QString path = m_dir.filePath("picked");
        QVERIFY(writeFile(path, "x"));
        ScriptedDialogs dialogs;
        dialogs.answers << m_dir.filePath("not-there") << path;
        auto *edit = w<QLineEdit>("uart_sendfileEdit");
        edit->setText("keep");
        button("uart_openfile")->click();
        QCOMPARE(edit->text(), QString("keep"));
        button("uart_openfile")->click();
        QCOMPARE(edit->text(), QDir::toNativeSeparators(path));
        QCOMPARE(dialogs.requests.first().title, u("选择文件"));
    }

    // Every file dialog of the tab lists a file without a dot in its name
    // (firmware images often have none), as the real dialog shows it.
    void fileDialogsListEveryFile()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("firmware"), "x"));
        QVERIFY(writeFile(dir.filePath("notes.txt"), "x"));
        QStringList filters;
        Dialogs::setResponder([&](const Dialogs::Request &r) {
            if (r.kind == Dialogs::Kind::OpenFile)
                filters << r.filter;
            return r.kind == Dialogs::Kind::Question ? QStringLiteral("yes") : QString();
        });
        QVERIFY(openTab());
        button("uart_openfile")->click();
        button("uart_sendfile")->click(); // no path yet
        w<QLineEdit>("uart_sendfileEdit")->setText(dir.filePath("gone"));
        button("uart_sendfile")->click(); // missing: choose again
        check("uart_file_ck")->setChecked(true); // no path yet
        w<QLineEdit>("uart_fileEdit")->setText(dir.filePath("gone"));
        check("uart_file_ck")->setChecked(true); // missing: choose again
        Dialogs::setResponder({});
        QCOMPARE(filters.size(), 5);

        filters.removeDuplicates();
        for (const QString &filter : qAsConst(filters)) {
            QFileDialog dialog(nullptr, u("选择文件"), dir.path(), filter);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.show();
            auto *list = dialog.findChild<QListView *>("listView");
            QVERIFY(list);
            QStringList shown;
            const auto listed = [&] {
                shown.clear();
                const QModelIndex root = list->rootIndex();
                for (int i = 0; i < list->model()->rowCount(root); ++i)
                    shown << list->model()->index(i, 0, root).data().toString();
                shown.sort();
                return shown;
            };
            QTRY_COMPARE(listed(), (QStringList {"firmware", "notes.txt"}));
        }
    }

    void closingThePortEndsTheTransfer()
    {
        const QString path = m_dir.filePath("ten.bin");
        QVERIFY(writeFile(path, "0123456789"));
        QVERIFY(openTab());
        w<QLineEdit>("uart_sendfileEdit")->setText(path);
        w<QSpinBox>("uart_file_everynum")->setValue(2);
        w<QSpinBox>("uart_file_everytime")->setValue(200);
        button("uart_sendfile")->click();
        QCOMPARE(peerReads(2), QByteArray("01"));
        closeTab();
        QVERIFY(!m_tab->fileSender()->isRunning());
        QCOMPARE(w<QLabel>("uart_sendfile_progress")->text(), u("发送中止：2/10字节"));
        QVERIFY(openTab());
        QCOMPARE(peerDrain(500), QByteArray());
        QCOMPARE(m_tab->txCount(), qint64(2));
    }
};

QTEST_MAIN(TestTerminalTab)
#include "tst_terminaltab.moc"

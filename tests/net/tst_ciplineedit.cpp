// The four-field address editor as a user types into it: moving on from a
// full field, "." and Tab, the range notice, and text()/setText().
#include "CIPLineEdit.h"
#include "DialogRecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// Each test works on a fresh editor, because QtTest calls init before and cleanup after every test
// and every data row, so focus, field texts and recorded notices never carry over from one row to
// the next.
class TestCIPLineEdit : public QObject {
    Q_OBJECT

    CIPLineEdit *m_edit = nullptr;
    // Created before the editor in init and deleted after it in cleanup; the tests read its
    // requests() to check the kind, title and text of each notice the editor raises.
    DialogRecorder *m_dialogs = nullptr;

    QLineEdit *field(int n) const
    {
        // Looks fields up by object name, so only n from 1 to 4 finds one; children() checks all
        // four exist before the other tests dereference the result.
        return m_edit->findChild<QLineEdit *>(QStringLiteral("m_pLED_IP%1").arg(n));
    }
    QStringList fields() const
    {
        // Lists the parts left to right, in the same order as the expected lists in
        // setTextAndText_data.
        return {field(1)->text(), field(2)->text(), field(3)->text(), field(4)->text()};
    }
    // Gives field n the focus the way a user does: a click into it.
    void clickInto(int n)
    {
        // QTRY_VERIFY polls because the focus change from the click arrives through the event
        // loop.
        QTest::mouseClick(field(n), Qt::LeftButton);
        QTRY_VERIFY(field(n)->hasFocus());
    }
    QString rangeNotice(const QString &value, int maximum) const
    {
        // Builds the expected notice for a refused value and the top of its range: the value, the
        // fixed text, then the maximum.
        return value + QString::fromUtf8("不是有效项，请指定 1-") + QString::number(maximum)
            + QString::fromUtf8("之间的值.");
    }

private slots:
    void init()
    {
        m_dialogs = new DialogRecorder;
        m_edit = new CIPLineEdit;
        m_edit->resize(200, 30);
        m_edit->show();
        m_edit->activateWindow();
        // Keyboard focus, and so every hasFocus() check, only works once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(m_edit));
    }
    void cleanup()
    {
        delete m_edit;
        delete m_dialogs;
    }

    void children()
    {
        for (int n = 1; n <= 4; ++n) {
            QVERIFY(field(n));
            QCOMPARE(field(n)->property("index").toInt(), n);
            // Every field starts at "1", so a new editor reads 1.1.1.1.
            QCOMPARE(field(n)->text(), QStringLiteral("1"));
            QVERIFY(!field(n)->hasFrame());
        }
        for (int n = 1; n <= 3; ++n) {
            auto *dot = m_edit->findChild<QLabel *>(QStringLiteral("m_LbDot%1").arg(n));
            QVERIFY(dot);
            QCOMPARE(dot->text(), QStringLiteral("."));
        }
        QVERIFY(field(1)->hasFocus());
        QCOMPARE(m_edit->text(), QStringLiteral("1.1.1.1"));
    }

    // Typed keys into one field, what the field holds afterwards, which field
    // has the focus, and the range notice shown (empty: none).
    void typing_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<int>("focusAfter");
        QTest::addColumn<QString>("notice");

        QTest::newRow("192 moves on") << 1 << "192"
                                      << "192" << 2 << "";
        QTest::newRow("two digits stay") << 1 << "19"
                                         << "19" << 1 << "";
        // The first field is capped at 223, not 255: typing 300 leaves 223, raises one notice, and
        // focus still moves on to field 2.
        QTest::newRow("300 over 223") << 1 << "300"
                                      << "223" << 2 << "300|223";
        QTest::newRow("223 is allowed") << 1 << "223"
                                        << "223" << 2 << "";
        // The last field is capped at 255 and keeps the focus, since there is no field after it.
        QTest::newRow("256 in the last field") << 4 << "256"
                                               << "255" << 4 << "256|255";
        QTest::newRow("255 in field 2") << 2 << "255"
                                        << "255" << 3 << "";
        // Only digits are accepted, so of "a1b" just "1" is kept.
        QTest::newRow("letters refused") << 3 << "a1b"
                                         << "1" << 3 << "";
        QTest::newRow("fourth digit refused") << 4 << "1234"
                                              << "123" << 4 << "";
        QTest::newRow("zero passes") << 2 << "0"
                                     << "0" << 2 << "";
    }
    void typing()
    {
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(QString, fieldText);
        QFETCH(int, focusAfter);
        QFETCH(QString, notice);

        clickInto(start);
        // Selecting first makes the typed keys replace the starting "1" rather than add to it.
        field(start)->selectAll();
        QTest::keyClicks(field(start), keys);

        QCOMPARE(field(start)->text(), fieldText);
        QVERIFY(field(focusAfter)->hasFocus());
        if (focusAfter != start)
            QCOMPARE(field(focusAfter)->selectedText(), field(focusAfter)->text());
        if (notice.isEmpty()) {
            QVERIFY(m_dialogs->requests().isEmpty());
        } else {
            // The notice column packs value and maximum as "value|max", e.g. "256|255" gives value
            // 256 and maximum 255.
            const QStringList n = notice.split('|');
            QCOMPARE(m_dialogs->requests().size(), 1);
            const Dialogs::Request r = m_dialogs->requests().first();
            QCOMPARE(r.kind, Dialogs::Kind::Information);
            QCOMPARE(r.title, QString::fromUtf8("提示"));
            QCOMPARE(r.text, rangeNotice(n.at(0), n.at(1).toInt()));
        }
    }

    // "." and Tab jump one field on from the current field, never type into
    // it and never leave the editor; they do nothing in an empty field or
    // in the last one.
    void dotAndTab_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("dot") << int(Qt::Key_Period);
        QTest::newRow("tab") << int(Qt::Key_Tab);
    }
    void dotAndTab()
    {
        QFETCH(int, key);
        auto press = [&](int n) { QTest::keyClick(field(n), Qt::Key(key), Qt::NoModifier); };

        clickInto(1);
        field(1)->setText(QStringLiteral("10"));
        press(1);
        QVERIFY(field(2)->hasFocus());
        QCOMPARE(field(1)->text(), QStringLiteral("10"));
        // The jump selects the next field's whole text, here its starting "1".
        QCOMPARE(field(2)->selectedText(), QStringLiteral("1"));
        press(2);
        press(3);
        QVERIFY(field(4)->hasFocus());
        // In the last field the key is swallowed: focus stays and no "." is typed.
        press(4);
        QVERIFY(field(4)->hasFocus());
        QCOMPARE(field(4)->text(), QStringLiteral("1"));

        clickInto(2);
        field(2)->clear();
        // In an empty field the key does nothing, and text() reports that field as 0, giving
        // 10.0.1.1.
        press(2);
        QVERIFY(field(2)->hasFocus());
        QCOMPARE(field(2)->text(), QString());
        QCOMPARE(m_edit->text(), QStringLiteral("10.0.1.1"));
    }

    void setTextAndText_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("notices");

        QTest::newRow("plain") << "10.0.0.1" << QStringList {"10", "0", "0", "1"} << "10.0.0.1"
                               << 0;
        // The fields keep the leading zeros as given, while text() drops them.
        QTest::newRow("leading zeros")
            << "192.168.007.001" << QStringList {"192", "168", "007", "001"} << "192.168.7.1" << 0;
        QTest::newRow("first part 224")
            << "224.1.2.3" << QStringList {"223", "1", "2", "3"} << "223.1.2.3" << 1;
        // Only the first part is capped at 223; the other parts accept 255, and the whole call
        // raises just one notice.
        QTest::newRow("first part 255")
            << "255.255.255.255" << QStringList {"223", "255", "255", "255"} << "223.255.255.255"
            << 1;
        QTest::newRow("extra parts ignored")
            << "1.2.3.4.5" << QStringList {"1", "2", "3", "4"} << "1.2.3.4" << 0;
        // From the damaged first part only the digit "1" survives, and no notice is raised.
        QTest::newRow("damaged part left out")
            << "1\r\nx\u00ff.2.3.4" << QStringList {"1", "2", "3", "4"} << "1.2.3.4" << 0;
        // An empty part stays empty in its field but reads as 0 in text().
        QTest::newRow("empty first part")
            << ".2.3.4" << QStringList {"", "2", "3", "4"} << "0.2.3.4" << 0;
    }
    void setTextAndText()
    {
        QFETCH(QString, address);
        QFETCH(QStringList, fields);
        QFETCH(QString, text);
        QFETCH(int, notices);

        m_edit->setText(address);
        QCOMPARE(this->fields(), fields);
        QCOMPARE(m_edit->text(), text);
        QCOMPARE(m_dialogs->requests().size(), notices);
    }

    void fieldsEnabled()
    {
        m_edit->setFieldsEnabled(false);
        for (QWidget *w : m_edit->findChildren<QWidget *>())
            QVERIFY(!w->isEnabled());
        QVERIFY(m_edit->isEnabled());
        m_edit->setFieldsEnabled(true);
        for (QWidget *w : m_edit->findChildren<QWidget *>())
            QVERIFY(w->isEnabled());
    }
};

// QTEST_MAIN creates the QApplication that widgets need and runs every private slot as a test.
QTEST_MAIN(TestCIPLineEdit)
#include "tst_ciplineedit.moc"

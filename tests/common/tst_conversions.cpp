#include "Conversions.h"
#include "DialogRecorder.h"

#include <QTime>
#include <QtTest>

class TestConversions : public QObject
{
    Q_OBJECT
private slots:
    void hexToBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("pairs with blanks and cases") << "01 AB cd" << QByteArray("\x01\xAB\xCD", 3);
        QTest::newRow("lone last digit dropped") << "1A2B3" << QByteArray("\x1A\x2B", 2);
        QTest::newRow("blank inside a pair") << "1 2" << QByteArray();
        QTest::newRow("stops at invalid pair") << "12 3G 45" << QByteArray("\x12", 1);
        QTest::newRow("mixed case") << "0a0B" << QByteArray("\x0A\x0B", 2);
        QTest::newRow("line break where a pair starts") << "41\n42" << QByteArray("A");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("blanks only") << "   " << QByteArray();
        QTest::newRow("non-ASCII stops") << QString::fromUtf8("41中42") << QByteArray("A");
        QTest::newRow("zero and FF") << "00 ff" << QByteArray("\x00\xFF", 2);
    }
    void hexToBytes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(hex_to_bytes(text), bytes);
    }

    void bytesToHex_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing blank") << QByteArray("\x0A\x0B", 2) << "0A 0B ";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("terminal example") << QByteArray("He\n\0A", 5) << "48 65 0A 00 41 ";
        QTest::newRow("high bytes") << QByteArray("\x80\xFF", 2) << "80 FF ";
    }
    void bytesToHex()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(bytes_to_hex(bytes), text);
    }

    void hexRoundTripOfEveryByte()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QCOMPARE(hex_to_bytes(bytes_to_hex(all)), all);
    }

    void text_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("cut at zero") << QByteArray("A\0B", 3) << "A";
        QTest::newRow("GB18030 two bytes") << QByteArray("\xD6\xD0" "a") << QString::fromUtf8("中a");
        QTest::newRow("GB18030 four bytes") << QByteArray("\x81\x30\x81\x30") << QString(QChar(0x80));
        QTest::newRow("line breaks kept") << QByteArray("a\r\nb") << "a\r\nb";
    }
    void text()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(bytes_to_text(bytes), text);
        if (!bytes.contains('\0'))
            QCOMPARE(text_to_bytes(text), bytes);
    }

    void splitCharacterIsNotReassembled()
    {
        const QByteArray zhong("\xD6\xD0");
        QVERIFY(bytes_to_text(zhong.left(1)) + bytes_to_text(zhong.mid(1)) != QString::fromUtf8("中"));
    }

    void timeStamp()
    {
        QCOMPARE(time_stamp(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
        QCOMPARE(time_stamp(QTime(23, 59, 0)), QStringLiteral("23:59:00"));
        QCOMPARE(time_stamp().size(), 8);
    }

    void errorBoxTitles()
    {
        DialogRecorder dialogs;
        error_box(QStringLiteral("写入失败"));
        error_box(QStringLiteral("x"), QStringLiteral("出错啦！"));
        QCOMPARE(dialogs.requests().size(), 2);
        QCOMPARE(dialogs.requests().at(0).kind, Dialogs::Kind::Critical);
        QCOMPARE(dialogs.requests().at(0).title, QString::fromUtf8("错误"));
        QCOMPARE(dialogs.requests().at(0).text, QString::fromUtf8("写入失败"));
        QCOMPARE(dialogs.requests().at(1).title, QString::fromUtf8("出错啦！"));
    }
};

QTEST_MAIN(TestConversions)
#include "tst_conversions.moc"

#include "SoftCfg.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

void putInt32(QByteArray &b, int offset, qint32 v)
{
    for (int k = 0; k < 4; ++k)
        b[offset + k] = char((quint32(v) >> (8 * k)) & 0xff);
}

void putBytes(QByteArray &b, int offset, std::initializer_list<int> bytes)
{
    for (int v : bytes)
        b[offset++] = char(v);
}

QByteArray validHeader(QByteArray b)
{
    putInt32(b, 0, 115);
    return b;
}

} // namespace

// The settings record without a window.
class TestSoftCfg : public QObject {
    Q_OBJECT
private slots:
    // A file put together byte by byte from the record's layout.
    void readsAHandMadeFile()
    {
        QByteArray b(332, '\0');
        putInt32(b, 0, 115);
        putInt32(b, 4, 160);
        putInt32(b, 8, -3);
        putBytes(b, 12, {2, 0, 1, 3, 5, 4});
        putBytes(b, 18, {3, 5, 1, 2, 0, 0x77, 6, 0, 1, 1, 2, 1, 4, 7});
        putBytes(b, 32, {1, 0, 2, 0, 0, 0, 0, 0xff});
        for (int k = 0; k < 8; ++k)
            b.replace(40 + 32 * k, 3, "ch" + QByteArray::number(k + 1));
        b.replace(40 + 32, 5, QByteArray::fromHex("cbd9b6c800")); // 速度
        b.replace(40 + 32 * 7, 32, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"); // no zero in the field
        putBytes(b, 296, {3, 0, 2, 1});
        putInt32(b, 300, 8080);
        putInt32(b, 304, 70000);
        b.replace(308, 13, QByteArray("192.168.1.20\0", 13));

        const auto c = SoftCfg::decode(b);
        QVERIFY(c);
        QCOMPARE(c->imgW, 160);
        QCOMPARE(c->imgH, -3);
        QCOMPARE(c->tabOrder, (std::array<quint8, 6> {2, 0, 1, 3, 5, 4}));
        QVERIFY(c->tabOrderIsPermutation());
        QCOMPARE(c->currentTab, quint8(3));
        QCOMPARE(c->uart, (SoftCfg::PortIndexes {5, 1, 2, 0}));
        QCOMPARE(c->car, (SoftCfg::PortIndexes {6, 0, 1, 1}));
        QCOMPARE(c->carImgBox, quint8(2));
        QCOMPARE(c->carCcdNum, quint8(1));
        QCOMPARE(c->carWareNum, quint8(4));
        QCOMPARE(c->carWareType, quint8(7));
        QCOMPARE(c->waveChecked,
            (std::array<bool, 8> {true, false, true, false, false, false, false, true}));
        QCOMPARE(c->waveNames[0], QString("ch1"));
        QCOMPARE(c->waveNames[1], QString::fromUtf8("速度"));
        QCOMPARE(c->waveNames[6], QString("ch7"));
        QCOMPARE(c->waveNames[7], QString("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
        QCOMPARE(c->gsm, (SoftCfg::PortIndexes {3, 0, 2, 1}));
        QCOMPARE(c->gsmLocalPort, 8080);
        QCOMPARE(c->gsmPort, 70000);
        QCOMPARE(c->gsmIp, QString("192.168.1.20"));

        // Written again, the record is the same but for what the writer
        // normalises: the reserved byte, check bytes as 1, a name cut to 31.
        QByteArray expected = b;
        expected[23] = 0;
        expected[34] = 1;
        expected[39] = 1;
        expected[40 + 32 * 7 + 31] = 0;
        QCOMPARE(c->encode(), expected);
    }

    void ignoresOtherFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = validHeader(QByteArray(332, '\0'));
        QTest::newRow("331 bytes") << good.left(331);
        QTest::newRow("333 bytes") << good + '\0';
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("115 big-endian") << QByteArray::fromHex("00000073") + good.mid(4);
        QTest::newRow("format 116") << QByteArray::fromHex("74000000") + good.mid(4);
    }
    void ignoresOtherFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!SoftCfg::decode(bytes));
    }

    void namesCutBetweenCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        const QString ascii40 = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
        const QString cjk = QString::fromUtf8("通道");
        const QString fourByte = QString::fromUtf8("𠀀"); // four bytes in GB18030
        QTest::newRow("31 bytes kept") << ascii40.left(31) << ascii40.left(31);
        QTest::newRow("40 ASCII") << ascii40 << ascii40.left(31);
        QTest::newRow("two-byte characters") << cjk.repeated(10) << cjk.repeated(7) + cjk.left(1);
        QTest::newRow("odd start") << "a" + cjk.repeated(10) << "a" + cjk.repeated(7) + cjk.left(1);
        QTest::newRow("two-byte at the edge") << "ab" + cjk.repeated(10) << "ab" + cjk.repeated(7);
        QTest::newRow("four-byte characters") << fourByte.repeated(10) << fourByte.repeated(7);
        QTest::newRow("four-byte at the edge")
            << "abcd" + fourByte.repeated(8) << "abcd" + fourByte.repeated(6);
        QTest::newRow("zero inside") << QString("ab") + QChar(0) + "cd"
                                     << "ab";
    }
    void namesCutBetweenCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        SoftCfg c;
        c.waveNames[3] = name;
        c.gsmIp = name;
        const auto back = SoftCfg::decode(c.encode());
        QVERIFY(back);
        QCOMPARE(back->waveNames[3], stored);
        QVERIFY(SoftCfg::cutText(name, 31).size() <= 31);
        QVERIFY(SoftCfg::cutText(name, 23).size() <= 23);
        QVERIFY(stored.startsWith(back->gsmIp));
    }

    void tabOrder_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<bool>("valid");
        QTest::newRow("creation order") << QByteArray::fromHex("000102030405") << true;
        QTest::newRow("GSM first") << QByteArray::fromHex("020001030405") << true;
        QTest::newRow("reversed") << QByteArray::fromHex("050403020100") << true;
        QTest::newRow("twice the same") << QByteArray::fromHex("000001030405") << false;
        QTest::newRow("page 6") << QByteArray::fromHex("000102030406") << false;
        QTest::newRow("all zero") << QByteArray(6, '\0') << false;
        QTest::newRow("255") << QByteArray::fromHex("ff0102030405") << false;
    }
    void tabOrder()
    {
        QFETCH(QByteArray, order);
        QFETCH(bool, valid);
        QByteArray b = validHeader(QByteArray(332, '\0'));
        b.replace(12, 6, order);
        QCOMPARE(SoftCfg::decode(b)->tabOrderIsPermutation(), valid);
    }

    // Records of random bytes: read within bounds, and written back as
    // records of the same shape.
    void randomRecords()
    {
        QRandomGenerator random(20261216);
        for (int n = 0; n < 20000; ++n) {
            QByteArray b(332, '\0');
            for (char &c : b)
                c = char(random.bounded(256));
            if (n % 2)
                b.replace(12, 6, QByteArray::fromHex("050403020100"));
            const auto c = SoftCfg::decode(validHeader(b));
            QVERIFY(c);
            std::array<quint8, 6> sorted = c->tabOrder;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(
                c->tabOrderIsPermutation(), sorted == (std::array<quint8, 6> {0, 1, 2, 3, 4, 5}));
            for (const QString &name : c->waveNames)
                QVERIFY(name.size() <= 32);
            const QByteArray again = c->encode();
            QCOMPARE(again.size(), 332);
            QVERIFY(SoftCfg::decode(again));
        }
    }
};

QTEST_GUILESS_MAIN(TestSoftCfg)
#include "tst_softcfg.moc"

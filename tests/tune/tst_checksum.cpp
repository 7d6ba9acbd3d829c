// The checksums against the catalogue's check values, Modbus's own example
// and the byte orders they go out in.
#include "Checksum.h"

#include <QtTest>

using Kind = Checksum::Kind;
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(ByteOrder)

class TestChecksum : public QObject {
    Q_OBJECT

private slots:
    void catalogue_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("check");
        QTest::addColumn<int>("size");
        // Check values of "123456789" from the CRC catalogue; Sum8 and XOR8
        // worked out by hand (0x1DD mod 256, 0x31).
        QTest::newRow("sum8") << Kind::Sum8 << "Sum8"
                              << "sum8" << 0xDDu << 1;
        QTest::newRow("xor8") << Kind::Xor8 << "XOR8"
                              << "xor8" << 0x31u << 1;
        QTest::newRow("crc8") << Kind::Crc8 << "CRC-8"
                              << "crc8" << 0xF4u << 1;
        QTest::newRow("modbus") << Kind::Crc16Modbus << "CRC-16/MODBUS"
                                << "crc16modbus" << 0x4B37u << 2;
        QTest::newRow("ccitt-false") << Kind::Crc16CcittFalse << "CRC-16/CCITT-FALSE"
                                     << "crc16ccitt" << 0x29B1u << 2;
        QTest::newRow("xmodem") << Kind::Crc16Xmodem << "CRC-16/XMODEM"
                                << "crc16xmodem" << 0x31C3u << 2;
        QTest::newRow("crc32") << Kind::Crc32 << "CRC-32"
                               << "crc32" << 0xCBF43926u << 4;
    }
    void catalogue()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(quint32, check);
        QFETCH(int, size);
        QCOMPARE(Checksum::compute(kind, QByteArrayLiteral("123456789")), check);
        QCOMPARE(Checksum::size(kind), size);
        QCOMPARE(Checksum::displayName(kind), name);
        const Checksum::Algorithm *a = Checksum::find(kind);
        QVERIFY(a);
        QCOMPARE(a->check, check);
        QCOMPARE(QString::fromLatin1(a->key), key);
        Kind back = Kind::None;
        QVERIFY(Checksum::fromKey(key.toLatin1(), &back));
        QCOMPARE(back, kind);
        // Each computation starts afresh.
        QCOMPARE(Checksum::compute(kind, QByteArrayLiteral("123456789")), check);
    }

    void everyAlgorithmListedOnce()
    {
        QSet<int> kinds;
        for (const Checksum::Algorithm *a = Checksum::begin(); a != Checksum::end(); ++a)
            kinds.insert(int(a->kind));
        QCOMPARE(kinds.size(), 7);
        QVERIFY(!kinds.contains(int(Kind::None)));
        QCOMPARE(Checksum::size(Kind::None), 0);
        QCOMPARE(Checksum::of(Kind::None, "abc", ByteOrder::Little), QByteArray());
    }

    // What goes on the wire: Modbus's own example and each order.
    void onTheWire_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QByteArray>("wire");
        const QByteArray modbus = QByteArray::fromHex("0103000A0002");
        const QByteArray digits("123456789");
        QTest::newRow("modbus example")
            << modbus << "crc16modbus" << QByteArray::fromHex("0103000A0002E409");
        QTest::newRow("modbus high first")
            << modbus << "crc16modbus:be" << QByteArray::fromHex("0103000A000209E4");
        QTest::newRow("ccitt high first")
            << digits << "crc16ccitt" << digits + QByteArray::fromHex("29B1");
        QTest::newRow("ccitt low first")
            << digits << "crc16ccitt:le" << digits + QByteArray::fromHex("B129");
        QTest::newRow("xmodem") << digits << "crc16xmodem" << digits + QByteArray::fromHex("31C3");
        QTest::newRow("crc32 low first")
            << digits << "crc32" << digits + QByteArray::fromHex("2639F4CB");
        QTest::newRow("crc32 high first")
            << digits << "crc32:be" << digits + QByteArray::fromHex("CBF43926");
        QTest::newRow("sum8") << digits << "sum8" << digits + QByteArray::fromHex("DD");
        QTest::newRow("sum8 order means nothing")
            << digits << "sum8:be" << digits + QByteArray::fromHex("DD");
        QTest::newRow("none") << digits << "none" << digits;
        QTest::newRow("empty data") << QByteArray() << "crc16modbus" << QByteArray::fromHex("FFFF");
    }
    void onTheWire()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, choice);
        QFETCH(QByteArray, wire);
        Checksum::Choice c;
        QVERIFY(Checksum::Choice::fromKey(choice.toLatin1(), &c));
        QCOMPARE(c.apply(data).toHex(' '), wire.toHex(' '));
        // The key written back reads as the same choice.
        Checksum::Choice again;
        QVERIFY(Checksum::Choice::fromKey(c.key(), &again));
        QVERIFY(again == c);
        QCOMPARE(again.apply(data), wire);
    }

    void unknownKeys()
    {
        Checksum::Choice c = Checksum::Choice::of(Kind::Crc32);
        for (const char *key :
            {"", "crc", "CRC32", "crc16", "crc32:", "crc32:xe", "crc32:le:be", ":le", "none:le"})
            QVERIFY2(!Checksum::Choice::fromKey(key, &c), key);
        // A refused key changes nothing.
        QVERIFY(c == Checksum::Choice::of(Kind::Crc32));
    }
};

QTEST_GUILESS_MAIN(TestChecksum)
#include "tst_checksum.moc"

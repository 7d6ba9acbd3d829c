// The parameter panel's frames and pacing: the bytes a board at the far end
// of a pseudo-terminal receives for each type, and how many frames a drag
// across a slider's range puts on the line.
#include "ParameterSender.h"
#include "PtyPair.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QtTest>

#include <cfloat>

using Type = TuneParameter::Type;
Q_DECLARE_METATYPE(Type)
Q_DECLARE_METATYPE(ByteOrder)

namespace {

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// The program's port with the sender writing to it, and the board's end.
struct Rig {
    PtyPair pty;
    QSerialPort port;
    QSerialPort board;
    ParameterSender sender;
    QByteArray received; // at the board

    bool start()
    {
        if (!pty.start())
            return false;
        port.setPortName(pty.endA());
        board.setPortName(pty.endB());
        if (!port.open(QIODevice::ReadWrite) || !board.open(QIODevice::ReadWrite))
            return false;
        QObject::connect(&board, &QSerialPort::readyRead, [this] { received += board.readAll(); });
        sender.setWriter(
            [this](const QByteArray &b, QString *) { return port.write(b) == b.size(); });
        return true;
    }
};

TuneParameter parameter(Type type, ByteOrder order, double min, double max, quint32 id = 7)
{
    TuneParameter p;
    p.name = QStringLiteral("Kp");
    p.type = type;
    p.order = order;
    p.min = min;
    p.max = max;
    p.id = id;
    p.value = p.normalized(0);
    return p;
}

ParameterSet setOf(const QVector<TuneParameter> &parameters, const ParameterFrame &frame = {})
{
    ParameterSet set;
    set.frame = frame;
    set.parameters = parameters;
    return set;
}

} // namespace

class TestParameterSender : public QObject {
    Q_OBJECT

private slots:
    // Each type at its range's ends and at a negative value, through the
    // default car frame 03 FC id value FC 03.
    void typesOnTheWire_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<ByteOrder>("order");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("valueBytes");
        const auto le = ByteOrder::Little;
        const auto be = ByteOrder::Big;
        QTest::newRow("int8 min") << Type::Int8 << le << -128.0 << hex("80");
        QTest::newRow("int8 max") << Type::Int8 << le << 127.0 << hex("7F");
        QTest::newRow("int8 -1") << Type::Int8 << le << -1.0 << hex("FF");
        QTest::newRow("uint8 min") << Type::UInt8 << le << 0.0 << hex("00");
        QTest::newRow("uint8 max") << Type::UInt8 << le << 255.0 << hex("FF");
        QTest::newRow("uint8 -5 is its min") << Type::UInt8 << le << -5.0 << hex("00");
        QTest::newRow("int16 le min") << Type::Int16 << le << -32768.0 << hex("0080");
        QTest::newRow("int16 le max") << Type::Int16 << le << 32767.0 << hex("FF7F");
        QTest::newRow("Kp = -1 as int16 le") << Type::Int16 << le << -1.0 << hex("FFFF");
        QTest::newRow("int16 be -2") << Type::Int16 << be << -2.0 << hex("FFFE");
        QTest::newRow("int16 2.5 rounds away from 0") << Type::Int16 << be << 2.5 << hex("0003");
        QTest::newRow("int16 -2.5") << Type::Int16 << be << -2.5 << hex("FFFD");
        QTest::newRow("uint16 be min") << Type::UInt16 << be << 0.0 << hex("0000");
        QTest::newRow("uint16 be max") << Type::UInt16 << be << 65535.0 << hex("FFFF");
        QTest::newRow("uint16 be 258") << Type::UInt16 << be << 258.0 << hex("0102");
        QTest::newRow("int32 le min") << Type::Int32 << le << -2147483648.0 << hex("00000080");
        QTest::newRow("int32 le max") << Type::Int32 << le << 2147483647.0 << hex("FFFFFF7F");
        QTest::newRow("int32 le -1000") << Type::Int32 << le << -1000.0 << hex("18FCFFFF");
        QTest::newRow("int32 be -1000") << Type::Int32 << be << -1000.0 << hex("FFFFFC18");
        QTest::newRow("uint32 be min") << Type::UInt32 << be << 0.0 << hex("00000000");
        QTest::newRow("uint32 be max") << Type::UInt32 << be << 4294967295.0 << hex("FFFFFFFF");
        QTest::newRow("uint32 le") << Type::UInt32 << le << 16909060.0 << hex("04030201");
        QTest::newRow("float le min") << Type::Float << le << double(-FLT_MAX) << hex("FFFF7FFF");
        QTest::newRow("float le max") << Type::Float << le << double(FLT_MAX) << hex("FFFF7F7F");
        QTest::newRow("float le -1.5") << Type::Float << le << -1.5 << hex("0000C0BF");
        QTest::newRow("float be 0.1") << Type::Float << be << 0.1 << hex("3DCCCCCD");
    }
    void typesOnTheWire()
    {
        QFETCH(Type, type);
        QFETCH(ByteOrder, order);
        QFETCH(double, value);
        QFETCH(QByteArray, valueBytes);
        Rig rig;
        QVERIFY(rig.start());
        rig.sender.setParameters(setOf(
            {parameter(type, order, TuneParameter::lowest(type), TuneParameter::highest(type))}));
        const QByteArray frame = hex("03FC07") + valueBytes + hex("FC03");
        rig.sender.setValue(0, value);
        QTRY_COMPARE(rig.received.toHex(' '), frame.toHex(' '));
        // "Send all" sends the value again, as it is.
        rig.sender.sendAll();
        QTRY_COMPARE(rig.received.toHex(' '), (frame + frame).toHex(' '));
    }

    // A frame of another protocol: header, a two-byte id high byte first,
    // the value, a Modbus CRC over everything before it, a footer.
    void otherFrame()
    {
        Rig rig;
        QVERIFY(rig.start());
        ParameterFrame frame;
        frame.header = hex("0106");
        frame.idBytes = 2;
        frame.idOrder = ByteOrder::Big;
        frame.checksum = Checksum::Choice::of(Checksum::Kind::Crc16Modbus);
        frame.footer.clear();
        TuneParameter p = parameter(Type::UInt16, ByteOrder::Big, 0, 1000, 1);
        rig.sender.setParameters(setOf({p}, frame));
        rig.sender.setValue(0, 3);
        // Modbus "write single register 1 = 3": 01 06 00 01 00 03, CRC 98 0B.
        QTRY_COMPARE(rig.received.toHex(' '), QByteArray("01 06 00 01 00 03 98 0b"));
    }

    // Two sliders dragged across their ranges for 2 s, a change every 5 ms:
    // the board gets at most one frame per parameter per 50 ms, each a whole
    // frame, in order, and the last one of each carries the final value.
    void dragAcrossRange()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.sender.setParameters(setOf({parameter(Type::Int16, ByteOrder::Little, -1000, 1000, 1),
            parameter(Type::Int16, ByteOrder::Little, -1000, 1000, 2)}));
        QElapsedTimer clock;
        clock.start();
        QTimer drag;
        int tick = 0;
        const int ticks = 400;
        QObject::connect(&drag, &QTimer::timeout, [&] {
            ++tick;
            rig.sender.setValue(0, -1000 + 2000.0 * tick / ticks);
            rig.sender.setValue(1, 1000 - 2000.0 * tick / ticks);
            if (tick == ticks)
                drag.stop();
        });
        drag.setTimerType(Qt::PreciseTimer);
        drag.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(!drag.isActive(), 30000);
        // Everything held has gone out within one interval after the drag.
        QTest::qWait(3 * ParameterSender::kMinIntervalMs);
        const qint64 elapsed = clock.elapsed();
        QTRY_COMPARE(rig.received.size() % 7, 0);
        QTest::qWait(100);

        QMap<int, QVector<qint16>> values;
        for (int at = 0; at < rig.received.size(); at += 7) {
            const QByteArray f = rig.received.mid(at, 7);
            QVERIFY2(
                f.startsWith(hex("03FC")) && f.endsWith(hex("FC03")), f.toHex(' ').constData());
            values[quint8(f.at(2))] << qint16(quint8(f.at(3)) | quint8(f.at(4)) << 8);
        }
        QCOMPARE(values.keys(), (QList<int> {1, 2}));
        const qint64 bound = elapsed / ParameterSender::kMinIntervalMs + 1;
        for (int id : {1, 2}) {
            const QVector<qint16> &v = values[id];
            qInfo("parameter %d: %d frames in %lld ms (bound %lld)", id, v.size(), elapsed, bound);
            QVERIFY(v.size() >= 2);
            QVERIFY(v.size() <= bound);
            QCOMPARE(v.last(), qint16(id == 1 ? 1000 : -1000));
            for (int i = 1; i < v.size(); ++i)
                QVERIFY(id == 1 ? v.at(i) > v.at(i - 1) : v.at(i) < v.at(i - 1));
        }
    }

    // The pacing itself, on a clock the test moves: a change every 5 ms for
    // 2 s goes out at 0, 50, ..., 2000 ms, each time with the newest value.
    void pacerOnAMovedClock()
    {
        SendPacer pacer(50);
        QVector<qint64> sentAt;
        int latest = -1;
        QVector<int> sentValues;
        for (qint64 now = 0; now <= 2100; ++now) {
            for (int key : pacer.takeDue(now)) {
                QCOMPARE(key, 0);
                sentAt << now;
                sentValues << latest;
            }
            if (now % 5 == 0 && now < 2000) {
                latest = int(now);
                if (pacer.offer(0, now)) {
                    sentAt << now;
                    sentValues << latest;
                }
            }
        }
        QCOMPARE(sentAt.size(), 41);
        for (int i = 0; i < sentAt.size(); ++i)
            QCOMPARE(sentAt.at(i), 50 * i);
        QCOMPARE(sentValues.first(), 0);
        QCOMPARE(sentValues.at(1), 45);
        QCOMPARE(sentValues.last(), 1995);
        QCOMPARE(pacer.nextDue(), -1);
        // A change after a quiet spell goes at once; keys are paced apart.
        QVERIFY(pacer.offer(0, 5000));
        QVERIFY(pacer.offer(1, 5001));
        QVERIFY(!pacer.offer(0, 5010));
        QCOMPARE(pacer.nextDue(), 5050);
        pacer.sentNow(0, 5020); // "send all"
        QCOMPARE(pacer.nextDue(), -1);
        QVERIFY(!pacer.offer(0, 5030));
        QCOMPARE(pacer.nextDue(), 5070);
        pacer.drop(0);
        QCOMPARE(pacer.nextDue(), -1);
    }

    // A value the board already has is not sent again, and a held value
    // that went back to it is dropped; a failed write is reported and
    // tried again at the next change.
    void onlyChangesGo()
    {
        ParameterSender sender;
        QVector<QByteArray> frames;
        bool refuse = false;
        sender.setWriter([&](const QByteArray &b, QString *error) {
            if (refuse) {
                *error = "端口未打开";
                return false;
            }
            frames << b;
            return true;
        });
        QStringList failures;
        connect(&sender, &ParameterSender::writeFailed, [&](const QString &r) { failures << r; });
        sender.setParameters(setOf({parameter(Type::Int8, ByteOrder::Little, -100, 100, 1)}));
        QCOMPARE(sender.setValue(0, 5.4), 5.0);
        QCOMPARE(sender.setValue(0, 5.2), 5.0); // the same on the wire
        QCOMPARE(frames.size(), 1);
        sender.setValue(0, 6); // held
        sender.setValue(0, 5); // back: nothing to send
        QTest::qWait(3 * ParameterSender::kMinIntervalMs);
        QCOMPARE(frames, (QVector<QByteArray> {hex("03FC0105FC03")}));
        QCOMPARE(sender.setValue(0, 1000), 100.0);
        QCOMPARE(frames.last(), hex("03FC0164FC03"));

        refuse = true;
        QTest::qWait(ParameterSender::kMinIntervalMs);
        sender.setValue(0, 7);
        QTRY_COMPARE(failures, QStringList {"端口未打开"});
        refuse = false;
        sender.setValue(0, 7);
        QTRY_COMPARE(frames.last(), hex("03FC0107FC03"));
        QCOMPARE(sender.parameters().parameters.at(0).value, 7.0);
    }
};

QTEST_GUILESS_MAIN(TestParameterSender)
#include "tst_parametersender.moc"

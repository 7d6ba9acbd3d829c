// The send sequence and parameter files: what a file written by hand means,
// that what the program writes reads back the same, and that a damaged file
// yields one message naming its line and nothing else.
#include "ParameterSet.h"
#include "SendSequence.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

const char kSequence[] = "marlune-sequence 1\n"
                         "# ask the modem, then its signal quality\n"
                         "send \"AT\\r\"\n"
                         "wait \"OK\" 1s\n"
                         "\n"
                         "send \"AT+CSQ\\r\"\n"
                         "  wait \"+CSQ:\" 1000ms  \n"
                         "pause 200\n"
                         "sendhex 01 03 000A 00 02 crc16modbus\n"
                         "waithex 01 03 04 500\n"
                         "send \"\\x01\\\"\\\\ 你好\\t\" sum8\n"
                         "sendhex 01 02 crc32:be\n"
                         "loop 5\n";

const char kParameters[]
    = "marlune-parameters 1\n"
      "# the car's speed loop\n"
      "param name=\"Kp\" id=1 type=int16 order=le min=-1000 max=1000 step=1 value=-1\n"
      "param name=\"速度 \\\"max\\\"\" id=2 type=float min=0 max=3.5 step=0.05 value=1.5\n"
      "param name=\"flags\" id=3 type=uint8 max=255 min=0\n"
      "frame header=AA55 idbytes=2 idorder=be checksum=sum8 covers=body footer=none\n";

} // namespace

class TestTuneFiles : public QObject {
    Q_OBJECT

private slots:
    void sequenceAsWritten()
    {
        QString error;
        const std::optional<SendSequence> seq = SendSequence::parse(kSequence, &error);
        QVERIFY2(seq, qPrintable(error));
        using S = SequenceStep;
        const QVector<S> expected {S::send("AT\r"), S::wait("OK", 1000), S::send("AT+CSQ\r"),
            S::wait("+CSQ:", 1000), S::pause(200),
            S::sendHex(hex("0103000A0002"), Checksum::Choice::of(Checksum::Kind::Crc16Modbus)),
            S::waitHex(hex("010304"), 500),
            S::send(QByteArray("\x01\"\\ \xC4\xE3\xBA\xC3\t"),
                Checksum::Choice::of(Checksum::Kind::Sum8)),
            S::sendHex(hex("0102"), {Checksum::Kind::Crc32, ByteOrder::Big})};
        QCOMPARE(seq->steps.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(seq->steps.at(i) == expected.at(i), qPrintable(seq->steps.at(i).text()));
        QCOMPARE(seq->loops, 5);
        // Lines as the file counts them, for messages.
        QCOMPARE(seq->steps.at(0).line, 3);
        QCOMPARE(seq->steps.at(3).line, 7);
        QCOMPARE(seq->steps.at(5).wireBytes(), hex("0103000A0002E409"));
        // CRC-32 of 01 02 is B6CC4292, here high byte first.
        QCOMPARE(seq->steps.at(8).wireBytes(), hex("0102B6CC4292"));
    }

    // What the program writes reads back as the same sequence, text and
    // bytes of every kind included.
    void sequenceRoundTrip()
    {
        QString error;
        SendSequence seq = *SendSequence::parse(kSequence, &error);
        seq.steps << SequenceStep::send(QByteArray("\xFF\x00\x80 raw", 7))
                  << SequenceStep::wait(QByteArray("\r\n> "), 5000)
                  << SequenceStep::send(
                         QByteArray("\xC4\xE3\xFF")) // a character, then a stray byte
                  << SequenceStep::pause(0);
        for (int loops : {1, 7, SendSequence::kForever}) {
            seq.loops = loops;
            const QByteArray text = seq.format();
            const std::optional<SendSequence> again = SendSequence::parse(text, &error);
            QVERIFY2(again, qPrintable(error + '\n' + QString::fromUtf8(text)));
            QVERIFY2(*again == seq, text.constData());
        }
        // Text stays readable where it can.
        QVERIFY(seq.format().contains("send \"\\x01\\\"\\\\ 你好\\t\" sum8\n"));
        QVERIFY(seq.format().contains("send \"\\xFF\\x00\\x80 raw\"\n"));
        QVERIFY(seq.format().contains("wait \"\\r\\n> \" 5s\n"));
    }

    void sequenceFileOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("modem.seq");
        QString error;
        const SendSequence seq = *SendSequence::parse(kSequence, &error);
        QVERIFY2(seq.writeFile(path, &error), qPrintable(error));
        const std::optional<SendSequence> back = SendSequence::readFile(path, &error);
        QVERIFY2(back && *back == seq, qPrintable(error));
        // Windows line ends and a byte order mark, as editors there save it.
        QByteArray crlf = QByteArray("\xEF\xBB\xBF") + QByteArray(kSequence).replace("\n", "\r\n");
        QVERIFY(writeBytes(path, crlf));
        QVERIFY2(SendSequence::readFile(path, &error) == seq, qPrintable(error));

        QVERIFY(!SendSequence::readFile(dir.filePath("missing.seq"), &error));
        QVERIFY2(error.startsWith("无法打开文件："), qPrintable(error));
        QVERIFY(writeBytes(path, QByteArray(SendSequence::kMaxFileBytes + 1, '#')));
        QVERIFY(!SendSequence::readFile(path, &error));
        QCOMPARE(error, QString("文件太大（1048577 字节，最多 1048576 字节）"));
        // A folder that cannot take the file: the message, and no file.
        QVERIFY(!seq.writeFile(dir.filePath("no/such/dir/x.seq"), &error));
        QVERIFY2(error.startsWith("无法写入文件："), qPrintable(error));
    }

    void damagedSequence_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        const QByteArray head = "marlune-sequence 1\n";
        QTest::newRow("empty file") << QByteArray() << "第一行应是 \"marlune-sequence 1\"";
        QTest::newRow("no first line")
            << QByteArray("send \"AT\\r\"\n") << "第一行应是 \"marlune-sequence 1\"";
        QTest::newRow("parameter file")
            << QByteArray(kParameters) << "第一行应是 \"marlune-sequence 1\"";
        QTest::newRow("later version") << QByteArray("marlune-sequence 2\nsend \"AT\"\n")
                                       << "文件格式版本 2 不受支持（本程序读版本 1）";
        QTest::newRow("only comments") << head + "# nothing\n\n"
                                       << "文件里没有步骤";
        QTest::newRow("unknown step") << head + "send \"AT\\r\"\n\nsned \"AT\"\n"
                                      << "第 4 行：不认识的步骤：sned（可用 send sendhex wait "
                                         "waithex pause loop）";
        QTest::newRow("text without quotes") << head + "send AT\\r\n"
                                             << "第 2 行：文字应写在双引号里：AT\\r";
        QTest::newRow("quote left open") << head + "wait \"OK 1s\n"
                                         << "第 2 行：引号没有闭合";
        QTest::newRow("unknown escape")
            << head + "send \"a\\qb\"\n"
            << "第 2 行：未知的转义 \\q（可用 \\r \\n \\t \\\" \\\\ \\xNN）";
        QTest::newRow("short hex escape") << head + "send \"\\x4\"\n"
                                          << "第 2 行：\\x 后面应是两位十六进制数字";
        QTest::newRow("lone backslash") << head + "send \"ab\\\"\n"
                                        << "第 2 行：引号没有闭合";
        QTest::newRow("quote inside") << head + "send \"a\"b\"\n"
                                      << "第 2 行：引号没有闭合";
        QTest::newRow("empty text") << head + "send \"\"\n"
                                    << "第 2 行：没有要发送的字节";
        QTest::newRow("text and more")
            << head + "send \"AT\" \"x\"\n"
            << "第 2 行：不认识的校验：\"x\"（可用 sum8 xor8 crc8 "
               "crc16modbus crc16ccitt crc16xmodem crc32，可加 :le 或 :be）";
        QTest::newRow("unknown checksum")
            << head + "sendhex 01 02 crc17\n"
            << "第 2 行：不认识的校验：crc17（可用 sum8 xor8 crc8 "
               "crc16modbus crc16ccitt crc16xmodem crc32，可加 :le 或 :be）";
        QTest::newRow("odd hex") << head + "sendhex 01 2 03\n"
                                 << "第 2 行：sendhex 后面应是成对的十六进制数字，最后可跟校验";
        QTest::newRow("checksum only")
            << head + "sendhex crc8\n"
            << "第 2 行：sendhex 后面应是成对的十六进制数字，最后可跟校验";
        QTest::newRow("wait without time") << head + "wait \"OK\"\n"
                                           << "第 2 行：wait 的最后应是等待时间（如 500、500ms 或 "
                                              "2s，最多 24 小时）";
        QTest::newRow("waithex without pattern") << head + "waithex 500\n"
                                                 << "第 2 行：waithex 的最后应是等待时间（如 500、"
                                                    "500ms 或 2s，最多 24 小时）";
        QTest::newRow("waithex bad byte")
            << head + "waithex 0G 500\n"
            << "第 2 行：waithex 后面应是成对的十六进制数字，然后是等待时间";
        QTest::newRow("wait zero") << head + "wait \"OK\" 0\n"
                                   << "第 2 行：等待时间不能是 0";
        QTest::newRow("time in minutes")
            << head + "pause 2min\n"
            << "第 2 行：应是 pause 时间（如 200、200ms 或 2s，最多 24 小时）";
        QTest::newRow("negative pause")
            << head + "pause -5\n"
            << "第 2 行：应是 pause 时间（如 200、200ms 或 2s，最多 24 小时）";
        QTest::newRow("over a day")
            << head + "pause 86401s\n"
            << "第 2 行：应是 pause 时间（如 200、200ms 或 2s，最多 24 小时）";
        QTest::newRow("two loops") << head + "loop 2\nsend \"x\"\nloop 3\n"
                                   << "第 4 行：loop 只能有一行（第 2 行已经有了）";
        QTest::newRow("loop zero") << head + "send \"x\"\nloop 0\n"
                                   << "第 3 行：应是 loop 次数（1 到 1000000）或 loop forever";
        QTest::newRow("not utf-8") << head + "send \"x\"\nsend \"\xC4\xE3\"\n"
                                   << "第 3 行：不是 UTF-8 文本";
        QByteArray many = head;
        for (int i = 0; i <= SendSequence::kMaxSteps; ++i)
            many += "pause 1\n";
        QTest::newRow("too many steps") << many << "第 1002 行：最多 1000 步";
        QTest::newRow("pattern too long") << head + "waithex " + QByteArray(2 * 1025, '0') + " 1s\n"
                                          << "第 2 行：等待的内容最多 1024 字节";
    }
    void damagedSequence()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!SendSequence::parse(file, &error));
        QCOMPARE(error, message);
    }

    void parametersAsWritten()
    {
        QString error;
        const std::optional<ParameterSet> set = ParameterSet::parse(kParameters, &error);
        QVERIFY2(set, qPrintable(error));
        QCOMPARE(set->parameters.size(), 3);
        const TuneParameter &kp = set->parameters.at(0);
        QCOMPARE(kp.name, QString("Kp"));
        QCOMPARE(kp.type, TuneParameter::Type::Int16);
        QCOMPARE(kp.value, -1.0);
        const TuneParameter &speed = set->parameters.at(1);
        QCOMPARE(speed.name, QString("速度 \"max\""));
        QCOMPARE(speed.order, ByteOrder::Little); // the default
        QCOMPARE(speed.step, 0.05);
        QCOMPARE(set->parameters.at(2).step, 1.0);
        QCOMPARE(set->parameters.at(2).value, 0.0);
        // AA 55 | id 00 01 | FF FF | sum of id and value (0x1FF -> FF)
        QCOMPARE(set->frame.encode(kp).toHex(' '), QByteArray("aa 55 00 01 ff ff ff"));
        // 1.5f = 3FC00000, low byte first; sum 02+C0+3F = 0x101 -> 01.
        QCOMPARE(set->frame.encode(speed).toHex(' '), QByteArray("aa 55 00 02 00 00 c0 3f 01"));
        QCOMPARE(set->problem(), QString());
    }

    void parametersRoundTrip()
    {
        QString error;
        ParameterSet set = *ParameterSet::parse(kParameters, &error);
        set.parameters[1].value = 0.1; // not exact in binary
        set.parameters[0].max = 32767;
        set.frame.checksum = {Checksum::Kind::Crc16Modbus, ByteOrder::Big};
        set.frame.checksumCoversHeader = true;
        set.frame.header.clear();
        QTemporaryDir dir;
        const QString path = ParameterSet::fileBeside(dir.filePath("soft_cfg.bin"));
        QCOMPARE(QFileInfo(path).fileName(), QString("soft_cfg.params.txt"));
        QVERIFY2(set.writeFile(path, &error), qPrintable(error));
        const std::optional<ParameterSet> back = ParameterSet::readFile(path, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->format(), set.format());
        QCOMPARE(back->parameters.at(1).value, 0.1);
        QCOMPARE(back->frame, set.frame);
        QCOMPARE(back->parameters.at(1).name, QString("速度 \"max\""));
        // The default frame is the car frame.
        const ParameterSet plain;
        QVERIFY(plain.format().contains("frame header=03FC idbytes=1 idorder=le checksum=none "
                                        "covers=all footer=FC03\n"));
    }

    void damagedParameters_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        const QByteArray head = "marlune-parameters 1\n";
        const QByteArray kp = "param name=\"Kp\" id=1 type=int16 min=-10 max=10";
        QTest::newRow("sequence file")
            << QByteArray(kSequence) << "第一行应是 \"marlune-parameters 1\"";
        QTest::newRow("unknown line") << head + kp + "\nparm x\n"
                                      << "第 3 行：不认识的行：parm（可用 frame param）";
        QTest::newRow("no name") << head + "param id=1 type=int16 min=-10 max=10\n"
                                 << "第 2 行：缺少 name=";
        QTest::newRow("name unquoted") << head + "param name=Kp id=1 type=int16 min=0 max=1\n"
                                       << "第 2 行：名称应写在双引号里：Kp";
        QTest::newRow("empty name") << head + "param name=\"\" id=1 type=int16 min=0 max=1\n"
                                    << "第 2 行：参数没有名称";
        QTest::newRow("word without =") << head + kp + " value\n"
                                        << "第 2 行：应是 名称=值：value";
        QTest::newRow("key twice") << head + kp + " min=0\n"
                                   << "第 2 行：min 写了两次";
        QTest::newRow("unknown key")
            << head + kp + " unit=mm\n"
            << "第 2 行：不认识的项：unit（可用 name id type order min max step value）";
        QTest::newRow("unknown type")
            << head + "param name=\"a\" id=1 type=int64 min=0 max=1\n"
            << "第 2 行：type 应是 int8 uint8 int16 uint16 int32 uint32 float 之一";
        QTest::newRow("not a number") << head + kp + " step=fast\n"
                                      << "第 2 行：step 应是一个数：fast";
        QTest::newRow("infinite") << head + kp + " step=inf\n"
                                  << "第 2 行：step 应是一个数：inf";
        QTest::newRow("min above max") << head + "param name=\"a\" id=1 type=int8 min=5 max=1\n"
                                       << "第 2 行：a：最小值应不大于最大值";
        QTest::newRow("beyond the type")
            << head + "param name=\"a\" id=1 type=int8 min=-200 max=1\n"
            << "第 2 行：a：范围超出 int8 能表示的 -128 到 127";
        QTest::newRow("unsigned below zero")
            << head + "param name=\"a\" id=1 type=uint16 min=-1 max=1\n"
            << "第 2 行：a：范围超出 uint16 能表示的 0 到 65535";
        QTest::newRow("fractional int") << head + "param name=\"a\" id=1 type=int8 min=0.5 max=1\n"
                                        << "第 2 行：a：整数类型的最小值和最大值应是整数";
        QTest::newRow("fractional int value") << head + kp + " value=1.5\n"
                                              << "第 2 行：Kp：整数类型的当前值应是整数";
        QTest::newRow("zero step") << head + kp + " step=0\n"
                                   << "第 2 行：Kp：步长应大于 0（整数类型为整数）";
        QTest::newRow("value outside") << head + kp + " value=11\n"
                                       << "第 2 行：Kp：当前值 11 不在范围 -10 到 10 内";
        QTest::newRow("same id") << head + kp + "\nparam name=\"Ki\" id=1 type=int8 min=0 max=1\n"
                                 << "第 3 行：Ki：编号 1 已被另一个参数使用";
        QTest::newRow("id too big for the frame, frame after")
            << head + "param name=\"a\" id=256 type=int8 min=0 max=1\nframe idbytes=1\n"
            << "第 2 行：a：编号 256 超出帧里 1 字节编号的范围";
        QTest::newRow("two frames") << head + "frame idbytes=1\nframe idbytes=2\n"
                                    << "第 3 行：frame 只能有一行（第 2 行已经有了）";
        QTest::newRow("three-byte id") << head + "frame idbytes=3\n"
                                       << "第 2 行：idbytes 应是 0、1、2 或 4";
        QTest::newRow("odd header") << head + "frame header=AA5\n"
                                    << "第 2 行：header 应是成对的十六进制数字或 none";
        QTest::newRow("long footer") << head + "frame footer=" + QByteArray(34, 'A') + "\n"
                                     << "第 2 行：帧头和帧尾最多各 16 字节";
        QTest::newRow("bad checksum") << head + "frame checksum=md5\n"
                                      << "第 2 行：不认识的校验：md5";
        QTest::newRow("bad covers") << head + "frame covers=half\n"
                                    << "第 2 行：covers 应是 all 或 body";
        QByteArray many = head;
        for (int i = 1; i <= ParameterSet::kMaxParameters + 1; ++i)
            many += "param name=\"p\" id=" + QByteArray::number(i) + " type=int8 min=0 max=1\n";
        QTest::newRow("seventeen") << many << "第 18 行：最多 16 个参数";
    }
    void damagedParameters()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!ParameterSet::parse(file, &error));
        QCOMPARE(error, message);
    }

    // A damaged file on disk leaves the set in use as it was.
    void damagedParameterFileOnDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("soft_cfg.params.txt");
        QString error;
        ParameterSet inUse = *ParameterSet::parse(kParameters, &error);
        const QByteArray before = inUse.format();
        QByteArray damaged = before;
        damaged.replace("value=-1", "value=-1x");
        QVERIFY(writeBytes(path, damaged));
        if (const std::optional<ParameterSet> read = ParameterSet::readFile(path, &error))
            inUse = *read;
        QCOMPARE(error, QString("第 3 行：value 应是一个数：-1x"));
        QCOMPARE(inUse.format(), before);
    }
};

QTEST_GUILESS_MAIN(TestTuneFiles)
#include "tst_tunefiles.moc"

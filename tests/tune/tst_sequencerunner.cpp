// Send sequences against a scripted modem at the far end of a pseudo-terminal
// pair: what the modem receives, and how each run ends.
#include "ModemCommandQueue.h"
#include "PtyPair.h"
#include "SequenceRunner.h"

#include <QSerialPort>
#include <QtTest>

namespace {

// The far end: answers each command it recognises in the bytes it received
// with reply pieces, each after its delay (0: at once, from the same read).
class ScriptedModem : public QObject {
public:
    struct Piece {
        int afterMs;
        QByteArray bytes;
    };

    explicit ScriptedModem(const QString &path)
    {
        m_port.setPortName(path);
        m_port.setBaudRate(115200);
        connect(&m_port, &QSerialPort::readyRead, this, &ScriptedModem::answer);
    }
    bool open() { return m_port.open(QIODevice::ReadWrite); }
    void on(const QByteArray &command, const QVector<Piece> &reply)
    {
        m_script << qMakePair(command, reply);
    }

    // Reads what is there and answers it; the event loop or a test calls it.
    void answer()
    {
        const QByteArray bytes = m_port.readAll();
        received += bytes;
        m_pending += bytes;
        for (bool found = true; found;) {
            found = false;
            for (const auto &rule : qAsConst(m_script)) {
                const int at = m_pending.indexOf(rule.first);
                if (at < 0)
                    continue;
                m_pending.remove(0, at + rule.first.size());
                for (const Piece &p : rule.second) {
                    if (p.afterMs == 0)
                        m_port.write(p.bytes);
                    else
                        QTimer::singleShot(p.afterMs, this, [this, p] { m_port.write(p.bytes); });
                }
                found = true;
            }
        }
    }
    QSerialPort &port() { return m_port; }

    QByteArray received;

private:
    QSerialPort m_port;
    QByteArray m_pending;
    QVector<QPair<QByteArray, QVector<Piece>>> m_script;
};

using Outcome = SequenceRunner::Outcome;

// The program's end: a port, the runner writing to it and fed from it, and
// how the run ended.
struct Rig {
    PtyPair pty;
    QSerialPort port;
    std::unique_ptr<ScriptedModem> modem;
    SequenceRunner runner;
    bool done = false;
    Outcome outcome = Outcome::Completed;
    QString message;
    int reads = 0;

    bool start()
    {
        if (!pty.start())
            return false;
        modem = std::make_unique<ScriptedModem>(pty.endB());
        port.setPortName(pty.endA());
        port.setBaudRate(115200);
        if (!modem->open() || !port.open(QIODevice::ReadWrite))
            return false;
        QObject::connect(&port, &QSerialPort::readyRead, [this] {
            ++reads;
            runner.feed(port.readAll());
        });
        runner.setWriter(
            [this](const QByteArray &b, QString *) { return port.write(b) == b.size(); });
        QObject::connect(&runner, &SequenceRunner::finished, [this](Outcome o, const QString &m) {
            done = true;
            outcome = o;
            message = m;
        });
        return true;
    }
    bool run(const QByteArray &steps)
    {
        QString error;
        const auto seq = SendSequence::parse("marlune-sequence 1\n" + steps, &error);
        if (!seq)
            qWarning() << error;
        return seq && runner.start(*seq);
    }
};

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

const QByteArray kOk = "\r\nOK\r\n";

} // namespace

class TestSequenceRunner : public QObject {
    Q_OBJECT

private slots:
    void successPath()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.modem->on("AT\r", {{0, kOk}});
        rig.modem->on("AT+CSQ\r", {{0, "\r\n+CSQ: 20,0\r\n"}, {0, kOk}});
        // Modbus: read two registers from 10, the answer with its CRC.
        rig.modem->on(hex("0103000A0002E409"), {{0, hex("010304000A0014DA3E")}});
        QVERIFY(rig.run("send \"AT\\r\"\n"
                        "wait \"OK\" 5s\n"
                        "send \"AT+CSQ\\r\"\n"
                        "wait \"+CSQ:\" 5s\n"
                        "wait \"OK\" 5s\n"
                        "sendhex 01 03 00 0A 00 02 crc16modbus\n"
                        "waithex 01 03 04 5s\n"
                        "loop 3\n"));
        QVERIFY(rig.runner.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(rig.done, 20000);
        QCOMPARE(rig.outcome, Outcome::Completed);
        QCOMPARE(rig.message, QString("发送序列完成（3 遍）"));
        QCOMPARE(
            rig.modem->received, QByteArray("AT\rAT+CSQ\r" + hex("0103000A0002E409")).repeated(3));
        QCOMPARE(rig.runner.state(), SequenceRunner::State::Idle);
    }

    // No answer to a command: the run stops at that wait, names it, and
    // sends nothing after it.
    void missingReply()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.modem->on("AT\r", {{0, kOk}});
        QVERIFY(rig.run("send \"AT\\r\"\n"
                        "wait \"OK\" 5s\n"
                        "send \"AT+CSQ\\r\"\n"
                        "wait \"+CSQ:\" 300ms\n"
                        "send \"AT+CMGF=1\\r\"\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.done, 10000);
        QCOMPARE(rig.outcome, Outcome::NoReply);
        QCOMPARE(rig.message,
            QString("300ms 内没有等到回复，停在第 4 步（第 5 行）：wait \"+CSQ:\" 300ms"));
        QTest::qWait(300);
        QCOMPARE(rig.modem->received, QByteArray("AT\rAT+CSQ\r"));
        // An answer after the end is no longer looked at.
        rig.runner.feed("+CSQ: 1,0\r\n");
        QCOMPARE(rig.runner.state(), SequenceRunner::State::Idle);
    }

    // The pattern arrives in pieces over several reads; the "OK" of the
    // second wait is cut between its two letters.
    void replySplitAcrossReads()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.modem->on(
            "AT+CSQ\r", {{0, "\r\n+C"}, {100, "SQ: 2"}, {200, "0,0\r\n\r\nO"}, {300, "K\r\n"}});
        QVERIFY(rig.run("send \"AT+CSQ\\r\"\n"
                        "wait \"+CSQ: 20,0\" 5s\n"
                        "wait \"OK\" 5s\n"
                        "send \"ATE0\\r\"\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.done, 10000);
        QCOMPARE(rig.outcome, Outcome::Completed);
        QVERIFY2(rig.reads >= 2, "the reply came in one read; nothing was split");
        QTRY_COMPARE(rig.modem->received, QByteArray("AT+CSQ\rATE0\r"));
    }

    // A writer that holds the send until the answer is back, as a port that
    // blocks until its bytes are out: the answer comes in while the send
    // step is still writing, and the wait after it finds it.
    void replyBeforeSendFinished()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.modem->on("AT\r", {{0, kOk}});
        int fedInsideWrite = 0;
        rig.runner.setWriter([&](const QByteArray &b, QString *) {
            rig.port.write(b);
            rig.port.waitForBytesWritten(2000);
            rig.modem->port().waitForReadyRead(2000); // the modem answers from here
            rig.modem->port().waitForBytesWritten(2000);
            const int before = rig.reads;
            while (rig.reads == before && rig.port.waitForReadyRead(2000)) { }
            fedInsideWrite += rig.reads - before;
            return true;
        });
        QVERIFY(rig.run("send \"AT\\r\"\nwait \"OK\" 300ms\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.done, 10000);
        QVERIFY(fedInsideWrite > 0);
        QCOMPARE(rig.outcome, Outcome::Completed);
    }

    // The answer comes during a pause, before the wait begins.
    void replyBeforeWaitBegins()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.modem->on("AT\r", {{0, kOk}});
        QVERIFY(rig.run("send \"AT\\r\"\npause 300ms\nwait \"OK\" 100ms\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.done, 10000);
        QCOMPARE(rig.outcome, Outcome::Completed);
    }

    void stopMidRun()
    {
        Rig rig;
        QVERIFY(rig.start());
        rig.modem->on("AT\r", {{0, kOk}});
        QVERIFY(rig.run("send \"AT\\r\"\nwait \"OK\" 5s\npause 50ms\nloop forever\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.modem->received.count("AT\r") >= 3, 10000);
        QVERIFY(!rig.done);
        rig.runner.stop();
        QVERIFY(rig.done);
        QCOMPARE(rig.outcome, Outcome::Stopped);
        QVERIFY2(rig.message.startsWith("已停止，停在第 "), qPrintable(rig.message));
        QVERIFY2(rig.message.contains(
                     QRegularExpression("^已停止，停在第 \\d+ 遍的第 [123] 步（第 [234] 行）：")),
            qPrintable(rig.message));
        const QByteArray sent = rig.modem->received;
        QTest::qWait(300);
        QCOMPARE(rig.modem->received, sent);
        // And it starts again from the top.
        rig.done = false;
        QVERIFY(rig.run("send \"ATI\\r\"\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.done, 10000);
        QTRY_VERIFY(rig.modem->received.endsWith("AT\rATI\r"));
    }

    // Through the GSM tab's write queue: a send waits behind the job before
    // it; the answer to that job, which comes while the send still waits, is
    // not taken for the send's answer.
    void throughModemQueue_data()
    {
        QTest::addColumn<bool>("modemAnswersAt");
        QTest::newRow("answered") << true;
        QTest::newRow("not answered") << false;
    }
    void throughModemQueue()
    {
        QFETCH(bool, modemAnswersAt);
        Rig rig;
        QVERIFY(rig.start());
        if (modemAnswersAt)
            rig.modem->on("AT\r", {{0, kOk}});
        rig.modem->on("AT+CSQ\r", {{150, "\r\n+CSQ: 9,0\r\n" + kOk}});
        ModemCommandQueue queue;
        QObject::disconnect(&rig.port, &QSerialPort::readyRead, nullptr, nullptr);
        QObject::connect(&rig.port, &QSerialPort::readyRead, [&] {
            const QByteArray bytes = rig.port.readAll();
            queue.feed(bytes);
            rig.runner.feed(bytes);
        });
        // As the GSM tab would wire it: one job per send.
        const auto job = [&](const QByteArray &bytes, ModemCommandQueue::After after, int ms,
                             bool fromRunner) {
            ModemCommandQueue::Job j;
            j.steps = {{[bytes] { return bytes; }, after, ms, true}};
            const auto written = std::make_shared<bool>(false);
            j.write = [&, written, fromRunner](const QByteArray &b) {
                rig.port.write(b);
                *written = true;
                if (fromRunner)
                    rig.runner.wentOut();
            };
            j.finished = [&, written, fromRunner] {
                if (fromRunner && !*written)
                    rig.runner.notSent("dropped");
            };
            return j;
        };
        rig.runner.setWriter(
            [&](const QByteArray &b, QString *error) {
                if (queue.submit(job(b, ModemCommandQueue::After::Nothing, 0, true)))
                    return true;
                *error = "queue full";
                return false;
            },
            SequenceRunner::Writes::Deferred);
        // A command that holds the queue for 300 ms; its answer comes at 150.
        queue.submit(job("AT+CSQ\r", ModemCommandQueue::After::Pause, 300, false));
        QVERIFY(rig.run("send \"AT\\r\"\nwait \"OK\" 1s\n"));
        QTRY_VERIFY_WITH_TIMEOUT(rig.done, 10000);
        QCOMPARE(rig.modem->received, QByteArray("AT+CSQ\rAT\r"));
        QCOMPARE(rig.outcome, modemAnswersAt ? Outcome::Completed : Outcome::NoReply);

        // A queue that drops the send (the port closed) ends the run.
        rig.done = false;
        QVERIFY(rig.run("send \"AT\\r\"\nwait \"OK\" 1s\n"));
        queue.submit(job("AT+CSQ\r", ModemCommandQueue::After::Pause, 300, false));
        QTRY_VERIFY(rig.runner.state() == SequenceRunner::State::Sending);
        queue.clear();
        QVERIFY(rig.done);
        QCOMPARE(rig.outcome, Outcome::WriteFailed);
        QCOMPARE(
            rig.message, QString("发送失败（dropped），停在第 1 步（第 2 行）：send \"AT\\r\""));
    }
};

QTEST_GUILESS_MAIN(TestSequenceRunner)
#include "tst_sequencerunner.moc"

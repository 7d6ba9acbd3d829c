// The queue every write to the modem goes through, without a port: what is
// written when, given what the modem answers.
#include "ModemCommandQueue.h"

#include <QtTest>

using Queue = ModemCommandQueue;
using After = Queue::After;
using Steps = QVector<Queue::Step>;
Q_DECLARE_METATYPE(Steps)

namespace {
Queue::Step step(const QByteArray &bytes, After after = After::Nothing, int ms = 0)
{
    return {[bytes] { return bytes; }, after, ms, true};
}
Queue::Step text(const QByteArray &bytes, After after = After::Nothing, int ms = 0)
{
    return {[bytes] { return bytes; }, after, ms, false};
}

// A queue and the story of what it did: writes as "job:bytes", ends as
// "job done", failures as "failed: kind answer".
struct Rig {
    Queue queue;
    QStringList log;

    Rig()
    {
        QObject::connect(&queue, &Queue::failed, [this](Queue::Failure f, const QByteArray &a) {
            log << QStringLiteral("failed: %1 %2")
                       .arg(QLatin1String(QMetaEnum::fromType<Queue::Failure>().valueToKey(int(f))),
                           QString::fromLatin1(a))
                       .trimmed();
        });
    }
    bool submit(const QString &name, const Steps &steps)
    {
        Queue::Job job;
        job.steps = steps;
        job.write = [this, name](const QByteArray &b) {
            log << name + ':' + QString::fromLatin1(b.toPercentEncoding("\"=+, "));
        };
        job.finished = [this, name] { log << name + " done"; };
        return queue.submit(job);
    }
};
} // namespace

class TestModemCommandQueue : public QObject {
    Q_OBJECT

private slots:
    void laterJobsWait()
    {
        Rig rig;
        rig.submit("a", {step("c1", After::Pause, 30), step("c2", After::Pause, 30), step("c3")});
        rig.submit("b", {step("x")});
        rig.submit("c", {text("typed")});
        QCOMPARE(rig.log, QStringList {"a:c1"});
        QCOMPARE(rig.queue.state(), Queue::State::Pausing);
        QCOMPARE(rig.queue.waiting(), 2);
        QTRY_COMPARE(rig.log.size(), 8);
        QCOMPARE(rig.log,
            (QStringList {"a:c1", "a:c2", "a:c3", "a done", "b:x", "b done", "c:typed", "c done"}));
        QCOMPARE(rig.queue.state(), Queue::State::Idle);
        // Nothing running: a job goes out at once.
        rig.submit("d", {step("y")});
        QCOMPARE(rig.log.mid(8), (QStringList {"d:y", "d done"}));
    }

    // A sequence whose last command opens the prompt, then the text and the
    // modem's result; the answers come once the command is out.
    void prompt_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QByteArrayList>("answers");
        QTest::addColumn<QStringList>("expected");
        const Steps sms {
            step("AT+CMGS=\"1\"\r", After::Prompt, 5000), text("hi\x1A", After::Result, 5000)};
        QTest::newRow("prompt, then the result")
            << sms << QByteArrayList {"\r\n> ", "\r\n+CMGS: 7\r\n", "\r\nOK\r\n"}
            << QStringList {"s:AT+CMGS=\"1\"%0D", "s:hi%1A", "s done"};
        QTest::newRow("echo, prompt in two reads")
            << sms
            << QByteArrayList {"AT+CMGS=\"1\"\r", "\r\n>", " ", "hi\r\n+CMGS: 7\r\n\r\nOK\r\n"}
            << QStringList {"s:AT+CMGS=\"1\"%0D", "s:hi%1A", "s done"};
        QTest::newRow("refused") << sms << QByteArrayList {"\r\n+CMS ERROR: 304\r\n"}
                                 << QStringList {"s:AT+CMGS=\"1\"%0D",
                                        "failed: Refused +CMS ERROR: 304", "s done"};
        // A modem slower than the pacing answers the earlier commands late,
        // one of them with ERROR: that is not the prompt command's answer.
        const Steps slow {step("AT+CSCS=\"GSM\"\r", After::Pause, 10),
            step("AT+CSMP=17,167,0,0\r", After::Pause, 10),
            step("AT+CMGS=\"1\"\r", After::Prompt, 5000), text("hi\x1A", After::Result, 5000)};
        const QStringList slowWrites {
            "s:AT+CSCS=\"GSM\"%0D", "s:AT+CSMP=17,167,0,0%0D", "s:AT+CMGS=\"1\"%0D"};
        QTest::newRow("slow modem")
            << slow << QByteArrayList {"\r\nOK\r\n", "\r\nERROR\r\n", "\r\n> ", "\r\nOK\r\n"}
            << slowWrites + QStringList {"s:hi%1A", "s done"};
        QTest::newRow("slow modem, refused")
            << slow << QByteArrayList {"\r\nOK\r\n\r\nOK\r\n", "\r\nERROR\r\n"}
            << slowWrites + QStringList {"failed: Refused ERROR", "s done"};
        // The data of AT+CIPSEND=<n> ends with the modem's own result.
        QTest::newRow("link data") << Steps {step("AT+CIPSEND=2\r", After::Prompt, 5000),
            text(QByteArray("\x1A\x1B"), After::Result, 5000)}
                                   << QByteArrayList {"\r\n> ", "\r\nSEND OK\r\n"}
                                   << QStringList {"s:AT+CIPSEND=2%0D", "s:%1A%1B", "s done"};
    }

    void prompt()
    {
        QFETCH(Steps, steps);
        QFETCH(QByteArrayList, answers);
        QFETCH(QStringList, expected);
        Rig rig;
        rig.submit("s", steps);
        QTRY_COMPARE(rig.queue.state(), Queue::State::AwaitingPrompt);
        rig.submit("next", {step("AT+CSQ\r")});
        for (const QByteArray &a : answers)
            rig.queue.feed(a);
        // The job that waited goes out after it, whatever the end.
        const QStringList all = expected + QStringList {"next:AT+CSQ%0D", "next done"};
        QTRY_COMPARE(rig.log, all);
        QCOMPARE(rig.queue.state(), Queue::State::Idle);
    }

    void timeOuts()
    {
        Rig rig;
        rig.submit("p", {step("AT+CMGS=\"1\"\r", After::Prompt, 50), text("hi\x1A")});
        rig.submit("r",
            {step("AT+CIPSEND\r", After::Prompt, 5000), text("x\x1A", After::Result, 50),
                step("AT+CIPSTATUS\r")});
        // No prompt: Esc, so that a late prompt does not take what comes next.
        QTRY_COMPARE(rig.log,
            (QStringList {
                "p:AT+CMGS=\"1\"%0D", "p:%1B", "failed: NoPrompt", "p done", "r:AT+CIPSEND%0D"}));
        rig.queue.feed("\r\n> ");
        // No result: the job goes on.
        QTRY_COMPARE(rig.log.mid(5),
            (QStringList {"r:x%1A", "failed: NoResult", "r:AT+CIPSTATUS%0D", "r done"}));
    }

    // Steps that must succeed: an error or silence ends the job, so that
    // nothing meant for PDU mode reaches a modem still in text mode.
    void success_data()
    {
        QTest::addColumn<QByteArrayList>("answers");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ok") << QByteArrayList {"\r\nOK\r\n", "\r\n> ", "\r\n+CMGS: 3\r\n\r\nOK\r\n"}
                            << QStringList {"s:AT+CMGF=0%0D", "s:AT+CMGS=5%0D", "s:0011%1A",
                                   "s:AT+CMGF=1%0D", "s done"};
        QTest::newRow("error") << QByteArrayList {
            "\r\nERROR\r\n"} << QStringList {"s:AT+CMGF=0%0D", "failed: Rejected ERROR", "s done"};
        QTest::newRow("a part refused")
            << QByteArrayList {"\r\nOK\r\n", "\r\n> ", "\r\n+CMS ERROR: 500\r\n"}
            << QStringList {"s:AT+CMGF=0%0D", "s:AT+CMGS=5%0D", "s:0011%1A",
                   "failed: Rejected +CMS ERROR: 500", "s done"};
        QTest::newRow("silence") << QByteArrayList {}
                                 << QStringList {"s:AT+CMGF=0%0D", "failed: NoResult", "s done"};
    }
    void success()
    {
        QFETCH(QByteArrayList, answers);
        QFETCH(QStringList, expected);
        Rig rig;
        rig.submit("s",
            {step("AT+CMGF=0\r", After::Success, 100), step("AT+CMGS=5\r", After::Prompt, 5000),
                text("0011\x1A", After::Success, 5000), step("AT+CMGF=1\r")});
        QCOMPARE(rig.queue.state(), Queue::State::AwaitingSuccess);
        for (const QByteArray &a : answers)
            rig.queue.feed(a);
        QTRY_COMPARE(rig.log, expected);
        QCOMPARE(rig.queue.state(), Queue::State::Idle);
    }

    void clearDropsEverything()
    {
        Rig rig;
        rig.submit("a", {step("AT+CMGS=\"1\"\r", After::Prompt, 5000), text("hi\x1A")});
        rig.submit("b", {step("AT+CSQ\r")});
        rig.queue.feed("\r\n");
        rig.queue.clear();
        rig.queue.feed("> ");
        QTest::qWait(150);
        QCOMPARE(rig.log, (QStringList {"a:AT+CMGS=\"1\"%0D", "a done", "b done"}));
        QCOMPARE(rig.queue.state(), Queue::State::Idle);
        rig.submit("c", {step("AT\r")});
        QCOMPARE(rig.log.mid(3), (QStringList {"c:AT%0D", "c done"}));
    }

    void bounded()
    {
        Rig rig;
        QVERIFY(rig.submit("run", {step("AT+CMGS=\"1\"\r", After::Prompt, 5000)}));
        for (int i = 0; i < Queue::kMaxWaiting; ++i)
            QVERIFY(rig.submit(QString::number(i), {step("AT\r")}));
        QVERIFY(!rig.submit("one too many", {step("AT\r")}));
        QCOMPARE(rig.queue.waiting(), Queue::kMaxWaiting);
        rig.queue.clear();
        QCOMPARE(rig.log.count(), 2 + Queue::kMaxWaiting);
    }
};

QTEST_GUILESS_MAIN(TestModemCommandQueue)
#include "tst_modemcommandqueue.moc"

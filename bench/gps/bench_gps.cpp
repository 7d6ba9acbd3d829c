// The GPS sentence parser alone (sentences a second), then the GPS tab fed
// over a pseudo-terminal by the simulator: a 10 Hz receiver plus bursts of
// extra sentences. Prints the sentences sent and parsed, this program's CPU
// time, the receive view's size, peak memory and the worst lateness of a
// 10 ms timer. The simulator is a separate process; its CPU is not counted.
//   bench_gps [--seconds S] [--burst BYTES/S]
#include "BenchStats.h"
#include "GpsParser.h"
#include "GpsTab.h"
#include "NmeaWriter.h"
#include "SerialPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <unistd.h>

namespace {

QTextStream out(stdout);

// Sleeps in the event loop between checks: a loop that only processes the
// pending events spins, and its own CPU would count as the tab's.
void runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    check.start(20);
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void parserAlone()
{
    QByteArray stream;
    NmeaWriter::Fix fix;
    fix.speed = 10;
    for (int i = 0; i < 40000; ++i) {
        stream += NmeaWriter::epoch(fix, i % 2 ? "GP" : "GN");
        fix = NmeaWriter::moved(fix, 0.1);
    }
    double best = 1e9;
    quint64 sentences = 0;
    for (int run = 0; run < 3; ++run) {
        GpsParser parser;
        GpsActions actions;
        QElapsedTimer clock;
        clock.start();
        for (int pos = 0; pos < stream.size(); pos += 4096) {
            actions.clear();
            parser.feed(stream.mid(pos, 4096), actions);
        }
        best = qMin(best, clock.nsecsElapsed() / 1e9);
        sentences = parser.sentenceCount();
    }
    out << "parser alone: " << sentences << " sentences (" << stream.size() / 1024 << " KiB) in "
        << QString::number(best * 1000, 'f', 1)
        << " ms: " << QString::number(sentences / best / 1e6, 'f', 2) << " M sentences/s, "
        << QString::number(stream.size() / best / 1048576, 'f', 1) << " MiB/s" << Qt::endl;
}

// CPU seconds of this process and every process below it (the web
// engine's renderers), from /proc.
double treeCpuSeconds(qint64 pid = QCoreApplication::applicationPid())
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command name, which may hold blanks.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    double seconds
        = f.size() > 12 ? (f.at(11).toDouble() + f.at(12).toDouble()) / sysconf(_SC_CLK_TCK) : 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                seconds += treeCpuSeconds(child.trimmed().toLongLong());
    }
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCommandLineParser cl;
    cl.addOption({"seconds", "length of the stream", "s", "20"});
    cl.addOption({"burst", "extra bytes a second", "bytes", "102400"});
    cl.process(app);

    parserAlone();

    QTemporaryDir dir;
    const QString endA = dir.filePath("ttyA"), endB = dir.filePath("ttyB");
    QProcess socat;
    socat.start("socat", {"pty,raw,echo=0,link=" + endA, "pty,raw,echo=0,link=" + endB});
    runUntil([&] { return QFile::exists(endA) && QFile::exists(endB); }, 5000);
    qputenv("MARLUNE_EXTRA_PORTS", endA.toUtf8());
    QDir::setCurrent(dir.path());

    GpsTab tab;
    tab.resize(834, 590);
    tab.show();
    runUntil([&] { return tab.mapReady(); }, 30000);
    // What the tab costs with nothing arriving, once the page has settled:
    // port closed, then open with the map shown and hidden. The page's own
    // processes count.
    const auto idle = [](const char *what) {
        const int ms = 10000;
        idleFor(3000);
        const double cpu0 = treeCpuSeconds();
        idleFor(ms);
        out << "idle, " << what << ": CPU "
            << QString::number((treeCpuSeconds() - cpu0) * 100000 / ms, 'f', 2)
            << " % of one core (this process and its web engine processes)" << Qt::endl;
    };
    idle("port closed, map shown");
    auto *box = tab.findChild<QComboBox *>("gps_portBox");
    box->setCurrentIndex(box->findText(endA));
    tab.findChild<QPushButton *>("openCloseButton_gps")->click();
    if (!tab.panel()->isOpen()) {
        out << "cannot open " << endA << Qt::endl;
        return 1;
    }

    idle("port open, map shown");
    tab.hide();
    idle("port open, tab hidden");
    tab.show();

    LatencyProbe probe;
    probe.start();
    const double cpu0 = BenchStats::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QProcess sim;
    sim.start(QStringLiteral(GPSSIM_PATH),
        {"--port", endB, "--burst", cl.value("burst"), "--stream", cl.value("seconds")});
    runUntil([&] { return sim.state() == QProcess::NotRunning; },
        cl.value("seconds").toInt() * 1000 + 30000);
    const QString simOut = QString::fromUtf8(sim.readAllStandardOutput()).trimmed();
    const quint64 sent = simOut.section(' ', 1, 1).toULongLong();
    runUntil([&] { return tab.parser().sentenceCount() >= sent; }, 5000);
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = BenchStats::cpuSeconds() - cpu0;
    probe.stop();

    auto *view = tab.findChild<QPlainTextEdit *>("recvEdit_gps");
    out << "simulator: " << simOut << Qt::endl;
    out << "tab: " << tab.parser().sentenceCount() << " of " << sent << " sentences parsed ("
        << (tab.parser().sentenceCount() == sent ? "none lost" : "LOST SOME") << "), CPU "
        << QString::number(cpu, 'f', 2) << " s in " << QString::number(seconds, 'f', 1) << " s ("
        << QString::number(100 * cpu / seconds, 'f', 0) << " % of one core), view "
        << view->document()->characterCount() << " characters in " << view->document()->blockCount()
        << " paragraphs (bound " << GpsTab::kViewCharacters << "), peak memory "
        << QString::number(BenchStats::peakRssMiB(), 'f', 0) << " MiB, worst 10 ms timer lateness "
        << QString::number(probe.worstLatenessMs(), 'f', 1) << " ms" << Qt::endl;

    tab.findChild<QPushButton *>("openCloseButton_gps")->click();
    socat.terminate();
    socat.waitForFinished(3000);
    return 0;
}

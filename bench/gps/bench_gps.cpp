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
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <QThread>

namespace {

QTextStream out(stdout);

void runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
    auto *box = tab.findChild<QComboBox *>("gps_portBox");
    box->setCurrentIndex(box->findText(endA));
    tab.findChild<QPushButton *>("openCloseButton_gps")->click();
    if (!tab.panel()->isOpen()) {
        out << "cannot open " << endA << Qt::endl;
        return 1;
    }

    // What the tab costs with the port open and nothing arriving, once the
    // page has settled.
    runUntil([] { return false; }, 3000);
    const double idle0 = BenchStats::cpuSeconds();
    runUntil([] { return false; }, 3000);
    out << "idle: CPU " << QString::number((BenchStats::cpuSeconds() - idle0) / 3 * 100, 'f', 0)
        << " % of one core" << Qt::endl;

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

    auto *view = tab.findChild<QTextEdit *>("recvEdit_gps");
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

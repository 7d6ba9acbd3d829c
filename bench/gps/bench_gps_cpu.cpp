// What the GPS tab costs under a live receiver, as a user runs it: the real
// tab shown in a window, map included, the receiver simulator writing into a
// pseudo-terminal in real time. For each case it prints this program's CPU
// and the web engine's (its processes), per wall second, the sentences
// parsed against those sent, and whether the labels and the map ended at the
// last fix. Run it under an X server, as the program runs on a desktop:
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/gps/bench_gps_cpu [--seconds S]
//       [--case NAME]...
//
// Cases: "10hz" a 10 Hz GNSS receiver (about 4.5 KB/s) with the map at
// zoom 16, "10hz-z19" the same at zoom 19 (the map moves with every fix),
// "burst" the receiver plus bursts of other sentences up to 100 KiB/s,
// "fixes" 100 KiB/s of fixes alone (a GNSS receiver at 260 Hz), "silent" the
// port open with nothing arriving.
#include "BenchStats.h"
#include "GpsParser.h"
#include "GpsTab.h"
#include "SerialPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <unistd.h>

namespace {

QTextStream out(stdout);

// Runs the event loop (blocking, not spinning: the CPU figure is the tab's)
// until done() holds, checked every 50 ms, or ms passed.
void runUntil(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() >= ms)
            loop.quit();
    });
    check.start(50);
    loop.exec();
}

// User plus system seconds of one process, from /proc.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // The fields after the command name, which may hold blanks.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? (f.at(11).toDouble() + f.at(12).toDouble()) / sysconf(_SC_CLK_TCK) : 0;
}

// CPU seconds of the web engine's processes below pid (not the simulator's
// nor socat's), and the count of them.
double webEngineCpuSeconds(qint64 pid, int *processes = nullptr)
{
    double seconds = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            const qint64 id = child.trimmed().toLongLong();
            if (id <= 0)
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(id));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("QtWebEngine")) {
                seconds += processCpuSeconds(id);
                if (processes)
                    ++*processes;
            }
            seconds += webEngineCpuSeconds(id, processes);
        }
    }
    return seconds;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 0)
                                       : QStringLiteral("?");
}

struct Case {
    const char *name;
    const char *title;
    int zoom; // the board sets it first; 0: nothing is sent
    QStringList simArgs;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addOption({"seconds", "length of each case", "s", "20"});
    // Off by default: its 100 wake-ups a second would count as the tab's CPU.
    cl.addOption({"probe", "also measure how late a 10 ms timer fires"});
    cl.addOption(
        {"case", "run only this case (10hz, 10hz-z19, burst, fixes, silent); repeatable", "name"});
    cl.process(app);
    const QString seconds = cl.value("seconds");
    const QStringList only = cl.values("case");

    // At zoom 16 a fix 10 m/s on moves the map about every other fix, at 19
    // every fix.
    const QStringList receiver10 {"--epoch", "multi", "--hz", "10", "--speed", "10"};
    const QList<Case> cases {
        {"10hz", "10 Hz GNSS receiver, zoom 16", 16, receiver10 + QStringList {"--burst", "0"}},
        {"10hz-z19", "10 Hz GNSS receiver, zoom 19", 19, receiver10 + QStringList {"--burst", "0"}},
        {"burst", "10 Hz + bursts, 100 KiB/s, zoom 16", 16,
            receiver10 + QStringList {"--burst", "97800"}},
        {"fixes", "GNSS at 260 Hz, 100 KiB/s, zoom 19", 19,
            {"--epoch", "multi", "--hz", "260", "--speed", "10", "--burst", "0"}},
        {"silent", "port open, nothing arriving", 0, {}},
    };

    QTemporaryDir dir;
    const QString endA = dir.filePath("ttyA"), endB = dir.filePath("ttyB");
    QProcess socat;
    socat.start("socat", {"pty,raw,echo=0,link=" + endA, "pty,raw,echo=0,link=" + endB});
    runUntil([&] { return QFile::exists(endA) && QFile::exists(endB); }, 5000);
    qputenv("MARLUNE_EXTRA_PORTS", endA.toUtf8());
    QDir::setCurrent(dir.path());

    const qint64 self = QCoreApplication::applicationPid();
    const double rssBefore = BenchStats::currentRssMiB();
    GpsTab tab;
    const double rssMade = BenchStats::currentRssMiB();
    QFont small = tab.font();
    small.setPointSize(9);
    tab.setFont(small);
    tab.resize(834, 590);
    tab.show();
    runUntil([&] { return tab.mapReady(); }, 30000);
    if (!tab.mapReady()) {
        out << "the map page did not load" << Qt::endl;
        return 1;
    }
    runUntil([] { return false; }, 3000);
    int engines = 0;
    webEngineCpuSeconds(self, &engines);
    out << "platform " << QGuiApplication::platformName() << ", " << engines
        << " web engine processes; this process " << QString::number(rssBefore, 'f', 0)
        << " MiB before the tab, " << QString::number(rssMade, 'f', 0) << " MiB with it made, "
        << QString::number(BenchStats::currentRssMiB(), 'f', 0) << " MiB shown with its map"
        << Qt::endl;

    auto *box = tab.findChild<QComboBox *>("gps_portBox");
    box->setCurrentIndex(box->findText(endA));
    tab.findChild<QPushButton *>("openCloseButton_gps")->click();
    if (!tab.panel()->isOpen()) {
        out << "cannot open " << endA << Qt::endl;
        return 1;
    }
    runUntil([] { return false; }, 2000);

    out << QStringLiteral("%1 %2 %3 %4 %5  %6")
               .arg("case", -38)
               .arg("bytes/s", 8)
               .arg("program", 8)
               .arg("web", 6)
               .arg("sentences", 16)
               .arg("end state, load before/after")
        << Qt::endl;
    int failures = 0;
    for (const Case &c : cases) {
        if (!only.isEmpty() && !only.contains(QLatin1String(c.name)))
            continue;
        const QString loadBefore = loadAverage();
        const quint64 parsed0 = tab.parser().sentenceCount();
        LatencyProbe probe;
        if (cl.isSet("probe"))
            probe.start();
        const double cpu0 = processCpuSeconds(self);
        const double web0 = webEngineCpuSeconds(self);
        QElapsedTimer wall;
        wall.start();
        QString simOut;
        quint64 sent = 0, bytes = 0;
        if (c.simArgs.isEmpty()) {
            runUntil([] { return false; }, int(seconds.toDouble() * 1000));
        } else {
            QProcess sim;
            sim.start(QStringLiteral(GPSSIM_PATH),
                QStringList {"--port", endB, "--send",
                    QStringLiteral("KZSET,%1,N,RGB565,320,240").arg(c.zoom)}
                    + c.simArgs + QStringList {"--stream", seconds});
            runUntil([&] { return sim.state() == QProcess::NotRunning; },
                int(seconds.toDouble() * 1000) + 30000);
            simOut = QString::fromUtf8(sim.readAllStandardOutput()).trimmed();
            // "sent KZSET...", then "streamed N sentences B bytes in T ms, last fix ..."
            simOut = simOut.section(QLatin1Char('\n'), -1);
            sent = simOut.section(' ', 1, 1).toULongLong() + 1;
            bytes = simOut.section(' ', 3, 3).toULongLong();
            runUntil([&] { return tab.parser().sentenceCount() - parsed0 >= sent; }, 10000);
        }
        const double elapsed = wall.nsecsElapsed() / 1e9;
        const double cpu = processCpuSeconds(self) - cpu0;
        const double web = webEngineCpuSeconds(self) - web0;
        probe.stop();
        // The labels and the map follow at their own pace.
        const auto mapAtFix = [&] {
            return !tab.scriptsRun().isEmpty()
                && tab.scriptsRun().last() == tab.parser().locationScript();
        };
        runUntil([] { return false; }, GpsTab::kScreenMs + 100);
        if (!c.simArgs.isEmpty())
            runUntil(mapAtFix, GpsTab::kMapMs + 1000);

        QString end = QStringLiteral("-");
        if (!c.simArgs.isEmpty()) {
            // "last fix 08:00:19.900 lat,lon": the labels and the map must show it.
            const QTime sentTime = QTime::fromString(
                simOut.section(QLatin1String("last fix "), 1).section(' ', 0, 0),
                QStringLiteral("hh:mm:ss.zzz"));
            // Sentences carry hundredths of a second.
            const QTime lastTime = sentTime.addMSecs(-(sentTime.msec() % 10));
            const QString wantTime = lastTime.toString(GpsParser::tr("hh时mm分ss.zzz秒"));
            const QString shownTime = tab.findChild<QLabel *>("label_gps_utc_time")->text();
            const bool labelsOk = shownTime == wantTime;
            const bool mapOk = mapAtFix();
            end = QStringLiteral("labels %1, map %2")
                      .arg(labelsOk ? "at the last fix" : "NOT at the last fix (" + shownTime + ")",
                          mapOk ? "at the last fix" : "NOT at the last fix");
            if (!labelsOk || !mapOk || tab.parser().sentenceCount() - parsed0 != sent)
                ++failures;
        }
        const quint64 parsed = tab.parser().sentenceCount() - parsed0;
        out << QStringLiteral("%1 %2 %3 %4 %5  %6, %7/%8%9")
                   .arg(QLatin1String(c.title), -38)
                   .arg(bytes ? QString::number(qRound64(bytes / elapsed)) : QStringLiteral("0"), 8)
                   .arg(QString::number(100 * cpu / elapsed, 'f', 1) + " %", 8)
                   .arg(QString::number(100 * web / elapsed, 'f', 1) + " %", 6)
                   .arg(QStringLiteral("%1/%2").arg(parsed).arg(sent), 16)
                   .arg(end, loadBefore, loadAverage())
                   .arg(cl.isSet("probe") ? QStringLiteral(", worst 10 ms timer lateness %1 ms")
                                                .arg(probe.worstLatenessMs(), 0, 'f', 1)
                                          : QString())
            << Qt::endl;
    }
    out << "CPU in % of one core over the wall time of each case; peak memory "
        << QString::number(BenchStats::peakRssMiB(), 'f', 0) << " MiB (this process)" << Qt::endl;

    tab.findChild<QPushButton *>("openCloseButton_gps")->click();
    socat.terminate();
    socat.waitForFinished(3000);
    return failures ? 1 : 0;
}

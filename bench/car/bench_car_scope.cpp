// End to end: the simulator streams 8-channel float frames at 1 MiB/s into
// the open smart-car tab (scope page shown) for 30 s. Prints frames sent
// and stored, repaints per second, the program's CPU time and its memory at
// start, after the run and at its peak.
//
//   bench_car_scope [seconds] [bytes per second] [--write-interval-ms N] [--no-probe]
//
// --write-interval-ms has the simulator write what is due every N ms in one
// piece; --no-probe leaves out the 10 ms lateness probe, whose own wake-ups
// would count in the CPU figure. A rate of 0 measures the idle program
// instead: every port closed, then the port open with nothing arriving, for
// the given seconds each.
//
//   bench_car_scope --tracking-repaints N
//
// measures only the repaint of a view that follows the newest sample (20 new
// frames, then the replot and everything the window paints for it), N times.
// CPU time on a shared machine swings by a fifth from run to run; under
// callgrind the instruction count of the repaints does not:
//   valgrind --tool=callgrind --toggle-collect='*trackingRepaints*'
//       bench_car_scope --tracking-repaints 300   (one command line)
#include "BenchStats.h"
#include "CarPatterns.h"
#include "CarRig.h"
#include "CarScope.h"
#include "CarTab.h"
#include "WebProfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextStream>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

namespace {
void repaintWithNewFrames(CarRig &rig, CarScope *scope, quint64 &next)
{
    const CarPatterns patterns {CarPatternSettings()};
    QByteArray frames;
    for (int f = 0; f < 20; ++f)
        frames += patterns.frame(next++);
    rig.tab()->receive(frames);
    scope->flush(true, true);
    QCoreApplication::processEvents();
}

// Fonts, caches, a full view.
void warmUp(CarRig &rig, CarScope *scope, quint64 &next)
{
    for (int i = 0; i < 100; ++i)
        repaintWithNewFrames(rig, scope, next);
}

// The measured repaints in a function of their own, for callgrind's
// --toggle-collect.
Q_NEVER_INLINE void trackingRepaints(CarRig &rig, CarScope *scope, quint64 &next, int count)
{
    for (int i = 0; i < count; ++i)
        repaintWithNewFrames(rig, scope, next);
}
} // namespace

int main(int argc, char **argv)
{
    prepare_web_engine(); // as the program does
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withProbe = !args.removeAll(QStringLiteral("--no-probe"));
    QString writeInterval = QStringLiteral("0");
    const int at = args.indexOf(QStringLiteral("--write-interval-ms"));
    if (at >= 0 && at + 1 < args.size()) {
        writeInterval = args.at(at + 1);
        args.erase(args.begin() + at, args.begin() + at + 2);
    }
    int repaints = 0;
    const int tracking = args.indexOf(QStringLiteral("--tracking-repaints"));
    if (tracking >= 0 && tracking + 1 < args.size()) {
        repaints = args.at(tracking + 1).toInt();
        args.erase(args.begin() + tracking, args.begin() + tracking + 2);
    }
    const double seconds = args.size() > 0 ? args.at(0).toDouble() : 30;
    const qint64 rate = args.size() > 1 ? args.at(1).toLongLong() : 1024 * 1024;
    QTextStream out(stdout);

    CarRig rig;
    if (!rig.isReady())
        return 1;
    if (rate == 0) {
        // The whole window idle: first with every port closed, then with
        // the scope's port open and silent.
        rig.w<QTabWidget>("tabWidget")->setCurrentIndex(2);
        CarRig::run(2000);
        double cpu = BenchStats::cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        CarRig::run(int(seconds * 1000));
        const double closedCpu = BenchStats::cpuSeconds() - cpu;
        const double closedWall = double(clock.nsecsElapsed()) / 1e9;
        if (!rig.open())
            return 1;
        CarRig::run(1000);
        cpu = BenchStats::cpuSeconds();
        clock.start();
        CarRig::run(int(seconds * 1000));
        const double openCpu = BenchStats::cpuSeconds() - cpu;
        const double openWall = double(clock.nsecsElapsed()) / 1e9;
        out << "Idle window, scope page shown\n";
        out << "  CPU, all ports closed  " << QString::number(closedCpu, 'f', 3) << " s over "
            << QString::number(closedWall, 'f', 1)
            << " s = " << QString::number(closedCpu / closedWall, 'f', 4) << " of one core\n";
        out << "  CPU, port open, silent " << QString::number(openCpu, 'f', 3) << " s over "
            << QString::number(openWall, 'f', 1)
            << " s = " << QString::number(openCpu / openWall, 'f', 4) << " of one core\n";
        rig.close();
        return 0;
    }
    // The window as it stands two seconds after start, nothing open yet.
    CarRig::run(2000);
    const double rssStart = BenchStats::currentRssMiB();
    rig.w<QComboBox>("car_ware_type")->setCurrentIndex(6); // float
    rig.w<QSpinBox>("car_ware_num")->setValue(8);
    rig.w<QTabWidget>("tabWidget")->setCurrentIndex(2);
    if (!rig.open())
        return 1;
    if (repaints > 0) {
        // The scope only reads the store; the bench owns the tab.
        auto *scope = const_cast<CarScope *>(rig.tab()->scope());
        CarRig::run(500);
        quint64 next = 0;
        warmUp(rig, scope, next);
        const double cpu = BenchStats::cpuSeconds();
        trackingRepaints(rig, scope, next, repaints);
        out << "Tracking repaints, 8 x float, 300 samples in view: " << repaints << " repaints, "
            << QString::number((BenchStats::cpuSeconds() - cpu) * 1000 / repaints, 'f', 3)
            << " ms CPU each\n";
        rig.close();
        return 0;
    }
    auto *plot = rig.w<QwtPlot>("car_scope");
    PaintCounter counter;
    plot->canvas()->installEventFilter(&counter);
    CarRig::run(500);

    // The port open, nothing arriving: what polling alone costs.
    double cpu = BenchStats::cpuSeconds();
    CarRig::run(3000);
    const double idleCpu = BenchStats::cpuSeconds() - cpu;

    LatencyProbe probe;
    if (withProbe)
        probe.start();
    const CarScope *scope = rig.tab()->scope();
    const quint64 replots0 = scope->replots();
    const quint64 paints0 = counter.paints;
    cpu = BenchStats::cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const qint64 sent
        = rig.simulate({"--mode", "scope", "--type", "float", "--channels", "8",
                           "--bytes-per-second", QString::number(rate), "--duration",
                           QString::number(seconds), "--write-interval-ms", writeInterval},
            int(seconds * 1000) + 60000);
    const double sendSeconds = double(clock.nsecsElapsed()) / 1e9;
    // Whatever is still on its way.
    for (int i = 0; i < 50 && qint64(rig.tab()->counters().sampleFrames) < sent; ++i)
        CarRig::run(100);
    const double busyCpu = BenchStats::cpuSeconds() - cpu;
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    probe.stop();

    const quint64 stored = rig.tab()->counters().sampleFrames;
    out << "Oscilloscope end to end: 8 x float frames (36 bytes), " << rate << " bytes/s for "
        << seconds << " s";
    if (writeInterval != QLatin1String("0"))
        out << " in writes every " << writeInterval << " ms";
    out << ", scope page shown\n";
    out << "  frames sent            " << sent << "\n";
    out << "  frames stored          " << stored << " (store holds " << scope->store().size()
        << ", lost " << sent - qint64(stored) << ")\n";
    out << "  sending took           " << QString::number(sendSeconds, 'f', 2) << " s\n";
    out << "  replots                " << scope->replots() - replots0 << " = "
        << QString::number(double(scope->replots() - replots0) / sendSeconds, 'f', 1)
        << " per s; canvas paints " << counter.paints - paints0 << " = "
        << QString::number(double(counter.paints - paints0) / sendSeconds, 'f', 1) << " per s\n";
    out << "  CPU, program           " << QString::number(busyCpu, 'f', 2) << " s over "
        << QString::number(wall, 'f', 1) << " s = " << QString::number(busyCpu / wall, 'f', 3)
        << " of one core\n";
    out << "  CPU, idle, port open   " << QString::number(idleCpu, 'f', 3)
        << " s over 3 s = " << QString::number(100 * idleCpu / 3, 'f', 1) << " % of one core\n";
    out << "  memory (RSS)           " << QString::number(rssStart, 'f', 1)
        << " MiB at start, " << QString::number(BenchStats::currentRssMiB(), 'f', 1)
        << " MiB after the run, peak " << QString::number(BenchStats::peakRssMiB(), 'f', 1)
        << " MiB\n";
    if (withProbe)
        out << "  worst 10 ms timer lateness " << QString::number(probe.worstLatenessMs(), 'f', 1)
            << " ms\n";

    // A repaint's cost with the long history just stored, with a short one,
    // and (for contrast) with the whole long history in view.
    auto repaintMs = [plot] {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 10; ++i) {
            plot->replot();
            plot->canvas()->repaint();
        }
        return double(t.nsecsElapsed()) / 1e7;
    };
    const quint64 longHistory = scope->store().size();
    const double withLong = repaintMs();
    rig.w<QCheckBox>("car_ware_autox")->setChecked(false);
    plot->setAxisScale(QwtPlot::xBottom, 0, double(longHistory));
    const double wholeInView = repaintMs();
    rig.w<QPushButton>("car_ware_clear")->click();
    rig.w<QCheckBox>("car_ware_autox")->setChecked(true);
    plot->setAxisScale(QwtPlot::xBottom, 0, 300);
    CarPatternSettings pattern;
    QByteArray frames;
    for (quint64 i = 0; i < 1000; ++i)
        frames += CarPatterns(pattern).frame(i);
    rig.tab()->receive(frames);
    CarRig::run(100); // a read tick draws them
    const double withShort = repaintMs();
    out << "  repaint, 300 in view   " << QString::number(withLong, 'f', 2) << " ms with "
        << longHistory << " samples stored, " << QString::number(withShort, 'f', 2) << " ms with "
        << scope->store().size() << "\n";
    out << "  repaint, all in view   " << QString::number(wholeInView, 'f', 2) << " ms ("
        << longHistory << " points per curve, for contrast)\n";
    rig.close();
    return sent == qint64(stored) ? 0 : 1;
}

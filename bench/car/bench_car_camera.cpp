// Camera end to end: the simulator sends grayscale 188 x 120 images at 60
// frames per second into the open smart-car tab (camera page shown).
// Prints frames handled versus sent, pictures shown and repainted, and the
// time per picture.
// Arguments: [seconds] [frames per second].
#include "BenchStats.h"
#include "CarPatterns.h"
#include "CarRig.h"
#include "CarTab.h"
#include "WebProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextStream>
#include <algorithm>

int main(int argc, char **argv)
{
    prepare_web_engine(); // as the program does
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? QString(argv[1]).toDouble() : 20;
    const double fps = argc > 2 ? QString(argv[2]).toDouble() : 60;
    QTextStream out(stdout);

    CarRig rig;
    if (!rig.isReady())
        return 1;
    rig.w<QComboBox>("car_imgBox")->setCurrentIndex(1);
    rig.w<QSpinBox>("car_img_w")->setValue(188);
    rig.w<QSpinBox>("car_img_h")->setValue(120);
    rig.w<QTabWidget>("tabWidget")->setCurrentIndex(0);
    if (!rig.open())
        return 1;
    CarRig::run(500);

    PaintCounter painted;
    rig.widget("car_img_original")->installEventFilter(&painted);
    LatencyProbe probe;
    probe.start();
    const double cpu = BenchStats::cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    const qint64 sent
        = rig.simulate({"--mode", "camera", "--image", "gray", "--width", "188", "--height", "120",
                           "--rate", QString::number(fps), "--duration", QString::number(seconds)},
            int(seconds * 1000) + 60000);
    for (int i = 0; i < 30 && qint64(rig.tab()->counters().imageFrames) < sent; ++i)
        CarRig::run(100);
    const double busyCpu = BenchStats::cpuSeconds() - cpu;
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    probe.stop();

    const CarTab::Counters &c = rig.tab()->counters();
    out << "Camera end to end: grayscale 188 x 120 (22564-byte frames) at " << fps
        << " frames/s for " << seconds << " s, camera page shown\n";
    out << "  frames sent            " << sent << "\n";
    out << "  frames handled         " << c.imageFrames << "\n";
    out << "  picture repainted      " << painted.paints
        << " times = " << QString::number(double(painted.paints) / wall, 'f', 1) << " per s\n";
    out << "  pictures shown         " << c.imagesShown << ", "
        << QString::number(
               c.imagesShown ? double(c.imageNs) / 1e6 / double(c.imagesShown) : 0, 'f', 3)
        << " ms each (decode, mean, median, threshold, scaling, grid, both labels)\n";
    out << "  CPU, program           " << QString::number(busyCpu, 'f', 2) << " s over "
        << QString::number(wall, 'f', 1) << " s = " << QString::number(100 * busyCpu / wall, 'f', 1)
        << " % of one core, "
        << QString::number(c.imageFrames ? 1000 * busyCpu / double(c.imageFrames) : 0, 'f', 2)
        << " ms per frame\n";
    out << "  peak memory (RSS)      " << QString::number(BenchStats::peakRssMiB(), 'f', 1)
        << " MiB\n";
    out << "  worst 10 ms timer lateness " << QString::number(probe.worstLatenessMs(), 'f', 1)
        << " ms\n";

    // The frame handler alone (no port), best of 5 batches of 100 frames in
    // one read each, which draws one picture: a figure that other load on
    // the machine hardly moves.
    CarPatternSettings s;
    s.kind = CarPatternSettings::Camera;
    s.image = CarPatternSettings::Gray;
    s.width = 188;
    s.height = 120;
    QByteArray batch;
    for (quint64 i = 0; i < 100; ++i)
        batch += CarPatterns(s).frame(i);
    double bestMs = 1e9;
    for (int round = 0; round < 5; ++round) {
        CarRig::run(50); // the last picture is old enough to draw the next at once
        QElapsedTimer t;
        t.start();
        rig.tab()->receive(batch);
        bestMs = std::min(bestMs, double(t.nsecsElapsed()) / 1e6 / 100);
    }
    out << "  handler alone          " << QString::number(bestMs, 'f', 3)
        << " ms per frame (best of 5 x 100 frames in one read, one picture drawn)\n";
    rig.close();
    return sent == qint64(c.imageFrames) ? 0 : 1;
}

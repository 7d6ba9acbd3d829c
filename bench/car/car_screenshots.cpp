// Renders the three pages of the smart-car tab showing simulator data into
// PNG files (car-camera.png, car-ccd.png, car-scope.png).
// Argument: the output directory (default: the source tree's docs/).
#include "CarRig.h"
#include "MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextStream>

namespace {
bool shoot(CarRig &rig, const QString &path)
{
    CarRig::run(300);
    const bool ok = rig.window()->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DOCS_DIR);
    QDir().mkpath(dir);

    CarRig rig;
    if (!rig.isReady())
        return 1;
    auto *pages = rig.w<QTabWidget>("tabWidget");
    bool ok = true;

    rig.w<QComboBox>("car_imgBox")->setCurrentIndex(1); // grayscale 80 x 60
    pages->setCurrentIndex(0);
    ok &= rig.open()
        && rig.simulate({"--mode", "camera", "--image", "gray", "--count", "37"}) == 37;
    ok &= shoot(rig, dir + "/car-camera.png");
    rig.close();

    rig.w<QComboBox>("car_ccd_num")->setCurrentIndex(1); // two CCDs of 128 points
    pages->setCurrentIndex(1);
    ok &= rig.open()
        && rig.simulate({"--mode", "ccd", "--ccd-count", "2", "--count", "300", "--rate", "200"})
            == 300;
    ok &= shoot(rig, dir + "/car-ccd.png");
    rig.close();

    rig.w<QComboBox>("car_ware_type")->setCurrentIndex(6); // 8 x float
    pages->setCurrentIndex(2);
    ok &= rig.open()
        && rig.simulate({"--mode", "scope", "--type", "float", "--count", "1500", "--rate", "1000"})
            == 1500;
    ok &= shoot(rig, dir + "/car-scope.png");
    rig.close();
    return ok ? 0 : 1;
}

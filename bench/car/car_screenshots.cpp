// Renders the three pages of the smart-car tab showing simulator data into
// PNG files (car-camera.png, car-ccd.png, car-scope.png), and the scope
// with the parameter window beside it and the parameter editor, in Chinese
// and English (car-params.png, car-params-editor.png, en-car-params.png).
// Argument: the output directory (default: the source tree's docs/).
#include "CarRig.h"
#include "CarTab.h"
#include "Language.h"
#include "MainWindow.h"
#include "ParameterPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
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

bool save(const QImage &image, const QString &path)
{
    const bool ok = image.save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}

TuneParameter parameter(const char *name, quint32 id, TuneParameter::Type type, double min,
    double max, double step, double value)
{
    TuneParameter p;
    p.name = QString::fromUtf8(name);
    p.id = id;
    p.type = type;
    p.min = min;
    p.max = max;
    p.step = step;
    p.value = value;
    return p;
}

// The oscilloscope running with the parameter window beside the main
// window, as a user tunes; the editor of the definitions alone.
bool shootParameters(const QString &dir, const QString &prefix, bool withEditor)
{
    CarRig rig;
    if (!rig.isReady())
        return false;
    using T = TuneParameter::Type;
    ParameterSet set;
    set.parameters = {parameter("Kp", 1, T::Int16, -1000, 1000, 1, 120),
        parameter("Ki", 2, T::Int16, -1000, 1000, 1, 8),
        parameter("Kd", 3, T::Int16, -1000, 1000, 1, 35),
        parameter("速度", 4, T::Float, 0, 3.5, 0.05, 1.5),
        parameter("转向偏置", 5, T::Int8, -50, 50, 1, -3)};
    ParameterPanel *panel = rig.tab()->parameters();
    QString error;
    if (!panel->apply(set, &error))
        return false;
    rig.w<QComboBox>("car_ware_type")->setCurrentIndex(6); // 8 x float
    rig.w<QTabWidget>("tabWidget")->setCurrentIndex(2);
    panel->showBeside(rig.window());
    bool ok = rig.open();
    rig.w<QSlider>("car_param_slider1")
        ->setValue(rig.w<QSlider>("car_param_slider1")->value() + 30);
    ok &= rig.simulate({"--mode", "scope", "--type", "float", "--count", "1500", "--rate", "1000"})
        == 1500;
    CarRig::run(300);
    const QImage main = rig.window()->grab().toImage();
    const QImage side = panel->grab().toImage();
    const int gap = 12;
    QImage both(main.width() + gap + side.width(), std::max(main.height(), side.height()),
        QImage::Format_RGB32);
    both.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&both);
    painter.drawImage(0, 0, main);
    painter.drawImage(main.width() + gap, 0, side);
    painter.end();
    ok &= save(both, dir + "/" + prefix + "car-params.png");
    if (withEditor) {
        rig.w<QPushButton>("car_param_edit")->click();
        auto *editor = rig.tab()->findChild<QDialog *>(QStringLiteral("car_param_editor"));
        CarRig::run(200);
        ok &= editor
            && save(editor->grab().toImage(), dir + "/" + prefix + "car-params-editor.png");
        if (editor)
            editor->reject();
    }
    rig.close();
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

    ok &= shootParameters(dir, QString(), true);
    if (Language::install(&app, QStringLiteral("en")))
        ok &= shootParameters(dir, QStringLiteral("en-"), false);
    return ok ? 0 : 1;
}

// CSV export of a full oscilloscope store (2^20 - 1 samples of 8 channels)
// from the smart-car tab, integer and float samples: the time until the
// file is written, its size, and how late a 10 ms timer fired meanwhile
// (the window's responsiveness while the file is written).
// Argument: a folder for the files (default: a temporary one).
#include "BenchStats.h"
#include "CarRig.h"
#include "CarScope.h"
#include "CarTab.h"
#include "DialogRecorder.h"
#include "FrameRecogniser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cmath>
#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir tmp;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();

    for (const int type : {0, 6}) { // int8_t, float
        CarRig rig;
        rig.w<QComboBox>("car_ware_type")->setCurrentIndex(type);
        rig.w<QSpinBox>("car_ware_num")->setValue(8);
        if (!rig.isReady() || !rig.open())
            return 1;
        CarTab &tab = *rig.tab();
        const quint64 capacity = tab.scope()->store().capacity();
        QByteArray payload(type == 0 ? 8 : 32, '\0');
        QByteArray stream;
        for (quint64 i = 0; i <= capacity; ++i) {
            for (int ch = 0; ch < 8; ++ch) {
                if (type == 0) {
                    payload[ch] = char((i * (ch + 1)) % 251);
                } else {
                    const float v = float(std::sin(double(i) / (50 + ch)) * 1000);
                    std::memcpy(payload.data() + 4 * ch, &v, 4);
                }
            }
            stream += CarFrame::encode(CarFrame::Samples, payload);
        }
        tab.receive(stream);
        stream.clear();

        const QString path = dir + (type == 0 ? "/int8.csv" : "/float.csv");
        DialogRecorder dialogs;
        dialogs.queueAnswer(path);
        LatencyProbe probe;
        probe.start();
        app.processEvents();
        probe.reset();
        QElapsedTimer clock;
        clock.start();
        tab.findChild<QPushButton *>("car_scope_csv")
            ->menu()
            ->findChild<QAction *>("car_scope_csv_all")
            ->trigger();
        while (tab.isExporting())
            app.processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double seconds = clock.elapsed() / 1000.0;
        probe.stop();
        out << (type == 0 ? "int8_t " : "float  ") << capacity
            << " rows x 8 channels: " << QString::number(seconds, 'f', 2) << " s, "
            << QString::number(QFileInfo(path).size() / 1048576.0, 'f', 1)
            << " MiB; timer late at worst " << QString::number(probe.worstLatenessMs(), 'f', 1)
            << " ms; peak RSS " << QString::number(BenchStats::peakRssMiB(), 'f', 0) << " MiB"
            << (dialogs.requests().size() == 1 ? "" : " (a dialog failed)") << '\n';
        out.flush();
    }
    return 0;
}

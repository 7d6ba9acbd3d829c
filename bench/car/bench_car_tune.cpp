// A parameter slider dragged with the mouse across its range for 2 s while
// a board streams 8 float channels into the oscilloscope at 1 MiB/s over the
// same serial line. Prints the frames the board's end received and the last
// value among them, and the oscilloscope's repaints and stored frames per
// second, this process's CPU and the worst lateness of a 10 ms timer, before
// and during the drag.
//
//   bench_car_tune [drag seconds] [bytes per second]
#include "BenchStats.h"
#include "CarPatterns.h"
#include "CarRig.h"
#include "CarScope.h"
#include "CarTab.h"
#include "MainWindow.h"
#include "ParameterPanel.h"
#include "ParameterSender.h"
#include "WebProfile.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QSlider>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QRect sliderPart(QSlider *slider, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, part, slider);
}

void mouse(QWidget *w, QEvent::Type type, const QPoint &at)
{
    QMouseEvent e(type, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The board's stream, written to its end of the cable at its pace by a
// child process: its CPU is not counted as this process's, and it reads
// nothing. (The simulator reads its port while it waits for a write to
// finish, and so took frames meant for the reader below, or stopped at a
// read that found nothing.) Whole frames, at most one batch a millisecond,
// as a board behind a USB serial adapter sends them.
class BoardFeeder {
public:
    ~BoardFeeder() { stop(); }
    bool start(const QString &path, const QByteArray &stream, int frameSize, qint64 bytesPerSecond)
    {
        const QByteArray name = path.toLocal8Bit();
        m_pid = fork();
        if (m_pid != 0)
            return m_pid > 0;
        // The child: only calls that are safe after fork() in a threaded
        // process.
        const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY);
        if (fd < 0)
            _exit(1);
        timespec t0 {};
        clock_gettime(CLOCK_MONOTONIC, &t0);
        const qint64 total = stream.size();
        qint64 sent = 0;
        while (sent < total) {
            timespec t {};
            clock_gettime(CLOCK_MONOTONIC, &t);
            const qint64 ns = (t.tv_sec - t0.tv_sec) * 1000000000ll + (t.tv_nsec - t0.tv_nsec);
            qint64 due = qint64(double(ns) * double(bytesPerSecond) / 1e9);
            due = std::min(total, due - due % frameSize);
            if (due <= sent) {
                const timespec ms {0, 1000000};
                nanosleep(&ms, nullptr);
                continue;
            }
            const ssize_t n = ::write(fd, stream.constData() + sent, size_t(due - sent));
            if (n < 0 && errno != EINTR)
                _exit(2);
            sent += std::max<ssize_t>(n, 0);
        }
        _exit(0);
    }
    void stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

// What the program writes to the board's end.
class BoardReader {
public:
    explicit BoardReader(const QString &path)
        : m_fd(::open(path.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK))
    {
        if (m_fd < 0)
            return;
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, [this] {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(m_fd, buf, sizeof buf)) > 0)
                bytes.append(buf, int(n));
        });
    }
    ~BoardReader()
    {
        delete m_notifier;
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }
    QByteArray bytes;

private:
    int m_fd;
    QSocketNotifier *m_notifier = nullptr;
};
} // namespace

int main(int argc, char **argv)
{
    prepare_web_engine(); // as the program does
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const double dragSeconds = args.size() > 0 ? args.at(0).toDouble() : 2;
    const qint64 rate = args.size() > 1 ? args.at(1).toLongLong() : 1024 * 1024;
    QTextStream out(stdout);

    CarRig rig;
    if (!rig.isReady())
        return 1;
    CarRig::run(1000);
    rig.w<QComboBox>("car_ware_type")->setCurrentIndex(6); // float
    rig.w<QSpinBox>("car_ware_num")->setValue(8);
    rig.w<QTabWidget>("tabWidget")->setCurrentIndex(2);
    ParameterPanel *panel = rig.tab()->parameters();
    ParameterSet set;
    TuneParameter kp;
    kp.name = QStringLiteral("Kp");
    kp.id = 1;
    kp.type = TuneParameter::Type::Int16;
    kp.min = -1000;
    kp.max = 1000;
    kp.value = -1000;
    set.parameters << kp;
    QString error;
    if (!panel->apply(set, &error)) {
        out << error << '\n';
        return 1;
    }
    panel->showBeside(rig.window());
    BoardReader board(rig.boardEnd());
    if (!board.isOpen() || !rig.open())
        return 1;
    auto *plot = rig.w<QwtPlot>("car_scope");
    PaintCounter paints;
    plot->canvas()->installEventFilter(&paints);

    CarPatternSettings pattern;
    pattern.kind = CarPatternSettings::Scope;
    pattern.sampleType = 6; // float
    pattern.channels = 8;
    const CarPatterns patterns(pattern);
    QByteArray stream;
    const qint64 streamBytes = qint64((dragSeconds + 4) * double(rate));
    for (quint64 i = 0; stream.size() + patterns.frameSize() <= streamBytes; ++i)
        stream += patterns.frame(i);
    BoardFeeder feeder;
    if (!feeder.start(rig.boardEnd(), stream, patterns.frameSize(), rate))
        return 1;
    CarRig::run(1000); // the stream settles

    const CarScope *scope = rig.tab()->scope();
    const auto &counters = rig.tab()->counters();
    struct Mark {
        quint64 replots, paints, frames;
        double cpu;
        qint64 ns;
    };
    QElapsedTimer clock;
    clock.start();
    const auto mark = [&] {
        return Mark {scope->replots(), paints.paints, counters.sampleFrames,
            BenchStats::cpuSeconds(), clock.nsecsElapsed()};
    };
    LatencyProbe probe;
    probe.start();
    const Mark quiet0 = mark();
    CarRig::run(int(dragSeconds * 1000));
    const Mark quiet1 = mark();
    const double quietLate = probe.worstLatenessMs();

    auto *slider = rig.w<QSlider>("car_param_slider1");
    const QRect handle = sliderPart(slider, QStyle::SC_SliderHandle);
    const QRect groove = sliderPart(slider, QStyle::SC_SliderGroove);
    const int y = handle.center().y(), x0 = handle.center().x(), x1 = groove.right() + 10;
    const qint64 dragMs = qint64(dragSeconds * 1000);
    int moves = 0;
    QElapsedTimer dragClock;
    dragClock.start();
    mouse(slider, QEvent::MouseButtonPress, {x0, y});
    QTimer drag;
    drag.setTimerType(Qt::PreciseTimer);
    QObject::connect(&drag, &QTimer::timeout, [&] {
        const qint64 t = std::min(dragClock.elapsed(), dragMs);
        mouse(slider, QEvent::MouseMove, {int(x0 + (x1 - x0) * t / dragMs), y});
        ++moves;
        if (t == dragMs) {
            mouse(slider, QEvent::MouseButtonRelease, {x1, y});
            drag.stop();
        }
    });
    probe.reset();
    const Mark drag0 = mark();
    drag.start(5);
    while (drag.isActive())
        CarRig::run(50);
    const Mark drag1 = mark();
    const double dragLate = probe.worstLatenessMs();
    probe.stop();
    CarRig::run(3 * ParameterSender::kMinIntervalMs); // what was held goes
    const qint64 sinceDrag = dragClock.elapsed();

    int frames = 0, whole = 0;
    qint16 last = 0;
    for (int at = 0; at + 7 <= board.bytes.size(); at += 7, ++frames) {
        const QByteArray f = board.bytes.mid(at, 7);
        if (f.startsWith("\x03\xFC\x01") && f.endsWith("\xFC\x03")) {
            ++whole;
            last = qint16(quint8(f.at(3)) | quint8(f.at(4)) << 8);
        }
    }
    feeder.stop();

    const auto perSecond = [](quint64 n, const Mark &a, const Mark &b) {
        return QString::number(double(n) * 1e9 / double(b.ns - a.ns), 'f', 1);
    };
    const auto line = [&](const char *what, const Mark &a, const Mark &b, double late) {
        out << what << perSecond(b.replots - a.replots, a, b) << " replots/s, "
            << perSecond(b.paints - a.paints, a, b) << " canvas paints/s, "
            << perSecond(b.frames - a.frames, a, b) << " frames/s stored, CPU "
            << QString::number((b.cpu - a.cpu) * 1e9 / double(b.ns - a.ns), 'f', 3)
            << " of one core, 10 ms timer late by " << QString::number(late, 'f', 1)
            << " ms at worst\n";
    };
    out << "Parameter slider dragged for " << dragSeconds << " s while the scope receives " << rate
        << " bytes/s of 8 float channels on the same serial line\n";
    line("  scope, no drag       ", quiet0, quiet1, quietLate);
    line("  scope, during drag   ", drag0, drag1, dragLate);
    out << "  mouse moves          " << moves << " in "
        << QString::number(double(drag1.ns - drag0.ns) / 1e9, 'f', 2) << " s\n";
    out << "  board received       " << frames << " frames (" << whole << " whole, "
        << board.bytes.size() % 7 << " stray bytes), at most "
        << sinceDrag / ParameterSender::kMinIntervalMs + 1 << " allowed in " << sinceDrag
        << " ms\n";
    out << "  last value           " << last << " (slider end " << kp.max << ")\n";
    rig.close();
    return whole == frames && last == qint16(kp.max) ? 0 : 1;
}

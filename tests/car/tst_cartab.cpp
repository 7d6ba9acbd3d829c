// The smart-car tab on a pseudo-terminal: what opening captures and freezes,
// and what the three pages show for frames written by the board's end of
// the cable (by the test or by the board simulator).
#include "CarPatterns.h"
#include "CarScope.h"
#include "CarTab.h"
#include "DialogRecorder.h"
#include "FileSizeLimit.h"
#include "FrameRecogniser.h"
#include "ImageFiles.h"
#include "PortEnumerator.h"
#include "PtyPair.h"
#include "SerialPanel.h"
#include "TextFit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <functional>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_picker.h>
#include <qwt_point_data.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>

namespace {
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

QByteArray frame(int command, const QByteArray &payload)
{
    return CarFrame::encode(command, payload);
}

QRgb pixelAt(const QLabel *label, int x, int y)
{
    return label->pixmap(Qt::ReturnByValue).toImage().pixel(x, y);
}

// One sample frame of three channels of a type (int16, float or double).
QByteArray samplesPayload(int type, const double (&values)[3])
{
    QByteArray out;
    for (double v : values) {
        if (type == 2) {
            const qint16 le = qToLittleEndian(qint16(v));
            out.append(reinterpret_cast<const char *>(&le), 2);
        } else if (type == 6) {
            const float f = float(v);
            quint32 bits;
            std::memcpy(&bits, &f, 4);
            bits = qToLittleEndian(bits);
            out.append(reinterpret_cast<const char *>(&bits), 4);
        } else {
            quint64 bits;
            std::memcpy(&bits, &v, 8);
            bits = qToLittleEndian(bits);
            out.append(reinterpret_cast<const char *>(&bits), 8);
        }
    }
    return out;
}

// The lines of a CSV file written by the tab, after its byte order mark.
QStringList csvLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + path};
    QByteArray data = f.readAll();
    if (!data.startsWith("\xEF\xBB\xBF") || !data.endsWith("\r\n"))
        return {QStringLiteral("no BOM or CRLF end")};
    data.chop(2);
    return QString::fromUtf8(data.mid(3)).split(QStringLiteral("\r\n"));
}

constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kNavy = 0xFF000080, kRed = 0xFFFF0000;
} // namespace

class TestCarTab : public QObject {
    Q_OBJECT

    PtyPair m_cable;
    CarTab *m_tab = nullptr;
    QSerialPort *m_board = nullptr; // the board's end of the cable
    DialogRecorder *m_dialogs = nullptr;

    template <typename T> T *w(const char *name)
    {
        T *found = m_tab->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }

    bool open()
    {
        auto *box = w<QComboBox>("car_portBox");
        box->setCurrentIndex(box->findText(m_cable.endA()));
        if (box->currentIndex() < 0)
            return false;
        QTest::mouseClick(w<QPushButton>("car_OpenCloseButton"), Qt::LeftButton);
        return m_tab->panel()->isOpen();
    }
    // Clicks a radio button or check box on its indicator.
    void tick(const char *name)
    {
        auto *b = w<QAbstractButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void close()
    {
        if (m_tab->panel()->isOpen())
            QTest::mouseClick(w<QPushButton>("car_OpenCloseButton"), Qt::LeftButton);
    }

    void boardWrites(const QByteArray &bytes)
    {
        m_board->write(bytes);
        QVERIFY(m_board->waitForBytesWritten(3000) || m_board->bytesToWrite() == 0);
    }

    // Runs the board simulator on the board's end and returns its frame count.
    quint64 simulate(const QStringList &args)
    {
        m_board->close();
        QProcess sim;
        sim.start(QStringLiteral(CARSIM_PATH), QStringList {"--port", m_cable.endB()} + args);
        QEventLoop loop;
        connect(&sim, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
            &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        if (sim.state() != QProcess::NotRunning)
            loop.exec();
        if (sim.state() != QProcess::NotRunning || sim.exitCode() != 0) {
            qWarning() << "simulator failed:" << sim.readAllStandardError();
            return 0;
        }
        const QList<QByteArray> words = sim.readAllStandardOutput().split(' ');
        m_board->open(QIODevice::ReadWrite);
        return words.size() > 1 ? words[1].toULongLong() : 0;
    }

    const SampleStore &store() { return m_tab->scope()->store(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cable.start());
        qputenv("MARLUNE_EXTRA_PORTS", m_cable.endA().toUtf8());
    }

    void init()
    {
        m_dialogs = new DialogRecorder;
        m_tab = new CarTab;
        m_tab->resize(834, 590);
        m_board = new QSerialPort(m_cable.endB());
        QVERIFY(m_board->open(QIODevice::ReadWrite));
    }

    void cleanup()
    {
        close();
        delete m_board;
        delete m_tab;
        QVERIFY2(m_dialogs->requests().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
        delete m_dialogs;
    }

    void startUpState()
    {
        auto *pages = w<QTabWidget>("tabWidget");
        QCOMPARE(pages->count(), 3);
        QCOMPARE(pages->tabText(0), QString::fromUtf8("摄像头"));
        QCOMPARE(pages->tabText(1), QString::fromUtf8("线性CCD"));
        QCOMPARE(pages->tabText(2), QString::fromUtf8("虚拟示波器"));

        auto *imgBox = w<QComboBox>("car_imgBox");
        QCOMPARE(imgBox->count(), 3);
        QCOMPARE(imgBox->currentText(), QString::fromUtf8("二值化图像"));
        auto *stacked = w<QStackedWidget>("car_img_stacked");
        QCOMPARE(stacked->currentWidget()->objectName(), QString("page_8"));
        imgBox->setCurrentIndex(1);
        QCOMPARE(stacked->currentWidget()->objectName(), QString("page_9"));
        imgBox->setCurrentIndex(2);
        QCOMPARE(stacked->currentWidget()->objectName(), QString("page_10"));

        auto *type = w<QComboBox>("car_ware_type");
        QCOMPARE(type->count(), 8);
        QCOMPARE(type->currentText(), QString("int8_t"));
        QCOMPARE(type->itemText(7), QString("double"));
        QCOMPARE(type->itemData(5).toInt(), 5);

        // The channel rows wear the pens' colours; all eight are shown.
        const char *sheets[]
            = {"background-color: rgb(255, 0, 0);", "background-color: rgb(0, 85, 255);",
                "background-color:rgb(100,100, 0);", "background-color: rgb(0, 170, 0);",
                "background-color: rgb(255, 0, 127);", "background-color: rgb(85, 0, 127);",
                "background-color: rgb(170, 255, 0);", "background-color: rgb(255, 170, 0);"};
        for (int k = 1; k <= 8; ++k) {
            auto *name = w<QLineEdit>(qPrintable(QString("car_wave%1").arg(k)));
            QCOMPARE(name->styleSheet(), QString(sheets[k - 1]));
            QCOMPARE(name->text(), QString::fromUtf8("波形%1").arg(k));
            QVERIFY(!name->isHidden());
            auto *check = w<QCheckBox>(qPrintable(QString("car_wave%1_chk").arg(k)));
            QVERIFY(check->isChecked() && !check->isHidden());
            const QPen pen = m_tab->scope()->curve(k - 1)->pen();
            QVERIFY2(name->styleSheet().remove(' ').contains(QString("rgb(%1,%2,%3)")
                                                                 .arg(pen.color().red())
                                                                 .arg(pen.color().green())
                                                                 .arg(pen.color().blue())),
                "pen and swatch differ");
        }
        QVERIFY(w<QWidget>("car_ccd_img2")->isHidden()); // one CCD by default
        // The frame saving controls serve every image mode.
        QVERIFY(!w<QWidget>("car_img_save_checkBox")->isHidden());
        QVERIFY(!w<QWidget>("car_img_save_Edit")->isHidden());
        QVERIFY(!w<QAbstractButton>("car_img_save_checkBox")->isChecked());

        // Each pair of radio buttons is its own group.
        tick("car_bin_l");
        QVERIFY(!w<QRadioButton>("car_bin_b")->isChecked());
        QVERIFY(w<QRadioButton>("car_img_color_1b")->isChecked());
        QVERIFY(w<QRadioButton>("radioButton_4")->isChecked());

        auto *plot = w<QwtPlot>("car_scope");
        QCOMPARE(plot->geometry(), QRect(0, 78, 681, 473));
        // Sample numbers along the bottom, values on the right.
        QVERIFY(plot->axisEnabled(QwtPlot::xBottom) && !plot->axisEnabled(QwtPlot::yLeft));
        QVERIFY(plot->axisEnabled(QwtPlot::yRight));
        QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).upperBound(), 300.0);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yRight).upperBound(), 1000.0);
        QTest::mouseClick(w<QPushButton>("car_y_zoomin"), Qt::LeftButton);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yRight).upperBound(), 500.0);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), 500.0);
    }

    // Opening takes the frame lengths and view settings from the controls
    // and freezes the controls that feed them; closing frees them again.
    void openingCapturesSettings_data()
    {
        QTest::addColumn<int>("imgMode");
        QTest::addColumn<int>("ccdNum");
        QTest::addColumn<int>("waveType");
        QTest::addColumn<int>("waveNum");
        QTest::addColumn<QVector<int>>("lengths");
        QTest::newRow("defaults") << 0 << 1 << 0 << 8 << QVector<int> {600, 128, 8};
        QTest::newRow("gray, two CCDs, 3 int16") << 1 << 2 << 2 << 3 << QVector<int> {4800, 256, 6};
        QTest::newRow("colour, 1 double") << 2 << 1 << 7 << 1 << QVector<int> {9600, 128, 8};
    }
    void openingCapturesSettings()
    {
        QFETCH(int, imgMode);
        QFETCH(int, ccdNum);
        QFETCH(int, waveType);
        QFETCH(int, waveNum);
        QFETCH(QVector<int>, lengths);
        w<QComboBox>("car_imgBox")->setCurrentIndex(imgMode);
        w<QComboBox>("car_ccd_num")->setCurrentIndex(ccdNum - 1);
        w<QComboBox>("car_ware_type")->setCurrentIndex(waveType);
        w<QSpinBox>("car_ware_num")->setValue(waveNum);
        QVERIFY(open());

        for (int c = 1; c <= 3; ++c)
            QCOMPARE(m_tab->frames().payloadLength(c), lengths[c - 1]);
        for (const char *name : {"car_portBox", "car_baudRateBox", "car_imgBox", "car_img_w",
                 "car_img_h", "car_bin_b", "car_img_color_0b", "car_img_rgb565_b", "car_ccd_num",
                 "car_ware_num", "car_ware_type"})
            QVERIFY2(!w<QWidget>(name)->isEnabled(), name);
        QVERIFY(w<QWidget>("car_ccd_line")->isEnabled());
        QCOMPARE(w<QPushButton>("car_OpenCloseButton")->text(), QString::fromUtf8("关闭串口"));
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(
                !w<QWidget>(qPrintable(QString("car_wave%1").arg(k)))->isHidden(), k <= waveNum);
            QCOMPARE(!w<QWidget>(qPrintable(QString("car_wave%1_chk").arg(k)))->isHidden(),
                k <= waveNum);
        }
        for (const char *name : {"car_ccd_img2", "car_ccd_val2", "car_ccd_val2_text",
                 "car_ccd_lin2", "car_ccd_label2", "car_ccd_gray2_max", "car_ccd_maxdiff2"})
            QCOMPARE(!w<QWidget>(name)->isHidden(), ccdNum == 2);
        QCOMPARE(w<QComboBox>("car_ccd_img_sel")->count(), ccdNum);
        QCOMPARE(!w<QWidget>("car_img_bin")->isHidden(), imgMode != 2);

        // The line width stays editable but counts from the next opening.
        w<QSpinBox>("car_ccd_line")->setValue(64);
        QCOMPARE(m_tab->frames().payloadLength(CarFrame::Ccd), lengths[1]);
        close();
        QVERIFY(w<QWidget>("car_ware_type")->isEnabled());
        QCOMPARE(w<QPushButton>("car_OpenCloseButton")->text(), QString::fromUtf8("打开串口"));
        QVERIFY(open());
        QCOMPARE(m_tab->frames().payloadLength(CarFrame::Ccd), 64 * ccdNum);
    }

    // The default binary 80 x 60 image from the simulator, its bit order and
    // colours set to the tab's other choice, arriving after text from the
    // board; the grid of the processed picture.
    void binaryImageFromSimulator()
    {
        tick("car_bin_l");
        tick("car_img_color_0b");
        QVERIFY(open());
        QCOMPARE(simulate({"--mode", "camera", "--image", "binary", "--low-bit-first",
                     "--zero-black", "--count", "3", "--rate", "100", "--garbage", "300"}),
            quint64(3));
        QTRY_COMPARE(m_tab->counters().imageFrames, quint64(3));
        QTRY_VERIFY(m_tab->viewsCurrent());

        auto *original = w<QLabel>("car_img_original");
        auto *processed = w<QLabel>("car_img_bin");
        const QImage shown = original->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), QSize(541, 267));
        CarPatternSettings s;
        s.kind = CarPatternSettings::Camera;
        const QByteArray expected = CarPatterns(s).grayPixels(2);
        for (int y = 0; y < 60; y += 7) {
            for (int x = 0; x < 80; x += 3) {
                const int sx = (x * 541 + 270) / 80, sy = (y * 267 + 133) / 60; // pixel centres
                const QRgb want = uchar(expected[y * 80 + x]) ? kWhite : kBlack;
                QVERIFY2(
                    shown.pixel(sx, sy) == want, qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
        }
        const QImage picture = processed->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(picture.size(), QSize(541, 267));
        QCOMPARE(picture.pixel(5, 133), kNavy);
        QCOMPARE(picture.pixel(270, 5), kNavy);
        QCOMPARE(picture.pixel(5, 267 / 60), 0xFF808080);
    }

    // A 2 x 2 grayscale image in pieces: mean and median, the threshold.
    void grayImageSplitOverReads()
    {
        w<QComboBox>("car_imgBox")->setCurrentIndex(1);
        w<QSpinBox>("car_img_w")->setValue(2);
        w<QSpinBox>("car_img_h")->setValue(2);
        w<QSpinBox>("car_thr_val")->setValue(20);
        QVERIFY(open());
        const QByteArray bytes = QByteArray("\x01\x01\x00", 3) + frame(1, hex("0a141e28"));
        for (const char c : bytes) {
            boardWrites(QByteArray(1, c));
            QTest::qWait(3);
        }
        QTRY_COMPARE(m_tab->counters().imageFrames, quint64(1));
        QTRY_VERIFY(m_tab->viewsCurrent());
        QCOMPARE(w<QLabel>("car_avr")->text(), QString("25"));
        QCOMPARE(w<QLabel>("car_mid")->text(), QString("30"));
        // Black, black / white, white, with the navy grid through the middle.
        auto *processed = w<QLabel>("car_img_bin");
        QCOMPARE(pixelAt(processed, 100, 50), kBlack);
        QCOMPARE(pixelAt(processed, 400, 50), kBlack);
        QCOMPARE(pixelAt(processed, 100, 200), kWhite);
        QCOMPARE(pixelAt(processed, 400, 200), kWhite);
        QCOMPARE(pixelAt(processed, 100, 133), kNavy);
        QCOMPARE(pixelAt(w<QLabel>("car_img_original"), 400, 200), qRgb(40, 40, 40));
    }

    // A burst of pictures faster than the screen: every frame is counted,
    // few are drawn, and the one left on screen is the newest.
    void burstOfImagesShowsTheNewest()
    {
        w<QComboBox>("car_imgBox")->setCurrentIndex(1);
        w<QSpinBox>("car_img_w")->setValue(2);
        w<QSpinBox>("car_img_h")->setValue(2);
        QVERIFY(open());
        QByteArray burst;
        for (int k = 0; k < 200; ++k)
            burst += frame(1, QByteArray(4, char(k)));
        burst += frame(1, hex("0a141e28"));
        boardWrites(burst);
        QTRY_COMPARE(m_tab->counters().imageFrames, quint64(201));
        QTRY_VERIFY(m_tab->viewsCurrent());
        QVERIFY2(m_tab->counters().imagesShown <= 20,
            qPrintable(QString::number(m_tab->counters().imagesShown)));
        QCOMPARE(w<QLabel>("car_avr")->text(), QString("25"));
        QCOMPARE(pixelAt(w<QLabel>("car_img_original"), 400, 200), qRgb(40, 40, 40));
    }

    // 188 x 120 grayscale from the simulator: statistics of the last frame,
    // no grid at this size.
    void grayImageFromSimulator()
    {
        w<QComboBox>("car_imgBox")->setCurrentIndex(1);
        w<QSpinBox>("car_img_w")->setValue(188);
        w<QSpinBox>("car_img_h")->setValue(120);
        QVERIFY(open());
        QCOMPARE(simulate({"--mode", "camera", "--image", "gray", "--width", "188", "--height",
                     "120", "--count", "5", "--rate", "60"}),
            quint64(5));
        QTRY_COMPARE(m_tab->counters().imageFrames, quint64(5));
        QTRY_VERIFY(m_tab->viewsCurrent());
        CarPatternSettings s;
        s.kind = CarPatternSettings::Camera;
        s.image = CarPatternSettings::Gray;
        s.width = 188;
        s.height = 120;
        QByteArray last = CarPatterns(s).grayPixels(4);
        quint64 sum = 0;
        for (char c : last)
            sum += uchar(c);
        std::sort(last.begin(), last.end(), [](char a, char b) { return uchar(a) < uchar(b); });
        QCOMPARE(w<QLabel>("car_avr")->text(), QString::number(sum / quint64(last.size())));
        QCOMPARE(w<QLabel>("car_mid")->text(), QString::number(uchar(last[last.size() / 2])));
        const QImage picture = w<QLabel>("car_img_bin")->pixmap(Qt::ReturnByValue).toImage();
        for (int y = 0; y < picture.height(); ++y) // black and white only
            QVERIFY(picture.pixel(270, y) == kBlack || picture.pixel(270, y) == kWhite);
    }

    void colourImage()
    {
        w<QComboBox>("car_imgBox")->setCurrentIndex(2);
        w<QSpinBox>("car_img_w")->setValue(2);
        w<QSpinBox>("car_img_h")->setValue(1);
        tick("car_img_rgb565_b");
        QVERIFY(open());
        QVERIFY(w<QWidget>("car_img_bin")->isHidden());
        boardWrites(frame(1,
            hex("f800"
                "001f")));
        QTRY_COMPARE(m_tab->counters().imageFrames, quint64(1));
        QTRY_VERIFY(m_tab->viewsCurrent());
        auto *original = w<QLabel>("car_img_original");
        const QSize size = original->pixmap(Qt::ReturnByValue).size();
        QCOMPARE(pixelAt(original, 10, size.height() / 2), kRed);
        QCOMPARE(pixelAt(original, size.width() - 10, size.height() / 2), qRgb(0, 0, 255));
    }

    // Two CCD lines: statistics, the difference threshold pulled below the
    // largest difference, the trajectory, redraws while closed.
    void twoCcdLines()
    {
        w<QComboBox>("car_ccd_num")->setCurrentIndex(1);
        w<QSpinBox>("car_ccd_line")->setValue(3);
        QVERIFY(open());
        boardWrites(QByteArray("ccd ready\r\n")
            + frame(2,
                hex("00ff00"
                    "0a0a0a")));
        QTRY_COMPARE(m_tab->counters().ccdFrames, quint64(1));
        QTRY_VERIFY(m_tab->viewsCurrent());
        QCOMPARE(w<QLabel>("car_ccd_gray1_max")->text(), QString::fromUtf8("最大灰度值：255"));
        QCOMPARE(w<QLabel>("car_ccd_gray1_min")->text(), QString::fromUtf8("最小灰度值：0"));
        QCOMPARE(w<QLabel>("car_ccd_gray1_ave")->text(), QString::fromUtf8("平均灰度值：85"));
        QCOMPARE(w<QLabel>("car_ccd_maxdiff1")->text(), QString::fromUtf8("最大差分值：255"));
        QCOMPARE(w<QLabel>("car_ccd_gray2_ave")->text(), QString::fromUtf8("平均灰度值：10"));
        QCOMPARE(w<QLabel>("car_ccd_maxdiff2")->text(), QString::fromUtf8("最大差分值：0"));
        auto *slider1 = w<QSlider>("car_ccd_val1");
        auto *slider2 = w<QSlider>("car_ccd_val2");
        QCOMPARE(slider1->value(), 128);
        QCOMPARE(slider1->maximum(), 255);
        QCOMPARE(slider2->value(), 0); // no difference: range 0 to 0
        QCOMPARE(slider2->maximum(), 0);
        QCOMPARE(w<QLabel>("car_ccd_val2_text")->text(), QString("0"));
        auto *plot2 = w<QLabel>("car_ccd_img2");
        QCOMPARE(pixelAt(plot2, 250, 1), kRed);

        boardWrites(frame(2,
            hex("648264"
                "0a0a0a"))); // largest difference 30
        QTRY_COMPARE(m_tab->counters().ccdFrames, quint64(2));
        QTRY_VERIFY(m_tab->viewsCurrent());
        QCOMPARE(slider1->value(), 24);
        QCOMPARE(slider1->maximum(), 30);
        QCOMPARE(w<QLabel>("car_ccd_val1_text")->text(), QString("24"));
        QCOMPARE(w<QLabel>("car_ccd_val1_max")->text(), QString("30"));
        auto *plot1 = w<QLabel>("car_ccd_img1");
        QCOMPARE(pixelAt(plot1, 250, 110 - 24 * 110 / 30), kRed);

        auto *track = w<QLabel>("car_ccd_img");
        QCOMPARE(track->pixmap(Qt::ReturnByValue).height(), 2);
        QCOMPARE(pixelAt(track, 10, 1), qRgb(100, 100, 100)); // newest row at the bottom
        w<QComboBox>("car_ccd_img_sel")->setCurrentIndex(1);
        boardWrites(frame(2,
            hex("648264"
                "0a0a0a")));
        QTRY_COMPARE(m_tab->counters().ccdFrames, quint64(3));
        QTRY_VERIFY(m_tab->viewsCurrent());
        QCOMPARE(track->pixmap(Qt::ReturnByValue).height(), 1); // restarted with CCD 2
        QCOMPARE(pixelAt(track, 10, 0), qRgb(10, 10, 10));

        // Closed: the plots follow the slider and the basis at once.
        close();
        slider1->setValue(10);
        QCOMPARE(pixelAt(plot1, 250, 110 - 10 * 110 / 30), kRed);
        tick("car_ccd_gray");
        QCOMPARE(slider1->maximum(), 255);
        slider1->setValue(255);
        QCOMPARE(pixelAt(plot1, 250, 1), kRed);
        slider1->setValue(0);
        QCOMPARE(pixelAt(plot1, 250, 108), kRed);
    }

    // Once the record is full, what the user sees of it ends with the newest
    // line at the bottom edge, and every row seen is a line, none lost
    // between them: the top row seen is as old as the height seen allows.
    void trajectoryEndsWithTheNewestLine()
    {
        m_tab->show();
        auto *pages = w<QTabWidget>("tabWidget");
        pages->setCurrentIndex(1);
        w<QSpinBox>("car_ccd_line")->setValue(4);
        QVERIFY(open());
        const int lines = 700; // more than any view holds
        QByteArray stream;
        for (int k = 0; k < lines; ++k)
            stream += frame(2, QByteArray(4, char(k % 256)));
        boardWrites(stream);
        QTRY_COMPARE(m_tab->counters().ccdFrames, quint64(lines));
        QTRY_VERIFY(m_tab->viewsCurrent());

        QWidget *page = pages->currentWidget();
        auto *track = w<QLabel>("car_ccd_img");
        const QImage seen = page->grab().toImage();
        const QRect inside
            = track->contentsRect().translated(track->mapTo(page, QPoint(0, 0))) & page->rect();
        QVERIFY(inside.height() >= 220);
        const auto line = [](int k) { return qRgb(k % 256, k % 256, k % 256); };
        for (const int x : {inside.left(), inside.center().x(), inside.right()}) {
            QCOMPARE(seen.pixel(x, inside.bottom()), line(lines - 1));
            QCOMPARE(seen.pixel(x, inside.bottom() - 1), line(lines - 2));
            QCOMPARE(seen.pixel(x, inside.top()), line(lines - inside.height()));
        }
    }

    // Every text of the tab can be read whole at its 9 pt font: the port
    // panel's boxes, every page, and the statistics at their longest.
    void everyTextReadable()
    {
        m_tab->show();
        w<QComboBox>("car_ccd_num")->setCurrentIndex(1);
        w<QSpinBox>("car_ccd_line")->setValue(3);
        QVERIFY(open());
        boardWrites(frame(2, hex("00ff00ff00ff")));
        QTRY_COMPARE(m_tab->counters().ccdFrames, quint64(1));
        QTRY_VERIFY(m_tab->viewsCurrent());
        close();
        auto *pages = w<QTabWidget>("tabWidget");
        auto *images = w<QComboBox>("car_imgBox");
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            for (int i = 0; i < images->count(); ++i) {
                images->setCurrentIndex(i);
                QCoreApplication::processEvents();
                const QStringList clipped = clippedTexts(m_tab, {"car_portBox"});
                QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
            }
        }
    }

    // Without memory for the oscilloscope the user is told so in a box that
    // belongs to the window, even though the plot is built before it is in
    // the window.
    void outOfMemoryBoxBelongsToTheWindow()
    {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("the sanitizer's allocator refuses the impossible block instead of failing it");
#endif
        QMainWindow window;
        auto *plot = new QwtPlot;
        CarScope scope(plot, nullptr, 44); // 10 * 2^44 doubles: more than any address space
        QVERIFY(!scope.isValid());
        window.setCentralWidget(plot);
        window.show();
        Dialogs::setResponder({}); // the real box
        QMessageBox *box = nullptr;
        const auto findBox = [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if ((box = qobject_cast<QMessageBox *>(top)) && box->isVisible())
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(findBox());
        QCOMPARE(box->text(), QString::fromUtf8("内存不足"));
        QCOMPARE(box->windowTitle(), QString::fromUtf8("错误"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->parentWidget(), &window);
        QVERIFY(box->windowModality() != Qt::NonModal);
        delete box;
    }

    void ccdSliderBeforeDataDrawsNothing()
    {
        w<QSlider>("car_ccd_val1")->setValue(3);
        QCOMPARE(w<QLabel>("car_ccd_val1_text")->text(), QString("3"));
        QVERIFY(w<QLabel>("car_ccd_img1")->pixmap(Qt::ReturnByValue).isNull());
    }

    // int16 and uint32 samples land in the right channels with their x.
    void scopeSamples_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QVector<double>>("values");
        QTest::newRow("int16") << 2 << 2 << hex("0100ffff") << QVector<double> {1, -1};
        QTest::newRow("uint32") << 5 << 3
                                << hex("ffffffff"
                                       "02000000"
                                       "00000080")
                                << QVector<double> {4294967295.0, 2, 2147483648.0};
    }
    void scopeSamples()
    {
        QFETCH(int, type);
        QFETCH(int, channels);
        QFETCH(QByteArray, payload);
        QFETCH(QVector<double>, values);
        w<QComboBox>("car_ware_type")->setCurrentIndex(type);
        w<QSpinBox>("car_ware_num")->setValue(channels);
        QVERIFY(open());
        boardWrites(frame(3, payload).repeated(3));
        QTRY_COMPARE(store().size(), quint64(3));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(store().xData()[i], double(i));
            for (int ch = 0; ch < channels; ++ch)
                QCOMPARE(store().yData(ch)[i], values[ch]);
        }
        QTest::mouseClick(w<QPushButton>("car_ware_clear"), Qt::LeftButton);
        QCOMPARE(store().size(), quint64(0));
        QCOMPARE(m_tab->scope()->curve(0)->dataSize(), size_t(0));
        boardWrites(frame(3, payload));
        QTRY_COMPARE(store().size(), quint64(1));
        QCOMPARE(store().xData()[0], 0.0);
    }

    // Every frame of the simulator, in order, in the right channel.
    void scopeFromSimulator()
    {
        w<QComboBox>("car_ware_type")->setCurrentIndex(5);
        w<QSpinBox>("car_ware_num")->setValue(3);
        QVERIFY(open());
        QCOMPARE(simulate({"--mode", "scope", "--type", "uint32_t", "--channels", "3", "--count",
                     "2000", "--rate", "20000"}),
            quint64(2000));
        QTRY_COMPARE(store().size(), quint64(2000));
        CarPatternSettings s;
        s.sampleType = 5;
        s.channels = 3;
        const CarPatterns patterns(s);
        for (quint64 i = 0; i < 2000; ++i)
            for (int ch = 0; ch < 3; ++ch)
                QCOMPARE(store().yData(ch)[i], patterns.sample(i, ch));
    }

    // The curves draw straight from the store, only the visible x range;
    // auto track, zoom buttons and channel boxes.
    void plotFollowsStore()
    {
        w<QComboBox>("car_ware_type")->setCurrentIndex(1);
        w<QSpinBox>("car_ware_num")->setValue(4);
        QVERIFY(open());
        auto *plot = w<QwtPlot>("car_scope");
        auto xRange = [plot] {
            const QwtScaleDiv &d = plot->axisScaleDiv(QwtPlot::xBottom);
            return qMakePair(d.lowerBound(), d.upperBound());
        };
        boardWrites(frame(3, hex("01020304")).repeated(301));
        QTRY_COMPARE(store().size(), quint64(301));
        QTRY_COMPARE(m_tab->scope()->curve(0)->dataSize(), size_t(301));
        QCOMPARE(xRange(), qMakePair(0.0, 300.0));
        boardWrites(frame(3, hex("01020304")));
        QTRY_COMPARE(xRange(), qMakePair(1.0, 301.0)); // x = 301 moves the range

        boardWrites(frame(3, hex("01020304")).repeated(1698));
        QTRY_COMPARE(xRange(), qMakePair(1699.0, 1999.0));
        QTRY_COMPARE(m_tab->scope()->curve(3)->sample(0).x(), 1698.0);
        for (int ch = 0; ch < 4; ++ch) {
            auto *data = dynamic_cast<QwtCPointerData *>(m_tab->scope()->curve(ch)->data());
            QVERIFY2(data, "the curve holds a copy");
            QCOMPARE(data->xData(), store().xData() + 1698);
            QCOMPARE(data->yData(), store().yData(ch) + 1698);
            QCOMPARE(data->size(), size_t(302)); // 1698 ... 1999
        }
        // Zooming out shows more of the history, still without copies.
        tick("car_ware_autox");
        QTest::mouseClick(w<QPushButton>("car_x_zoomout"), Qt::LeftButton);
        QCOMPARE(xRange(), qMakePair(1699.0, 2299.0));
        QCOMPARE(m_tab->scope()->curve(0)->sample(0).x(), 1698.0);
        QCOMPARE(m_tab->scope()->curve(0)->dataSize(), size_t(302));
        QTest::mouseClick(w<QPushButton>("car_x_zoomin"), Qt::LeftButton);
        QTest::mouseClick(w<QPushButton>("car_x_zoomin"), Qt::LeftButton);
        QCOMPARE(xRange(), qMakePair(1699.0, 1849.0));
        QCOMPARE(m_tab->scope()->curve(0)->dataSize(), size_t(153));

        // Channel 3 off and on again.
        tick("car_wave3_chk");
        QCOMPARE(m_tab->scope()->curve(2)->dataSize(), size_t(0));
        QCOMPARE(m_tab->scope()->curve(1)->dataSize(), size_t(153));
        tick("car_wave3_chk");
        QCOMPARE(m_tab->scope()->curve(2)->dataSize(), size_t(153));
        QCOMPARE(m_tab->scope()->curve(2)->sample(1).y(), 3.0);

        // Y buttons act on both y axes.
        auto yRange = [plot](int axis) {
            const QwtScaleDiv &d = plot->axisScaleDiv(axis);
            return qMakePair(d.lowerBound(), d.upperBound());
        };
        QCOMPARE(yRange(QwtPlot::yRight), qMakePair(0.0, 256.0)); // uint8_t
        QTest::mouseClick(w<QPushButton>("car_y_zoomin"), Qt::LeftButton);
        QCOMPARE(yRange(QwtPlot::yRight), qMakePair(0.0, 128.0));
        QCOMPARE(yRange(QwtPlot::yLeft), qMakePair(0.0, 128.0));
        QTest::mouseClick(w<QPushButton>("car_y_zoomout"), Qt::LeftButton);
        QTest::mouseClick(w<QPushButton>("car_y_zoomout"), Qt::LeftButton);
        QCOMPARE(yRange(QwtPlot::yRight), qMakePair(0.0, 512.0));
        close();
        w<QComboBox>("car_ware_type")->setCurrentIndex(0);
        QCOMPARE(yRange(QwtPlot::yRight), qMakePair(-128.0, 128.0));
        QTest::mouseClick(w<QPushButton>("car_y_tozero"), Qt::LeftButton);
        QCOMPARE(yRange(QwtPlot::yLeft), qMakePair(0.0, 256.0));
    }

    // Many frames in one read tick cost one repaint; what a throttled tick
    // left out is drawn by a later one.
    void oneReplotPerTick()
    {
        w<QSpinBox>("car_ware_num")->setValue(1);
        QVERIFY(open());
        const QSignalBlocker quiet(m_tab->panel()); // the test calls the reads
        const CarScope *scope = m_tab->scope();
        const quint64 before = scope->replots();
        m_tab->receive(frame(3, hex("05")).repeated(5000));
        m_tab->car_read();
        QCOMPARE(scope->replots(), before + 1);
        QCOMPARE(scope->curve(0)->sample(int(scope->curve(0)->dataSize()) - 1).x(), 4999.0);
        m_tab->receive(frame(3, hex("06")));
        m_tab->car_read();
        QVERIFY(scope->replots() <= before + 2);
        QTest::qWait(CarScope::MinReplotIntervalMs + 5);
        m_tab->car_read();
        QVERIFY(scope->replots() <= before + 2);
        QCOMPARE(scope->curve(0)->sample(int(scope->curve(0)->dataSize()) - 1).y(), 6.0);
    }

    // Auto-tracking off and the view parked on older samples: new samples
    // past its right edge change nothing on screen and cost no repaint;
    // back on the view's own range they do.
    void parkedViewIgnoresNewerSamples()
    {
        w<QSpinBox>("car_ware_num")->setValue(1);
        QVERIFY(open());
        const QSignalBlocker quiet(m_tab->panel()); // the test calls the reads
        tick("car_ware_autox");
        const CarScope *scope = m_tab->scope();
        m_tab->receive(frame(3, hex("05")).repeated(500));
        m_tab->car_read();
        QTRY_VERIFY(scope->curve(0)->dataSize() > 0);
        QTest::qWait(CarScope::MinReplotIntervalMs + 10);
        m_tab->car_read(); // anything held back is drawn
        const quint64 before = scope->replots();
        for (int i = 0; i < 5; ++i) {
            m_tab->receive(frame(3, hex("06")).repeated(100));
            QTest::qWait(CarScope::MinReplotIntervalMs + 10);
            m_tab->car_read();
        }
        QCOMPARE(scope->replots(), before);
        QCOMPARE(store().size(), quint64(1000));

        QTest::mouseClick(w<QPushButton>("car_ware_clear"), Qt::LeftButton);
        const quint64 cleared = scope->replots();
        m_tab->receive(frame(3, hex("07")));
        QTest::qWait(CarScope::MinReplotIntervalMs + 10);
        m_tab->car_read();
        QCOMPARE(scope->replots(), cleared + 1); // x = 0 is in view
    }

    // The scope page hidden or the window minimised: frames are stored but
    // the canvas paints nothing; shown again, it paints the newest sample.
    void offScreenScopePaintsNothing_data()
    {
        QTest::addColumn<bool>("minimise");
        QTest::newRow("other page") << false;
        QTest::newRow("minimised") << true;
    }
    void offScreenScopePaintsNothing()
    {
        QFETCH(bool, minimise);
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                count += e->type() == QEvent::Paint;
                return false;
            }
        } paints;
        m_tab->show();
        auto *pages = w<QTabWidget>("tabWidget");
        pages->setCurrentIndex(2);
        w<QSpinBox>("car_ware_num")->setValue(1);
        QVERIFY(open());
        auto *plot = w<QwtPlot>("car_scope");
        plot->canvas()->installEventFilter(&paints);
        boardWrites(frame(3, hex("01")));
        QTRY_COMPARE(store().size(), quint64(1));
        QTRY_VERIFY(paints.count > 0);

        if (minimise)
            m_tab->setWindowState(Qt::WindowMinimized);
        else
            pages->setCurrentIndex(0);
        QTest::qWait(100);
        paints.count = 0;
        for (int i = 0; i < 20; ++i) {
            boardWrites(frame(3, hex("07")));
            QTest::qWait(20);
        }
        QTRY_COMPARE(store().size(), quint64(21));
        QTest::qWait(100);
        QCOMPARE(paints.count, 0);

        if (minimise)
            m_tab->setWindowState(Qt::WindowNoState);
        else
            pages->setCurrentIndex(2);
        QTRY_VERIFY(paints.count > 0);
        const QwtPlotCurve *c = m_tab->scope()->curve(0);
        QCOMPARE(c->sample(int(c->dataSize()) - 1), QPointF(20, 7));
    }

    // ---- scope tools and exports

    // Ten samples of three channels: 1 by the row's rule, 2 hidden (its
    // values would stand out), 3 renamed with a comma and holding -i. The
    // view is set to samples 2 to 5.
    void feedTenSamples(int type, const std::function<double(int)> &first)
    {
        w<QComboBox>("car_ware_type")->setCurrentIndex(type);
        w<QSpinBox>("car_ware_num")->setValue(3);
        w<QLineEdit>("car_wave3")->setText(QString::fromUtf8("速度, m/s"));
        tick("car_wave2_chk");
        tick("car_ware_autox");
        QVERIFY(open());
        QByteArray stream;
        for (int i = 0; i < 10; ++i)
            stream += frame(3, samplesPayload(type, {first(i), 7000, double(-i)}));
        boardWrites(stream);
        QTRY_COMPARE(store().size(), quint64(10));
        auto *plot = w<QwtPlot>("car_scope");
        plot->setAxisScale(QwtPlot::xBottom, 2, 5);
        plot->updateAxes();
    }

    // Exports through the menu into `path`; true once the file is written.
    bool exportCsv(bool view, const QString &path)
    {
        m_dialogs->queueAnswer(path);
        w<QPushButton>("car_scope_csv")
            ->menu()
            ->findChild<QAction *>(view ? "car_scope_csv_view" : "car_scope_csv_all")
            ->trigger();
        if (!QTest::qWaitFor([this] { return !m_tab->isExporting(); }, 60000))
            return false;
        return m_dialogs->requests().size() == 1 && QFile::exists(path);
    }

    // Header with the names as the tab shows them, values as stored, the
    // view or the whole store; hidden channels left out.
    void csvExport_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("view");
        QTest::addColumn<QStringList>("rows");
        const QString head = QString::fromUtf8("序号,波形1,\"速度, m/s\"");
        QTest::newRow("int16 view")
            << 2 << true << QStringList {head, "2,-100,-2", "3,0,-3", "4,100,-4", "5,200,-5"};
        QStringList all {head};
        for (int i = 0; i < 10; ++i)
            all << QStringLiteral("%1,%2,%3").arg(i).arg(i * 100 - 300).arg(-i);
        QTest::newRow("int16 whole") << 2 << false << all;
        QTest::newRow("float view")
            << 6 << true
            << QStringList {head, "2,0.20000000298023224,-2", "3,0.30000001192092896,-3",
                   "4,0.4000000059604645,-4", "5,0.5,-5"};
        QTest::newRow("double view") << 7 << true
                                     << QStringList {head, "2,0.6666666666666666,-2", "3,1,-3",
                                            "4,1.3333333333333333,-4", "5,1.6666666666666667,-5"};
    }
    void csvExport()
    {
        QFETCH(int, type);
        QFETCH(bool, view);
        QFETCH(QStringList, rows);
        feedTenSamples(type, [type](int i) {
            return type == 2 ? i * 100 - 300 : type == 6 ? double(float(i * 0.1)) : i / 3.0;
        });
        QTemporaryDir dir;
        const QString path = dir.filePath("samples"); // ".csv" is added
        QVERIFY(exportCsv(view, path + ".csv"));
        QCOMPARE(m_dialogs->requests().first().kind, Dialogs::Kind::SaveFile);
        m_dialogs->clear();
        QCOMPARE(csvLines(path + ".csv"), rows);
    }

    // Paused, the view keeps its range and its newest sample while the store
    // fills on: the view's export is what was shown, the whole store's has
    // everything; resuming jumps to the newest sample.
    void pausedView()
    {
        w<QSpinBox>("car_ware_num")->setValue(1);
        QVERIFY(open());
        auto *plot = w<QwtPlot>("car_scope");
        const auto xRange = [plot] {
            const QwtScaleDiv &d = plot->axisScaleDiv(QwtPlot::xBottom);
            return qMakePair(d.lowerBound(), d.upperBound());
        };
        const auto samples = [this](int from, int to) {
            QByteArray out;
            for (int i = from; i < to; ++i)
                out += frame(3, QByteArray(1, char(i % 100)));
            return out;
        };
        boardWrites(samples(0, 400));
        QTRY_COMPARE(xRange(), qMakePair(99.0, 399.0));
        auto *pause = w<QPushButton>("car_scope_pause");
        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QString::fromUtf8("继续"));
        boardWrites(samples(400, 500));
        QTRY_COMPARE(store().size(), quint64(500));
        QTest::qWait(100);
        QCOMPARE(xRange(), qMakePair(99.0, 399.0));
        const QwtPlotCurve *c = m_tab->scope()->curve(0);
        QCOMPARE(c->sample(int(c->dataSize()) - 1).x(), 399.0);

        QTemporaryDir dir;
        QVERIFY(exportCsv(true, dir.filePath("view.csv")));
        m_dialogs->clear();
        QStringList lines = csvLines(dir.filePath("view.csv"));
        QCOMPARE(lines.size(), 1 + 301);
        QCOMPARE(lines.at(1), QString("99,99"));
        QCOMPARE(lines.last(), QString("399,99"));
        QVERIFY(exportCsv(false, dir.filePath("all.csv")));
        m_dialogs->clear();
        lines = csvLines(dir.filePath("all.csv"));
        QCOMPARE(lines.size(), 1 + 500);
        QCOMPARE(lines.last(), QString("499,99"));

        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QString::fromUtf8("暂停"));
        QTRY_COMPARE(xRange(), qMakePair(199.0, 499.0));
        QTRY_COMPARE(c->sample(int(c->dataSize()) - 1).x(), 499.0);
    }

    // A whole store, a million rows: written with progress and the window
    // still working; cancelled, it leaves the file that was there untouched;
    // on a full disk it says why.
    void fullStoreExport()
    {
        w<QSpinBox>("car_ware_num")->setValue(2);
        QVERIFY(open());
        const quint64 capacity = store().capacity();
        {
            const QSignalBlocker quiet(m_tab->panel());
            m_tab->receive(frame(3, hex("ff01")).repeated(int(capacity) + 5));
        }
        QCOMPARE(store().size(), capacity);
        QTemporaryDir dir;
        QVERIFY(exportCsv(false, dir.filePath("all.csv")));
        m_dialogs->clear();
        const QStringList lines = csvLines(dir.filePath("all.csv"));
        QCOMPARE(lines.size(), int(capacity) + 1);
        QCOMPARE(lines.at(1), QString("5,-1,1"));
        QCOMPARE(lines.last(), QStringLiteral("%1,-1,1").arg(capacity + 4));

        const QString kept = dir.filePath("kept.csv");
        {
            QFile f(kept);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old\n");
        }
        m_dialogs->queueAnswer(kept);
        w<QPushButton>("car_scope_csv")
            ->menu()
            ->findChild<QAction *>("car_scope_csv_all")
            ->trigger();
        QVERIFY(m_tab->isExporting());
        QVERIFY(!w<QPushButton>("car_scope_csv")->isEnabled());
        auto *progress = m_tab->findChild<QProgressDialog *>();
        QVERIFY(progress);
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton); // "取消"
        QTRY_VERIFY_WITH_TIMEOUT(!m_tab->isExporting(), 60000);
        m_dialogs->clear();
        QVERIFY(w<QPushButton>("car_scope_csv")->isEnabled());
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"all.csv", "kept.csv"}));

        // A disk that fills up in the middle: told why, nothing left behind.
        const QString reason = FileSizeLimit::reason();
        {
            FileSizeLimit full(64 * 1024);
            if (!full.isActive())
                QSKIP("no file size limit on this system");
            QVERIFY(!exportCsv(false, dir.filePath("full.csv")));
        }
        QCOMPARE(m_dialogs->requests().size(), 2);
        QCOMPARE(m_dialogs->requests().last().kind, Dialogs::Kind::Critical);
        QCOMPARE(m_dialogs->requests().last().text,
            QString::fromUtf8("CSV文件未能保存：%1").arg(reason));
        m_dialogs->clear();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"all.csv", "kept.csv"}));
    }

    // The readout under the mouse: sample number and the shown channels by
    // their names; nothing where no sample is shown.
    void readoutUnderTheMouse()
    {
        m_tab->show();
        w<QTabWidget>("tabWidget")->setCurrentIndex(2);
        feedTenSamples(2, [](int i) { return i * 100 - 300; });
        auto *plot = w<QwtPlot>("car_scope");
        plot->setAxisScale(QwtPlot::xBottom, 0, 20);
        plot->replot();
        QWidget *canvas = plot->canvas();
        const auto at = [plot, canvas](double x) {
            return QPoint(int(plot->transform(QwtPlot::xBottom, x)), canvas->height() / 2);
        };
        QwtPicker *picker = m_tab->scope()->picker();
        QTest::mouseMove(canvas, at(5.2));
        QVERIFY(canvas->hasMouseTracking());
        const QString text = picker->trackerText(at(5.2)).text();
        QVERIFY2(text.contains("#5") && text.contains(QString::fromUtf8("波形1: 200"))
                && text.contains(QString::fromUtf8("速度, m/s: -5")) && !text.contains("7000"),
            qPrintable(text));
        QCOMPARE(m_tab->scope()->readoutAt(5.2),
            QStringList(
                {"#5", QString::fromUtf8("波形1: 200"), QString::fromUtf8("速度, m/s: -5")}));
        QVERIFY(picker->trackerText(at(15)).isEmpty()); // past the newest sample
    }

    // "Y自适应" fits both y axes to the shown channels' samples in the view,
    // with a twentieth of the span as room at each end.
    void yFitsTheView()
    {
        feedTenSamples(2, [](int i) { return i * 100 - 300; });
        QTest::mouseClick(w<QPushButton>("car_y_auto"), Qt::LeftButton);
        auto *plot = w<QwtPlot>("car_scope");
        for (int axis : {QwtPlot::yLeft, QwtPlot::yRight}) { // samples 2 to 5: -100 ... 200
            QCOMPARE(plot->axisScaleDiv(axis).lowerBound(), -100 - 15.0);
            QCOMPARE(plot->axisScaleDiv(axis).upperBound(), 200 + 15.0);
        }
    }

    // The first samples of a run that the start-up range 0 to 1000 leaves
    // off-screen get the y range fitted to them, once; samples inside it, or
    // a range the user set, stay as they are.
    void firstSamplesFitOnce_data()
    {
        QTest::addColumn<bool>("positive");
        QTest::addColumn<bool>("userRange");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("swinging around 0") << false << false << -110.0 << 110.0;
        QTest::newRow("inside the range") << true << false << 0.0 << 1000.0;
        QTest::newRow("range set by the user") << false << true << 0.0 << 500.0;
    }
    void firstSamplesFitOnce()
    {
        QFETCH(bool, positive);
        QFETCH(bool, userRange);
        QFETCH(double, lower);
        QFETCH(double, upper);
        w<QSpinBox>("car_ware_num")->setValue(1); // int8_t, the start-up type
        if (userRange)
            QTest::mouseClick(w<QPushButton>("car_y_zoomin"), Qt::LeftButton);
        QVERIFY(open());
        auto *plot = w<QwtPlot>("car_scope");
        QByteArray stream;
        for (int i = 0; i < 200; ++i) { // -100 ... 100 and back, twice (or 0 ... 100)
            const int v = i % 100 < 50 ? 4 * (i % 50) - 100 : 100 - 4 * (i % 50);
            stream += frame(3, QByteArray(1, char(positive ? (v + 100) / 2 : v)));
        }
        boardWrites(stream);
        QTRY_COMPARE(store().size(), quint64(200));
        QTRY_COMPARE(plot->axisScaleDiv(QwtPlot::yRight).lowerBound(), lower);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yRight).upperBound(), upper);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).upperBound(), upper);
        // Once: the user's zoom afterwards holds while more samples come.
        QTest::mouseClick(w<QPushButton>("car_y_zoomout"), Qt::LeftButton);
        const double zoomed = plot->axisScaleDiv(QwtPlot::yRight).upperBound();
        boardWrites(stream);
        QTRY_COMPARE(store().size(), quint64(400));
        QTest::qWait(100);
        QCOMPARE(plot->axisScaleDiv(QwtPlot::yRight).upperBound(), zoomed);
    }

    // Frames and garbage bytes counted from the opening: a known stream from
    // the test, then the simulator's boot text after a reopening.
    void frameAndGarbageCounts()
    {
        w<QSpinBox>("car_ware_num")->setValue(2);
        QVERIFY(open());
        auto *stats = w<QLabel>("car_frame_stats");
        QCOMPARE(stats->text(), QString::fromUtf8("帧数：0  丢弃字节：0"));
        // 6 + 4 bytes of text, and a header whose trailer fails: 3 bytes.
        boardWrites("boot\r\n" + frame(3, hex("0102")) + "ok\r\n" + frame(3, hex("0304"))
            + hex("03fc01") + frame(3, hex("0506")));
        QTRY_COMPARE(stats->text(), QString::fromUtf8("帧数：3  丢弃字节：13"));
        QVERIFY(stats->styleSheet().contains("color")); // garbage came lately
        QTRY_VERIFY(stats->styleSheet().isEmpty());

        close();
        QVERIFY(open());
        QCOMPARE(stats->text(), QString::fromUtf8("帧数：0  丢弃字节：0"));
        QCOMPARE(simulate({"--mode", "scope", "--type", "int8_t", "--channels", "2", "--count",
                     "40", "--rate", "500", "--garbage", "300"}),
            quint64(40));
        QTRY_COMPARE(stats->text(), QString::fromUtf8("帧数：40  丢弃字节：300"));
    }

    // The plot as a PNG file: the plot's size, with the curves in it; a
    // folder that cannot take the file is reported.
    void scopePicture()
    {
        m_tab->show();
        w<QTabWidget>("tabWidget")->setCurrentIndex(2);
        feedTenSamples(2, [](int i) { return i * 100 - 300; });
        w<QwtPlot>("car_scope")->setAxisScale(QwtPlot::xBottom, 0, 9);
        QTemporaryDir dir;
        m_dialogs->queueAnswer(dir.filePath("plot")); // ".png" is added
        QTest::mouseClick(w<QPushButton>("car_scope_png"), Qt::LeftButton);
        QCOMPARE(m_dialogs->requests().size(), 1);
        m_dialogs->clear();
        const QImage saved(dir.filePath("plot.png"), "png");
        QCOMPARE(saved.size(), w<QwtPlot>("car_scope")->size());
        int red = 0, blue = 0;
        for (int y = 0; y < saved.height(); ++y) {
            for (int x = 0; x < saved.width(); ++x) {
                const QColor c = saved.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 90 && c.blue() < 90; // channel 1
                blue += c.red() < 90 && c.green() < 140 && c.blue() > 200; // channel 2 hidden
            }
        }
        QVERIFY2(red > 100, qPrintable(QString::number(red)));
        QCOMPARE(blue, 0);

        const QString blocked = dir.filePath("plot.png/inside.png"); // a file is no folder
        m_dialogs->queueAnswer(blocked);
        QTest::mouseClick(w<QPushButton>("car_scope_png"), Qt::LeftButton);
        QCOMPARE(m_dialogs->requests().size(), 2);
        QCOMPARE(m_dialogs->requests().last().kind, Dialogs::Kind::Critical);
        m_dialogs->clear();
        QVERIFY(!QFile::exists(blocked));
    }

    // The sample-number axis measures and draws its labels its own quick
    // way: the same layout and the same pixels as Qwt's plain text, wherever
    // the view is, and a canvas as white as ever.
    void sampleNumberAxisLooksAsBefore()
    {
        m_tab->show();
        w<QTabWidget>("tabWidget")->setCurrentIndex(2);
        auto *plot = w<QwtPlot>("car_scope");
        QVERIFY(QTest::qWaitForWindowExposed(m_tab));
        const QVector<QPair<double, double>> views {
            {0, 300}, {1234567, 1234867}, {-50, 9}, {99990, 100010}, {0, 1048575}};
        auto shots = [&] {
            QVector<QImage> images;
            for (const auto &v : views) {
                plot->setAxisScale(QwtPlot::xBottom, v.first, v.second);
                plot->replot();
                images << plot->grab().toImage();
            }
            return images;
        };
        const QVector<QImage> ours = shots();
        // Between the grid's dots: white.
        const QRect canvas = plot->canvas()->geometry().adjusted(2, 2, -2, -2);
        int white = 0;
        for (int y = canvas.top(); y <= canvas.bottom(); ++y) {
            for (int x = canvas.left(); x <= canvas.right(); ++x)
                white += ours.first().pixel(x, y) == qRgb(255, 255, 255);
        }
        QVERIFY2(
            white > canvas.width() * canvas.height() * 9 / 10, qPrintable(QString::number(white)));

        struct PlainNumbers : QwtScaleDraw {
            QwtText label(double value) const override { return QString::number(value, 'g', 15); }
        };
        plot->setAxisScaleDraw(QwtPlot::xBottom, new PlainNumbers);
        const QVector<QImage> qwts = shots();
        for (int i = 0; i < views.size(); ++i)
            QVERIFY2(ours.at(i) == qwts.at(i), qPrintable(QString::number(views.at(i).first)));
    }

    // The trajectory as a PNG file, pixel for pixel as shown; before any
    // line the user is told there is none.
    void ccdTrajectoryPicture()
    {
        QTemporaryDir dir;
        QTest::mouseClick(w<QPushButton>("car_ccd_save"), Qt::LeftButton);
        QCOMPARE(m_dialogs->requests().size(), 1);
        QCOMPARE(m_dialogs->requests().first().kind, Dialogs::Kind::Information);
        m_dialogs->clear();

        QVERIFY(open());
        QCOMPARE(simulate({"--mode", "ccd", "--count", "50", "--rate", "500"}), quint64(50));
        QTRY_COMPARE(m_tab->counters().ccdFrames, quint64(50));
        QTRY_VERIFY(m_tab->viewsCurrent());
        m_dialogs->queueAnswer(dir.filePath("track.png"));
        QTest::mouseClick(w<QPushButton>("car_ccd_save"), Qt::LeftButton);
        m_dialogs->clear();
        const QImage shown = w<QLabel>("car_ccd_img")->pixmap(Qt::ReturnByValue).toImage();
        const QImage saved(dir.filePath("track.png"), "png");
        QCOMPARE(saved.size(), QSize(shown.width(), 50));
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
            shown.convertToFormat(QImage::Format_RGB32));
        QVERIFY(saved.pixelColor(0, 0) != saved.pixelColor(saved.width() / 2, 0)); // not blank
    }

    // Checked with a folder, every shown camera frame becomes the next
    // numbered PNG: numbering goes on after the files there, nothing is
    // written over, and each file is the frame as shown. A folder that goes
    // away stops the saving with a message.
    void cameraFramesToFolder()
    {
        w<QComboBox>("car_imgBox")->setCurrentIndex(1);
        w<QSpinBox>("car_img_w")->setValue(4);
        w<QSpinBox>("car_img_h")->setValue(2);
        QTemporaryDir dir;
        const QString old = dir.filePath("camera_000007.png");
        {
            QFile f(old);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not ours");
        }
        auto *check = w<QCheckBox>("car_img_save_checkBox");
        m_dialogs->queueAnswer(dir.path());
        tick("car_img_save_checkBox"); // no folder yet: the folder dialog
        QCOMPARE(m_dialogs->requests().size(), 1);
        QCOMPARE(m_dialogs->requests().first().kind, Dialogs::Kind::Directory);
        m_dialogs->clear();
        QVERIFY(check->isChecked());
        QCOMPARE(QDir::fromNativeSeparators(w<QLineEdit>("car_img_save_Edit")->text()), dir.path());

        QVERIFY(open());
        // In one burst: the view draws at its own pace, but every frame is saved.
        const int frames = 5;
        QByteArray burst;
        for (int k = 0; k < frames; ++k) {
            QByteArray pixels;
            for (int j = 0; j < 8; ++j)
                pixels += char(40 * k + 10 + 5 * j);
            burst += frame(1, pixels);
        }
        boardWrites(burst);
        QTRY_COMPARE(m_tab->counters().imageFrames, quint64(frames));
        QTRY_VERIFY(m_tab->viewsCurrent());
        const QImage last = w<QLabel>("car_img_original")->pixmap(Qt::ReturnByValue).toImage();
        QStringList expected {"camera_000007.png"};
        for (int k = 0; k < frames; ++k)
            expected << QStringLiteral("camera_%1.png").arg(8 + k, 6, 10, QLatin1Char('0'));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), expected);
        for (int k = 0; k < frames; ++k) { // the frames at their own size
            const QImage saved(dir.filePath(expected[k + 1]), "png");
            QCOMPARE(saved.size(), QSize(4, 2));
            for (int j = 0; j < 8; ++j) {
                const int gray = 40 * k + 10 + 5 * j;
                QCOMPARE(saved.pixel(j % 4, j / 4), qRgb(gray, gray, gray));
            }
        }
        // Scaled as the view scales it, the last file is the picture shown.
        QCOMPARE(QImage(dir.filePath(expected.last()), "png")
                     .convertToFormat(QImage::Format_RGB32)
                     .scaled(last.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation),
            last.convertToFormat(QImage::Format_RGB32));
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not ours"));
        QCOMPARE(w<QLabel>("car_img_save_info")->text(), QString::fromUtf8("已保存5张"));

        QVERIFY(dir.remove());
        boardWrites(frame(1, QByteArray(8, '\x01')));
        QTRY_COMPARE(m_tab->counters().imageFrames, quint64(frames + 1));
        QCOMPARE(m_dialogs->requests().size(), 1);
        QCOMPARE(m_dialogs->requests().first().kind, Dialogs::Kind::Critical);
        m_dialogs->clear();
        QVERIFY(!check->isChecked());
        QVERIFY(w<QLabel>("car_img_save_info")->text().contains(QString::fromUtf8("未能保存")));

        // A path that is no folder is refused at once.
        w<QLineEdit>("car_img_save_Edit")->setText(old);
        tick("car_img_save_checkBox");
        QVERIFY(!check->isChecked());
        QCOMPARE(m_dialogs->requests().size(), 1);
        QCOMPARE(m_dialogs->requests().first().kind, Dialogs::Kind::Critical);
        m_dialogs->clear();
    }

    // A disk that refuses the bytes: the reason is the system's (not the
    // image writer's "Unknown error"), and no partial file is left.
    void imageSavesWhenTheDiskRefuses()
    {
        QImage noise(200, 200, QImage::Format_RGB32); // far more than a write buffer as PNG
        quint32 seed = 1;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
        QTemporaryDir dir;
        NumberedPngFolder folder;
        QVERIFY(folder.setFolder(dir.path()));
        const QString reason = FileSizeLimit::reason();

        FileSizeLimit full(1000);
        if (!full.isActive())
            QSKIP("no file size limit on this system");
        QString error;
        QVERIFY(!ImageFiles::savePng(noise, dir.filePath("scope.png"), &error));
        QCOMPARE(error, reason);
        error.clear();
        QVERIFY(!folder.save(noise, &error));
        QCOMPARE(error, reason);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The cable pulled out while open: the port closes silently (the
    // default check boxes); back in, the next scan re-opens it with the same
    // settings and frames flow again.
    void reopensWhenTheCableReturns()
    {
        w<QSpinBox>("car_ware_num")->setValue(2);
        QVERIFY(open());
        m_board->close();
        m_cable.stop();
        QTRY_VERIFY(!m_tab->panel()->isOpen());
        QVERIFY(w<QWidget>("car_ware_num")->isEnabled());
        QVERIFY(m_cable.start());
        m_tab->panel()->scan(PortEnumerator::availablePorts(), true);
        QVERIFY(m_tab->panel()->isOpen());
        QCOMPARE(m_tab->frames().payloadLength(CarFrame::Samples), 2);
        QVERIFY(!w<QWidget>("car_ware_num")->isEnabled());
        QVERIFY(m_board->open(QIODevice::ReadWrite));
        boardWrites(frame(3, hex("0102")));
        QTRY_COMPARE(store().size(), quint64(1));
    }

    // A board that only prints text: the receive buffer keeps at most one
    // byte, and the first frame after the text is found.
    void textWithoutFramesStaysBounded()
    {
        w<QSpinBox>("car_ware_num")->setValue(1);
        QVERIFY(open());
        const QByteArray text = QByteArray("motor 100 100 servo 1500\r\n").repeated(4000);
        boardWrites(text);
        QTest::qWait(200);
        QVERIFY(m_tab->frames().buffered() <= 1);
        boardWrites(frame(3, hex("07")));
        QTRY_COMPARE(store().size(), quint64(1));
        QCOMPARE(store().yData(0)[0], 7.0);
    }
};

QTEST_MAIN(TestCarTab)
#include "tst_cartab.moc"

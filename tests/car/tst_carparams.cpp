// The smart-car tab's parameter panel seen from the board's end of the
// cable (or of a socket) and from the file on disk: the exact frames of
// each type at its range's ends and at a typed value, a slider dragged for
// two seconds while the oscilloscope draws, "全部发送", definitions made in
// the editor and values that survive a restart, damaged files that change
// nothing, and the texts of the window and the editor in both languages.
#include "CarScope.h"
#include "CarTab.h"
#include "DialogRecorder.h"
#include "FrameRecogniser.h"
#include "Language.h"
#include "Link.h"
#include "LinkPanel.h"
#include "MainWindow.h"
#include "ParameterEditor.h"
#include "ParameterPanel.h"
#include "ParameterSender.h"
#include "PtyPair.h"
#include "Recorder.h"
#include "SerialPanel.h"
#include "TextFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QSerialPort>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QUdpSocket>
#include <QtTest>

#include <cfloat>
#include <memory>

using Type = TuneParameter::Type;
Q_DECLARE_METATYPE(Type)
Q_DECLARE_METATYPE(ByteOrder)
Q_DECLARE_METATYPE(Link::Kind)

namespace {
QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// The default frame: 03 FC, a one-byte id, the value, FC 03.
QByteArray carFrame(int id, const QByteArray &value)
{
    return hex("03FC") + char(id) + value + hex("FC03");
}

TuneParameter parameter(const QString &name, quint32 id, Type type, double min, double max,
    double step = 1, double value = 0, ByteOrder order = ByteOrder::Little)
{
    TuneParameter p;
    p.name = name;
    p.id = id;
    p.type = type;
    p.order = order;
    p.min = min;
    p.max = max;
    p.step = step;
    p.value = value;
    return p;
}

ParameterSet setOf(const QVector<TuneParameter> &parameters)
{
    ParameterSet set;
    set.parameters = parameters;
    return set;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

template <typename T> T *find(QObject *root, const QString &name)
{
    T *w = root->findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", qPrintable(name));
    return w;
}

// Types a number into a spin box as the user does: all selected, the
// digits, Enter.
void typeInto(QDoubleSpinBox *spin, const QString &text)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
    QTest::keyClick(spin, Qt::Key_Return);
}

QRect sliderPart(QSlider *slider, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.singleStep = slider->singleStep();
    opt.pageStep = slider->pageStep();
    opt.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, part, slider);
}

void mouse(QWidget *w, QEvent::Type type, const QPoint &at)
{
    QMouseEvent e(type, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

quint16 freePort()
{
    for (;;) {
        QTcpServer tcp;
        tcp.listen(QHostAddress::LocalHost, 0);
        QUdpSocket udp;
        if (udp.bind(QHostAddress::LocalHost, tcp.serverPort()))
            return tcp.serverPort();
    }
}
} // namespace

class TestCarParams : public QObject {
    Q_OBJECT

    PtyPair m_cable;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DialogRecorder> m_dialogs;
    std::unique_ptr<CarTab> m_ownTab;
    std::unique_ptr<MainWindow> m_window;
    CarTab *m_tab = nullptr; // m_ownTab's or the window's
    std::unique_ptr<QSerialPort> m_board; // the board's end of the cable
    QByteArray m_received; // at the board

    QString settingsFile() const { return m_dir->filePath("soft_cfg.bin"); }
    QString paramFile() const { return m_dir->filePath("soft_cfg.params.txt"); }

    // A car tab as the window shows it, with its parameter file in the
    // temporary folder.
    void newTab()
    {
        m_ownTab = std::make_unique<CarTab>();
        m_tab = m_ownTab.get();
        m_tab->resize(834, 590);
        m_tab->show();
        m_tab->useFilesBeside(settingsFile());
        QCoreApplication::processEvents();
    }
    void dropTab()
    {
        m_ownTab.reset();
        m_window.reset();
        m_tab = nullptr;
    }
    // The whole program in the temporary folder, as a user starts it there.
    void newWindow()
    {
        dropTab();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        m_tab = find<CarTab>(m_window.get(), "car_tab");
        m_window->com_scan();
    }
    ParameterPanel *panel() { return m_tab->parameters(); }
    template <typename T> T *w(const QString &name) { return find<T>(m_tab, name); }
    QSlider *slider(int row) { return w<QSlider>(QStringLiteral("car_param_slider%1").arg(row)); }
    QDoubleSpinBox *spin(int row)
    {
        return w<QDoubleSpinBox>(QStringLiteral("car_param_spin%1").arg(row));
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
    void close()
    {
        if (m_tab && m_tab->panel()->isOpen())
            QTest::mouseClick(w<QPushButton>("car_OpenCloseButton"), Qt::LeftButton);
    }
    bool define(const ParameterSet &set)
    {
        QString error;
        const bool ok = panel()->apply(set, &error);
        if (!ok)
            qWarning() << error;
        return ok;
    }
    ParameterEditor *openEditor()
    {
        w<QToolButton>("car_param_open")->click();
        w<QPushButton>("car_param_edit")->click();
        // An editor closed before is gone only once the event loop deletes it.
        for (auto *editor : m_tab->findChildren<ParameterEditor *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cable.start());
        qputenv("MARLUNE_EXTRA_PORTS", m_cable.endA().toUtf8());
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = std::make_unique<DialogRecorder>();
        m_board = std::make_unique<QSerialPort>(m_cable.endB());
        QVERIFY(m_board->open(QIODevice::ReadWrite));
        m_received.clear();
        connect(m_board.get(), &QSerialPort::readyRead, this,
            [this] { m_received += m_board->readAll(); });
        newTab();
    }

    void cleanup()
    {
        close();
        dropTab();
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        m_board.reset();
        QVERIFY2(m_dialogs->requests().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
        m_dialogs.reset();
    }

    // The ends of each type's range from the slider (End, Home) and a typed
    // value from the spin box, each as the board receives it in the default
    // frame; unsigned types with a value whose top bit is set.
    void typesAtTheFarEnd_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<ByteOrder>("order");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("minBytes");
        QTest::addColumn<QByteArray>("maxBytes");
        QTest::addColumn<QByteArray>("typedBytes");
        const auto le = ByteOrder::Little;
        const auto be = ByteOrder::Big;
        QTest::newRow("int8") << Type::Int8 << le << -128.0 << 127.0 << 1.0 << "-1" << hex("80")
                              << hex("7F") << hex("FF");
        QTest::newRow("uint8") << Type::UInt8 << le << 0.0 << 255.0 << 1.0 << "200" << hex("00")
                               << hex("FF") << hex("C8");
        QTest::newRow("Kp = -1, int16 le") << Type::Int16 << le << -32768.0 << 32767.0 << 1.0
                                           << "-1" << hex("0080") << hex("FF7F") << hex("FFFF");
        QTest::newRow("int16 be") << Type::Int16 << be << -1000.0 << 1000.0 << 1.0 << "-2"
                                  << hex("FC18") << hex("03E8") << hex("FFFE");
        QTest::newRow("uint16 be") << Type::UInt16 << be << 0.0 << 65535.0 << 1.0 << "40000"
                                   << hex("0000") << hex("FFFF") << hex("9C40");
        QTest::newRow("int32 le") << Type::Int32 << le << -2147483648.0 << 2147483647.0 << 1.0
                                  << "-1000" << hex("00000080") << hex("FFFFFF7F")
                                  << hex("18FCFFFF");
        QTest::newRow("uint32 le")
            << Type::UInt32 << le << 0.0 << 4294967295.0 << 1.0 << "3000000000" << hex("00000000")
            << hex("FFFFFFFF") << hex("005ED0B2");
        QTest::newRow("float le") << Type::Float << le << double(-FLT_MAX) << double(FLT_MAX) << 0.5
                                  << "-1.5" << hex("FFFF7FFF") << hex("FFFF7F7F")
                                  << hex("0000C0BF");
        QTest::newRow("float be") << Type::Float << be << -10.0 << 10.0 << 0.1 << "-0.1"
                                  << hex("C1200000") << hex("41200000") << hex("BDCCCCCD");
    }
    void typesAtTheFarEnd()
    {
        QFETCH(Type, type);
        QFETCH(ByteOrder, order);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(QString, typed);
        QFETCH(QByteArray, minBytes);
        QFETCH(QByteArray, maxBytes);
        QFETCH(QByteArray, typedBytes);
        QVERIFY(define(setOf({parameter("Kp", 1, type, min, max, step, 1, order)})));
        w<QToolButton>("car_param_open")->click();
        QVERIFY(panel()->isVisible());
        QVERIFY(open());

        QByteArray expected = carFrame(1, maxBytes);
        QTest::keyClick(slider(1), Qt::Key_End);
        QTRY_COMPARE(m_received.toHex(' '), expected.toHex(' '));
        expected += carFrame(1, minBytes);
        QTest::keyClick(slider(1), Qt::Key_Home);
        QTRY_COMPARE(m_received.toHex(' '), expected.toHex(' '));
        expected += carFrame(1, typedBytes);
        typeInto(spin(1), typed);
        QTRY_COMPARE(m_received.toHex(' '), expected.toHex(' '));
        // The window shows what went out.
        QCOMPARE(w<QLabel>("car_param_sent")->text(),
            QStringLiteral("Kp = %1：%2").arg(typed, carFrame(1, typedBytes).toHex(' ').toUpper()));
        QCOMPARE(slider(1)->value(),
            panel()->parameters().parameters.at(0).positionOf(typed.toDouble()));
    }

    // A slider dragged with the mouse from one end to the other for 2 s
    // while the board streams samples: the board receives whole frames, at
    // most one per 50 ms, rising, the last with the final value, and the
    // oscilloscope goes on storing and drawing.
    void dragWhileTheScopeDraws()
    {
        QVERIFY(define(setOf({parameter("Kp", 1, Type::Int16, -1000, 1000, 1, -1000)})));
        w<QTabWidget>("tabWidget")->setCurrentIndex(2);
        w<QToolButton>("car_param_open")->click();
        QVERIFY(open());
        QSlider *s = slider(1);
        QTRY_VERIFY(s->isVisible());

        // Eight int8 channels every 2 ms, ten frames a time.
        QTimer board;
        QByteArray samples;
        for (int i = 0; i < 10; ++i)
            samples += CarFrame::encode(CarFrame::Samples, QByteArray(8, char(i * 10)));
        connect(&board, &QTimer::timeout, this, [&] { m_board->write(samples); });
        board.start(2);
        QTest::qWait(200);
        const quint64 framesBefore = m_tab->counters().sampleFrames;
        const quint64 replotsBefore = m_tab->scope()->replots();

        const QRect handle = sliderPart(s, QStyle::SC_SliderHandle);
        const QRect groove = sliderPart(s, QStyle::SC_SliderGroove);
        const int y = handle.center().y();
        const int x0 = handle.center().x();
        const int x1 = groove.right() + 10;
        QElapsedTimer clock;
        clock.start();
        mouse(s, QEvent::MouseButtonPress, {x0, y});
        QVERIFY(s->isSliderDown());
        // The mouse moves every 5 ms to where 2 s at an even pace take it.
        QTimer drag;
        drag.setTimerType(Qt::PreciseTimer);
        const qint64 dragMs = 2000;
        connect(&drag, &QTimer::timeout, this, [&] {
            const qint64 t = std::min(clock.elapsed(), dragMs);
            mouse(s, QEvent::MouseMove, {int(x0 + (x1 - x0) * t / dragMs), y});
            if (t == dragMs) {
                mouse(s, QEvent::MouseButtonRelease, {x1, y});
                drag.stop();
            }
        });
        drag.start(5);
        QTRY_VERIFY_WITH_TIMEOUT(!drag.isActive(), 30000);
        const quint64 framesDuring = m_tab->counters().sampleFrames - framesBefore;
        const quint64 replotsDuring = m_tab->scope()->replots() - replotsBefore;
        board.stop();
        QTRY_VERIFY(m_received.endsWith(carFrame(1, hex("E803"))));
        const qint64 elapsed = clock.elapsed();
        QTest::qWait(3 * ParameterSender::kMinIntervalMs);

        QVector<qint16> values;
        const QByteArray frames = m_received;
        QCOMPARE(frames.size() % 7, 0);
        for (int at = 0; at < frames.size(); at += 7) {
            const QByteArray f = frames.mid(at, 7);
            QVERIFY2(f.startsWith(hex("03FC01")) && f.endsWith(hex("FC03")), f.toHex(' '));
            values << qint16(quint8(f.at(3)) | quint8(f.at(4)) << 8);
        }
        qInfo("%d frames in %lld ms; the scope stored %llu frames and drew %llu times meanwhile",
            int(values.size()), elapsed, framesDuring, replotsDuring);
        QVERIFY(values.size() >= 2);
        QVERIFY(values.size() <= elapsed / ParameterSender::kMinIntervalMs + 1);
        QCOMPARE(values.last(), qint16(1000));
        for (int i = 1; i < values.size(); ++i)
            QVERIFY(values.at(i) > values.at(i - 1));
        QCOMPARE(spin(1)->value(), 1000.0);
        QVERIFY(framesDuring > 0);
        QVERIFY(replotsDuring > 1);
    }

    // Without a live link the values cannot be moved and "全部发送" waits;
    // with one it sends every value, in order, each time it is clicked.
    void sendAll()
    {
        QVERIFY(define(setOf({parameter("Kp", 1, Type::Int16, -100, 100, 1, -1),
            parameter("Ki", 2, Type::UInt8, 0, 255, 1, 200),
            parameter("v", 3, Type::Float, 0, 3.5, 0.05, 1.5, ByteOrder::Big)})));
        auto *all = w<QPushButton>("car_param_send_all");
        QCOMPARE(all->text(), QString::fromUtf8("全部发送"));
        QVERIFY(!all->isEnabled());
        QVERIFY(!slider(1)->isEnabled() && !spin(3)->isEnabled());
        QCOMPARE(w<QLabel>("car_param_link")->text(), QString::fromUtf8("未连接：数值不发送"));

        QVERIFY(open());
        QVERIFY(all->isEnabled() && slider(1)->isEnabled() && spin(3)->isEnabled());
        QCOMPARE(w<QLabel>("car_param_link")->text(),
            QString::fromUtf8("发送到：%1 115200").arg(m_cable.endA()));
        const QByteArray once
            = carFrame(1, hex("FFFF")) + carFrame(2, hex("C8")) + carFrame(3, hex("3FC00000"));
        QTest::mouseClick(all, Qt::LeftButton);
        QTRY_COMPARE(m_received.toHex(' '), once.toHex(' '));
        QCOMPARE(w<QLabel>("car_param_sent")->text(), QString::fromUtf8("已发送 3 个参数"));
        QTest::mouseClick(all, Qt::LeftButton);
        QTRY_COMPARE(m_received.toHex(' '), (once + once).toHex(' '));

        close();
        QVERIFY(!all->isEnabled() && !slider(2)->isEnabled());
        QTest::qWait(50);
        QCOMPARE(m_received.size(), 2 * once.size());
    }

    // Definitions made in the editor and values moved on the panel are in
    // the file beside the settings, byte for byte, also when the window goes
    // within a second of the last change, and a restart shows and sends them.
    void restartKeepsDefinitionsAndValues()
    {
        newWindow();
        ParameterEditor *editor = openEditor();
        QVERIFY(editor);
        auto *table = find<QTableWidget>(editor, "car_param_table");
        QCOMPARE(table->rowCount(), 0);
        find<QPushButton>(editor, "car_param_add")->click();
        find<QPushButton>(editor, "car_param_add")->click();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(1, 0)->text(), QString::fromUtf8("参数2"));
        QCOMPARE(table->item(1, 1)->text(), QString("2"));
        table->item(0, 0)->setText("Kp");
        table->item(0, 4)->setText("-500");
        table->item(1, 0)->setText(QString::fromUtf8("速度"));
        static_cast<QComboBox *>(table->cellWidget(1, 2))->setCurrentText("float");
        table->item(1, 4)->setText("0");
        table->item(1, 5)->setText("3.5");
        table->item(1, 6)->setText("0.05");
        table->item(1, 7)->setText("1.5");
        find<QPushButton>(editor, "car_param_ok")->click();
        QVERIFY(!editor->isVisible());
        const QByteArray head = "marlune-parameters 1\n"
                                "frame header=03FC idbytes=1 idorder=le checksum=none covers=all "
                                "footer=FC03\n";
        QCOMPARE(QString::fromUtf8(fileBytes(paramFile())),
            QString::fromUtf8(head
                + "param name=\"Kp\" id=1 type=int16 order=le min=-500 max=1000 step=1 value=0\n"
                  "param name=\"速度\" id=2 type=float order=le min=0 max=3.5 step=0.05 "
                  "value=1.5\n"));
        QCOMPARE(w<QLabel>("car_param_name2")->text(), QString::fromUtf8("速度"));

        QVERIFY(open());
        QTest::keyClick(slider(1), Qt::Key_End);
        typeInto(spin(2), "2.25");
        QTRY_COMPARE(m_received.toHex(' '),
            (carFrame(1, hex("E803")) + carFrame(2, hex("00001040"))).toHex(' '));
        close();
        dropTab(); // at once: the values go to the file as the window closes
        QCOMPARE(QString::fromUtf8(fileBytes(paramFile())),
            QString::fromUtf8(head
                + "param name=\"Kp\" id=1 type=int16 order=le min=-500 max=1000 step=1 value=1000\n"
                  "param name=\"速度\" id=2 type=float order=le min=0 max=3.5 step=0.05 "
                  "value=2.25\n"));

        newWindow();
        QCOMPARE(w<QLabel>("car_param_name1")->text(), QString("Kp"));
        QCOMPARE(spin(1)->value(), 1000.0);
        QCOMPARE(spin(2)->value(), 2.25);
        QCOMPARE(slider(2)->value(), 45); // 2.25 in steps of 0.05
        m_received.clear();
        QVERIFY(open());
        w<QPushButton>("car_param_send_all")->click();
        QTRY_COMPARE(m_received.toHex(' '),
            (carFrame(1, hex("E803")) + carFrame(2, hex("00001040"))).toHex(' '));
    }

    // A file that cannot be read whole: one message naming the file and the
    // line, no parameter of it in use (not even those before the damage),
    // and the file as it was; definitions saved later keep it as ".bad".
    void damagedFileChangesNothing()
    {
        dropTab();
        const QByteArray damaged = "marlune-parameters 1\n"
                                   "param name=\"Kp\" id=1 type=int16 min=-10 max=10 value=3\n"
                                   "param name=\"Ki\" id=2 type=int16 min=0 max=10 value=11\n";
        QVERIFY(writeBytes(paramFile(), damaged));
        newTab();
        QTRY_COMPARE(m_dialogs->requests().size(), 1);
        const QString message
            = QString::fromUtf8("参数文件%1有误，没有载入，文件保持原样：第 3 行：Ki：当前值 11 "
                                "不在范围 0 到 10 内")
                  .arg(QDir::toNativeSeparators(paramFile()));
        QCOMPARE(m_dialogs->requests().at(0).kind, Dialogs::Kind::Critical);
        QCOMPARE(m_dialogs->requests().at(0).text, message);
        m_dialogs->clear();
        QVERIFY(panel()->parameters().parameters.isEmpty());
        w<QToolButton>("car_param_open")->click();
        QVERIFY(w<QLabel>("car_param_empty")->isVisible());
        QCOMPARE(w<QLabel>("car_param_file_state")->text(), message);
        QVERIFY(open());
        QTest::qWait(100);
        QCOMPARE(m_received, QByteArray());
        close();
        dropTab();
        QCOMPARE(fileBytes(paramFile()), damaged);

        newTab();
        m_dialogs->clear();
        QVERIFY(define(setOf({parameter("Kd", 4, Type::Int8, -5, 5)})));
        QCOMPARE(fileBytes(paramFile() + ".bad"), damaged);
        QVERIFY(fileBytes(paramFile()).contains("param name=\"Kd\" id=4 type=int8"));
    }

    // Importing a damaged file into the editor: one message, the table as it
    // was, and "确定" keeps the definitions in use.
    void damagedImportChangesNothing()
    {
        const ParameterSet inUse = setOf({parameter("Kp", 1, Type::Int16, -10, 10, 1, 3)});
        QVERIFY(define(inUse));
        const QString shared = m_dir->filePath("shared.txt");
        QVERIFY(writeBytes(shared,
            "marlune-parameters 1\n"
            "param name=\"a\" id=1 type=int8 min=0 max=1\n"
            "param name=\"b\" id=1 type=int8 min=0 max=1\n"));
        ParameterEditor *editor = openEditor();
        QVERIFY(editor);
        m_dialogs->queueAnswer(shared);
        find<QPushButton>(editor, "car_param_import")->click();
        QCOMPARE(m_dialogs->texts().last(),
            QString::fromUtf8("参数文件%1有误，没有导入：第 3 行：b：编号 1 已被另一个参数使用")
                .arg(QDir::toNativeSeparators(shared)));
        m_dialogs->clear();
        auto *table = find<QTableWidget>(editor, "car_param_table");
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QString("Kp"));
        find<QPushButton>(editor, "car_param_ok")->click();
        QCOMPARE(panel()->parameters().format(), inUse.format());

        // A good file replaces the table, and only "确定" puts it in use.
        QVERIFY(writeBytes(shared,
            "marlune-parameters 1\n"
            "frame header=AA55 footer=none\n"
            "param name=\"a\" id=7 type=uint8 min=0 max=9 value=2\n"));
        editor = openEditor();
        QVERIFY(editor);
        m_dialogs->queueAnswer(shared);
        find<QPushButton>(editor, "car_param_import")->click();
        table = find<QTableWidget>(editor, "car_param_table");
        QCOMPARE(m_dialogs->requests().size(), 1); // the file dialog, no message
        m_dialogs->clear();
        QCOMPARE(table->item(0, 0)->text(), QString("a"));
        QCOMPARE(panel()->parameters().format(), inUse.format());
        find<QPushButton>(editor, "car_param_ok")->click();
        QString error;
        const QByteArray imported = ParameterSet::readFile(shared, &error)->format();
        QCOMPARE(panel()->parameters().format(), imported);
        QCOMPARE(fileBytes(paramFile()), imported);
    }

    // Every change in the editor is checked as it is made; "确定" applies
    // nothing while anything is wrong. The frame template goes on the wire
    // as defined: Modbus's "write single register 1 = 3".
    void editorChecksAndFrameTemplate()
    {
        const ParameterSet before = setOf({parameter("Kp", 1, Type::Int16, -10, 10)});
        QVERIFY(define(before));
        ParameterEditor *editor = openEditor();
        QVERIFY(editor);
        auto *table = find<QTableWidget>(editor, "car_param_table");
        auto *preview = find<QLabel>(editor, "car_param_preview");
        QCOMPARE(preview->text(), QString::fromUtf8("发送 Kp = 0：03 FC 01 00 00 FC 03"));

        const struct {
            int row, column;
            const char *text;
            const char *message;
        } wrong[] = {{0, 4, "abc", "第 1 行：最小值应是一个数：abc"},
            {0, 4, "", "第 1 行：请填写最小值"}, {0, 4, "20", "第 1 行：Kp：最小值应不大于最大值"},
            {0, 4, "5", "第 1 行：Kp：当前值 0 不在范围 5 到 10 内"},
            {0, 1, "x", "第 1 行：编号应是 0 到 4294967295 的整数"},
            {0, 0, " ", "第 1 行：参数没有名称"}};
        for (const auto &c : wrong) {
            const QString was = table->item(c.row, c.column)->text();
            table->item(c.row, c.column)->setText(QString::fromUtf8(c.text));
            QCOMPARE(preview->text(), QString::fromUtf8(c.message));
            find<QPushButton>(editor, "car_param_ok")->click();
            QVERIFY(editor->isVisible());
            QCOMPARE(panel()->parameters().format(), before.format());
            table->item(c.row, c.column)->setText(was);
        }
        find<QPushButton>(editor, "car_param_add")->click();
        table->item(1, 1)->setText("1");
        QCOMPARE(preview->text(), QString::fromUtf8("参数2：编号 1 已被另一个参数使用"));
        find<QPushButton>(editor, "car_param_remove")->click();
        QCOMPARE(table->rowCount(), 1);

        find<QLineEdit>(editor, "car_param_header")->setText("01 06");
        find<QComboBox>(editor, "car_param_idbytes")->setCurrentIndex(2); // 2 bytes
        find<QComboBox>(editor, "car_param_idorder")->setCurrentIndex(1); // big endian
        auto *checksum = find<QComboBox>(editor, "car_param_checksum");
        checksum->setCurrentText("CRC-16/MODBUS");
        QCOMPARE(find<QComboBox>(editor, "car_param_checksum_order")->currentIndex(), 0);
        find<QLineEdit>(editor, "car_param_footer")->clear();
        static_cast<QComboBox *>(table->cellWidget(0, 2))->setCurrentText("uint16");
        static_cast<QComboBox *>(table->cellWidget(0, 3))->setCurrentIndex(1); // big endian
        table->item(0, 4)->setText("0");
        table->item(0, 5)->setText("1000");
        table->item(0, 7)->setText("3");
        QCOMPARE(preview->text(), QString::fromUtf8("发送 Kp = 3：01 06 00 01 00 03 98 0B"));
        find<QPushButton>(editor, "car_param_ok")->click();
        QVERIFY(!editor->isVisible());
        QVERIFY(open());
        w<QPushButton>("car_param_send_all")->click();
        QTRY_COMPARE(m_received.toHex(' '), QByteArray("01 06 00 01 00 03 98 0b"));

        // Sixteen at most.
        editor = openEditor();
        QVERIFY(editor);
        auto *add = find<QPushButton>(editor, "car_param_add");
        while (add->isEnabled())
            add->click();
        QCOMPARE(find<QTableWidget>(editor, "car_param_table")->rowCount(),
            ParameterSet::kMaxParameters);
        find<QPushButton>(editor, "car_param_cancel")->click();
        QCOMPARE(panel()->parameters().parameters.size(), 1);
    }

    // Over TCP either way and UDP the frames reach the peer. Until a TCP
    // peer is there (a server without its board, a client before its server
    // listens) and once it leaves, the values cannot be moved: they would
    // reach nobody. UDP knows where to send once the board's first datagram
    // came; before, a value moved says why it did not go.
    void otherLinks_data()
    {
        QTest::addColumn<Link::Kind>("kind");
        QTest::newRow("TCP client") << Link::Kind::TcpClient;
        QTest::newRow("TCP server") << Link::Kind::TcpServer;
        QTest::newRow("UDP") << Link::Kind::Udp;
    }
    void otherLinks()
    {
        QFETCH(Link::Kind, kind);
        QVERIFY(define(setOf({parameter("Kp", 1, Type::Int16, -1000, 1000)})));
        const quint16 port = freePort();
        auto *kindBox = w<QComboBox>("car_link_kind");
        kindBox->setCurrentIndex(kindBox->findData(int(kind)));
        auto *host = w<QLineEdit>("car_link_host");
        host->setText("127.0.0.1");
        emit host->editingFinished();
        w<QSpinBox>(kind == Link::Kind::TcpClient ? "car_link_client_port"
                : kind == Link::Kind::TcpServer   ? "car_link_server_port"
                                                  : "car_link_udp_port")
            ->setValue(port);

        QTcpServer server;
        QTcpSocket client;
        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
        QIODevice *peer = nullptr;
        auto *linkState = w<QLabel>("car_param_link");
        const QString waiting = QString::fromUtf8("等待对方：数值不发送");
        w<QPushButton>("car_link_open")->click();
        QVERIFY(m_tab->links()->isRunning());
        QTest::qWait(100);
        if (kind == Link::Kind::Udp) {
            typeInto(spin(1), "1");
            QCOMPARE(w<QLabel>("car_param_sent")->text(),
                QString::fromUtf8("未发送：还没有收到过数据报，不知道发给谁"));
        } else {
            QVERIFY(!slider(1)->isEnabled() && !w<QPushButton>("car_param_send_all")->isEnabled());
            QCOMPARE(linkState->text(), waiting);
        }
        if (kind == Link::Kind::TcpClient) {
            // Found at the client's next attempt.
            QVERIFY(server.listen(QHostAddress::LocalHost, port));
            QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
            peer = server.nextPendingConnection();
        } else if (kind == Link::Kind::TcpServer) {
            client.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(client.waitForConnected(3000));
            peer = &client;
        } else {
            // Replies go to whoever sent last.
            udp.writeDatagram(QByteArray("hello"), QHostAddress::LocalHost, port);
            QTRY_COMPARE(m_tab->links()->link()->bytesReceived(), quint64(5));
        }
        QTRY_VERIFY(slider(1)->isEnabled());
        QVERIFY(linkState->text().startsWith(QString::fromUtf8("发送到：")));
        typeInto(spin(1), "-1");
        const QByteArray expected = carFrame(1, hex("FFFF"));
        if (peer) {
            QByteArray got;
            QTRY_COMPARE((got += peer->readAll()).toHex(' '), expected.toHex(' '));
            peer->close(); // the board goes
            QTRY_VERIFY(!slider(1)->isEnabled());
            QCOMPARE(linkState->text(), waiting);
        } else {
            QTRY_VERIFY(udp.hasPendingDatagrams());
            QCOMPARE(udp.receiveDatagram().data().toHex(' '), expected.toHex(' '));
            QVERIFY(!udp.hasPendingDatagrams());
        }
        w<QPushButton>("car_link_open")->click();
        QVERIFY(!slider(1)->isEnabled());
        QCOMPARE(linkState->text(), QString::fromUtf8("未连接：数值不发送"));
    }

    void notDuringReplay()
    {
        QVERIFY(define(setOf({parameter("Kp", 1, Type::Int16, -1000, 1000)})));
        const QString path = m_dir->filePath("run.pcapng");
        {
            Recorder r;
            QVERIFY(r.start(path, {{"kind", "serial"}}));
            r.append(CarFrame::encode(CarFrame::Samples, QByteArray(8, '\1')), 1700000000000000ull);
        }
        QVERIFY(m_tab->links()->startReplay(path));
        QVERIFY(!slider(1)->isEnabled() && !spin(1)->isEnabled());
        QVERIFY(!w<QPushButton>("car_param_send_all")->isEnabled());
        QCOMPARE(w<QLabel>("car_param_link")->text(), QString::fromUtf8("回放中：数值不发送"));
        QVERIFY(w<QPushButton>("car_param_edit")->isEnabled());
        m_tab->links()->stopReplay();
    }

    // Every text of the window (sixteen rows, with and without a link), the
    // editor and the corner button, read whole in both languages.
    void textsFit_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Chinese") << "zh";
        QTest::newRow("English") << "en";
    }
    void textsFit()
    {
        QFETCH(QString, lang);
        QList<QTranslator *> installed;
        QVERIFY(Language::install(qApp, lang, &installed) || lang == "zh");
        newTab();
        QVector<TuneParameter> many;
        const char *names[] = {"Kp", "Ki", "Kd", "速度", "转向偏置", "left_wheel_speed"};
        for (int i = 0; i < ParameterSet::kMaxParameters; ++i)
            many << parameter(QString::fromUtf8(names[i % 6]) + QString::number(i + 1),
                quint32(i + 1), Type(i % 7), 0, 100, i % 7 == 6 ? 0.05 : 1, 10);
        QVERIFY(define(setOf(many)));
        QStringList clipped;
        const auto check = [&](QWidget *root, const QString &state) {
            QCoreApplication::processEvents();
            if (qEnvironmentVariableIsSet("MARLUNE_FORM_SHOTS"))
                root->grab().save(
                    QStringLiteral("%1/%2-%3.png")
                        .arg(qEnvironmentVariable("MARLUNE_FORM_SHOTS"), lang, state));
            for (const QString &c : clippedTexts(root, {"car_portBox"}))
                clipped << state + ": " + c;
        };
        w<QToolButton>("car_param_open")->click();
        check(m_tab, "car-tab");
        check(panel(), "params-closed");
        QVERIFY(open());
        w<QPushButton>("car_param_send_all")->click();
        QTRY_VERIFY(!m_received.isEmpty());
        check(panel(), "params-open");
        ParameterEditor *editor = openEditor();
        check(editor, "editor");
        find<QPushButton>(editor, "car_param_cancel")->click();
        close();
        dropTab();
        for (QTranslator *t : qAsConst(installed)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestCarParams test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_carparams.moc"

#include "CIPLineEdit.h"
#include "FileSizeLimit.h"
#include "MainWindow.h"
#include "PtyLine.h"
#include "SerialPanel.h"
#include "SoftCfg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QStringList creationOrder {"uart_tab", "car_tab", "gsm_tab", "gps_tab", "net_tab", "tab"};

QStringList comboNames()
{
    QStringList names;
    for (const char *tab : {"uart", "car"})
        for (const char *box : {"baudRateBox", "dataBitsBox", "parityBox", "stopBitsBox"})
            names << QString("%1_%2").arg(tab, box);
    return names + QStringList {"car_imgBox", "car_ccd_num", "car_ware_type"};
}
const QStringList spinNames {"car_ware_num", "car_img_w", "car_img_h"};

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// The settings file as the user meets it: choices made in one run are there
// in the next, read from and written to the working directory.
class TestSettingsFile : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;

    void start() { m_window = std::make_unique<MainWindow>(); }
    void stop() { m_window.reset(); }
    template <typename W> W *w(const QString &name)
    {
        W *found = m_window->findChild<W *>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }
    QTabWidget *tabs() { return w<QTabWidget>("tabWidget_main"); }
    QStringList order()
    {
        QStringList names;
        for (int i = 0; i < tabs()->count(); ++i)
            names << tabs()->widget(i)->objectName();
        return names;
    }
    QString file() const { return m_dir->filePath("soft_cfg.bin"); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup() { stop(); }

    void firstRunKeepsTheDefaultsAndWrites()
    {
        start();
        QCOMPARE(order(), creationOrder);
        QCOMPARE(tabs()->currentIndex(), 1);
        QCOMPARE(w<QComboBox>("uart_baudRateBox")->currentText(), QString("115200"));
        QCOMPARE(w<QSpinBox>("car_ware_num")->value(), 8);
        stop();
        const auto cfg = SoftCfg::decode(readFile(file()));
        QVERIFY(cfg);
        QCOMPARE(cfg->tabOrder, (std::array<quint8, 6> {0, 1, 2, 3, 4, 5}));
        QCOMPARE(cfg->currentTab, quint8(1));
    }

    void everyStoredWidgetSurvivesARestart()
    {
        start();
        QMap<QString, int> indexes, values;
        for (const QString &name : comboNames()) {
            auto *box = w<QComboBox>(name);
            indexes[name] = (box->currentIndex() + 1) % box->count();
            box->setCurrentIndex(indexes[name]);
        }
        for (const QString &name : spinNames) {
            auto *spin = w<QSpinBox>(name);
            values[name] = spin->value() > spin->minimum() ? spin->minimum() : spin->minimum() + 1;
            spin->setValue(values[name]);
        }
        QStringList names;
        QList<bool> checked;
        for (int k = 1; k <= 8; ++k) {
            auto *check = w<QCheckBox>(QString("car_wave%1_chk").arg(k));
            check->setChecked(k % 3 == 0);
            checked << check->isChecked();
            names << QString::fromUtf8("通道%1速度").arg(k);
        }
        names[4] = "0123456789abcdefghijklmnopqrstuvwxyzABCD"; // 40 characters
        names[5] = QString::fromUtf8("左轮速度左轮速度左轮速度左轮速度左轮速度"); // 40 bytes
        names[6] = QString();
        for (int k = 1; k <= 8; ++k)
            w<QLineEdit>(QString("car_wave%1").arg(k))->setText(names[k - 1]);
        // The GSM tab dragged to the front, the network tab shown.
        tabs()->tabBar()->moveTab(2, 0);
        tabs()->setCurrentWidget(w<QWidget>("net_tab"));
        stop();

        start();
        QCOMPARE(
            order(), QStringList({"gsm_tab", "uart_tab", "car_tab", "gps_tab", "net_tab", "tab"}));
        QCOMPARE(tabs()->tabText(0), QString::fromUtf8("GSM调试助手"));
        QCOMPARE(tabs()->currentWidget()->objectName(), QString("net_tab"));
        for (const QString &name : comboNames())
            QVERIFY2(w<QComboBox>(name)->currentIndex() == indexes[name], qPrintable(name));
        for (const QString &name : spinNames)
            QVERIFY2(w<QSpinBox>(name)->value() == values[name], qPrintable(name));
        names[4] = names[4].left(31);
        names[5] = names[5].left(15);
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(w<QCheckBox>(QString("car_wave%1_chk").arg(k))->isChecked(), checked[k - 1]);
            QCOMPARE(w<QLineEdit>(QString("car_wave%1").arg(k))->text(), names[k - 1]);
        }
        // The restored choices reached the closed ports through the boxes' signals.
        for (const char *tab : {"uart_tab", "car_tab"}) {
            const QString prefix = QString(tab).section('_', 0, 0);
            auto *panel = w<QWidget>(tab)->findChild<SerialPanel *>();
            QVERIFY(panel);
            QCOMPARE(panel->port()->baudRate(),
                w<QComboBox>(prefix + "_baudRateBox")->currentData().toInt());
        }
    }

    // A fast rate chosen in one run opens the port at that rate in the next,
    // as the device at the far end of the line sees it.
    void fastRateSurvivesARestartAndReachesTheLine()
    {
        PtyLine line;
        QVERIFY(line.isOpen());
        qputenv("MARLUNE_EXTRA_PORTS", line.slavePath().toUtf8());
        start();
        auto *baud = w<QComboBox>("uart_baudRateBox");
        const int idx = baud->findText("921600");
        QVERIFY(idx >= 0);
        baud->setCurrentIndex(idx);
        stop();
        const auto cfg = SoftCfg::decode(readFile(file()));
        QVERIFY(cfg);
        QCOMPARE(int(cfg->uart[0]), idx);

        start();
        QCOMPARE(w<QComboBox>("uart_baudRateBox")->currentText(), QString("921600"));
        auto *portBox = w<QComboBox>("uart_portBox");
        portBox->setCurrentIndex(portBox->findText(line.slavePath()));
        QVERIFY(portBox->currentIndex() >= 0);
        w<QPushButton>("uart_OpenCloseButton")->click();
        auto *panel = w<QWidget>("uart_tab")->findChild<SerialPanel *>();
        QVERIFY(panel && panel->isOpen());
        const LineSettings seen = line.lineSettings();
        QVERIFY(seen.ok);
        QCOMPARE(seen.baudRate, 921600);
        stop();
        qunsetenv("MARLUNE_EXTRA_PORTS");
    }

    void gsmLinkSettingsSurviveARestart()
    {
        start();
        if (!m_window->findChild<QComboBox *>("gsm_baudRateBox"))
            QSKIP("the GSM tab is not built yet");
        QMap<QString, int> indexes;
        for (const char *box : {"baudRateBox", "dataBitsBox", "parityBox", "stopBitsBox"}) {
            auto *combo = w<QComboBox>(QString("gsm_%1").arg(box));
            indexes[combo->objectName()] = (combo->currentIndex() + 1) % combo->count();
            combo->setCurrentIndex(indexes[combo->objectName()]);
        }
        w<QSpinBox>("gsm_lipport")->setValue(4321);
        w<QSpinBox>("gsm_ipport")->setValue(9876);
        w<CIPLineEdit>("gsm_IP")->setText("10.20.30.40");
        stop();

        start();
        for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
            QVERIFY2(w<QComboBox>(it.key())->currentIndex() == it.value(), qPrintable(it.key()));
        QCOMPARE(w<QSpinBox>("gsm_lipport")->value(), 4321);
        QCOMPARE(w<QSpinBox>("gsm_ipport")->value(), 9876);
        QCOMPARE(w<CIPLineEdit>("gsm_IP")->text(), QString("10.20.30.40"));
        auto *panel = w<QWidget>("gsm_tab")->findChild<SerialPanel *>();
        QVERIFY(panel);
        QCOMPARE(panel->port()->baudRate(), w<QComboBox>("gsm_baudRateBox")->currentData().toInt());
    }

    // The tabs' sources are kept beside the settings file, which keeps its
    // size; a damaged value there gives its default.
    void linkChoicesSurviveARestart()
    {
        start();
        auto *carKind = w<QComboBox>("car_link_kind");
        carKind->setCurrentIndex(carKind->findText(QString::fromUtf8("TCP客户端")));
        w<QLineEdit>("car_link_host")->setText("10.0.0.7");
        emit w<QLineEdit>("car_link_host")->editingFinished();
        w<QSpinBox>("car_link_client_port")->setValue(2000);
        auto *terminalKind = w<QComboBox>("uart_link_kind");
        terminalKind->setCurrentIndex(terminalKind->findText("UDP"));
        w<QSpinBox>("uart_link_udp_port")->setValue(7001);
        auto *gpsKind = w<QComboBox>("gps_com");
        gpsKind->setCurrentIndex(gpsKind->findText(QString::fromUtf8("TCP客户端")));
        w<QLineEdit>("gps_tcp_client_host")->setText("10.0.0.9");
        emit w<QLineEdit>("gps_tcp_client_host")->editingFinished();
        w<QSpinBox>("gps_udp_port")->setValue(7002);
        stop();
        QCOMPARE(readFile(file()).size(), 332);
        QSettings ini(m_dir->filePath("soft_cfg.links.ini"), QSettings::IniFormat);
        QCOMPARE(ini.value("car/kind").toString(), QString("tcp-client"));
        QCOMPARE(ini.value("terminal/udp_port").toInt(), 7001);
        QCOMPARE(ini.value("gps/kind").toString(), QString("tcp-client"));
        QCOMPARE(ini.value("gps/udp_port").toInt(), 7002);

        start();
        QCOMPARE(w<QComboBox>("car_link_kind")->currentText(), QString::fromUtf8("TCP客户端"));
        QCOMPARE(w<QLineEdit>("car_link_host")->text(), QString("10.0.0.7"));
        QCOMPARE(w<QSpinBox>("car_link_client_port")->value(), 2000);
        QCOMPARE(w<QComboBox>("uart_link_kind")->currentText(), QString("UDP"));
        QCOMPARE(w<QSpinBox>("uart_link_udp_port")->value(), 7001);
        QCOMPARE(w<QComboBox>("gps_com")->currentText(), QString::fromUtf8("TCP客户端"));
        QCOMPARE(w<QLineEdit>("gps_tcp_client_host")->text(), QString("10.0.0.9"));
        QCOMPARE(w<QSpinBox>("gps_udp_port")->value(), 7002);
        // Another source than the port: the port panel is not in use.
        QVERIFY(!w<QWidget>("groupBox_12")->isEnabled());
        stop();

        writeFile(m_dir->filePath("soft_cfg.links.ini"), "[car]\nkind=replay\ntcp_client_port=x\n");
        start();
        QCOMPARE(w<QComboBox>("car_link_kind")->currentText(), QString::fromUtf8("串口"));
        QCOMPARE(w<QSpinBox>("car_link_client_port")->value(), 8080);
        QVERIFY(w<QWidget>("groupBox_12")->isEnabled());
    }

    // A field whose widget this build does not have is written back as it
    // was read, never lost.
    void fieldsWithoutAWidgetPassThrough()
    {
        SoftCfg cfg;
        cfg.gsm = {3, 1, 2, 1};
        cfg.gsmLocalPort = 4321;
        cfg.gsmPort = 9876;
        cfg.gsmIp = "10.20.30.40";
        writeFile(file(), cfg.encode());
        start();
        if (m_window->findChild<QComboBox *>("gsm_baudRateBox"))
            QSKIP("every field has its widget");
        stop();
        const auto back = SoftCfg::decode(readFile(file()));
        QVERIFY(back);
        QCOMPARE(back->gsm, cfg.gsm);
        QCOMPARE(back->gsmLocalPort, 4321);
        QCOMPARE(back->gsmPort, 9876);
        QCOMPARE(back->gsmIp, QString("10.20.30.40"));
    }

    void otherFilesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        SoftCfg cfg;
        cfg.currentTab = 4;
        cfg.tabOrder = {5, 4, 3, 2, 1, 0};
        const QByteArray good = cfg.encode();
        QTest::newRow("331 bytes") << good.left(331);
        QTest::newRow("333 bytes") << good + '\0';
        QTest::newRow("format number big-endian") << QByteArray::fromHex("00000073") + good.mid(4);
        QTest::newRow("format number 114") << QByteArray::fromHex("72000000") + good.mid(4);
    }
    void otherFilesAreIgnored()
    {
        QFETCH(QByteArray, bytes);
        writeFile(file(), bytes);
        start();
        QCOMPARE(order(), creationOrder);
        QCOMPARE(tabs()->currentIndex(), 1);
        stop();
        QCOMPARE(readFile(file()).size(), 332);
    }

    // A tab order that is not one of the six pages each once is not applied;
    // the rest of the record is.
    void invalidTabOrderIsSkipped()
    {
        SoftCfg cfg;
        cfg.tabOrder = {2, 2, 0, 1, 3, 4};
        cfg.currentTab = 4;
        cfg.carWareNum = 3;
        writeFile(file(), cfg.encode());
        start();
        QCOMPARE(order(), creationOrder);
        QCOMPARE(tabs()->currentIndex(), 4);
        QCOMPARE(w<QSpinBox>("car_ware_num")->value(), 3);
    }

    // Whatever a file of the right size holds, the window starts with its
    // six pages and only ever shows them in a permuted order.
    void randomFiles()
    {
        QRandomGenerator random(1216);
        for (int n = 0; n < 12; ++n) {
            QByteArray bytes(332, '\0');
            for (char &c : bytes)
                c = char(random.bounded(256));
            bytes.replace(0, 4, QByteArray::fromHex("73000000"));
            if (n % 3 == 0)
                bytes.replace(12, 6, QByteArray::fromHex("030500010204"));
            writeFile(file(), bytes);
            const auto cfg = SoftCfg::decode(bytes);
            start();
            QStringList expected = creationOrder;
            if (cfg->tabOrderIsPermutation()) {
                for (int p = 0; p < 6; ++p)
                    expected[p] = creationOrder.at(cfg->tabOrder[p]);
            }
            QCOMPARE(order(), expected);
            // The GPRS server address shows four numbers whatever the bytes held.
            for (auto *field : w<CIPLineEdit>("gsm_IP")->findChildren<QLineEdit *>())
                QVERIFY2(QRegularExpression("^\\d{1,3}$").match(field->text()).hasMatch(),
                    qPrintable(field->text()));
            stop();
            QVERIFY(SoftCfg::decode(readFile(file())));
        }
    }

    // The disk refuses the write at exit (full): the file of the previous
    // run stays as it was, a first run leaves no file, and no temporary
    // file is left behind either way.
    void fullDiskKeepsThePreviousFile_data()
    {
        QTest::addColumn<bool>("previous");
        QTest::newRow("previous file") << true;
        QTest::newRow("first run") << false;
    }
    void fullDiskKeepsThePreviousFile()
    {
        QFETCH(bool, previous);
        SoftCfg cfg;
        cfg.currentTab = 4;
        if (previous)
            writeFile(file(), cfg.encode());
        const QByteArray before = readFile(file());
        start();
        tabs()->setCurrentIndex(2);
        {
            FileSizeLimit full(0);
            QVERIFY(full.isActive());
            stop();
        }
        QCOMPARE(QFileInfo::exists(file()), previous);
        QCOMPARE(readFile(file()), before);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
            previous ? QStringList {"soft_cfg.bin"} : QStringList());

        // With room again, the next exit writes.
        start();
        QCOMPARE(tabs()->currentIndex(), previous ? 4 : 1);
        tabs()->setCurrentIndex(2);
        stop();
        QCOMPARE(SoftCfg::decode(readFile(file()))->currentTab, quint8(2));
    }

    // A crash in the middle of an earlier save left its temporary file; the
    // next start removes it and nothing else.
    void strayTemporaryFileIsRemoved()
    {
        SoftCfg cfg;
        cfg.currentTab = 3;
        writeFile(file(), cfg.encode());
        const QStringList stray {"soft_cfg.bin.Ab3xYz", "soft_cfg.bin.000000"};
        const QStringList others {
            "soft_cfg.bin.bak", "soft_cfg.bin.Ab3xYz7", "soft_cfg.bin.Ab-xYz", "other.bin.Ab3xYz"};
        for (const QString &name : stray + others)
            writeFile(m_dir->filePath(name), QByteArray(100, 'x'));
        start();
        QCOMPARE(tabs()->currentIndex(), 3);
        QStringList left = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
        QStringList expected = others + QStringList {"soft_cfg.bin"};
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
    }

    void eachWorkingDirectoryHasItsOwnFile()
    {
        SoftCfg cfg;
        cfg.currentTab = 4;
        writeFile(file(), cfg.encode());
        const QByteArray first = readFile(file());
        QTemporaryDir other;
        QVERIFY(QDir::setCurrent(other.path()));
        start();
        QCOMPARE(tabs()->currentIndex(), 1);
        tabs()->setCurrentIndex(3);
        stop();
        QCOMPARE(readFile(file()), first);
        QCOMPARE(SoftCfg::decode(readFile(other.filePath("soft_cfg.bin")))->currentTab, quint8(3));

        QVERIFY(QDir::setCurrent(m_dir->path()));
        start();
        QCOMPARE(tabs()->currentIndex(), 4);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestSettingsFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsfile.moc"

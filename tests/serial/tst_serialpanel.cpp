// The port panel against real pseudo-terminals: open, traffic both ways,
// the cable pulled and plugged back, unrelated devices, failed opens.
#include "DialogRecorder.h"
#include "MainWindow.h"
#include "PtyLine.h"
#include "PtyPair.h"
#include "SerialPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace {
const QString kLongFailure
    = QString::fromUtf8("打开端口失败，可能的原因：\n1.端口不存在;\n2.端口被占用;\n3.端口已卸载");
const QString kRemoved = QString::fromUtf8("端口已卸载！");

// Reads from the far end of a pair until n bytes came or time ran out.
QByteArray readPeer(QSerialPort &peer, int n)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (got.size() < n && t.elapsed() < 3000) {
        if (peer.waitForReadyRead(50) || peer.bytesAvailable())
            got += peer.readAll();
        QCoreApplication::processEvents();
    }
    return got;
}
} // namespace

class TestSerialPanel : public QObject {
    Q_OBJECT

    PtyPair m_cable; // the board's cable
    PtyPair m_other; // an unrelated adapter
    MainWindow *m_window = nullptr;
    SerialPanel *m_panel = nullptr;
    QComboBox *m_portBox = nullptr;
    QPushButton *m_button = nullptr;

    bool selectPort(const QString &name)
    {
        m_window->com_scan();
        const int idx = m_portBox->findText(name);
        m_portBox->setCurrentIndex(idx);
        return idx >= 0;
    }
    QCheckBox *check(const char *name) { return m_window->findChild<QCheckBox *>(name); }

    // Every running timer of the window except the one-second tick.
    QList<QTimer *> activeTimers() const
    {
        QList<QTimer *> active;
        for (QTimer *t : m_window->findChildren<QTimer *>()) {
            if (t->isActive() && t->interval() != 1000)
                active.append(t);
        }
        return active;
    }

    // Stops every timer of the window, the tick included, so that only the
    // port's own notification can bring the next bytes in.
    void stopAllTimers()
    {
        for (QTimer *t : m_window->findChildren<QTimer *>())
            t->stop();
    }

    // The terminal's receive view, once its pending text is out.
    QString shownText()
    {
        return m_window->findChild<QPlainTextEdit *>("uart_recvEdit")->toPlainText();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cable.start());
        // The window keeps its settings file in the working directory.
        QVERIFY(QDir::setCurrent(m_cable.dir()));
        qputenv("MARLUNE_EXTRA_PORTS",
            (m_cable.endA() + ':' + m_other.endA() + ":/nonexistent/ttyZ").toUtf8());
    }

    void init()
    {
        // Every window starts from the defaults, not from what the previous
        // test's window saved.
        QFile::remove(QStringLiteral("soft_cfg.bin"));
        QVERIFY(m_cable.isRunning() || m_cable.start());
        m_window = new MainWindow;
        auto *uartTab = m_window->findChild<QWidget *>("uart_tab");
        QVERIFY(uartTab);
        m_panel = uartTab->findChild<SerialPanel *>();
        m_portBox = m_window->findChild<QComboBox *>("uart_portBox");
        m_button = m_window->findChild<QPushButton *>("uart_OpenCloseButton");
        QVERIFY(m_panel && m_portBox && m_button);
    }

    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
        m_other.stop();
    }

    void listsOnlyExistingExtraPorts()
    {
        m_window->com_scan();
        QVERIFY(m_portBox->findText(m_cable.endA()) >= 0);
        QCOMPARE(m_portBox->findText("/nonexistent/ttyZ"), -1);
        QCOMPARE(m_portBox->findText(m_other.endA()), -1);
        QVERIFY(m_other.start());
        m_window->com_scan();
        QVERIFY(m_portBox->findText(m_other.endA()) > m_portBox->findText(m_cable.endA()));
        // Every serial tab sees the same list.
        QVERIFY(m_window->findChild<QComboBox *>("car_portBox") == nullptr
            || m_window->findChild<QComboBox *>("car_portBox")->count() == m_portBox->count());
    }

    void bytesCrossBothWays()
    {
        DialogRecorder dialogs;
        QVERIFY(selectPort(m_cable.endA()));
        QTest::mouseClick(m_button, Qt::LeftButton);
        QVERIFY(m_panel->isOpen());
        QCOMPARE(m_button->text(), QString::fromUtf8("关闭串口"));
        QVERIFY(!m_portBox->isEnabled());

        QSerialPort peer(m_cable.endB());
        QVERIFY(peer.open(QIODevice::ReadWrite));
        const QByteArray out("\x00\xFF hello \x7F\x80", 11);
        m_panel->port()->write(out);
        QCOMPARE(readPeer(peer, out.size()), out);

        // Hold the tab's own reader back so the bytes stay in the port for us.
        const QSignalBlocker quiet(m_panel->port());
        const QByteArray in("\xFF\x00 board \r\n", 11);
        peer.write(in);
        peer.flush();
        QTRY_COMPARE(m_panel->port()->bytesAvailable(), qint64(in.size()));
        QCOMPARE(m_panel->port()->readAll(), in);

        QTest::mouseClick(m_button, Qt::LeftButton);
        QVERIFY(!m_panel->isOpen());
        QVERIFY(!m_panel->portLost());
        QCOMPARE(m_button->text(), QString::fromUtf8("打开串口"));
        QVERIFY(m_portBox->isEnabled());
        QVERIFY(dialogs.requests().isEmpty());
    }

    void pulledCableClosesSilentlyAndReturns()
    {
        DialogRecorder dialogs;
        QVERIFY(selectPort(m_cable.endA()));
        m_button->click();
        QVERIFY(m_panel->isOpen());

        m_cable.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!m_panel->isOpen(), 3000);
        QVERIFY(m_panel->portLost());
        QCOMPARE(m_button->text(), QString::fromUtf8("打开串口"));

        QVERIFY(m_cable.start());
        QElapsedTimer back;
        back.start();
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->isOpen(), 3000);
        qInfo("re-opened %lld ms after the cable came back", back.elapsed());
        QCOMPARE(m_portBox->currentText(), m_cable.endA());
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('|')));

        QSerialPort peer(m_cable.endB());
        QVERIFY(peer.open(QIODevice::ReadWrite));
        m_panel->port()->write("again");
        QCOMPARE(readPeer(peer, 5), QByteArray("again"));
    }

    // An open, silent port runs no timer; bytes that come in are shown and
    // counted through the port's notification alone, also after the cable
    // was pulled and the port opened again.
    void bytesArriveWithNoTimerRunning()
    {
        DialogRecorder dialogs;
        QVERIFY(selectPort(m_cable.endA()));
        m_button->click();
        QVERIFY(m_panel->isOpen());
        QTest::qWait(200);
        QVERIFY(activeTimers().isEmpty());

        for (const QByteArray &text :
            {QByteArray("first words\n"), QByteArray("after the pull\n")}) {
            stopAllTimers();
            QSerialPort peer(m_cable.endB());
            QVERIFY(peer.open(QIODevice::ReadWrite));
            peer.write(text);
            QVERIFY(peer.waitForBytesWritten(1000));
            QTRY_VERIFY_WITH_TIMEOUT(shownText().endsWith(QString::fromLatin1(text)), 5000);
            QVERIFY(activeTimers().isEmpty());
            peer.close();

            // Pull the cable; the first error closes the port, the next tick
            // (run by hand) opens it again when the cable is back.
            m_cable.stop();
            QTRY_VERIFY_WITH_TIMEOUT(!m_panel->isOpen(), 3000);
            QVERIFY(m_cable.start());
            m_window->com_scan();
            QVERIFY(m_panel->isOpen());
        }
        const QString title = m_window->findChild<QGroupBox *>("uart_recvgroup")->title();
        QVERIFY2(title.contains(QString::fromUtf8("共接收%1字节").arg(12 + 15)), qPrintable(title));
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('|')));
    }

    // The cable pulled while bytes are still flowing: the port closes on the
    // error, opens again when the cable is back, and with no timer running
    // the next bytes still come in through the port's notification.
    void pulledWhileBytesFlow()
    {
        DialogRecorder dialogs;
        QVERIFY(selectPort(m_cable.endA()));
        m_button->click();
        QVERIFY(m_panel->isOpen());
        stopAllTimers();
        {
            QSerialPort peer(m_cable.endB());
            QVERIFY(peer.open(QIODevice::ReadWrite));
            const QByteArray line("streaming 0123456789 abcdefghij\n");
            QElapsedTimer t;
            t.start();
            while (!shownText().contains(QLatin1String("streaming")) && t.elapsed() < 5000) {
                peer.write(line);
                peer.waitForBytesWritten(100);
                QCoreApplication::processEvents();
            }
            QVERIFY(shownText().contains(QLatin1String("streaming")));
            peer.write(line.repeated(200));
            peer.waitForBytesWritten(100);
            m_cable.stop(); // with bytes still on their way
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_panel->isOpen(), 3000);
        QVERIFY(m_cable.start());
        m_window->com_scan();
        QVERIFY(m_panel->isOpen());
        stopAllTimers();
        QTest::qWait(200);
        QVERIFY(activeTimers().isEmpty());

        QSerialPort peer(m_cable.endB());
        QVERIFY(peer.open(QIODevice::ReadWrite));
        peer.write("back again\n");
        QVERIFY(peer.waitForBytesWritten(1000));
        QTRY_VERIFY_WITH_TIMEOUT(shownText().endsWith(QLatin1String("back again\n")), 5000);
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('|')));
    }

    // The port opens again as soon as its device is back, not at the next
    // one-second scan: with every timer stopped but the terminal's timed
    // send, the far end gets the timed bytes again, several times over.
    void returnedDeviceReopensAtOnce()
    {
        DialogRecorder dialogs;
        QVERIFY(selectPort(m_cable.endA()));
        m_button->click();
        QVERIFY(m_panel->isOpen());
        stopAllTimers();
        m_window->findChild<QSpinBox *>("uart_sendtime_ms")->setValue(10);
        m_window->findChild<QPlainTextEdit *>("uart_sendEdit")->setPlainText("t");
        check("uart_sendtimer_ck")->setChecked(true);

        for (int pull = 0; pull < 3; ++pull) {
            m_cable.stop();
            QTRY_VERIFY_WITH_TIMEOUT(!m_panel->isOpen(), 3000);
            QVERIFY(m_cable.start());
            QSerialPort peer(m_cable.endB());
            QVERIFY(peer.open(QIODevice::ReadWrite));
            QVERIFY2(readPeer(peer, 1).startsWith('t'), "the port did not open again");
        }
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('|')));
    }

    void pulledCableWithMessagesAndNoRelink()
    {
        DialogRecorder dialogs;
        check("uart_iserror_check")->setChecked(false);
        check("uart_is_relink_check")->setChecked(false);
        QVERIFY(selectPort(m_cable.endA()));
        m_button->click();
        QVERIFY(m_panel->isOpen());

        m_cable.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!m_panel->isOpen(), 3000);
        QCOMPARE(dialogs.texts(), QStringList {kRemoved});
        QCOMPARE(dialogs.requests().first().title, QString::fromUtf8("出错啦！"));

        QVERIFY(m_cable.start());
        m_window->com_scan();
        m_window->com_scan();
        QVERIFY(!m_panel->isOpen());
        QCOMPARE(dialogs.requests().size(), 1);
    }

    void unrelatedDeviceLeavesOpenPortOpen()
    {
        DialogRecorder dialogs;
        check("uart_iserror_check")->setChecked(false);
        QVERIFY(selectPort(m_cable.endA()));
        m_button->click();
        QVERIFY(m_panel->isOpen());

        QVERIFY(m_other.start());
        m_window->com_scan();
        QVERIFY(m_portBox->findText(m_other.endA()) >= 0);
        m_other.stop();
        m_window->com_scan();
        QCOMPARE(m_portBox->findText(m_other.endA()), -1);
        QTest::qWait(100);
        m_window->com_scan();

        QVERIFY(m_panel->isOpen());
        QVERIFY(!m_panel->portLost());
        QCOMPARE(m_portBox->currentText(), m_cable.endA());
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('|')));
    }

    void failedOpens_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("quiet"); // "断开不提示出错"
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("missing, quiet") << "missing" << true << QStringList();
        QTest::newRow("missing, loud") << "missing" << false << QStringList {kLongFailure};
        QTest::newRow("busy, quiet") << "busy" << true << QStringList();
        QTest::newRow("busy, loud") << "busy" << false << QStringList {kLongFailure};
        QTest::newRow("no port, quiet")
            << "none" << true << QStringList {QString::fromUtf8("打开端口失败：\n端口不存在;")};
    }
    void failedOpens()
    {
        QFETCH(QString, situation);
        QFETCH(bool, quiet);
        QFETCH(QStringList, messages);
        DialogRecorder dialogs;
        check("uart_iserror_check")->setChecked(quiet);

        QSerialPort holder(m_cable.endA());
        if (situation == "none") {
            m_portBox->clear();
        } else {
            QVERIFY(selectPort(m_cable.endA()));
            if (situation == "missing")
                m_cable.stop();
            else
                QVERIFY(holder.open(QIODevice::ReadWrite));
        }
        m_button->click();
        QVERIFY(!m_panel->isOpen());
        QVERIFY(activeTimers().isEmpty());
        QCOMPARE(dialogs.texts(), messages);
        for (const auto &r : dialogs.requests())
            QCOMPARE(r.title, QString::fromUtf8("出错啦！"));
    }

    // What the far end of the cable sees: the port's own line settings after
    // opening, for the boxes untouched and for choices made in them, on the
    // terminal's panel and on the car's.
    void lineSettingsAfterOpening_data()
    {
        QTest::addColumn<QString>("tab"); // object-name prefix of the panel's widgets
        QTest::addColumn<QStringList>("choices"); // "box=text", in the order chosen
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<char>("parity");
        QTest::addColumn<int>("stopBits");
        const QString odd = QString::fromUtf8("奇校验"), even = QString::fromUtf8("偶校验");
        QTest::newRow("terminal, untouched") << "uart" << QStringList() << 115200 << 8 << 'N' << 1;
        QTest::newRow("car, untouched") << "car" << QStringList() << 115200 << 8 << 'N' << 1;
        QTest::newRow("9600 7E2") << "uart"
                                  << QStringList {"baudRate=9600", "dataBits=7", "parity=" + even,
                                         "stopBits=2"}
                                  << 9600 << 7 << 'E' << 2;
        QTest::newRow("car 57600 8O1")
            << "car" << QStringList {"baudRate=57600", "parity=" + odd} << 57600 << 8 << 'O' << 1;
        QTest::newRow("1200 5N2") << "uart"
                                  << QStringList {"baudRate=1200", "dataBits=5", "stopBits=2"}
                                  << 1200 << 5 << 'N' << 2;
        QTest::newRow("256000, no B constant")
            << "uart" << QStringList {"baudRate=256000"} << 256000 << 8 << 'N' << 1;
        QTest::newRow("56000, no B constant")
            << "car" << QStringList {"baudRate=56000"} << 56000 << 8 << 'N' << 1;
        QTest::newRow("921600") << "uart" << QStringList {"baudRate=921600"} << 921600 << 8 << 'N'
                                << 1;
        QTest::newRow("car 3000000")
            << "car" << QStringList {"baudRate=3000000"} << 3000000 << 8 << 'N' << 1;
        QTest::newRow("typed 250000")
            << "uart" << QStringList {"baudRate:=250000"} << 250000 << 8 << 'N' << 1;
        QTest::newRow("car typed 1000000, a listed rate")
            << "car" << QStringList {"baudRate:=1000000"} << 1000000 << 8 << 'N' << 1;
        QTest::newRow("typed, not confirmed")
            << "car" << QStringList {"baudRate:~=500001"} << 500001 << 8 << 'N' << 1;
        QTest::newRow("typed nonsense keeps the rate")
            << "uart" << QStringList {"baudRate=9600", "baudRate:=0"} << 9600 << 8 << 'N' << 1;
        QTest::newRow("9600, then back to 115200")
            << "uart" << QStringList {"baudRate=9600", "baudRate=115200"} << 115200 << 8 << 'N'
            << 1;
    }
    void lineSettingsAfterOpening()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, choices);
        QFETCH(int, baud);
        QFETCH(int, dataBits);
        QFETCH(char, parity);
        QFETCH(int, stopBits);
        DialogRecorder dialogs;
        const auto box = [&](const QString &what) {
            return m_window->findChild<QComboBox *>(tab + '_' + what + "Box");
        };
        for (const QString &choice : choices) {
            const QStringList kv = choice.split('=');
            // "box:=" types and confirms, "box:~=" only types.
            if (kv[0].contains(':')) {
                QComboBox *b = box(kv[0].section(':', 0, 0));
                QVERIFY2(b && b->lineEdit(), qPrintable(kv[0]));
                b->lineEdit()->selectAll();
                QTest::keyClicks(b->lineEdit(), kv[1]);
                if (!kv[0].endsWith('~'))
                    QTest::keyClick(b->lineEdit(), Qt::Key_Return);
                continue;
            }
            QComboBox *b = box(kv[0]);
            QVERIFY2(b, qPrintable(kv[0]));
            const int idx = b->findText(kv[1]);
            QVERIFY2(idx >= 0, qPrintable(choice));
            b->setCurrentIndex(idx);
        }
        auto *panel = m_window->findChild<QWidget *>(tab + "_tab")->findChild<SerialPanel *>();
        m_window->com_scan();
        QComboBox *portBox = box("port");
        portBox->setCurrentIndex(portBox->findText(m_cable.endA()));
        auto *button = m_window->findChild<QPushButton *>(tab + "_OpenCloseButton");
        button->click();
        QVERIFY(panel->isOpen());

        // The boxes still show what the line uses.
        QCOMPARE(box("baudRate")->currentText().toInt(), baud);
        QCOMPARE(box("dataBits")->currentText().toInt(), dataBits);
        QCOMPARE(box("stopBits")->currentText().toInt(), stopBits);
        const LineSettings line = readLineSettings(m_cable.endA());
        QVERIFY(line.ok);
        QCOMPARE(line.baudRate, baud);
        QCOMPARE(line.stopBits, stopBits);
        // A pseudo-terminal always keeps 8 bits without parity, whatever it
        // is asked for; these two can only be seen on the port object.
        QSerialPort *port = panel->port();
        QCOMPARE(int(port->dataBits()), dataBits);
        const QSerialPort::Parity parities[]
            = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity};
        QCOMPARE(port->parity(), parities[QByteArray("NOE").indexOf(parity)]);
        button->click();
        QVERIFY(!panel->isOpen());
        QVERIFY(dialogs.requests().isEmpty());
    }

    void parametersReachTheClosedPort()
    {
        auto *baud = m_window->findChild<QComboBox *>("uart_baudRateBox");
        auto *bits = m_window->findChild<QComboBox *>("uart_dataBitsBox");
        auto *parity = m_window->findChild<QComboBox *>("uart_parityBox");
        auto *stop = m_window->findChild<QComboBox *>("uart_stopBitsBox");
        // Faster rates come after the original twelve, which keep their
        // places (the settings file stores the position).
        QStringList rates;
        for (int i = 0; i < baud->count(); ++i)
            rates << baud->itemText(i);
        QCOMPARE(rates,
            QString("1200 2400 4800 9600 14400 19200 38400 56000 57600 115200 128000 256000 "
                    "230400 460800 500000 921600 1000000 1500000 2000000 3000000")
                .split(' '));
        QCOMPARE(baud->currentText(), QStringLiteral("115200"));
        QCOMPARE(bits->currentText(), QStringLiteral("8"));
        QCOMPARE(parity->currentText(), QString::fromUtf8("无"));
        QCOMPARE(stop->currentData().toInt(), 0);

        baud->setCurrentIndex(3);
        bits->setCurrentIndex(2);
        parity->setCurrentIndex(2);
        stop->setCurrentIndex(1);
        QSerialPort *port = m_panel->port();
        QCOMPARE(port->baudRate(), 9600);
        QCOMPARE(port->dataBits(), QSerialPort::Data7);
        QCOMPARE(port->parity(), QSerialPort::EvenParity);
        QCOMPARE(port->stopBits(), QSerialPort::TwoStop);
        QVERIFY(selectPort(m_cable.endA()));
        m_button->click();
        QVERIFY(m_panel->isOpen());
        QCOMPARE(port->baudRate(), 9600);
        QCOMPARE(port->parity(), QSerialPort::EvenParity);
    }
};

// The GSM and GPS flavour: every failure and removal is reported, and a lost
// port stays closed.
class TestModemPanel : public QObject {
    Q_OBJECT
private slots:
    void reportsEverythingAndNeverReopens()
    {
        PtyPair cable;
        QVERIFY(cable.start());
        QWidget host;
        SerialPanelWidgets w;
        w.portBox = new QComboBox(&host);
        w.baudRateBox = new QComboBox(&host);
        w.dataBitsBox = new QComboBox(&host);
        w.parityBox = new QComboBox(&host);
        w.stopBitsBox = new QComboBox(&host);
        w.openCloseButton = new QPushButton(&host);
        SerialPanel panel(w, SerialPanel::Kind::Modem, &host);
        DialogRecorder dialogs;

        QList<PortInfo> ports {{cable.endA(), cable.endA(), {}, {}}};
        panel.scan(ports, true);
        w.portBox->setCurrentIndex(w.portBox->findText(cable.endA()));
        QCOMPARE(w.portBox->currentText(), cable.endA());

        QSerialPort holder(cable.endA());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        panel.onOpenCloseButtonClicked();
        QCOMPARE(dialogs.texts(), QStringList {kLongFailure});
        holder.close();

        panel.onOpenCloseButtonClicked();
        QVERIFY(panel.isOpen());
        cable.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpen(), 3000);
        QCOMPARE(dialogs.texts(), (QStringList {kLongFailure, kRemoved}));

        QVERIFY(cable.start());
        panel.scan(ports, false);
        QVERIFY(!panel.isOpen());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int status = 0;
    {
        TestSerialPanel t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestModemPanel t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_serialpanel.moc"

// "出错重连" with USB adapters that come back under other names: two
// pseudo-terminal pairs stand in for two adapters of one kind, their USB
// identities given by the property file the test writes, and the far ends
// tell which adapter the terminal's panel opened, and how soon.
#include "DialogRecorder.h"
#include "MainWindow.h"
#include "PortEnumerator.h"
#include "ReceiveView.h"
#include "SerialPanel.h"
#include "TerminalTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

const QString kVendor = QStringLiteral("1a86"), kProduct = QStringLiteral("7523");

// One simulated adapter as it is plugged in: the name the system gives it
// and what udev would tell about it.
struct Plug {
    QString adapter; // which far end it is: "X", "Y", "Z"
    QString name; // ttyUSB0...
    QString serial;
    QString usbPath;
    QString vendor = kVendor;
};
using Plugs = QList<Plug>;
} // namespace
Q_DECLARE_METATYPE(Plugs)
namespace {

// "X@ttyUSB1 A1 1-1" (serial "-" for none; a fourth word is the vendor id).
Plugs plugs(const QStringList &entries)
{
    Plugs list;
    for (const QString &entry : entries) {
        const QStringList w = entry.split(' ');
        Plug p;
        p.adapter = w[0].section('@', 0, 0);
        p.name = w[0].section('@', 1);
        p.serial = w[1] == "-" ? QString() : w[1];
        p.usbPath = w[2];
        if (w.size() > 3)
            p.vendor = w[3];
        list << p;
    }
    return list;
}

// A cable whose near end is the port the program sees and whose far end
// the test holds open, noting when the first bytes arrive. Pulled with
// SIGTERM, so socat removes both links.
class Adapter {
public:
    explicit Adapter(const QElapsedTimer &clock) : m_clock(clock) { }
    ~Adapter() { pull(); }

    bool plug(const QString &nearEnd, const QString &farEnd)
    {
        pull();
        const QString end = QStringLiteral("pty,raw,echo=0,link=%1");
        m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_socat.start(QStringLiteral("socat"), {end.arg(nearEnd), end.arg(farEnd)});
        if (!m_socat.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(nearEnd) || !QFileInfo::exists(farEnd)) {
            if (t.elapsed() > 5000)
                return false;
            QThread::msleep(1);
        }
        m_pluggedAt = m_clock.elapsed();
        m_far.reset(new QSerialPort(farEnd));
        QObject::connect(m_far.data(), &QSerialPort::readyRead, [this] {
            if (m_got.isEmpty())
                m_firstAt = m_clock.elapsed();
            m_got += m_far->readAll();
        });
        return m_far->open(QIODevice::ReadWrite);
    }
    void pull()
    {
        m_far.reset();
        if (m_socat.state() == QProcess::NotRunning)
            return;
        m_socat.terminate();
        if (!m_socat.waitForFinished(3000)) {
            m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }
    // What reached the far end so far.
    const QByteArray &received() const { return m_got; }
    // From the moment the links existed to the first bytes at the far end.
    qint64 delayMs() const { return m_firstAt - m_pluggedAt; }
    void forget() { m_got.clear(); }

private:
    const QElapsedTimer &m_clock;
    QProcess m_socat;
    QScopedPointer<QSerialPort> m_far;
    QByteArray m_got;
    qint64 m_pluggedAt = 0;
    qint64 m_firstAt = 0;
};

} // namespace

class TestPortIdentity : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QElapsedTimer m_clock;
    QMap<QString, Adapter *> m_adapters;
    Plugs m_plugged;

    QString port(const QString &name) const { return m_dir.filePath(name); }
    QString identityFile() const { return m_dir.filePath("identities"); }

    // Writes the identities of what is plugged in, as udev would know them.
    void writeIdentities()
    {
        QFile f(identityFile());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const Plug &p : qAsConst(m_plugged)) {
            QString block = QStringLiteral("N: %1\nE: ID_VENDOR_ID=%2\nE: ID_MODEL_ID=%3\n")
                                .arg(port(p.name), p.vendor, kProduct);
            if (!p.serial.isEmpty())
                block += QStringLiteral("E: ID_SERIAL_SHORT=%1\n").arg(p.serial);
            block += QStringLiteral("E: ID_PATH=%1\nE: ID_MODEL=USB_Serial\n\n").arg(p.usbPath);
            f.write(block.toUtf8());
        }
    }

    bool plugIn(const Plug &p)
    {
        m_plugged.append(p);
        writeIdentities();
        return m_adapters[p.adapter]->plug(port(p.name), m_dir.filePath("far" + p.adapter));
    }

    void pullAll()
    {
        for (Adapter *a : qAsConst(m_adapters))
            a->pull();
        m_plugged.clear();
        writeIdentities();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        qputenv("MARLUNE_EXTRA_PORTS",
            QStringList {port("ttyUSB0"), port("ttyUSB1"), port("ttyUSB5")}.join(':').toUtf8());
        qputenv("MARLUNE_PORT_IDENTITIES", identityFile().toUtf8());
        m_clock.start();
        for (const char *name : {"X", "Y", "Z"})
            m_adapters.insert(name, new Adapter(m_clock));
    }

    void cleanupTestCase() { qDeleteAll(m_adapters); }

    void cleanup()
    {
        pullAll();
        for (Adapter *a : qAsConst(m_adapters))
            a->forget();
    }

    // The terminal opens adapter X on ttyUSB0; every adapter is pulled, then
    // plugged back one by one, 300 ms apart. The panel must open X again,
    // whatever its new name, or nothing when X is not among them.
    void reopensTheSameAdapter_data()
    {
        QTest::addColumn<Plugs>("before"); // the first is X, which the terminal opens
        QTest::addColumn<Plugs>("after"); // in the order plugged back
        QTest::addColumn<QString>("reopened"); // X's new name; empty: nothing opened
        QTest::addColumn<QString>("refusal"); // part of the first notice; empty: none

        const QString otherSerial = QString::fromUtf8("序列号不同");
        const QString otherSocket = QString::fromUtf8("另一个USB口");
        QTest::newRow("serial numbers, names swapped")
            << plugs({"X@ttyUSB0 A1 1-1", "Y@ttyUSB1 B2 1-2"})
            << plugs({"Y@ttyUSB0 B2 1-2", "X@ttyUSB1 A1 1-1"}) << "ttyUSB1" << otherSerial;
        QTest::newRow("no serial numbers, names swapped: the socket decides")
            << plugs({"X@ttyUSB0 - 1-1", "Y@ttyUSB1 - 1-2"})
            << plugs({"Y@ttyUSB0 - 1-2", "X@ttyUSB1 - 1-1"}) << "ttyUSB1" << otherSocket;
        QTest::newRow("same identity on a new name")
            << plugs({"X@ttyUSB0 A1 1-1"}) << plugs({"X@ttyUSB5 A1 1-1"}) << "ttyUSB5"
            << "";
        QTest::newRow("serial number found in another socket")
            << plugs({"X@ttyUSB0 A1 1-1"}) << plugs({"X@ttyUSB1 A1 1-4"}) << "ttyUSB1"
            << "";
        QTest::newRow("clones sharing a serial number: the socket decides")
            << plugs({"X@ttyUSB0 S0 1-1", "Y@ttyUSB1 S0 1-2"})
            << plugs({"Y@ttyUSB0 S0 1-2", "X@ttyUSB1 S0 1-1"}) << "ttyUSB1" << otherSocket;
        QTest::newRow("another adapter under the old name")
            << plugs({"X@ttyUSB0 A1 1-1"}) << plugs({"Z@ttyUSB0 C3 1-1"}) << "" << otherSerial;
        QTest::newRow("an identical adapter without serial number, another socket")
            << plugs({"X@ttyUSB0 - 1-1"}) << plugs({"Z@ttyUSB0 - 1-3"}) << "" << otherSocket;
        QTest::newRow("another kind of device under the old name")
            << plugs({"X@ttyUSB0 A1 1-1"}) << plugs({"Z@ttyUSB0 A1 1-1 0403"}) << ""
            << QString::fromUtf8("不是原来的设备");
    }

    void reopensTheSameAdapter()
    {
        QFETCH(Plugs, before);
        QFETCH(Plugs, after);
        QFETCH(QString, reopened);
        QFETCH(QString, refusal);
        QFile::remove(QStringLiteral("soft_cfg.bin"));
        DialogRecorder dialogs;
        for (const Plug &p : qAsConst(before))
            QVERIFY(plugIn(p));

        MainWindow window;
        auto *panel = window.findChild<QWidget *>("uart_tab")->findChild<SerialPanel *>();
        auto *portBox = window.findChild<QComboBox *>("uart_portBox");
        QVERIFY(panel && portBox);
        QVERIFY(window.findChild<QCheckBox *>("uart_is_relink_check")->isChecked());
        // Every open says so to the far end, whoever opened the port.
        connect(panel, &SerialPanel::opened, panel, [panel] {
            panel->port()->write("open\n");
            panel->port()->flush();
        });
        QSignalSpy reconnected(panel, &SerialPanel::reconnected);
        QSignalSpy refused(panel, &SerialPanel::reconnectRefused);

        window.com_scan();
        portBox->setCurrentIndex(portBox->findText(port("ttyUSB0")));
        window.findChild<QPushButton *>("uart_OpenCloseButton")->click();
        QVERIFY(panel->isOpen());
        QTRY_COMPARE(m_adapters["X"]->received(), QByteArray("open\n"));
        m_adapters["X"]->forget();

        pullAll();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isOpen(), 3000);
        QVERIFY(panel->portLost());

        for (const Plug &p : qAsConst(after)) {
            QVERIFY(plugIn(p));
            QTest::qWait(300);
        }
        if (!reopened.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(m_adapters["X"]->received(), QByteArray("open\n"), 5000);
            qInfo("X opened again as %s, %lld ms after it was plugged in (far end)",
                qPrintable(reopened), m_adapters["X"]->delayMs());
        }
        // A full one-second scan later, nothing else was opened.
        QTest::qWait(1200);
        for (const QString &other : m_adapters.keys()) {
            if (other != "X" || reopened.isEmpty())
                QVERIFY2(m_adapters[other]->received().isEmpty(),
                    qPrintable(other + " was opened: " + m_adapters[other]->received()));
        }
        QCOMPARE(panel->isOpen(), !reopened.isEmpty());
        if (!reopened.isEmpty()) {
            QCOMPARE(panel->port()->portName(), port(reopened));
            QCOMPARE(portBox->currentText(), port(reopened));
            QCOMPARE(reconnected.size(), 1);
            QCOMPARE(reconnected.first().first().toString(), port(reopened));
            QVERIFY(SerialPanel::reconnectedText(port(reopened)).contains(port(reopened)));
        } else {
            QVERIFY(reconnected.isEmpty());
        }
        if (refusal.isEmpty()) {
            QVERIFY(refused.isEmpty());
        } else {
            // Said once, however many scans saw the refused port.
            QCOMPARE(refused.size(), 1);
            const QString text = refused.first().first().toString();
            QVERIFY2(text.contains(refusal) && text.contains(port("ttyUSB0")), qPrintable(text));
        }
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('|')));

        // The terminal's receive view tells the user, each on a line of its own.
        auto *terminal = window.findChild<TerminalTab *>();
        terminal->receiveView()->flush();
        const QStringList lines
            = window.findChild<QPlainTextEdit *>("uart_recvEdit")->toPlainText().split('\n');
        QCOMPARE(lines.contains(SerialPanel::reconnectedText(port(reopened))), !reopened.isEmpty());
        if (!refusal.isEmpty())
            QVERIFY2(
                lines.contains(refused.first().first().toString()), qPrintable(lines.join('|')));
    }

    // Each port's description and serial number are on its own item, so two
    // adapters of one kind can be told apart before opening either; a new
    // identity under a name already listed reaches the box.
    void boxesTellAdaptersApart()
    {
        QVERIFY(plugIn(plugs({"X@ttyUSB0 A1 1-1"}).first()));
        QVERIFY(plugIn(plugs({"Y@ttyUSB1 B2 1-2"}).first()));
        MainWindow window;
        window.com_scan();
        const auto tips = [&](const char *box) {
            auto *b = window.findChild<QComboBox *>(box);
            return QStringList {
                b->itemData(b->findText(port("ttyUSB0")), Qt::ToolTipRole).toString(),
                b->itemData(b->findText(port("ttyUSB1")), Qt::ToolTipRole).toString()};
        };
        for (const char *box : {"uart_portBox", "car_portBox", "gsm_portBox", "gps_portBox"}) {
            const QStringList t = tips(box);
            QVERIFY2(t[0].contains("USB Serial") && t[0].contains("A1") && t[0].contains("1-1"),
                qPrintable(t[0]));
            QVERIFY2(t[1].contains("B2") && t[1].contains("1-2"), qPrintable(t[1]));
        }
        auto *uart = window.findChild<QComboBox *>("uart_portBox");
        uart->setCurrentIndex(uart->findText(port("ttyUSB1")));
        QVERIFY(uart->toolTip().contains("B2"));

        // Swapped between two scans: same names, other identities.
        pullAll();
        QVERIFY(plugIn(plugs({"Y@ttyUSB0 B2 1-2"}).first()));
        QVERIFY(plugIn(plugs({"X@ttyUSB1 A1 1-1"}).first()));
        window.com_scan();
        QVERIFY2(tips("uart_portBox")[0].contains("B2"), qPrintable(tips("uart_portBox")[0]));
        QVERIFY(uart->toolTip().contains("A1"));
    }
};

QTEST_MAIN(TestPortIdentity)
#include "tst_portidentity.moc"

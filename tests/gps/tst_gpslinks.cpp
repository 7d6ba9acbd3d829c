// The GPS tab on every kind of source, seen from the board's side: the
// receiver simulator over the serial cable, as the tab's TCP client, as its
// TCP server's peer and over UDP, and a recording of the serial run played
// back, all give the same labels; replies go back over the link the board
// used; a far end that changes takes its unfinished sentence along; a
// recording of another tab, or a damaged one, does no harm.
#include "DialogRecorder.h"
#include "GpsSource.h"
#include "GpsTab.h"
#include "MapPage.h"
#include "NmeaWriter.h"
#include "PtyPair.h"
#include "Recorder.h"
#include "RecordingReader.h"
#include "SerialPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtTest>
#include <memory>

namespace {

quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    return probe.localPort();
}

const char *kRedOverlay = "var d = document.createElement('div');"
                          "d.style.cssText = 'position:fixed;left:0;top:0;right:0;bottom:0;"
                          "background:#ff0000;z-index:100000';"
                          "document.body.appendChild(d); true";

// The simulator's moving fix, as these tests run it.
const QStringList kDrive {
    "--hz", "20", "--count", "5", "--talker", "GN", "--move", "52.0141900,4.3630850"};

QByteArray driveBytes()
{
    NmeaWriter::Fix fix;
    fix.lat = 52.0141900;
    fix.lon = 4.3630850;
    fix.speed = 10;
    fix.course = 45;
    QByteArray all;
    for (int i = 0; i < 5; ++i) {
        all += NmeaWriter::epoch(fix, "GN");
        fix = NmeaWriter::moved(fix, 1 / 20.0);
    }
    return all;
}

} // namespace

class TestGpsLinks : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    PtyPair m_cable;
    std::unique_ptr<GpsTab> m_tab;
    std::unique_ptr<DialogRecorder> m_dialogs;

    template <typename T> T *w(const char *name)
    {
        T *found = m_tab->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QString text(const char *label) { return w<QLabel>(label)->text(); }
    QString view() { return w<QPlainTextEdit>("recvEdit_gps")->toPlainText(); }

    // What the value column shows.
    QMap<QString, QString> labels()
    {
        QMap<QString, QString> shown;
        for (QLabel *l : w<QWidget>("gps_values")->findChildren<QLabel *>()) {
            if (l->objectName().startsWith("label_gps") || l->objectName().startsWith("label_l"))
                shown.insert(l->objectName(), l->text());
        }
        return shown;
    }

    void choose(int kind) { w<QComboBox>("gps_com")->setCurrentIndex(kind); }

    // Starts the simulator; its output so far through *out when it ends.
    std::unique_ptr<QProcess> startSim(const QStringList &args)
    {
        auto sim = std::make_unique<QProcess>();
        sim->start(QStringLiteral(GPSSIM_PATH), args);
        return sim;
    }
    QString finish(QProcess *sim)
    {
        (void)QTest::qWaitFor([sim] { return sim->state() == QProcess::NotRunning; }, 60000);
        const QString out = QString::fromUtf8(sim->readAllStandardOutput());
        if (sim->state() != QProcess::NotRunning || sim->exitCode() != 0) {
            sim->kill();
            sim->waitForFinished();
            qWarning() << "simulator failed:" << out << sim->readAllStandardError();
            return QString();
        }
        return out;
    }

    bool openSerial()
    {
        choose(0);
        auto *box = w<QComboBox>("gps_portBox");
        box->setCurrentIndex(box->findText(m_cable.endA()));
        w<QPushButton>("openCloseButton_gps")->click();
        return m_tab->panel()->isOpen();
    }

    // The simulator's drive over one kind of source (0 serial, 1 TCP
    // server, 2 TCP client, 3 UDP); the simulator's output.
    QString drive(int kind, const QStringList &more = {})
    {
        const QStringList steps = kDrive + more;
        switch (kind) {
        case 0: {
            if (!openSerial())
                return QString();
            auto sim = startSim(QStringList {"--port", m_cable.endB()} + steps);
            return finish(sim.get());
        }
        case 1: {
            choose(1);
            const quint16 port = freeTcpPort();
            w<QSpinBox>("gps_tcp_port_s")->setValue(port);
            w<QPushButton>("gps_tcp_server_link")->click();
            auto sim
                = startSim(QStringList {"--tcp", QStringLiteral("127.0.0.1:%1").arg(port)} + steps);
            return finish(sim.get());
        }
        case 2: {
            const quint16 port = freeTcpPort();
            auto sim = startSim(QStringList {"--tcp-server", QString::number(port)} + steps);
            if (!QTest::qWaitFor([&] { return sim->canReadLine(); }, 10000))
                return QString();
            choose(2);
            w<QLineEdit>("gps_tcp_client_host")->setText("127.0.0.1");
            emit w<QLineEdit>("gps_tcp_client_host")->editingFinished();
            w<QSpinBox>("gps_tcp_client_port")->setValue(port);
            w<QPushButton>("gps_tcp_client_link")->click();
            return finish(sim.get());
        }
        case 3: {
            choose(3);
            const quint16 port = freeUdpPort();
            w<QSpinBox>("gps_udp_port")->setValue(port);
            w<QPushButton>("gps_udp_link")->click();
            auto sim
                = startSim(QStringList {"--udp", QStringLiteral("127.0.0.1:%1").arg(port)} + steps);
            return finish(sim.get());
        }
        }
        return QString();
    }

    // Plays a recording through "回放" as fast as it goes, to its end.
    bool replay(const QString &path)
    {
        choose(4);
        w<QComboBox>("gps_replay_speed")->setCurrentIndex(2); // 最快
        m_dialogs->queueAnswer(path);
        w<QPushButton>("gps_replay")->click();
        m_dialogs->clear(); // the file dialog
        return QTest::qWaitFor(
            [this] {
                return view().contains(QString::fromUtf8("回放结束"))
                    || view().contains(QString::fromUtf8("回放到文件损坏处为止"));
            },
            30000);
    }

    // A recording of these reads, stamped 100 ms apart.
    QString writeRecording(
        const QString &name, const QList<QByteArray> &reads, const LinkProperties &properties)
    {
        const QString path = m_work.filePath(name);
        Recorder recorder;
        if (!recorder.start(path, properties))
            return QString();
        quint64 t = 1700000000000000ull;
        for (const QByteArray &r : reads)
            recorder.append(r, t += 100000);
        recorder.stop();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(QDir::setCurrent(m_work.path()));
        QVERIFY(m_cable.start());
        qputenv("MARLUNE_EXTRA_PORTS", m_cable.endA().toUtf8());
    }

    void init()
    {
        m_dialogs = std::make_unique<DialogRecorder>();
        m_tab = std::make_unique<GpsTab>();
        m_tab->resize(834, 590);
    }

    void cleanup()
    {
        if (m_tab->panel()->isOpen())
            w<QPushButton>("openCloseButton_gps")->click();
        m_tab.reset();
        QVERIFY2(m_dialogs->requests().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
        m_dialogs.reset();
    }

    // One drive, five ways in: the labels end the same. The serial run is
    // recorded ("录制" pressed before the port opened), and the recording
    // holds exactly the bytes the receiver sent.
    void everySourceShowsTheSameLabels()
    {
        const QString recording = m_work.filePath("drive.pcapng");
        m_dialogs->queueAnswer(recording);
        w<QPushButton>("gps_record")->click();
        m_dialogs->clear();
        QCOMPARE(text("gps_record_info"), QString::fromUtf8("打开后开始录制"));
        QVERIFY(drive(0).contains("moved 5 fixes"));
        QTRY_VERIFY(text("label_latitude").startsWith("52.01"));
        QTRY_COMPARE(text("label_gps_utc_time"), QString::fromUtf8("08时00分00.200秒"));
        w<QPushButton>("openCloseButton_gps")->click();
        QVERIFY(!m_tab->source()->isRecording());
        const QMap<QString, QString> serial = labels();
        QCOMPARE(serial.value("label_gps_num_view"), QString("12"));
        QCOMPARE(serial.value("label_gps_location"), QString::fromUtf8("3D定位"));

        QFile file(recording);
        QVERIFY(file.open(QIODevice::ReadOnly));
        RecordingReader reader(&file);
        QVERIFY(reader.open());
        QCOMPARE(linkProperty(reader.properties(), "kind"), QString("serial"));
        QCOMPARE(linkProperty(reader.properties(), "viewer"), QString("gps"));
        QByteArray recorded;
        RecordingReader::Record r;
        while (reader.next(&r))
            recorded += r.bytes;
        QCOMPARE(reader.problem(), RecordingReader::Problem::None);
        QCOMPARE(recorded, driveBytes());

        const char *names[] = {"serial", "TCP server", "TCP client", "UDP", "replay"};
        for (int kind = 1; kind <= 4; ++kind) {
            m_tab = std::make_unique<GpsTab>();
            if (kind == 4) {
                QVERIFY(replay(recording));
                QVERIFY2(!view().contains(QString::fromUtf8("损坏")), qPrintable(view()));
            } else {
                QVERIFY2(drive(kind).contains("moved 5 fixes"), names[kind]);
            }
            QTRY_COMPARE(text("label_gps_utc_time"), serial.value("label_gps_utc_time"));
            const QMap<QString, QString> shown = labels();
            for (auto it = serial.cbegin(); it != serial.cend(); ++it)
                QVERIFY2(shown.value(it.key()) == it.value(),
                    qPrintable(QStringLiteral("%1: %2 is \"%3\", over serial \"%4\"")
                                   .arg(names[kind], it.key(), shown.value(it.key()), it.value())));
        }
    }

    // The board's picture request goes back over the link it came on: to
    // the tab's TCP client's server, and over UDP to the sender (a picture
    // larger than a datagram in several).
    void repliesGoBackOverTheLink_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("size");
        QTest::newRow("TCP client, 100x40") << 2 << "100x40";
        QTest::newRow("UDP, 320x240 in three datagrams") << 3 << "320x240";
    }
    void repliesGoBackOverTheLink()
    {
        QFETCH(int, kind);
        QFETCH(QString, size);
        m_tab->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_tab->mapReady(), 30000);
        auto done = std::make_shared<bool>(false);
        m_tab->mapPage()->runJavaScript(kRedOverlay, [done](const QVariant &) { *done = true; });
        QTRY_VERIFY(*done);
        const QString w = size.section('x', 0, 0), h = size.section('x', 1, 1);
        const QString out = drive(kind,
            {"--send", QStringLiteral("KZSET,15,N,RGB565,%1,%2").arg(w, h), "--send",
                "KZLOC,5200.8514,N,00421.7851,E", "--reply"});
        const int bytes = 7 + w.toInt() * h.toInt() * 2 + 2;
        QVERIFY2(out.contains(QStringLiteral("reply RGB565 %1 %2 bytes, first pixel 00 F8 ok")
                                  .arg(size)
                                  .arg(bytes)),
            qPrintable(out));
        QCOMPARE(m_tab->repliesSent(), quint64(1));
    }

    // When the far end changes, what the last one left unfinished goes: the
    // next one's bytes never complete it (they made an altitude of 777.7
    // out of 77 and 7.7).
    void farEndChangeDropsUnfinishedSentence_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("TCP client, the board's server drops the connection") << 2;
        QTest::newRow("UDP, another sender") << 3;
    }
    void farEndChangeDropsUnfinishedSentence()
    {
        QFETCH(int, kind);
        const QByteArray fields = "GPGGA,080000.00,3958.12340,N,11620.56780,E,1,08,0.9,";
        const QByteArray first
            = NmeaWriter::sentence(fields + "50.0,M,-8.0,M,,") + "$" + fields + "77";
        const QByteArray rest = "7.7,M,-8.0,M,,*47\r\n" + NmeaWriter::sentence("GPGSV,1,1,05");
        if (kind == 2) {
            QTcpServer board;
            QVERIFY(board.listen(QHostAddress::LocalHost, 0));
            choose(2);
            w<QLineEdit>("gps_tcp_client_host")->setText("127.0.0.1");
            emit w<QLineEdit>("gps_tcp_client_host")->editingFinished();
            w<QSpinBox>("gps_tcp_client_port")->setValue(board.serverPort());
            w<QPushButton>("gps_tcp_client_link")->click();
            QVERIFY(board.waitForNewConnection(5000));
            std::unique_ptr<QTcpSocket> conn(board.nextPendingConnection());
            conn->write(first);
            QTRY_COMPARE(text("label_lgps_high"), QString::fromUtf8("50.0米"));
            QTRY_VERIFY(m_tab->parser().buffered() > 0);
            conn->disconnectFromHost();
            QTRY_VERIFY(view().contains(QString::fromUtf8("连接断开")));
            QTRY_VERIFY_WITH_TIMEOUT(
                board.hasPendingConnections() || board.waitForNewConnection(50), 5000);
            conn.reset(board.nextPendingConnection());
            QTRY_VERIFY(view().contains(QString::fromUtf8("已连接:[127.0.0.1:")));
            conn->write(rest);
            QTRY_COMPARE(text("label_gps_num_view"), QString("05"));
        } else {
            choose(3);
            const quint16 port = freeUdpPort();
            w<QSpinBox>("gps_udp_port")->setValue(port);
            w<QPushButton>("gps_udp_link")->click();
            QUdpSocket a, b;
            a.writeDatagram(first, QHostAddress::LocalHost, port);
            QTRY_COMPARE(text("label_lgps_high"), QString::fromUtf8("50.0米"));
            b.writeDatagram(rest, QHostAddress::LocalHost, port);
            QTRY_COMPARE(text("label_gps_num_view"), QString("05"));
            QCOMPARE(view().count(QString::fromUtf8("数据来自:[127.0.0.1:")), 2);
        }
        QCOMPARE(text("label_lgps_high"), QString::fromUtf8("50.0米"));
    }

    // A smart-car recording (camera frames, binary) replayed into the GPS
    // tab as fast as it goes: no message, no file, the receive view stays
    // bounded, and a GPS recording after it shows its fix; a damaged GPS
    // recording plays what is whole and says once what is wrong.
    void otherAndDamagedRecordings()
    {
        QList<QByteArray> frames;
        QRandomGenerator random(22);
        for (int i = 0; i < 400; ++i) {
            QByteArray frame("\x01\xFE", 2);
            for (int k = 0; k < 4096; ++k)
                frame += char(random.bounded(256));
            frames << frame + QByteArray("\xFE\x01", 2);
        }
        const QString car = writeRecording("car.pcapng", frames,
            {{"kind", "serial"}, {"img_mode", "0"}, {"img_w", "80"}, {"img_h", "60"}});
        QElapsedTimer clock;
        clock.start();
        QVERIFY(replay(car));
        qInfo("1.6 MiB of car frames replayed in %lld ms", clock.elapsed());
        QVERIFY(!QFileInfo::exists(m_work.filePath("received_files")));
        QVERIFY(view().size() <= GpsTab::kViewCharacters);
        QVERIFY(m_tab->parser().buffered() <= GpsParser::kMaxSentence);
        w<QPushButton>("gps_replay")->click(); // 停止回放

        NmeaWriter::Fix fix;
        fix.lat = 52.0141900;
        fix.lon = 4.3630850;
        QList<QByteArray> epochs;
        for (int i = 0; i < 10; ++i) {
            epochs << NmeaWriter::epoch(fix);
            fix = NmeaWriter::moved(fix, 1);
        }
        const QString gps = writeRecording("gps.pcapng", epochs, {{"kind", "serial"}});
        QVERIFY(replay(gps));
        QTRY_COMPARE(text("label_gps_utc_time"), QString::fromUtf8("08时00分09.000秒"));
        QVERIFY(text("label_latitude").startsWith("52.01"));
        w<QPushButton>("gps_replay")->click();

        // Cut inside the eighth record: seven are whole.
        QFile damaged(gps);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        QFile whole(gps);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        RecordingReader reader(&whole);
        QVERIFY(reader.open());
        RecordingReader::Record r;
        for (int i = 0; i < 7; ++i)
            QVERIFY(reader.next(&r));
        QVERIFY(damaged.resize(reader.offset() + 40));
        m_tab = std::make_unique<GpsTab>();
        QVERIFY(replay(gps));
        QTRY_COMPARE(text("label_gps_utc_time"), QString::fromUtf8("08时00分06.000秒"));
        QCOMPARE(m_dialogs->requests().size(), 1);
        QCOMPARE(m_dialogs->requests().first().kind, Dialogs::Kind::Critical);
        m_dialogs->clear();
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The map's tile cache goes with the test's own files.
    // (static: the profile's lock on it goes after main returns)
    static QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    TestGpsLinks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gpslinks.moc"

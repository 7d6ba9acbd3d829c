// The car and terminal tabs on each kind of link, seen from the far end: the
// board simulator's stream over the serial line, TCP either way and UDP
// gives the same frames and the same saved pictures; the TCP client finds a
// restarted board; a recorded run replays into the same counts, pictures and
// samples, and into the terminal as hex; damaged recordings give one
// message; a full disk stops the recording and nothing else; the terminal
// sends and receives over the network, and its timed send waits for a slow
// peer. The panel's texts are read whole in both languages.
#include "CarPatterns.h"
#include "CarScope.h"
#include "CarTab.h"
#include "Conversions.h"
#include "DamagedRecordings.h"
#include "DialogRecorder.h"
#include "FileSizeLimit.h"
#include "Language.h"
#include "LinkPanel.h"
#include "PtyPair.h"
#include "ReceiveView.h"
#include "Recorder.h"
#include "RecordingReader.h"
#include "ReplayLink.h"
#include "SerialPanel.h"
#include "TcpConnectLink.h"
#include "TerminalTab.h"
#include "TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QSlider>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTranslator>
#include <QUdpSocket>
#include <QtTest>
#include <cstring>
#include <memory>

Q_DECLARE_METATYPE(Link::Kind)

namespace {
const Link::Kind kLiveKinds[]
    = {Link::Kind::Serial, Link::Kind::TcpClient, Link::Kind::TcpServer, Link::Kind::Udp};

template <typename T> T *find(QWidget *root, const QString &name)
{
    T *w = root->findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", qPrintable(name));
    return w;
}

quint16 freePort()
{
    // Free for TCP and for UDP.
    for (;;) {
        QTcpServer tcp;
        tcp.listen(QHostAddress::Any, 0);
        QUdpSocket udp;
        if (udp.bind(QHostAddress::Any, tcp.serverPort()))
            return tcp.serverPort();
    }
}

// Chooses the source in a tab's panel as the user does.
void choose(QWidget *root, const QString &prefix, Link::Kind kind, quint16 port)
{
    auto *kindBox = find<QComboBox>(root, prefix + "link_kind");
    kindBox->setCurrentIndex(kindBox->findData(int(kind)));
    auto *host = find<QLineEdit>(root, prefix + "link_host");
    host->setText(QStringLiteral("127.0.0.1"));
    emit host->editingFinished();
    const char *spin = kind == Link::Kind::TcpClient ? "link_client_port"
        : kind == Link::Kind::TcpServer              ? "link_server_port"
                                                     : "link_udp_port";
    find<QSpinBox>(root, prefix + spin)->setValue(port);
}

// The files of a folder, each as name and content hash, in name order.
QStringList folderHashes(const QString &path)
{
    QStringList out;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        out << name + ' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return out;
}

// What a recording holds: its properties and every byte, in order.
QByteArray recordedBytes(const QString &path, LinkProperties *properties = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    RecordingReader reader(&f);
    if (!reader.open())
        return {};
    if (properties)
        *properties = reader.properties();
    QByteArray all;
    RecordingReader::Record r;
    while (reader.next(&r))
        all += r.bytes;
    return reader.problem() == RecordingReader::Problem::None ? all : QByteArray("damaged");
}

bool runSimulator(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess sim;
    sim.start(QStringLiteral(CARSIM_PATH), args);
    if (!QTest::qWaitFor([&] { return sim.state() == QProcess::NotRunning; }, 20000))
        return false;
    if (out)
        *out = sim.readAllStandardOutput();
    return sim.exitStatus() == QProcess::NormalExit && sim.exitCode() == 0;
}

// What the car tab showed and kept of a run.
struct CarView {
    quint64 images = 0, ccds = 0, samples = 0, frames = 0, skipped = 0;
    QVector<QVector<double>> store; // x, then each channel
    QList<QImage> pictures;
    QStringList saved;

    static CarView of(CarTab &tab, const QString &savedIn)
    {
        CarView v;
        v.images = tab.counters().imageFrames;
        v.ccds = tab.counters().ccdFrames;
        v.samples = tab.counters().sampleFrames;
        v.frames = tab.frames().frameCount();
        v.skipped = tab.frames().skippedBytes();
        const SampleStore &s = tab.scope()->store();
        v.store.append(QVector<double>(s.xData(), s.xData() + s.size()));
        for (int c = 0; c < SampleStore::Channels; ++c)
            v.store.append(QVector<double>(s.yData(c), s.yData(c) + s.size()));
        for (const char *label :
            {"car_img_original", "car_img_bin", "car_ccd_img1", "car_ccd_img2", "car_ccd_img"})
            v.pictures << find<QLabel>(&tab, label)->pixmap(Qt::ReturnByValue).toImage();
        v.saved = folderHashes(savedIn);
        return v;
    }
};

void saveFramesTo(CarTab &tab, const QString &dir)
{
    find<QLineEdit>(&tab, "car_img_save_Edit")->setText(dir);
    find<QCheckBox>(&tab, "car_img_save_checkBox")->setChecked(true);
}

// A small recording of the car tab's kind, made by the recorder itself.
QString writeRecording(const QString &dir, const QByteArray &stream, int piece)
{
    const QString path = dir + "/small.pcapng";
    Recorder r;
    if (!r.start(path, {{"kind", "serial"}, {"wave_num", "8"}, {"wave_type", "0"}}))
        return {};
    quint64 t = 1700000000000000ull;
    for (int at = 0; at < stream.size(); at += piece, t += 1000)
        r.append(stream.mid(at, piece), t);
    return path;
}

QByteArray scopeStream(int frames)
{
    CarPatternSettings s;
    s.kind = CarPatternSettings::Scope;
    s.sampleType = 0;
    const CarPatterns p(s);
    QByteArray out;
    for (int i = 0; i < frames; ++i)
        out += p.frame(quint64(i));
    return out;
}
} // namespace

class TestTabLinks : public QObject {
    Q_OBJECT

    PtyPair m_cable;
    QTemporaryDir m_dir;
    std::unique_ptr<DialogRecorder> m_dialogs;

    // A car tab as the window shows it.
    std::unique_ptr<CarTab> carTab()
    {
        auto tab = std::make_unique<CarTab>();
        tab->resize(834, 590);
        tab->show();
        return tab;
    }
    bool openSerial(QWidget *tab, const QString &prefix)
    {
        auto *box = find<QComboBox>(tab, prefix + "portBox");
        box->setCurrentIndex(box->findText(m_cable.endA()));
        find<QPushButton>(tab, prefix + "OpenCloseButton")->click();
        return tab->findChild<SerialPanel *>()->isOpen();
    }
    void closeSerial(QWidget *tab, const QString &prefix)
    {
        if (tab->findChild<SerialPanel *>()->isOpen())
            find<QPushButton>(tab, prefix + "OpenCloseButton")->click();
    }
    QString shownText(TerminalTab &tab)
    {
        tab.receiveView()->flush();
        return find<QPlainTextEdit>(&tab, "uart_recvEdit")->toPlainText().remove('\n');
    }
    // Plays a recording in a tab as fast as possible, to its end.
    bool replayAll(LinkPanel *links, const QString &path)
    {
        auto *speed
            = find<QComboBox>(links, links->objectName().replace("link_group", "replay_speed"));
        speed->setCurrentIndex(speed->findData(0.0));
        if (!links->startReplay(path))
            return false;
        return QTest::qWaitFor([&] { return links->replay()->atEnd(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_cable.start());
        qputenv("MARLUNE_EXTRA_PORTS", m_cable.endA().toUtf8());
    }
    void init()
    {
        m_dialogs.reset(); // the one before puts the real dialogs back as it goes
        m_dialogs = std::make_unique<DialogRecorder>();
    }
    void cleanup()
    {
        const QStringList asked = m_dialogs->texts();
        m_dialogs.reset();
        QVERIFY2(asked.isEmpty(), qPrintable(asked.join('|')));
    }

    // The simulator's camera stream over each kind: every frame arrives, no
    // byte is garbage, and the saved pictures are the same files.
    void carOverEachKind()
    {
        const int frames = 200;
        QStringList reference;
        for (Link::Kind kind : kLiveKinds) {
            const QString name = Link::kindKey(kind);
            auto tab = carTab();
            QTemporaryDir saved;
            saveFramesTo(*tab, saved.path());
            const quint16 port = freePort();
            const QString target = QStringLiteral("127.0.0.1:%1").arg(port);
            QStringList args {
                "--mode", "camera", "--rate", "2000", "--count", QString::number(frames)};
            switch (kind) {
            case Link::Kind::Serial:
                QVERIFY(openSerial(tab.get(), "car_"));
                args << "--port" << m_cable.endB();
                break;
            case Link::Kind::TcpClient:
                args << "--tcp-server" << QString::number(port);
                break;
            case Link::Kind::TcpServer:
                args << "--tcp-client" << target;
                break;
            default:
                args << "--udp" << target << "--datagram"
                     << "1400";
                break;
            }
            if (kind != Link::Kind::Serial) {
                choose(tab.get(), "car_", kind, port);
                find<QPushButton>(tab.get(), "car_link_open")->click();
                QVERIFY2(tab->links()->isRunning(), qPrintable(name));
                // The port panel is not the source now.
                QVERIFY(!find<QWidget>(tab.get(), "groupBox_12")->isEnabled());
            }
            QVERIFY2(runSimulator(args), qPrintable(name));
            QTRY_COMPARE_WITH_TIMEOUT(tab->counters().imageFrames, quint64(frames), 5000);
            QCOMPARE(tab->frames().skippedBytes(), quint64(0));
            // MARLUNE_FORM_SHOTS=DIR keeps a picture of the tab to look at.
            if (qEnvironmentVariableIsSet("MARLUNE_FORM_SHOTS")) {
                tab->car_read();
                QTest::qWait(CarScope::MinReplotIntervalMs * 2);
                tab->grab().save(QStringLiteral("%1/car-%2.png")
                                     .arg(qEnvironmentVariable("MARLUNE_FORM_SHOTS"), name));
            }
            if (kind == Link::Kind::Serial)
                closeSerial(tab.get(), "car_");
            else
                find<QPushButton>(tab.get(), "car_link_open")->click();
            QVERIFY(!tab->links()->isRunning());
            const QStringList pictures = folderHashes(saved.path());
            QCOMPARE(pictures.size(), frames);
            if (reference.isEmpty())
                reference = pictures;
            QVERIFY2(pictures == reference, qPrintable(name + " saved other pictures"));
        }
    }

    // The board's server goes away and comes back: the tab connects again by
    // itself and the run goes on counting.
    void carClientFindsRestartedBoard()
    {
        auto tab = carTab();
        const quint16 port = freePort();
        choose(tab.get(), "car_", Link::Kind::TcpClient, port);
        find<QPushButton>(tab.get(), "car_link_open")->click();
        const QStringList args {"--tcp-server", QString::number(port), "--mode", "scope", "--type",
            "int8_t", "--channels", "8", "--rate", "1000", "--count"};
        QVERIFY(runSimulator(args + QStringList {"150"}));
        QTRY_COMPARE_WITH_TIMEOUT(tab->counters().sampleFrames, quint64(150), 5000);
        auto *state = find<QLabel>(tab.get(), "car_link_state");
        QTRY_VERIFY(state->text().startsWith(QString::fromUtf8("等待重连")));
        QVERIFY(runSimulator(args + QStringList {"250"}));
        QTRY_COMPARE_WITH_TIMEOUT(tab->counters().sampleFrames, quint64(400), 5000);
        QCOMPARE(tab->frames().frameCount(), quint64(400)); // one run, counted on
        QCOMPARE(qobject_cast<TcpConnectLink *>(tab->links()->link())->connections(), 2);
        find<QPushButton>(tab.get(), "car_link_open")->click();
    }

    // A run recorded and replayed as fast as possible into a fresh tab: the
    // same frames, samples, pictures and saved files, with the settings the
    // recording carries; and the same recording in the terminal as hex.
    void recordAndReplay_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("pauseAfter"); // piece after which the board is silent 1.2 s
        QTest::addColumn<quint64>("samples"); // oscilloscope frames the live run counts

        // Gray 40 x 30 pictures, two 64-point CCD lines, three int16 channels.
        CarPatternSettings cam, ccd, scope;
        cam.kind = CarPatternSettings::Camera;
        cam.image = CarPatternSettings::Gray;
        cam.width = 40;
        cam.height = 30;
        ccd.kind = CarPatternSettings::Ccd;
        ccd.ccdCount = 2;
        ccd.ccdLine = 64;
        scope.sampleType = 2;
        scope.channels = 3;
        const CarPatterns pc(cam), pd(ccd), ps(scope);

        QByteArray mixed;
        for (int i = 0; i < 20; ++i)
            mixed += pc.frame(quint64(i)) + pd.frame(quint64(i)) + ps.frame(quint64(3 * i))
                + ps.frame(quint64(3 * i + 1)) + ps.frame(quint64(3 * i + 2));
        QList<QByteArray> pieces;
        for (int at = 0, n = 700; at < mixed.size(); at += n, n = 700 + (n * 7) % 1900)
            pieces << mixed.mid(at, n);
        QTest::newRow("camera, CCD and scope frames") << pieces << -1 << quint64(60);

        // A frame cut short, then silence: live drops its start, so the
        // bytes after the pause, which would complete it, are garbage.
        QByteArray before;
        for (int i = 0; i < 10; ++i)
            before += ps.frame(quint64(i));
        const QByteArray cutFrame = ps.frame(10).left(4);
        const QByteArray rest = QByteArray(4, '\0') + "\xFC\x03";
        QByteArray after;
        for (int i = 11; i < 20; ++i)
            after += ps.frame(quint64(i));
        QTest::newRow("a pause inside a frame")
            << QList<QByteArray> {before + cutFrame, rest + after} << 0 << quint64(19);
    }
    void recordAndReplay()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, pauseAfter);
        QFETCH(quint64, samples);
        QByteArray stream;
        for (const QByteArray &p : pieces)
            stream += p;
        const QString file = m_dir.filePath("run.pcapng");
        QTemporaryDir savedLive, savedReplay;

        CarView live;
        {
            auto tab = carTab();
            find<QComboBox>(tab.get(), "car_imgBox")->setCurrentIndex(1);
            find<QSpinBox>(tab.get(), "car_img_w")->setValue(40);
            find<QSpinBox>(tab.get(), "car_img_h")->setValue(30);
            find<QComboBox>(tab.get(), "car_ccd_num")->setCurrentIndex(1);
            find<QSpinBox>(tab.get(), "car_ccd_line")->setValue(64);
            find<QSpinBox>(tab.get(), "car_ware_num")->setValue(3);
            find<QComboBox>(tab.get(), "car_ware_type")->setCurrentIndex(2);
            saveFramesTo(*tab, savedLive.path());
            // "录制" before the port is open: the recording starts with the run.
            m_dialogs->queueAnswer(file);
            find<QPushButton>(tab.get(), "car_record")->click();
            QCOMPARE(find<QLabel>(tab.get(), "car_record_info")->text(),
                QString::fromUtf8("打开后开始录制"));
            QVERIFY(openSerial(tab.get(), "car_"));
            QVERIFY(tab->links()->recorder().isRecording());
            QSerialPort board(m_cable.endB());
            QVERIFY(board.open(QIODevice::ReadWrite));
            quint64 sent = 0;
            for (int i = 0; i < pieces.size(); ++i) {
                board.write(pieces[i]);
                QVERIFY(board.waitForBytesWritten(3000) || board.bytesToWrite() == 0);
                sent += quint64(pieces[i].size());
                QTRY_COMPARE(tab->links()->link()->bytesReceived(), sent);
                if (i == pauseAfter)
                    QTest::qWait(1200);
            }
            closeSerial(tab.get(), "car_");
            QVERIFY(!tab->links()->recorder().isRecording());
            live = CarView::of(*tab, savedLive.path());
            m_dialogs->clear(); // the save dialog
        }
        QCOMPARE(live.samples, samples);
        QCOMPARE(live.images + live.ccds + live.samples, live.frames);

        // The file holds every byte the board sent, and the frame settings.
        LinkProperties properties;
        QVERIFY(recordedBytes(file, &properties) == stream);
        QCOMPARE(linkProperty(properties, "kind"), QStringLiteral("serial"));
        QCOMPARE(linkProperty(properties, "baud"), QStringLiteral("115200"));
        QCOMPARE(linkProperty(properties, "img_w"), QStringLiteral("40"));
        QCOMPARE(linkProperty(properties, "wave_type"), QStringLiteral("2"));

        auto tab = carTab(); // at the default settings
        saveFramesTo(*tab, savedReplay.path());
        QVERIFY(replayAll(tab->links(), file));
        QVERIFY(!find<QWidget>(tab.get(), "groupBox_12")->isEnabled());
        find<QPushButton>(tab.get(), "car_replay")->click(); // "停止回放"
        QVERIFY(!tab->links()->isRunning());
        QCOMPARE(find<QSpinBox>(tab.get(), "car_img_w")->value(), 40);
        const CarView replayed = CarView::of(*tab, savedReplay.path());
        QCOMPARE(replayed.images, live.images);
        QCOMPARE(replayed.ccds, live.ccds);
        QCOMPARE(replayed.samples, live.samples);
        QCOMPARE(replayed.frames, live.frames);
        QCOMPARE(replayed.skipped, live.skipped);
        QVERIFY(replayed.store == live.store);
        QCOMPARE(replayed.saved.size(), int(live.images));
        QVERIFY(replayed.saved == live.saved);
        for (int i = 0; i < live.pictures.size(); ++i)
            QVERIFY2(replayed.pictures[i] == live.pictures[i], qPrintable(QString::number(i)));

        // A car recording in the terminal shows its bytes as hex.
        TerminalTab terminal;
        find<QCheckBox>(&terminal, "uart_recvHex_ck")->setChecked(true);
        QVERIFY(replayAll(terminal.links(), file));
        QCOMPARE(shownText(terminal), bytes_to_hex(stream));
        QCOMPARE(terminal.rxCount(), qint64(stream.size()));
        QVERIFY(!find<QWidget>(&terminal, "uart_sendButton")->isEnabled()); // nothing to send to
    }

    // Paused, "单帧" hands out exactly one frame a click, however the
    // recording's reads cut them; the position slider jumps; resumed, the
    // replay ends.
    void replayStepsFrames()
    {
        const int frames = 40;
        const QByteArray stream = scopeStream(frames);
        const QString file = writeRecording(m_dir.path(), stream, 37); // 12-byte frames
        QVERIFY(!file.isEmpty());
        auto tab = carTab();
        LinkPanel *links = tab->links();
        QVERIFY(links->startReplay(file));
        find<QPushButton>(tab.get(), "car_replay_pause")->click();
        QCOMPARE(
            find<QPushButton>(tab.get(), "car_replay_pause")->text(), QString::fromUtf8("继续"));
        QCOMPARE(tab->counters().sampleFrames, quint64(0));
        auto *step = find<QPushButton>(tab.get(), "car_replay_step");
        QCOMPARE(step->text(), QString::fromUtf8("单帧"));
        for (int i = 1; i <= 5; ++i) {
            step->click();
            QCOMPARE(tab->counters().sampleFrames, quint64(i));
        }
        QTest::qWait(50);
        QCOMPARE(tab->counters().sampleFrames, quint64(5)); // still paused

        // A click in the slider's groove moves the replay on a page.
        auto *slider = find<QSlider>(tab.get(), "car_replay_position");
        QVERIFY(slider->maximum() > 0);
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QVERIFY(links->replay()->positionUs() >= quint64(slider->pageStep()) * 1000);
        const quint64 skippedRecords = links->replay()->recordsPlayed();
        QVERIFY(skippedRecords > 1);

        find<QComboBox>(tab.get(), "car_replay_speed")->setCurrentIndex(2); // "最快"
        find<QPushButton>(tab.get(), "car_replay_pause")->click();
        QTRY_VERIFY(links->replay()->atEnd());
        QTRY_COMPARE(
            find<QLabel>(tab.get(), "car_replay_state")->text(), QString::fromUtf8("回放结束"));
        // Frames after the jump are whole again; those jumped over are not seen.
        QVERIFY(tab->counters().sampleFrames < quint64(frames));
        QVERIFY(tab->counters().sampleFrames > quint64(5));
    }

    // Each damaged recording replays what is whole before the damage and
    // says so once; one that holds nothing to replay does not start.
    void damagedRecordings_data()
    {
        QTest::addColumn<int>("index");
        const auto cases = DamagedRecordings::cases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << i;
    }
    void damagedRecordings()
    {
        QFETCH(int, index);
        const DamagedRecordings::Case c = DamagedRecordings::cases().at(index);
        const QString path = m_dir.filePath("damaged.pcapng");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.make(DamagedRecordings::whole()));
        }
        QByteArray whole;
        for (int i = 0; i < c.recordsBefore; ++i)
            whole += DamagedRecordings::payload(i);

        TerminalTab terminal;
        find<QCheckBox>(&terminal, "uart_recvHex_ck")->setChecked(true);
        m_dialogs->queueAnswer(path);
        find<QPushButton>(&terminal, "uart_replay")->click();
        const bool started = terminal.links()->isRunning();
        if (started)
            QVERIFY(QTest::qWaitFor([&] { return terminal.links()->replay()->atEnd(); }, 5000));
        QTest::qWait(20);
        QCOMPARE(shownText(terminal), bytes_to_hex(whole));
        // Nothing to play: the replay does not start.
        QCOMPARE(started, c.recordsBefore > 0 || c.problem == RecordingReader::Problem::None);

        const auto &asked = m_dialogs->requests();
        QCOMPARE(asked.first().kind, Dialogs::Kind::OpenFile);
        const int messages = asked.size() - 1;
        QCOMPARE(messages, c.problem == RecordingReader::Problem::None ? 0 : 1);
        if (messages)
            QCOMPARE(asked.last().kind, Dialogs::Kind::Critical);
        m_dialogs->clear();
    }

    // The disk refuses the recording: it stops with one message and a file
    // that reads whole, and the tab goes on counting frames.
    void recordingOnAFullDisk()
    {
        const QByteArray stream = scopeStream(600);
        const QString file = m_dir.filePath("full.pcapng");
        auto tab = carTab();
        find<QComboBox>(tab.get(), "car_ware_type")->setCurrentIndex(0);
        QVERIFY(openSerial(tab.get(), "car_"));
        QSerialPort board(m_cable.endB());
        QVERIFY(board.open(QIODevice::ReadWrite));
        FileSizeLimit limit(2048);
        if (!limit.isActive())
            QSKIP("no file size limit here");
        QVERIFY(tab->links()->startRecording(file));
        for (int at = 0; at < stream.size(); at += 240) {
            board.write(stream.mid(at, 240));
            QVERIFY(board.waitForBytesWritten(3000) || board.bytesToWrite() == 0);
            QTRY_COMPARE(tab->links()->link()->bytesReceived(), quint64(qMin(at + 240, 7200)));
        }
        QCOMPARE(tab->counters().sampleFrames, quint64(600));
        QVERIFY(!tab->links()->recorder().isRecording());
        QCOMPARE(m_dialogs->requests().size(), 1);
        QVERIFY(m_dialogs->texts().first().startsWith(QString::fromUtf8("录制已停止：")));
        QCOMPARE(
            find<QLabel>(tab.get(), "car_record_info")->text(), QString::fromUtf8("录制已停止"));
        const QByteArray kept = recordedBytes(file);
        QVERIFY(!kept.isEmpty() && kept != "damaged");
        QVERIFY(stream.startsWith(kept));
        QVERIFY(QFileInfo(file).size() <= 2048);
        m_dialogs->clear();
        closeSerial(tab.get(), "car_");
    }

    // The terminal on the network: what the peer sends is shown, what the
    // user sends reaches the peer.
    void terminalOnTheNetwork_data()
    {
        QTest::addColumn<Link::Kind>("kind");
        for (Link::Kind kind : {Link::Kind::TcpClient, Link::Kind::TcpServer, Link::Kind::Udp})
            QTest::newRow(qPrintable(Link::kindKey(kind))) << kind;
    }
    void terminalOnTheNetwork()
    {
        QFETCH(Link::Kind, kind);
        const quint16 port = freePort();
        TerminalTab terminal;
        choose(&terminal, "uart_", kind, port);
        QCOMPARE(find<QPushButton>(&terminal, "uart_link_button")->text(),
            QString::fromUtf8("数据来源：%1")
                .arg(find<QComboBox>(&terminal, "uart_link_kind")->currentText()));
        QTcpServer server;
        std::unique_ptr<QTcpSocket> tcp;
        QUdpSocket udp;
        if (kind == Link::Kind::TcpClient)
            QVERIFY(server.listen(QHostAddress::LocalHost, port));
        find<QPushButton>(&terminal, "uart_link_open")->click();
        QVERIFY(terminal.links()->isRunning());
        const auto peerSends = [&](const QByteArray &bytes) {
            if (kind == Link::Kind::Udp)
                udp.writeDatagram(bytes, QHostAddress::LocalHost, port);
            else
                tcp->write(bytes);
        };
        if (kind == Link::Kind::TcpClient) {
            QVERIFY(server.waitForNewConnection(5000));
            tcp.reset(server.nextPendingConnection());
        } else if (kind == Link::Kind::TcpServer) {
            tcp = std::make_unique<QTcpSocket>();
            tcp->connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(tcp->waitForConnected(5000));
        } else {
            QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
        }
        peerSends("board: hello\r\n");
        QTRY_COMPARE(terminal.rxCount(), qint64(14));
        QTRY_VERIFY(shownText(terminal).startsWith(QStringLiteral("board: hello")));
        QVERIFY(find<QWidget>(&terminal, "uart_sendButton")->isEnabled());

        find<QPlainTextEdit>(&terminal, "uart_sendEdit")->setPlainText("ping");
        find<QPushButton>(&terminal, "uart_sendButton")->click();
        QByteArray got;
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (kind == Link::Kind::Udp) {
                    while (udp.hasPendingDatagrams())
                        got += udp.receiveDatagram().data();
                } else {
                    got += tcp->readAll();
                }
                return got.size() >= 4;
            },
            3000));
        QCOMPARE(got, QByteArray("ping"));
        QTRY_COMPARE(terminal.txCount(), qint64(4));

        find<QPushButton>(&terminal, "uart_link_open")->click();
        QVERIFY(!terminal.links()->isRunning());
        QVERIFY(!find<QWidget>(&terminal, "uart_sendButton")->isEnabled());
    }

    // A peer that does not read: timed sends stop piling up once the
    // connection holds a send's worth, and are counted as skipped.
    void terminalTimedSendWaitsForASlowPeer()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TerminalTab terminal;
        choose(&terminal, "uart_", Link::Kind::TcpClient, server.serverPort());
        find<QPushButton>(&terminal, "uart_link_open")->click();
        QVERIFY(server.waitForNewConnection(5000));
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        peer->setReadBufferSize(1); // takes nothing more from the system
        QTRY_VERIFY(
            terminal.links()->canWrite() && terminal.links()->link()->state() == Link::State::Open);
        const QString text(64 * 1024, QLatin1Char('x'));
        find<QPlainTextEdit>(&terminal, "uart_sendEdit")->setPlainText(text);
        find<QSpinBox>(&terminal, "uart_sendtime_ms")->setValue(2);
        find<QCheckBox>(&terminal, "uart_sendtimer_ck")->setChecked(true);
        QTRY_VERIFY_WITH_TIMEOUT(terminal.skippedTicks() > 50, 20000);
        // At most the send before the stall and one more wait in the program.
        QVERIFY2(terminal.links()->bytesToWrite() <= 2 * text.size(),
            qPrintable(QString::number(terminal.links()->bytesToWrite())));
        find<QCheckBox>(&terminal, "uart_sendtimer_ck")->setChecked(false);
        find<QPushButton>(&terminal, "uart_link_open")->click();
    }

    // Every text of the source panel, in each state, read whole in both
    // languages: the car tab's column and the terminal's window.
    void panelTextsFit_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Chinese") << "zh";
        QTest::newRow("English") << "en";
    }
    void panelTextsFit()
    {
        QFETCH(QString, lang);
        QList<QTranslator *> installed;
        QVERIFY(Language::install(qApp, lang, &installed) || lang == "zh");
        const QString recording = writeRecording(m_dir.path(), scopeStream(10), 30);
        QStringList clipped;
        {
            auto car = carTab();
            TerminalTab terminal;
            terminal.resize(834, 590);
            terminal.show();
            find<QPushButton>(&terminal, "uart_link_button")->click();
            const QList<QPair<QString, QWidget *>> panels {
                {"car_", car->links()}, {"uart_", terminal.linkDialog()}};
            for (const auto &p : panels) {
                const QString &prefix = p.first;
                QWidget *root = p.second;
                const auto check = [&](const QString &state) {
                    QCoreApplication::processEvents();
                    if (qEnvironmentVariableIsSet("MARLUNE_FORM_SHOTS"))
                        root->grab().save(QStringLiteral("%1/%2-%3%4.png")
                                              .arg(qEnvironmentVariable("MARLUNE_FORM_SHOTS"), lang,
                                                  prefix, state));
                    for (const QString &c : clippedTexts(root))
                        clipped << state + ": " + c;
                };
                auto *links = qobject_cast<LinkPanel *>(root);
                if (!links)
                    links = root->findChild<LinkPanel *>();
                for (Link::Kind kind :
                    {Link::Kind::TcpClient, Link::Kind::TcpServer, Link::Kind::Udp}) {
                    choose(root, prefix, kind, freePort());
                    check(Link::kindKey(kind));
                    links->openLive();
                    check(Link::kindKey(kind) + "-open");
                    links->closeLive();
                }
                QVERIFY(links->startRecording(m_dir.filePath("armed.pcapng")));
                check("armed");
                links->stopRecording();
                QVERIFY(links->startReplay(recording));
                find<QPushButton>(root, prefix + "replay_pause")->click();
                check("replay-paused");
                links->stopReplay();
            }
        }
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
    TestTabLinks test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tablinks.moc"

// The GPS tab end to end: sentences from the receiver simulator over a
// pseudo-terminal and over TCP on 127.0.0.1, what the labels and the map
// page show afterwards, the snapshot replies as the board receives them, and
// files the board sends.
#include "DialogRecorder.h"
#include "GpsSource.h"
#include "GpsTab.h"
#include "Language.h"
#include "MapPage.h"
#include "NmeaWriter.h"
#include "PtyPair.h"
#include "SatellitePage.h"
#include "SerialPanel.h"
#include "TextFit.h"
#include "WebProfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyleOptionGroupBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QTranslator>
#include <QWebEngineView>
#include <QtEndian>

#include <QtTest>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

quint16 freeTcpPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    return probe.serverPort();
}

// Tests that start with the tab never shown, as in a window where another
// tab is in front.
const QList<QByteArray> kUnshown {
    "unshownTabMakesNoMap", "unshownTabSendsPictures", "webEngineCannotStart"};

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

const char *kRedOverlay = "var d = document.createElement('div');"
                          "d.style.cssText = 'position:fixed;left:0;top:0;right:0;bottom:0;"
                          "background:#ff0000;z-index:100000';"
                          "document.body.appendChild(d); true";

} // namespace

class TestGpsTab : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    PtyPair m_cable;
    QList<QTranslator *> m_english;
    GpsTab *m_tab = nullptr;
    QSerialPort *m_board = nullptr; // the receiver's end of the cable
    DialogRecorder *m_dialogs = nullptr;

    template <typename T> T *w(const char *name)
    {
        T *found = m_tab->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    QString text(const char *label) { return w<QLabel>(label)->text(); }
    QString view() { return w<QPlainTextEdit>("recvEdit_gps")->toPlainText(); }

    bool openSerial()
    {
        auto *box = w<QComboBox>("gps_portBox");
        box->setCurrentIndex(box->findText(m_cable.endA()));
        if (box->currentIndex() < 0)
            return false;
        w<QPushButton>("openCloseButton_gps")->click();
        return m_tab->panel()->isOpen();
    }

    bool listening() const
    {
        return m_tab->source()->mode() == GpsSource::Mode::Live
            && m_tab->source()->link()->kind() == Link::Kind::TcpServer;
    }

    quint16 listen()
    {
        w<QComboBox>("gps_com")->setCurrentIndex(1);
        const quint16 port = freeTcpPort();
        w<QSpinBox>("gps_tcp_port_s")->setValue(port);
        QTest::mouseClick(w<QPushButton>("gps_tcp_server_link"), Qt::LeftButton);
        return listening() ? port : 0;
    }

    void boardWrites(const QByteArray &bytes)
    {
        m_board->write(bytes);
        QVERIFY(m_board->waitForBytesWritten(3000) || m_board->bytesToWrite() == 0);
    }

    // Runs the simulator to its end; its output, or empty when it failed.
    QString simulate(const QStringList &args, bool serial)
    {
        if (serial)
            m_board->close();
        QProcess sim;
        sim.start(QStringLiteral(GPSSIM_PATH),
            (serial ? QStringList {"--port", m_cable.endB()} : QStringList()) + args);
        QEventLoop loop;
        connect(&sim, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
            &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (sim.state() != QProcess::NotRunning)
            loop.exec();
        const QString output = QString::fromUtf8(sim.readAllStandardOutput());
        if (serial)
            m_board->open(QIODevice::ReadWrite);
        if (sim.state() != QProcess::NotRunning || sim.exitCode() != 0) {
            sim.kill();
            sim.waitForFinished();
            qWarning() << "simulator failed:" << output << sim.readAllStandardError();
            return QString();
        }
        return output;
    }

    // A script's result in the map page.
    QVariant js(const QString &script)
    {
        auto result = std::make_shared<QVariant>();
        auto done = std::make_shared<bool>(false);
        m_tab->mapPage()->runJavaScript(script, [result, done](const QVariant &v) {
            *result = v;
            *done = true;
        });
        (void)QTest::qWaitFor([&] { return *done; }, 10000);
        return *result;
    }

    QPointF marker()
    {
        const QStringList ll
            = js("marker ? marker.getLatLng().lng + ',' + marker.getLatLng().lat : ''")
                  .toString()
                  .split(',');
        return ll.size() == 2 ? QPointF(ll[0].toDouble(), ll[1].toDouble()) : QPointF();
    }

    QStringList pageCalls() { return js("marluneCalls.join('|')").toString().split('|'); }

    // Reads a reply of the given size from the board's end of the cable.
    QByteArray boardReads(qint64 size, int timeoutMs = 15000)
    {
        QByteArray got;
        (void)QTest::qWaitFor(
            [&] {
                got += m_board->readAll();
                return got.size() >= size;
            },
            timeoutMs);
        got += m_board->readAll();
        return got;
    }

    // Every label shown: its text's ink inside its box and its containers,
    // on no other widget, and a blank's width away from any other label's.
    void labelsReadable()
    {
        // Widgets that paint over a label they do not hold.
        QList<QPair<QWidget *, QRect>> drawn;
        for (QWidget *other : m_tab->findChildren<QWidget *>()) {
            if (other->isVisible() && !qobject_cast<QLabel *>(other)
                && !qobject_cast<QStackedWidget *>(other)
                && qstrcmp(other->metaObject()->className(), "QWidget") != 0)
                drawn.append({other, QRect(other->mapTo(m_tab, QPoint()), other->size())});
        }
        for (QLabel *label : m_tab->findChildren<QLabel *>()) {
            if (label->text().isEmpty() || !label->isVisible())
                continue;
            const QFontMetrics fm(label->font());
            const QRect box = label->contentsRect();
            // Where the glyphs' ink lies: a caption's closing full-width
            // colon may reach into the next label with its blank half.
            const QRect glyphs = fm.tightBoundingRect(label->text());
            const int start = label->alignment() & Qt::AlignRight
                ? box.right() + 1 - fm.horizontalAdvance(label->text())
                : box.left();
            const QRect ink(start + glyphs.left(), box.top(), glyphs.width(), box.height());
            const QString what = label->objectName() + " \"" + label->text() + "\"";
            QVERIFY2(box.contains(ink), qPrintable(what));
            // Clipped by no container on the way to the tab.
            QRect shown = ink.translated(label->pos());
            for (QWidget *up = label->parentWidget(); up != m_tab; up = up->parentWidget()) {
                QVERIFY2(
                    up->rect().contains(shown), qPrintable(what + " outside " + up->objectName()));
                shown.translate(up->pos());
            }
            for (const auto &other : qAsConst(drawn)) {
                const int gap = qobject_cast<QLabel *>(other.first) ? 6 : 0;
                QVERIFY2(other.first->isAncestorOf(label)
                        || !other.second.intersects(shown.adjusted(-gap, 0, gap, 0)),
                    qPrintable(what + " on " + other.first->objectName()));
            }
            drawn.append({label, shown});
        }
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
        m_dialogs = new DialogRecorder;
        // Rows tagged "English" see the tab in English.
        if (QByteArray(QTest::currentDataTag()).startsWith("English"))
            QVERIFY(Language::install(qApp, "en", &m_english));
        m_tab = new GpsTab;
        m_tab->resize(834, 590);
        if (!kUnshown.contains(QTest::currentTestFunction())) {
            m_tab->show();
            QTRY_VERIFY_WITH_TIMEOUT(m_tab->mapReady(), 30000);
        }
        m_board = new QSerialPort(m_cable.endB());
        QVERIFY(m_board->open(QIODevice::ReadWrite));
    }

    void cleanup()
    {
        if (m_tab->panel()->isOpen())
            w<QPushButton>("openCloseButton_gps")->click();
        delete m_board;
        delete m_tab;
        for (QTranslator *t : qAsConst(m_english)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        m_english.clear();
        QVERIFY2(m_dialogs->requests().isEmpty(), qPrintable(m_dialogs->texts().join('|')));
        delete m_dialogs;
    }

    void startUpState()
    {
        auto *com = w<QComboBox>("gps_com");
        QCOMPARE(com->currentIndex(), 0);
        QCOMPARE(com->itemText(0), QString::fromUtf8("串口通信"));
        QCOMPARE(com->itemText(1), QString::fromUtf8("TCP服务器"));
        QCOMPARE(com->itemText(2), QString::fromUtf8("TCP客户端"));
        QCOMPARE(com->itemText(3), QString::fromUtf8("UDP"));
        QCOMPARE(com->itemText(4), QString::fromUtf8("回放"));
        auto *pages = w<QStackedWidget>("gps_com_stacked");
        QVERIFY(w<QPushButton>("openCloseButton_gps")->isVisible());
        QCOMPARE(w<QPushButton>("openCloseButton_gps")->text(), QString::fromUtf8("打开串口"));
        QCOMPARE(w<QComboBox>("baudRateBox_gps")->currentText(), QString("115200"));
        QCOMPARE(w<QComboBox>("dataBitsBox_gps")->currentText(), QString("8"));

        com->setCurrentIndex(1);
        QCOMPARE(pages->currentIndex(), 1);
        auto *link = w<QPushButton>("gps_tcp_server_link");
        QVERIFY(link->isVisible());
        QCOMPARE(link->text(), QString::fromUtf8("监听"));
        QCOMPARE(w<QSpinBox>("gps_tcp_port_s")->value(), 6000);
        QCOMPARE(w<QSpinBox>("gps_tcp_port_s")->buttonSymbols(), QAbstractSpinBox::NoButtons);
        auto *maxnum = w<QSpinBox>("gps_tcp_link_maxnum");
        QCOMPARE(maxnum->value(), 1);
        QVERIFY(!maxnum->isEnabled());
        QCOMPARE(w<QLabel>("label_58")->toolTip(), QString::fromUtf8("目前仅支持连接1个客户端"));

        for (const char *name : {"label_gps_utc_data", "label_gps_utc_time", "label_gps_utc8_data",
                 "label_gps_utc8_time"})
            QCOMPARE(text(name), QString::fromUtf8("未知"));
        QCOMPARE(w<QLabel>("label_longitude")->toolTip(), QString::fromUtf8("单位为度"));
        QCOMPARE(w<QLabel>("label_48")->text(), QString::fromUtf8("北京时间:(UTC+8)"));
        // The left group's title is off the window's edge, as on the other tabs.
        auto *group = w<QGroupBox>("groupBox_13");
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title
            = group->style()
                  ->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group)
                  .translated(group->mapTo(m_tab, QPoint()));
        QVERIFY2(title.left() >= 6, qPrintable(QStringLiteral("title at x %1").arg(title.left())));
        // The map fills its area.
        QCOMPARE(w<QWidget>("gps_map_area")->geometry(), QRect(150, 280, 671, 301));
        QCOMPARE(w<QWidget>("webView_gps")->geometry(), QRect(0, 0, 671, 301));
        QCOMPARE(w<QWidget>("groupBox_14")->geometry(), QRect(150, 10, 671, 251));
        QVERIFY(w<QPlainTextEdit>("recvEdit_gps")->isReadOnly());
    }

    // A log over the cable: labels, the calls the page got, and where the
    // marker is afterwards, at 4° E and at 87° E.
    void serialLog_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("latText");
        QTest::addColumn<QString>("lonText");
        QTest::newRow("Delft, 4 degrees east") << "52.0141900,4.3630850"
                                               << "52.01"
                                               << "004.36";
        QTest::newRow("Urumqi, 87 degrees east") << "43.8256000,87.6168000"
                                                 << "43.82"
                                                 << "087.61";
        QTest::newRow("Valparaiso, south west") << "-33.0472000,-71.6127000"
                                                << "-33.04"
                                                << "-071.61";
    }
    void serialLog()
    {
        QFETCH(QString, start);
        QFETCH(QString, latText);
        QFETCH(QString, lonText);
        QVERIFY(openSerial());
        const QString out = simulate(
            {"--hz", "20", "--count", "5", "--speed", "0", "--talker", "GN", "--move", start},
            true);
        QVERIFY(out.contains("moved 5 fixes"));
        QTRY_VERIFY_WITH_TIMEOUT(text("label_latitude").startsWith(latText), 10000);
        QVERIFY2(text("label_longitude").startsWith(lonText), qPrintable(text("label_longitude")));
        QCOMPARE(text("label_gps_location"), QString::fromUtf8("3D定位"));
        QCOMPARE(text("label_gps_num"), QString("08"));
        QCOMPARE(text("label_gps_num_view"), QString("12"));
        QCOMPARE(text("label_lgps_high"), QString::fromUtf8("50.0米"));
        QCOMPARE(text("label_gps_utc_data"), QString::fromUtf8("2024年05月01日"));
        QVERIFY(text("label_gps_utc8_time").startsWith(QString::fromUtf8("16时00分00.")));

        const double lat = start.section(',', 0, 0).toDouble();
        const double lon = start.section(',', 1, 1).toDouble();
        QTRY_VERIFY_WITH_TIMEOUT(!m_tab->scriptsRun().isEmpty(), 10000);
        const QString call = m_tab->scriptsRun().last();
        QVERIFY2(call.startsWith("fixed_position("), qPrintable(call));
        QTRY_VERIFY_WITH_TIMEOUT(pageCalls().last().startsWith("fixed_position("), 10000);
        const QStringList numbers
            = pageCalls().last().section('(', 1).section(')', 0, 0).split(',');
        QCOMPARE(numbers.size(), 2);
        QVERIFY2(
            qAbs(numbers[0].toDouble() - lon) < 1e-6 && qAbs(numbers[1].toDouble() - lat) < 1e-6,
            qPrintable(pageCalls().last()));
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(marker().x() - lon) < 1e-5, 10000);
        QVERIFY(qAbs(marker().y() - lat) < 1e-5);
    }

    // Long values at the window's 9 pt, in both languages: every label's text
    // is drawn whole, inside what its parent shows, apart from the others,
    // and the values end at one right edge.
    void valuesReadable_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("altitude");
        for (const char *language : {"Chinese", "English"}) {
            const auto row = [&](const char *place) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(language, place)));
            };
            *row("Beijing") << 39.9777233 << 116.3977408 << 2.5 << 50.0;
            *row("Seattle, west, fast, high") << 47.6062095 << -122.3320708 << 99.9 << 4321.5;
            *row("Hobart, south, below sea") << -42.8821377 << 147.3271949 << 12.0 << -1234.5;
            *row("airliner at 900 km/h, far below sea")
                << -33.0472 << -171.6127 << 250.0 << -12345.6;
        }
    }
    void valuesReadable()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, speed);
        QFETCH(double, altitude);
        QFont small = m_tab->font();
        small.setPointSize(9);
        m_tab->setFont(small);
        QVERIFY(openSerial());
        NmeaWriter::Fix fix;
        fix.lat = lat;
        fix.lon = lon;
        fix.speed = speed;
        fix.altitude = altitude;
        fix.utc = QDateTime(QDate(2024, 12, 28), QTime(23, 58, 59, 999), Qt::UTC);
        boardWrites(NmeaWriter::epoch(fix));
        QTRY_VERIFY_WITH_TIMEOUT(
            text("label_lgps_high").startsWith(QString::number(altitude)), 10000);
        QVERIFY(!text("label_longitude_2").isEmpty());
        QVERIFY(text("label_gps_seed").startsWith(QString::number(speed, 'f', 3)));

        const QStringList cut = clippedTexts(m_tab, {"gps_portBox"});
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        labelsReadable();
        if (QTest::currentTestFailed())
            return;

        // Where each value's text ends.
        QMap<int, QStringList> ends;
        for (const char *name : {"label_gps_location", "label_longitude", "label_longitude_2",
                 "label_latitude", "label_latitude_2", "label_lgps_high", "label_gps_num",
                 "label_gps_num_view", "label_gps_seed", "label_gps_seed_2", "label_gps_utc_data",
                 "label_gps_utc_time", "label_gps_utc8_data", "label_gps_utc8_time"}) {
            QLabel *value = w<QLabel>(name);
            const QRect box = value->contentsRect();
            const int advance = QFontMetrics(value->font()).horizontalAdvance(value->text());
            const int end
                = value->alignment() & Qt::AlignRight ? box.right() + 1 : box.left() + advance;
            ends[value->mapTo(m_tab, QPoint(end, 0)).x()] << QString::fromLatin1(name);
        }
        QStringList where;
        for (auto it = ends.cbegin(); it != ends.cend(); ++it)
            where << QStringLiteral("x %1: %2").arg(it.key()).arg(it.value().join(' '));
        QVERIFY2(ends.size() == 1, qPrintable("values end apart: " + where.join("; ")));

        w<QComboBox>("gps_com")->setCurrentIndex(1); // the TCP page's labels
        labelsReadable();
    }

    // A port that closes, by its button or by the device going away, takes
    // the sentence it left unfinished with it: the bytes after the next open
    // never complete it (they made an altitude of 777.7 out of 77 and 7.7).
    void closeDropsUnfinishedSentence_data()
    {
        QTest::addColumn<bool>("deviceGone");
        QTest::newRow("button") << false;
        QTest::newRow("device gone") << true;
    }
    void closeDropsUnfinishedSentence()
    {
        QFETCH(bool, deviceGone);
        QVERIFY(openSerial());
        const QByteArray fields = "GPGGA,080000.00,3958.12340,N,11620.56780,E,1,08,0.9,";
        boardWrites(NmeaWriter::sentence(fields + "50.0,M,-8.0,M,,") + "$" + fields + "77");
        QTRY_COMPARE(text("label_lgps_high"), QString::fromUtf8("50.0米"));
        QTRY_VERIFY(m_tab->parser().buffered() > 0);
        if (deviceGone) {
            delete m_board;
            m_board = nullptr;
            m_cable.stop();
            QTRY_VERIFY(!m_tab->panel()->isOpen());
            QCOMPARE(m_dialogs->texts().size(), 1); // the user is told the device went away
            m_dialogs->clear();
            QVERIFY(m_cable.start());
            m_board = new QSerialPort(m_cable.endB());
            QVERIFY(m_board->open(QIODevice::ReadWrite));
        } else {
            w<QPushButton>("openCloseButton_gps")->click();
            QVERIFY(!m_tab->panel()->isOpen());
        }
        QVERIFY(openSerial());
        // The receiver goes on in the middle of a sentence.
        boardWrites("7.7,M,-8.0,M,,*47\r\n" + NmeaWriter::sentence("GPGSV,1,1,05"));
        QTRY_COMPARE(text("label_gps_num_view"), QString("05"));
        QCOMPARE(text("label_lgps_high"), QString::fromUtf8("50.0米"));
    }

    // A receiver sending 100 fixes a second is shown at the screen's pace:
    // the labels are drawn at most every kScreenMs and the marker moved at
    // most every kMapMs, and both end at the last fix; a board's request in
    // the middle of it is answered.
    void screenPace()
    {
        QVERIFY(openSerial());
        PaintCounter painted;
        w<QLabel>("label_gps_utc_time")->installEventFilter(&painted);
        NmeaWriter::Fix fix;
        fix.speed = 300;
        fix.course = 90;
        QElapsedTimer clock;
        clock.start();
        QTimer receiver;
        int sent = 0;
        connect(&receiver, &QTimer::timeout, [&] {
            QByteArray bytes = NmeaWriter::epoch(fix);
            if (++sent == 100)
                bytes += NmeaWriter::sentence("KZSET,,,RGB565,16,8")
                    + NmeaWriter::sentence("KZLOC,3958.1234,N,11620.5678,E");
            boardWrites(bytes);
            if (sent == 200)
                receiver.stop();
            else
                fix = NmeaWriter::moved(fix, 0.01);
        });
        receiver.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(!receiver.isActive(), 30000);
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(boardReads(7 + 16 * 8 * 2 + 2).size(), 7 + 16 * 8 * 2 + 2);

        const QString last = fix.utc.time().toString(QStringLiteral("hh时mm分ss.zzz秒"));
        QTRY_COMPARE(text("label_gps_utc_time"), last);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_tab->scriptsRun().last(), m_tab->parser().locationScript(), 3000);
        const int moves = m_tab->scriptsRun().filter("fixed_position(").size() - 1; // KZLOC's
        QVERIFY2(painted.paints <= elapsed / GpsTab::kScreenMs + 3,
            qPrintable(QStringLiteral("%1 paints in %2 ms").arg(painted.paints).arg(elapsed)));
        QVERIFY2(moves <= elapsed / GpsTab::kMapMs + 3,
            qPrintable(QStringLiteral("%1 moves in %2 ms").arg(moves).arg(elapsed)));
    }

    // A tab that has never been shown has no map and no web engine, but its
    // labels follow the sentences; shown, the map appears at the last fix.
    void unshownTabMakesNoMap()
    {
        QVERIFY(openSerial());
        NmeaWriter::Fix fix;
        fix.lat = 52.0141900;
        fix.lon = 4.3630850;
        boardWrites(NmeaWriter::epoch(fix));
        QTRY_VERIFY(text("label_latitude").startsWith("52.01"));
        QVERIFY(!m_tab->findChild<QWebEngineView *>());
        QVERIFY(!m_tab->mapPage());

        m_tab->show();
        QTRY_VERIFY_WITH_TIMEOUT(m_tab->mapReady(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(marker().x() - fix.lon) < 1e-5, 10000);
        QVERIFY(qAbs(marker().y() - fix.lat) < 1e-5);
    }

    // A board asks for pictures while the tab has never been shown: the map
    // is made for it and drawn unseen, and the board gets its pictures with
    // the marker on them.
    void unshownTabSendsPictures()
    {
        QVERIFY(openSerial());
        boardWrites(NmeaWriter::sentence("KZSET,15,N,RGB565,64,48")
            + NmeaWriter::sentence("KZLOC,5200.8514,N,00421.7851,E"));
        const QByteArray reply = boardReads(7 + 64 * 48 * 2 + 2, 45000);
        QCOMPARE(reply.size(), 7 + 64 * 48 * 2 + 2);
        QCOMPARE(reply.left(7).toHex(' '), QByteArray("24 02 fd 00 18 00 00"));
        QCOMPARE(reply.right(2).toHex(' '), QByteArray("fd 02"));
        // The marker (blue) stands on the centre, in the upper half.
        int blue = 0;
        for (int i = 0; i < 64 * 24; ++i) {
            const quint16 p = qFromLittleEndian<quint16>(reply.constData() + 7 + 2 * i);
            if ((p & 0x1F) * 8 > (p >> 11) * 8 + 60)
                ++blue;
        }
        QVERIFY2(blue > 50, qPrintable(QStringLiteral("%1 blue pixels").arg(blue)));
        QVERIFY(!m_tab->isVisible());
        QTRY_VERIFY(qAbs(marker().x() - 4.3630850) < 1e-7);

        boardWrites(NmeaWriter::sentence("KZSET,,,JPG,,")
            + NmeaWriter::sentence("KZLOC,5200.8514,N,00421.7851,E"));
        const QByteArray jpg = boardReads(9, 30000);
        QVERIFY(jpg.startsWith(QByteArray("\x24\x02\xfd\x00\x00\x00\x00\xff\xd8", 9)));

        // Shown later, the map is in its place.
        m_tab->show();
        QTRY_COMPARE(w<QWidget>("webView_gps")->geometry(), QRect(0, 0, 671, 301));
        QVERIFY(w<QWidget>("webView_gps")->isVisible());
    }

    // Chromium ends the whole process when it starts as root with its sandbox
    // on. Then the map area says what to set, the labels still follow, and a
    // board's request for a picture is left unanswered, not fatal.
    void webEngineCannotStart()
    {
        if (::geteuid() != 0)
            QSKIP("Chromium refuses to start only when run as root");
        const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        m_tab->show();
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
        if (!flags.isEmpty())
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        auto *notice = m_tab->findChild<QLabel *>("web_engine_notice");
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        QVERIFY2(
            notice->text().contains("QTWEBENGINE_DISABLE_SANDBOX=1"), qPrintable(notice->text()));
        QCOMPARE(notice->parentWidget(), w<QWidget>("gps_map_area"));
        QVERIFY(!m_tab->findChild<QWebEngineView *>());

        QVERIFY(openSerial());
        boardWrites(NmeaWriter::sentence("KZSET,15,N,RGB565,16,8")
            + NmeaWriter::sentence("KZLOC,5200.8514,N,00421.7851,E")
            + NmeaWriter::sentence("GPGSV,1,1,06"));
        QTRY_COMPARE(text("label_gps_num_view"), QString("06"));
        QTest::qWait(500);
        QCOMPARE(m_board->readAll(), QByteArray());
        QVERIFY(!m_tab->findChild<QWebEngineView *>());
    }

    void hexDisplay()
    {
        QVERIFY(openSerial());
        w<QCheckBox>("checkBox_gps_re16")->setChecked(true);
        boardWrites("$G");
        QTRY_VERIFY(view().contains("24 47 "));
    }

    void tcpSource()
    {
        const quint16 port = listen();
        QVERIFY(port);
        QCOMPARE(w<QPushButton>("gps_tcp_server_link")->text(), QString::fromUtf8("停止"));
        QVERIFY(!w<QComboBox>("gps_com")->isEnabled());
        QTRY_VERIFY(view().contains(QString::fromUtf8("监听成功")));

        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(first.waitForConnected(3000));
        QTRY_VERIFY(
            view().contains(QString::fromUtf8("上线通知:[127.0.0.1:%1]").arg(first.localPort())));

        // One client at a time: the second is closed and never announced.
        QTcpSocket second;
        second.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(second.waitForConnected(3000));
        const QString secondPort = QString::number(second.localPort());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QAbstractSocket::UnconnectedState, 5000);
        QTest::qWait(2 * GpsTab::kScreenMs); // what there is to show has been shown
        QVERIFY(!view().contains(secondPort));

        // A peer's text is text, never markup; checked labels stay plain.
        w<QCheckBox>("checkBox_gps_re16")->setChecked(true);
        first.write("<b>bold</b>\r\n$GPGGA,,,,,,1,<i>5</i>,,1,M*00\r\n");
        QTRY_VERIFY(view().contains("<b>bold</b>"));
        QCOMPARE(text("label_gps_num"), QString("<i>5</i>"));
        QCOMPARE(w<QLabel>("label_gps_num")->textFormat(), Qt::PlainText);

        // A client that leaves takes its unfinished sentence with it.
        first.write("$GPGSV,1,1,");
        QTRY_VERIFY(m_tab->parser().buffered() >= 11);
        first.disconnectFromHost();
        QTRY_VERIFY(view().contains(QString::fromUtf8("下线通知")));
        QCOMPARE(m_tab->parser().buffered(), qsizetype(0));

        const QString out = simulate({"--tcp", QStringLiteral("127.0.0.1:%1").arg(port), "--count",
                                         "3", "--hz", "20", "--move", "39.9687233,116.3427966"},
            false);
        QVERIFY(out.contains("moved 3 fixes"));
        QTRY_VERIFY(text("label_latitude").startsWith("39.96"));
        QCOMPARE(text("label_gps_num_view"), QString("12"));

        QTest::mouseClick(w<QPushButton>("gps_tcp_server_link"), Qt::LeftButton);
        QVERIFY(!listening());
        QTRY_VERIFY(view().contains(QString::fromUtf8("停止监听成功")));
        QVERIFY(w<QComboBox>("gps_com")->isEnabled());
    }

    // A peer whose connection is reset in the middle of a burst: the tab
    // takes the client offline with its unfinished sentence, keeps listening
    // and reads the next client.
    void peerResetInBurst()
    {
        const quint16 port = listen();
        QVERIFY(port);
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(peer.waitForConnected(3000));
        QByteArray burst;
        for (int i = 0; i < 3000; ++i)
            burst += NmeaWriter::sentence("GPGSV,1,1," + QByteArray::number(10 + i % 80));
        peer.write(burst + "$GPGSV,1,1,");
        QVERIFY(peer.waitForBytesWritten(5000));
        QTRY_VERIFY(m_tab->parser().buffered() > 0);
        // SO_LINGER 0: close() sends RST instead of FIN.
        const linger reset {1, 0};
        QCOMPARE(
            setsockopt(int(peer.socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset),
            0);
        peer.abort();
        QTRY_VERIFY(view().contains(QString::fromUtf8("下线通知")));
        QCOMPARE(m_tab->parser().buffered(), qsizetype(0));
        QVERIFY(listening());

        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(next.waitForConnected(3000));
        next.write(NmeaWriter::sentence("GPGSV,1,1,07"));
        QTRY_COMPARE(text("label_gps_num_view"), QString("07"));
        QTest::mouseClick(w<QPushButton>("gps_tcp_server_link"), Qt::LeftButton);
        w<QComboBox>("gps_com")->setCurrentIndex(0);
    }

    void listenFailure()
    {
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::AnyIPv4, 0));
        w<QComboBox>("gps_com")->setCurrentIndex(1);
        w<QSpinBox>("gps_tcp_port_s")->setValue(other.serverPort());
        QTest::mouseClick(w<QPushButton>("gps_tcp_server_link"), Qt::LeftButton);
        QCOMPARE(w<QPushButton>("gps_tcp_server_link")->text(), QString::fromUtf8("监听"));
        QTRY_VERIFY(view().contains(QString::fromUtf8("监听失败")));
        QVERIFY(w<QComboBox>("gps_com")->isEnabled());
    }

    // KZSET then KZLOC over the cable: the board receives the map's centre
    // as RGB565, byte for byte.
    void rgb565Reply()
    {
        QVERIFY(openSerial());
        QCOMPARE(js(kRedOverlay).toBool(), true);
        boardWrites(NmeaWriter::sentence("KZSET,15,N,RGB565,320,240")
            + NmeaWriter::sentence("KZLOC,5200.8514,N,00421.7851,E"));
        const QByteArray reply = boardReads(7 + 320 * 240 * 2 + 2);
        QCOMPARE(reply.size(), 7 + 153600 + 2);
        QCOMPARE(reply.left(7).toHex(' '), QByteArray("24 02 fd 00 58 02 00"));
        QCOMPARE(reply.right(2).toHex(' '), QByteArray("fd 02"));
        QCOMPARE(reply.mid(7, 2).toHex(' '), QByteArray("00 f8")); // top left: pure red
        // The logo sits at the bottom left; the last pixel is still red.
        QCOMPARE(reply.mid(7 + 153600 - 2, 2).toHex(' '), QByteArray("00 f8"));
        QVERIFY(reply.mid(7 + (230 * 320 + 3) * 2, 2) != QByteArray("\x00\xf8", 2));
        QCOMPARE(m_tab->scriptsRun().mid(m_tab->scriptsRun().size() - 3),
            QStringList({"my_setzoom(15);", "my_setMapType(BMAP_NORMAL_MAP);",
                "fixed_position(4.3630850,52.0141900);"}));
        QTRY_VERIFY(qAbs(marker().x() - 4.3630850) < 1e-7);
        QVERIFY(qAbs(marker().y() - 52.0141900) < 1e-7);
    }

    // The simulator asks over TCP, for a JPEG and then a small RGB565 picture.
    void repliesOverTcp()
    {
        const quint16 port = listen();
        QVERIFY(port);
        QCOMPARE(js(kRedOverlay).toBool(), true);
        const QString out = simulate(
            {"--tcp", QStringLiteral("127.0.0.1:%1").arg(port), "--send", "KZSET,12,S,JPG,200,100",
                "--send", "KZLOC,4349.5360,N,08737.0080,E", "--reply", "--send",
                "KZSET,,,RGB565,100,40", "--send", "KZLOC,4349.5360,N,08737.0080,E", "--reply"},
            false);
        QVERIFY2(out.contains("reply JPG 200x100"), qPrintable(out));
        QVERIFY2(
            out.contains("reply RGB565 100x40 8009 bytes, first pixel 00 F8 ok"), qPrintable(out));
        QVERIFY(QFileInfo(m_work.filePath("save.jpg")).size() > 0);
        QVERIFY(pageCalls().contains("my_setMapType(hybrid)"));
        QVERIFY(pageCalls().contains("fixed_position(87.6168,43.8256)"));
        QCOMPARE(m_tab->repliesSent(), quint64(2));
    }

    // A file between sentences arrives whole, zero bytes and all, and the
    // sentences after it still count.
    void fileTransfer()
    {
        QVERIFY(openSerial());
        QByteArray data;
        for (int i = 0; i < 100000; ++i)
            data.append(char(i * 7 % 256));
        data.replace(500, 20, "$GPGSV,1,1,99*00\r\n\0*");
        boardWrites(NmeaWriter::sentence("GPGSV,1,1,03") + NmeaWriter::file("logs/track.bin", data)
            + NmeaWriter::sentence("GPGSV,1,1,07"));
        QTRY_COMPARE_WITH_TIMEOUT(text("label_gps_num_view"), QString("07"), 15000);
        QFile got(m_work.filePath("received_files/logs/track.bin"));
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), data);
        QVERIFY(view().contains(QString::fromUtf8("已接收文件")));

        // A name outside the folder is refused, and its data skipped.
        boardWrites(NmeaWriter::file("../escape.txt", "$GPGSV,1,1,55*")
            + NmeaWriter::sentence("GPGSV,1,1,08"));
        QTRY_COMPARE(text("label_gps_num_view"), QString("08"));
        QVERIFY(view().contains(QString::fromUtf8("“../escape.txt”不被接受")));
        QVERIFY(!QFile::exists(m_work.filePath("escape.txt")));
    }

    // A transfer that stops halfway is given up: at once when the client
    // leaves, after ten silent seconds on the cable.
    void fileGivenUp()
    {
        const quint16 port = listen();
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(client.waitForConnected(3000));
        client.write(NmeaWriter::file("half.bin", QByteArray(1000, 'x')).left(600));
        QTRY_VERIFY(m_tab->parser().receivingFile());
        client.disconnectFromHost();
        QTRY_VERIFY(view().contains(QString::fromUtf8("half.bin 未接收完整")));
        QVERIFY(!QFile::exists(m_work.filePath("received_files/half.bin")));
        QTest::mouseClick(w<QPushButton>("gps_tcp_server_link"), Qt::LeftButton);
        w<QComboBox>("gps_com")->setCurrentIndex(0);

        QVERIFY(openSerial());
        boardWrites(NmeaWriter::file("slow.bin", QByteArray(1000, 'x')).left(600));
        QTRY_VERIFY(m_tab->parser().receivingFile());
        QTRY_VERIFY_WITH_TIMEOUT(view().contains(QString::fromUtf8("10 秒内没有收到数据")), 20000);
        boardWrites(NmeaWriter::sentence("GPGSV,1,1,09"));
        QTRY_COMPARE(text("label_gps_num_view"), QString("09"));
        QVERIFY(!QFile::exists(m_work.filePath("received_files/slow.bin")));
    }

    // KZPLO's three calls a second apart hold back the sentences after it.
    void pausesKeepOrder()
    {
        QVERIFY(openSerial());
        boardWrites(NmeaWriter::sentence("KZPLO,3958.1234,N,11620.5678,E")
            + NmeaWriter::sentence("GPGSV,1,1,10"));
        QTRY_VERIFY(m_tab->pendingSteps() > 0);
        QVERIFY(text("label_gps_num_view") != "10");
        QTRY_COMPARE_WITH_TIMEOUT(text("label_gps_num_view"), QString("10"), 15000);
        QCOMPARE(m_tab->scriptsRun().filter("fixed_position(116.3427966,39.9687233);").size(), 3);
    }

    // A receiver of four systems on the cable: the sky view and the signal
    // bars show each system's satellites in its colour, filled when used,
    // beside the counts and the DOPs; satellites no longer reported leave.
    void satellites()
    {
        QVERIFY(openSerial());
        boardWrites(NmeaWriter::multiEpoch(NmeaWriter::Fix(), true));
        QTest::mouseClick(w<QToolButton>("gps_view_sky"), Qt::LeftButton);
        QVERIFY(w<QWidget>("gps_satellites")->isVisible());
        QVERIFY(!w<QWidget>("webView_gps")->isVisible());
        const struct {
            const char *system, *inView, *used;
        } counts[] = {{"gps", "12", "6"}, {"glonass", "8", "4"}, {"galileo", "7", "3"},
            {"beidou", "6", "3"}, {"total", "33", "16"}};
        for (const auto &c : counts) {
            const QByteArray system(c.system);
            QTRY_COMPARE(text("gps_sky_view_" + system), QString(c.inView));
            QCOMPARE(text("gps_sky_used_" + system), QString(c.used));
        }
        QCOMPARE(text("gps_pdop"), QString("1.21"));
        QCOMPARE(text("gps_hdop"), QString("0.68"));
        QCOMPARE(text("gps_vdop"), QString("1.00"));

        // GPS 08 is used, GPS 22 only in view.
        SatellitePage *page = m_tab->satellitePage();
        const auto centre = [page](int i) {
            const NmeaWriter::Satellite s = NmeaWriter::multiSatellite(0, i);
            return page->skyPoint(s.azimuth, s.elevation).toPoint();
        };
        const QImage sky = page->plotWidget()->grab().toImage();
        QCOMPARE(QColor(sky.pixel(centre(3))), SatellitePage::colour(Constellation::Gps));
        QCOMPARE(QColor(sky.pixel(centre(10))), QColor(Qt::white));

        QTest::mouseClick(w<QToolButton>("gps_view_signal"), Qt::LeftButton);
        QMap<QRgb, int> shown;
        const QImage bars = page->plotWidget()->grab().toImage();
        for (int y = 0; y < bars.height(); ++y)
            for (int x = 0; x < bars.width(); ++x)
                ++shown[bars.pixel(x, y)];
        for (Constellation c : {Constellation::Gps, Constellation::Glonass, Constellation::Galileo,
                 Constellation::BeiDou})
            QVERIFY2(shown.value(SatellitePage::colour(c).rgb()) > 300, Gnss::name(c));

        // The receiver goes quiet.
        QTRY_COMPARE_WITH_TIMEOUT(
            text("gps_sky_view_total"), QString("0"), SkyModel::kStaleMs + 3000);
        QCOMPARE(text("gps_pdop"), QString::fromUtf8("—"));
        QTest::mouseClick(w<QToolButton>("gps_view_map"), Qt::LeftButton);
        QVERIFY(w<QWidget>("webView_gps")->isVisible());
        QVERIFY(!w<QWidget>("gps_satellites")->isVisible());
    }

    // Fixes leave a track on the map, its newest point an arrow along the
    // course. Exported, it is GPX 1.1 the schema accepts; a folder that is
    // not there gets a message. Cleared, it leaves the map.
    void track()
    {
        QVERIFY(openSerial());
        NmeaWriter::Fix fix;
        fix.lat = 52.0141900;
        fix.lon = 4.3630850;
        fix.speed = 10;
        fix.course = 60;
        QByteArray drive;
        for (int i = 0; i < 5; ++i) {
            drive += NmeaWriter::epoch(fix, "GN");
            fix = NmeaWriter::moved(fix, 1);
        }
        boardWrites(drive);
        QTRY_COMPARE_WITH_TIMEOUT(js("trackPoints.length").toInt(), 5, 10000);
        QCOMPARE(js("trackPoints[0].join(',')").toString(), QString("52.01419,4.363085"));
        QVERIFY(js("trackHead.options.icon.options.html").toString().contains("rotate(60deg)"));
        QCOMPARE(text("gps_track_info"), QString::fromUtf8("轨迹: 5 点"));
        // Stopped on the same spot: every fix is kept, and the arrow becomes a dot.
        fix.speed = 0;
        QByteArray standing;
        for (int i = 0; i < 3; ++i) {
            standing += NmeaWriter::epoch(fix, "GN");
            fix = NmeaWriter::moved(fix, 1);
        }
        boardWrites(standing);
        QTRY_COMPARE_WITH_TIMEOUT(js("trackPoints.length").toInt(), 8, 10000);
        QTRY_VERIFY(js("trackHead instanceof L.CircleMarker").toBool());
        QCOMPARE(text("gps_track_info"), QString::fromUtf8("轨迹: 8 点"));

        const QString gpx = m_work.filePath("drive.gpx");
        m_dialogs->queueAnswer(gpx);
        QTest::mouseClick(w<QToolButton>("gps_track_export"), Qt::LeftButton);
        QProcess xmllint;
        xmllint.start("xmllint", {"--noout", "--schema", GPX_XSD, gpx});
        QVERIFY(xmllint.waitForFinished(30000));
        QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
        QFile file(gpx);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(written.count("<trkpt "), 8);
        // The first fix comes before the first GSA, which gives the fix type.
        QVERIFY2(written.contains("<trkpt lat=\"52.0141900\" lon=\"4.3630850\"><ele>50.00</ele>"
                                  "<time>2024-05-01T08:00:00Z</time>")
                && written.contains("<time>2024-05-01T08:00:04Z</time><fix>3d</fix><sat>8</sat>"
                                    "<hdop>0.90</hdop></trkpt>"),
            written.constData());

        m_dialogs->clear();
        m_dialogs->queueAnswer(m_work.filePath("no/such/folder/drive.gpx"));
        QTest::mouseClick(w<QToolButton>("gps_track_export"), Qt::LeftButton);
        QCOMPARE(m_dialogs->requests().last().kind, Dialogs::Kind::Critical);
        QVERIFY(!QFileInfo::exists(m_work.filePath("no")));
        m_dialogs->clear();

        QTest::mouseClick(w<QToolButton>("gps_track_clear"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(js("trackPoints.length").toInt(), 0, 5000);
        QCOMPARE(text("gps_track_info"), QString::fromUtf8("轨迹: 0 点"));
    }

    // A map tile once loaded is kept on disk, in the web profile's cache
    // folder, for a bench without network.
    void tilesKeptOnDisk()
    {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(12, 34, 56));
        QByteArray png;
        QBuffer buffer(&png);
        image.save(&buffer, "PNG");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        int served = 0;
        connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, [s, &png, &served] {
                    s->setProperty("request", s->property("request").toByteArray() + s->readAll());
                    if (!s->property("request").toByteArray().contains("\r\n\r\n"))
                        return;
                    ++served;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n"
                             "Cache-Control: max-age=86400\r\nContent-Length: "
                        + QByteArray::number(png.size()) + "\r\nConnection: close\r\n\r\n" + png);
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        js(QStringLiteral("L.tileLayer('http://127.0.0.1:%1/{z}/{x}/{y}.png').addTo(map); true")
                .arg(server.serverPort()));
        QTRY_VERIFY_WITH_TIMEOUT(served > 0, 10000);

        const QString folder = web_cache_folder();
        QVERIFY2(folder.startsWith(qEnvironmentVariable("XDG_CACHE_HOME")), qPrintable(folder));
        const auto kept = [&] {
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                if (f.size() < (1 << 20) && f.open(QIODevice::ReadOnly)
                    && f.readAll().contains(png))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(kept(), 15000);
    }
};

int main(int argc, char *argv[])
{
    // The map's web view shares GL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web profile's cache goes with the test's own files.
    // (static: the profile's lock on it goes after main returns)
    static QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    QApplication app(argc, argv);
    TestGpsTab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gpstab.moc"

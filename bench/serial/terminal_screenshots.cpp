// Renders the serial terminal talking to a board on a pseudo-terminal into
// PNG files: terminal-frames.png (frames of a length-field protocol, garbage
// between them, a request sent with its Modbus CRC as a TX line and the
// reply, which is no such frame, as garbage),
// terminal-framing.png (the "分帧设置" window) and terminal-sequence.png (a
// send sequence that stops at the reply that did not come).
// Argument: the output directory (default: the source tree's docs/).
// MARLUNE_LANG=en gives the English window (files named en-terminal-...).
#include "Checksum.h"
#include "FrameLog.h"
#include "Language.h"
#include "MainWindow.h"
#include "PtyPair.h"
#include "SerialPanel.h"
#include "TerminalTab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextStream>
#include <QThread>

namespace {
void run(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

bool shoot(QWidget *widget, const QString &path)
{
    run(300);
    const bool ok = widget->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << '\n';
    return ok;
}

// AA 55, the payload's length, the payload: a board reporting its speed.
QByteArray frame(quint8 kind, const QByteArray &payload)
{
    QByteArray f("\xAA\x55", 2);
    f += char(payload.size() + 1);
    f += char(kind);
    return f + payload;
}
} // namespace

int main(int argc, char **argv)
{
    PtyPair cable;
    if (!cable.start())
        return 1;
    qputenv("MARLUNE_EXTRA_PORTS", cable.endA().toUtf8());
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DOCS_DIR);
    QDir().mkpath(dir);
    const bool english = qEnvironmentVariable("MARLUNE_LANG") == QLatin1String("en");
    if (english)
        Language::install(&app, QStringLiteral("en"));
    const QString prefix = dir + (english ? "/en-terminal-" : "/terminal-");

    QSerialPort board(cable.endB());
    if (!board.open(QIODevice::ReadWrite))
        return 1;
    const auto say = [&board](const QByteArray &bytes) {
        board.write(bytes);
        board.flush();
        run(30);
    };

    MainWindow window;
    window.setWindowTitle(MainWindow::appTitle());
    window.show();
    auto *tab = window.findChild<TerminalTab *>();
    window.findChild<QTabWidget *>("tabWidget_main")->setCurrentWidget(tab);
    const auto w = [tab](const char *name) { return tab->findChild<QWidget *>(name); };
    const auto click = [&](const char *name) {
        static_cast<QPushButton *>(w(name))->click();
        run(100);
    };
    auto *ports = static_cast<QComboBox *>(w("uart_portBox"));
    ports->setCurrentIndex(ports->findText(cable.endA()));
    click("uart_OpenCloseButton");
    if (!tab->panel()->isOpen())
        return 1;

    // Frames by a length field after AA 55, time of day.
    click("uart_frameSettingsButton");
    QDialog *framing = tab->frameDialog();
    framing->findChild<QComboBox *>("uart_frame_mode")->setCurrentIndex(2);
    framing->findChild<QLineEdit *>("uart_frame_header")->setText("AA 55");
    framing->findChild<QSpinBox *>("uart_frame_lengthOffset")->setValue(2);
    bool ok = shoot(framing, prefix + "framing.png");
    framing->findChild<QPushButton *>("uart_frame_ok")->click();
    static_cast<QComboBox *>(w("uart_recvMode"))->setCurrentIndex(1);
    static_cast<QCheckBox *>(w("uart_echo"))->setChecked(true);

    for (int i = 0; i < 6; ++i) {
        const int speed = 1200 + 37 * i;
        say(frame(0x01, QByteArray(1, char(speed & 0xFF)) + char(speed >> 8)));
        if (i == 2)
            say(QByteArray("boot: ok\r\n"));
        say(frame(0x02, QByteArray("L=") + QByteArray::number(40 + i) + '\0'));
    }
    say(frame(0x03, QByteArray::fromHex("1B5B306D0D0A")));
    auto *pages = tab->findChild<QTabWidget *>("tabWidget_2");
    pages->setCurrentIndex(0);
    auto *kind = static_cast<QComboBox *>(w("uart_checksumKind"));
    kind->setCurrentIndex(kind->findData(int(Checksum::Kind::Crc16Modbus)));
    static_cast<QCheckBox *>(w("uart_sendHex_ck"))->setChecked(true);
    static_cast<QPlainTextEdit *>(w("uart_sendEdit"))->setPlainText("01 03 00 0A 00 02");
    click("uart_sendButton");
    run(50);
    say(Checksum::append(
        QByteArray::fromHex("01030400010002"), Checksum::Kind::Crc16Modbus, ByteOrder::Little));
    // The reply has no AA 55: it shows as garbage once the hold limit passed.
    run(FrameLog::defaultSettings().holdLimitMs + 100);
    tab->secondTick();
    ok &= shoot(&window, prefix + "frames.png");

    // A send sequence against a board that answers "PING" once only.
    static_cast<QComboBox *>(w("uart_recvMode"))->setCurrentIndex(0);
    static_cast<QCheckBox *>(w("uart_echo"))->setChecked(false);
    click("uart_recv_cleanButton");
    pages->setCurrentIndex(3);
    int pings = 0;
    QObject::connect(&board, &QSerialPort::readyRead, [&] {
        const QByteArray got = board.readAll();
        if (got.contains("PING") && ++pings < 3)
            board.write("PONG\r\n");
        if (got.contains("VER?"))
            board.write("VER 2.4\r\n");
    });
    static_cast<QPlainTextEdit *>(w("uart_seqEdit"))
        ->setPlainText(QStringLiteral("marlune-sequence 1\n"
                                      "send \"VER?\\r\"\n"
                                      "wait \"VER\" 500ms\n"
                                      "send \"PING\\r\"\n"
                                      "wait \"PONG\" 500ms\n"
                                      "pause 200ms\n"));
    static_cast<QSpinBox *>(w("uart_seqLoops"))->setValue(5);
    click("uart_seqRunButton");
    run(2500);
    ok &= shoot(&window, prefix + "sequence.png");

    click("uart_OpenCloseButton");
    return ok ? 0 : 1;
}

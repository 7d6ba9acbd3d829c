// marlune-gsmsim: plays a SIM900A-class GSM/GPRS modem on a serial device.
// It answers AT commands as the module does and takes lines on standard
// input to make things happen on the network side:
//   ring [number]            an incoming call (RING, and +CLIP when enabled)
//   ring-in-answer [number]  RING in the middle of the next answer
//   sms <sender> <text>      a message arrives (+CMTI, or +CMT after AT+CNMI=2,2);
//                            a long text in parts, as a network delivers it
//   urc <line>               any unsolicited line, now
//   in-answer <line>         that line in the middle of the next answer
//   signal <rssi>            what AT+CSQ reports from now on
//   refuse-sms <code>        the next message sent gets +CMS ERROR: <code>
//   hangup                   the other side hangs up (NO CARRIER)
//   data <text>              data from the server of the open GPRS link
//   raw <hex>                any bytes, as they are
//   quit
// What the modem does for the outside world (SMS sent, link data) is printed
// on standard output, one line each.
#include "ModemSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Writes pieces in order, each after its delay; --split adds a pause between
// pieces so that an answer reaches the terminal in several reads.
class Writer : public QObject {
public:
    Writer(QSerialPort *port, int splitMs) : m_port(port), m_splitMs(splitMs)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { writeDue(); });
    }

    void add(const QList<ModemSimulator::Piece> &pieces)
    {
        for (const auto &p : pieces)
            m_queue.append({p.bytes,
                qMax(p.delayMs, m_queue.isEmpty() && !m_timer.isActive() ? 0 : m_splitMs)});
        if (!m_timer.isActive())
            writeDue();
    }

private:
    void writeDue()
    {
        while (!m_queue.isEmpty()) {
            if (m_queue.first().delayMs > 0) {
                m_timer.start(m_queue.first().delayMs);
                m_queue.first().delayMs = 0;
                return;
            }
            m_port->write(m_queue.takeFirst().bytes);
            m_port->flush();
        }
    }

    QSerialPort *m_port;
    int m_splitMs;
    QList<ModemSimulator::Piece> m_queue;
    QTimer m_timer;
};

void printEvents(ModemSimulator &modem)
{
    QTextStream out(stdout);
    for (const QString &e : modem.takeEvents())
        out << e << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("marlune-gsmsim"));

    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Answers AT commands on a serial device as a SIM900A GSM/GPRS modem."));
    p.addHelpOption();
    const QCommandLineOption port({"p", "port"}, "Serial device of the modem.", "path");
    const QCommandLineOption split(
        "split", "Pause between the lines of an answer, in ms (default 0).", "ms", "0");
    const QCommandLineOption noEcho("no-echo", "Start with echo off (as after ATE0).");
    const QCommandLineOption slow("slow",
        "Take this long over every read before answering; what is sent before a prompt has "
        "been given is lost, as on a module (default 0).",
        "ms", "0");
    const QCommandLineOption trace(
        "trace", "Print every command line received, and every text taken at a prompt.");
    p.addOptions({port, split, noEcho, slow, trace});
    p.process(app);
    if (!p.isSet(port)) {
        QTextStream(stderr) << "marlune-gsmsim: --port is required\n";
        return 2;
    }

    QSerialPort serial(p.value(port));
    serial.setBaudRate(115200);
    if (!serial.open(QIODevice::ReadWrite)) {
        QTextStream(stderr) << "marlune-gsmsim: cannot open " << p.value(port) << ": "
                            << serial.errorString() << '\n';
        return 2;
    }
    ModemSimulator modem;
    if (p.isSet(noEcho))
        modem.feed("ATE0\r");
    modem.setTrace(p.isSet(trace));
    Writer writer(&serial, p.value(split).toInt());

    const int slowMs = p.value(slow).toInt();
    QElapsedTimer clock;
    clock.start();
    qint64 promptAt = -1;
    const auto handle = [&](const QByteArray &bytes, qint64 arrived) {
        if (slowMs > 0 && modem.inPrompt() && arrived < promptAt) {
            QTextStream(stdout) << "lost " << bytes.size() << " bytes sent before the prompt"
                                << Qt::endl;
            return;
        }
        const bool before = modem.inPrompt();
        const QList<ModemSimulator::Piece> answer = modem.feed(bytes);
        if (!before && modem.inPrompt())
            promptAt = clock.elapsed();
        writer.add(answer);
        printEvents(modem);
    };
    QObject::connect(&serial, &QSerialPort::readyRead, [&] {
        const QByteArray bytes = serial.readAll();
        const qint64 arrived = clock.elapsed();
        if (slowMs <= 0)
            handle(bytes, arrived);
        else
            QTimer::singleShot(slowMs, &app, [&handle, bytes, arrived] { handle(bytes, arrived); });
    });
    // The device went away: nothing left to do.
    QObject::connect(&serial, &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError)
            app.exit(1);
    });

    auto control = [&](const QString &lineText) {
        const QString cmd = lineText.section(QLatin1Char(' '), 0, 0);
        const QString rest = lineText.section(QLatin1Char(' '), 1);
        const QString number = rest.isEmpty() ? QStringLiteral("13912345678") : rest;
        if (cmd == QLatin1String("ring"))
            writer.add(modem.ring(number));
        else if (cmd == QLatin1String("ring-in-answer"))
            modem.queueInAnswer("RING");
        else if (cmd == QLatin1String("in-answer"))
            modem.queueInAnswer(rest.toUtf8());
        else if (cmd == QLatin1String("urc"))
            writer.add(modem.unsolicited(rest.toUtf8()));
        else if (cmd == QLatin1String("signal"))
            modem.setSignal(rest.toInt());
        else if (cmd == QLatin1String("refuse-sms"))
            modem.refuseNextSms(rest.toInt());
        else if (cmd == QLatin1String("sms"))
            writer.add(modem.receiveSms(
                rest.section(QLatin1Char(' '), 0, 0), rest.section(QLatin1Char(' '), 1)));
        else if (cmd == QLatin1String("hangup"))
            writer.add(modem.remoteHangUp());
        else if (cmd == QLatin1String("data"))
            writer.add(modem.linkData(rest.toUtf8()));
        else if (cmd == QLatin1String("raw"))
            writer.add({{QByteArray::fromHex(rest.toLatin1()), 0}});
        else if (cmd == QLatin1String("quit"))
            app.quit();
        else if (!cmd.isEmpty())
            QTextStream(stderr) << "marlune-gsmsim: unknown control " << cmd << '\n';
        QTextStream(stdout) << "ok " << cmd << Qt::endl;
    };

    // Standard input is read on a thread of its own, which works on every
    // platform; each line is handled on the main thread.
    QThread *input = QThread::create([&app, control] {
        std::string s;
        while (std::getline(std::cin, s)) {
            const QString lineText = QString::fromStdString(s).trimmed();
            QMetaObject::invokeMethod(&app, [control, lineText] { control(lineText); });
        }
    });
    input->start();
    QTextStream(stdout) << "ready " << p.value(port) << Qt::endl;
    const int rc = app.exec();
    serial.close();
    // The reader may still wait for input: leave without waiting for it.
    std::fflush(stdout);
    std::_Exit(rc);
}

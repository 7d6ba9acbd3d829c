// marlune-termboard: a talkative board for the serial terminal. It sends back
// every byte it receives, as a board with an echo loop does, and reports a
// status line once a second, so a terminal shows traffic as soon as the port
// opens.
//
//   marlune-termboard --port PATH [--interval MS]
//
// Writes that the cable cannot take (no one has the other end open) are
// dropped rather than queued: the board lives on, and the next line is fresh.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>
#include <cmath>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("A board that echoes what it gets and reports once a second."));
    cli.addHelpOption();
    cli.addOption({QStringLiteral("port"), QStringLiteral("Serial port to talk on."),
        QStringLiteral("path")});
    cli.addOption({QStringLiteral("interval"),
        QStringLiteral("Milliseconds between status lines (default 1000)."), QStringLiteral("ms"),
        QStringLiteral("1000")});
    cli.process(app);
    if (!cli.isSet(QStringLiteral("port"))) {
        std::fprintf(stderr, "marlune-termboard: --port is required\n");
        return 2;
    }
    bool ok = false;
    const int interval = cli.value(QStringLiteral("interval")).toInt(&ok);
    if (!ok || interval < 10) {
        std::fprintf(stderr, "marlune-termboard: --interval must be at least 10 ms\n");
        return 2;
    }

    QSerialPort port(cli.value(QStringLiteral("port")));
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "marlune-termboard: cannot open %s: %s\n",
            qPrintable(port.portName()), qPrintable(port.errorString()));
        return 1;
    }
    // Nobody reading: keep at most a few lines waiting.
    const auto send = [&port](const QByteArray &bytes) {
        if (port.bytesToWrite() < 4096)
            port.write(bytes);
    };
    QObject::connect(&port, &QSerialPort::readyRead, [&] { send(port.readAll()); });
    QObject::connect(&port, &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError)
            app.exit(1); // the cable is gone
    });

    QElapsedTimer uptime;
    uptime.start();
    quint64 line = 0;
    QTimer status;
    QObject::connect(&status, &QTimer::timeout, [&] {
        const double t = uptime.elapsed() / 1000.0;
        const int adc = int(std::lround(2048 + 1500 * std::sin(t / 3)));
        send(QStringLiteral("board: line %1, up %2 s, adc %3, temp %4 C\r\n")
                 .arg(++line)
                 .arg(t, 0, 'f', 1)
                 .arg(adc)
                 .arg(25 + 2 * std::sin(t / 20), 0, 'f', 1)
                 .toLatin1());
    });
    status.start(interval);
    return app.exec();
}

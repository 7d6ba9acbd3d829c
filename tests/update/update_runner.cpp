// Plays the program for the whole-run update test: checks for updates
// against the given server, writes its settings file when the check is over,
// then writes and starts the update script, and exits.
#include "Updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    UpdateConfig config;
    config.baseUrl = args.at(1);
    config.publicKey = QByteArray::fromHex(args.at(2).toLatin1());
    config.workDir = QDir::currentPath();
    config.programPath = QCoreApplication::applicationFilePath();
    config.pid = QCoreApplication::applicationPid();
    config.flavour = UpdateScript::Flavour::PosixShell;

    Updater updater(config);
    QObject::connect(&updater, &Updater::walkEnded, &app, &QCoreApplication::quit);
    updater.start();
    if (!updater.isWalking())
        return 3;
    const int rc = app.exec();

    QFile settings(QStringLiteral("soft_cfg.bin"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(QByteArray(332, '\0'));
    settings.close();
    return updater.runPendingScript() ? rc : 4;
}

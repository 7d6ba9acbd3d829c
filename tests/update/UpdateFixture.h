#pragma once

#include "Conversions.h"
#include "LocalHttpServer.h"
#include "Signature.h"
#include "Updater.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// An update server on 127.0.0.1 with a key pair made for the test, and an
// install folder in a temporary directory.
struct UpdateFixture {
    QTemporaryDir dir;
    LocalHttpServer server;
    QByteArray publicKey;
    QByteArray secretKey;
    // Numbers the script's random source hands out first; then 500, 501, ...
    QList<int> randoms;
    int next = 500;

    UpdateFixture() { Signature::makeKeyPair(&publicKey, &secretKey); }

    static QByteArray contentOf(const QString &name) { return "new content of " + name.toUtf8(); }

    void publish(const QString &name, const QByteArray &bytes)
    {
        server.serve("/" + name, bytes);
        server.serve("/" + name + ".sig", Signature::sign(bytes, secretKey));
    }
    void publish(const QString &name) { publish(name, contentOf(name)); }
    void describe(const QString &description) { publish("updata.cfg", text_to_bytes(description)); }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    void createFile(const QString &name, const QByteArray &bytes = "old")
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList files() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files);
        names.sort();
        return names;
    }

    UpdateConfig config(UpdateScript::Flavour flavour = UpdateScript::Flavour::WindowsBatch)
    {
        UpdateConfig c;
        c.baseUrl = server.baseUrl();
        c.publicKey = publicKey;
        c.workDir = dir.path();
        c.programPath = path(QString::fromUtf8("Marlune多功能调试助手.exe"));
        c.pid = 4242;
        c.flavour = flavour;
        c.random = [this](int n) { return (randoms.isEmpty() ? next++ : randoms.takeFirst()) % n; };
        return c;
    }

    // Runs a whole update check and returns the updater once its walk ended.
    std::unique_ptr<Updater> run(
        UpdateScript::Flavour flavour = UpdateScript::Flavour::WindowsBatch)
    {
        auto updater = std::make_unique<Updater>(config(flavour));
        QSignalSpy ended(updater.get(), &Updater::walkEnded);
        updater->start();
        if (!QTest::qWaitFor([&] { return ended.count() > 0; }, 30000))
            qWarning("the update check did not end");
        return updater;
    }
};

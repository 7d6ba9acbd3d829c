#include "UpdateFixture.h"

#include <QProcess>

// A whole run on this system: the program checks for updates, exits, and
// the shell script it leaves behind puts the files in place.
class TestUpdateRun : public QObject {
    Q_OBJECT
private slots:
    void replacesFilesAfterExit()
    {
        UpdateFixture f;
        const QString runner = f.path("marlune-runner");
        QVERIFY(QFile::copy(QStringLiteral(UPDATE_RUNNER), runner));
        f.createFile("lib.so", "old library");
        f.createFile("obsolete.txt", "old");
        f.createFile("keep.txt", "kept");
        // Names the shell must take as they are, never as commands.
        const QString odd = "it's $(touch pwned) `touch pwned2`.txt";
        const QByteArray newProgram = "#!/bin/sh\necho new program\n";
        f.publish("marlune-runner", newProgram);
        f.publish("lib.so");
        f.publish(odd);
        f.describe("1,marlune-runner,2\r\n1,lib.so,1,lib.so\r\n0,obsolete.txt,3\r\n1," + odd + ",1,"
            + odd + "\r\n");

        QProcess process;
        process.setWorkingDirectory(f.dir.path());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(runner, {f.server.baseUrl(), QString::fromLatin1(f.publicKey.toHex())});
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);

        QStringList after {"keep.txt", "lib.so", "marlune-runner", odd, "soft_cfg.bin"};
        after.sort();
        QTRY_COMPARE_WITH_TIMEOUT(f.files(), after, 60000);
        QCOMPARE(f.readFile("lib.so"), UpdateFixture::contentOf("lib.so"));
        QCOMPARE(f.readFile(odd), UpdateFixture::contentOf(odd));
        QCOMPARE(f.readFile("keep.txt"), QByteArray("kept"));
        QCOMPARE(f.readFile("marlune-runner"), newProgram);

        // The new program is still an executable.
        QProcess replaced;
        replaced.start(runner, QStringList());
        QVERIFY(replaced.waitForFinished(30000));
        QCOMPARE(replaced.readAllStandardOutput(), QByteArray("new program\n"));
    }
};

QTEST_MAIN(TestUpdateRun)
#include "tst_update_run.moc"

#include "UpdateFixture.h"

#include <QDirIterator>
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

    // A description whose names point outside the install folder or at
    // devices, and a file whose signature is wrong: the program writes
    // nothing but its settings, deletes nothing and runs no script.
    void hostileUpdateChangesNothing()
    {
        UpdateFixture f;
        const QDir outer(f.dir.path());
        QVERIFY(outer.mkdir("install"));
        const QString install = outer.filePath("install");
        const QString runner = install + "/marlune-runner";
        QVERIFY(QFile::copy(QStringLiteral(UPDATE_RUNNER), runner));
        f.createFile("outside.txt", "outside");
        f.createFile("install/keep.txt", "kept");
        f.publish("ok.txt");
        f.publish("../escape.txt");
        f.server.serve("/bad.txt", "new content of bad.txt");
        f.server.serve("/bad.txt.sig", QByteArray(64, '\x01'));
        const QStringList lines {
            "1,../escape.txt,1,../escape.txt",
            "1,ok.txt,1,../escape.txt",
            "1,ok.txt,1,sub/../../escape.txt",
            "1,ok.txt,1," + outer.filePath("absolute.txt"),
            "1,ok.txt,1,C:\\absolute.txt",
            "1,ok.txt,1,c:drive.txt",
            "1,ok.txt,1,..\\escape.txt",
            "1,ok.txt,1,nul",
            "1,ok.txt,1,CON.txt",
            "1,ok.txt,1,com1.dll",
            "1,ok.txt,1,keep.txt.",
            "0,../outside.txt,3",
            "0,..,3",
            "0,nul,3",
            "1,bad.txt,1,keep.txt",
            "1,bad.txt,2",
        };
        f.describe(lines.join("\r\n") + "\r\n");

        const auto tree = [&] {
            QStringList entries;
            QDirIterator it(outer.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                entries << outer.relativeFilePath(it.filePath()) + ' '
                        + QString::number(it.fileInfo().size());
            }
            entries.sort();
            return entries;
        };
        const QStringList before = tree();

        QProcess process;
        process.setWorkingDirectory(install);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(runner, {f.server.baseUrl(), QString::fromLatin1(f.publicKey.toHex())});
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 4); // no script was started
        QTest::qWait(500);

        QStringList expected = before + QStringList {"install/soft_cfg.bin 332"};
        expected.sort();
        QCOMPARE(tree(), expected);
        QVERIFY(f.server.requests().contains("/bad.txt.sig"));
    }
};

QTEST_MAIN(TestUpdateRun)
#include "tst_update_run.moc"

#include "UpdateFiles.h"
#include "UpdateFixture.h"

#include <QCryptographicHash>
#include <QTextCodec>

namespace {

QString exeGroup(const QString &target, const QString &temp, int label)
{
    const QString n = QString::number(label);
    return "\r\ntaskkill /f /im \"" + target + "\"\r\nset marlune_tries=0\r\n:loop" + n
        + "\r\nset /a marlune_tries+=1\r\nif %marlune_tries% GTR 30 goto done" + n
        + "\r\nif %marlune_tries% GTR 1 timeout /t 1 /nobreak >nul\r\nif exist \"" + target
        + "\" (del \"" + target + "\"  & goto loop" + n + ")\r\n:done" + n + "\r\nCOPY /y \"" + temp
        + "\" \"" + target + "\"\r\ndel \"" + temp + "\"\r\n";
}

QString fileGroup(const QString &target, const QString &temp)
{
    return "\r\nif exist \"" + target + "\" (del \"" + target + "\" )\r\nCOPY /y \"" + temp
        + "\" \"" + target + "\"\r\ndel \"" + temp + "\"\r\n";
}

const QString program = QString::fromUtf8("Marlune多功能调试助手.exe");

} // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private slots:
    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("install");
        QTest::addColumn<bool>("remove");
        QTest::newRow("plain") << "qwt.dll" << true << true;
        QTest::newRow("sub-folder") << "plugins/x.dll" << true << true;
        QTest::newRow("Chinese") << QString::fromUtf8("多功能调试助手V1.0.pdf") << true << true;
        QTest::newRow("space") << "read me.txt" << true << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("parent") << "../x.dll" << false << false;
        QTest::newRow("parent, backslash") << "..\\x.dll" << false << false;
        QTest::newRow("inner parent") << "a/../../x.dll" << false << false;
        QTest::newRow("drive") << "C:\\x.dll" << false << false;
        QTest::newRow("drive-relative") << "c:x.dll" << false << false;
        QTest::newRow("stream") << "qwt.dll:evil" << false << false;
        QTest::newRow("leading slash") << "/etc/passwd" << false << false;
        QTest::newRow("leading backslash") << "\\x.dll" << false << false;
        QTest::newRow("percent") << "%TEMP%.dll" << false << false;
        QTest::newRow("ampersand") << "a&calc.exe" << false << false;
        QTest::newRow("bar") << "a|b" << false << false;
        QTest::newRow("angles") << "a>b<c" << false << false;
        QTest::newRow("caret") << "a^b" << false << false;
        QTest::newRow("quote") << "a\"b" << false << false;
        QTest::newRow("line end") << "a\r\nb" << false << false;
        QTest::newRow("wild card") << "*.*" << false << false;
        QTest::newRow("question mark") << "a?.dll" << false << false;
        QTest::newRow("hash ends the URL") << "a#b.dll" << false << false;
        QTest::newRow("comma splits del, part ends in a dot") << "a,..\\x.dll" << false << false;
        QTest::newRow("comma splits del") << "a,b\\x.dll" << true << false;
        QTest::newRow("comma in a name to install") << "a,b.dll" << true << false;
        QTest::newRow("semicolon, equals") << "a;b=c.dll" << true << false;
        QTest::newRow("dot names the folder") << "." << false << false;
        QTest::newRow("inner dot") << "plugins/./x.dll" << false << false;
        QTest::newRow("trailing separator") << "plugins/" << false << false;
        QTest::newRow("doubled separator") << "plugins//x.dll" << false << false;
        QTest::newRow("device") << "nul" << false << false;
        QTest::newRow("device with extension") << "CON.txt" << false << false;
        QTest::newRow("device in a folder") << "plugins/com1.dll" << false << false;
        QTest::newRow("device, blank before extension") << "aux .dll" << false << false;
        QTest::newRow("console input") << "conin$" << false << false;
        QTest::newRow("device, superscript digit")
            << QString::fromUtf8("lpt¹.txt") << false << false;
        QTest::newRow("trailing dot") << "main.exe." << false << false;
        QTest::newRow("trailing blank") << "plugins /x.dll" << false << false;
        QTest::newRow("device name inside a word") << "console.txt" << true << true;
        QTest::newRow("no such device") << "com10.dll" << true << true;
    }
    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, install);
        QFETCH(bool, remove);
        QCOMPARE(UpdateFiles::isPlainName(name), install);
        QCOMPARE(UpdateFiles::isPlainName(name, UpdateFiles::Use::Delete), remove);
    }

    void knownFiles()
    {
        QCOMPARE(UpdateFiles::installedVersion("main.exe"), 115);
        QCOMPARE(UpdateFiles::installedVersion("qwt.dll"), 115);
        QCOMPARE(UpdateFiles::installedVersion("specificationV1.0.pdf"), 100);
        QCOMPARE(UpdateFiles::installedVersion("Main.exe"), 0);
        QCOMPARE(UpdateFiles::localName("main.exe"), program);
        QCOMPARE(UpdateFiles::localName("qwt.dll"), QString("qwt.dll"));
        QCOMPARE(UpdateFiles::localName("specificationV1.0.pdf"),
            QString::fromUtf8("多功能调试助手V1.0.pdf"));
        QCOMPARE(UpdateFiles::localName("other.txt"), QString("other.txt"));
    }

    // Each row: the description, files already in the install folder, files
    // on the server, the file requests expected after the description and
    // its signature, the script entries, and the temporaries ("name=remote").
    void walk_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("temps");
        const QString pdf = QString::fromUtf8("多功能调试助手V1.0.pdf");

        QTest::newRow("newer program")
            << "116,main.exe,2\r\n"
            << QStringList() << QStringList {"main.exe"}
            << QStringList {"/main.exe", "/main.exe.sig"} << exeGroup(program, "500", 501)
            << QStringList {"500=main.exe"};
        QTest::newRow("older library") << "100,qwt.dll,1,qwt.dll\r\n"
                                       << QStringList {"qwt.dll"} << QStringList {"qwt.dll"}
                                       << QStringList() << QString() << QStringList();
        QTest::newRow("delete, present") << "0,notes.txt,3\r\n"
                                         << QStringList {"notes.txt"} << QStringList()
                                         << QStringList() << "\r\ndel notes.txt" << QStringList();
        QTest::newRow("delete, table name") << "0,specificationV1.0.pdf,3\r\n"
                                            << QStringList {pdf} << QStringList() << QStringList()
                                            << "\r\ndel " + pdf << QStringList();
        QTest::newRow("delete, absent")
            << "0,notes.txt,3\r\n"
            << QStringList() << QStringList() << QStringList() << QString() << QStringList();
        QTest::newRow("unknown name")
            << "1,extra.txt,1,sub.txt\r\n"
            << QStringList() << QStringList {"extra.txt"}
            << QStringList {"/extra.txt", "/extra.txt.sig"} << fileGroup("sub.txt", "500")
            << QStringList {"500=extra.txt"};
        QTest::newRow("empty description")
            << "" << QStringList() << QStringList() << QStringList() << QString() << QStringList();
        QTest::newRow("empty first line") << "\r\n116,main.exe,2\r\n"
                                          << QStringList() << QStringList {"main.exe"}
                                          << QStringList() << QString() << QStringList();
        QTest::newRow("two entries in order")
            << "116,qwt.dll,1,qwt.dll\r\n116,main.exe,2\r\n"
            << QStringList() << QStringList {"qwt.dll", "main.exe"}
            << QStringList {"/qwt.dll", "/qwt.dll.sig", "/main.exe", "/main.exe.sig"}
            << fileGroup("qwt.dll", "500") + exeGroup(program, "501", 502)
            << QStringList {"500=qwt.dll", "501=main.exe"};
        QTest::newRow("unsafe names skipped")
            << "1,../"
               "x.dll,1,x.dll\r\n1,..\\x.dll,1,x.dll\r\n1,%TEMP%.dll,1,x.dll\r\n1,ok.txt,1,a&b."
               "txt\r\n"
               "1,ok.txt,1,C:\\x.txt\r\n1,ok.txt,1,/x.txt\r\n1,ok.txt,1,\\x.txt\r\n0,*.*,3\r\n"
               "0,read me.txt,3\r\n1,ok.txt,1,ok.txt\r\n"
            << QStringList {"read me.txt"} << QStringList {"ok.txt", "x.dll"}
            << QStringList {"/ok.txt", "/ok.txt.sig"} << fileGroup("ok.txt", "500")
            << QStringList {"500=ok.txt"};
        QTest::newRow("short line ends the walk") << "116,main.exe\r\n1,ok.txt,1,ok.txt\r\n"
                                                  << QStringList() << QStringList {"ok.txt"}
                                                  << QStringList() << QString() << QStringList();
        QTest::newRow("install without a local name")
            << "1,ok.txt,1\r\n"
            << QStringList() << QStringList {"ok.txt"} << QStringList() << QString()
            << QStringList();
        QTest::newRow("download only")
            << "1,ok.txt,9\r\n"
            << QStringList() << QStringList {"ok.txt"} << QStringList {"/ok.txt", "/ok.txt.sig"}
            << QString() << QStringList();
        QTest::newRow("failed download skipped")
            << "1,missing.txt,1,missing.txt\r\n1,ok.txt,1,ok.txt\r\n"
            << QStringList() << QStringList {"ok.txt"}
            << QStringList {"/missing.txt", "/ok.txt", "/ok.txt.sig"} << fileGroup("ok.txt", "500")
            << QStringList {"500=ok.txt"};
        QTest::newRow("lone line feed separates nothing")
            << "1,ok.txt,1,ok.txt\n1,b.txt,1,b.txt\r\n"
            << QStringList() << QStringList {"ok.txt"} << QStringList() << QString()
            << QStringList();
    }
    void walk()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, present);
        QFETCH(QStringList, published);
        QFETCH(QStringList, requests);
        QFETCH(QString, body);
        QFETCH(QStringList, temps);
        UpdateFixture f;
        for (const QString &name : present)
            f.createFile(name);
        for (const QString &name : published)
            f.publish(name);
        f.describe(description);

        auto updater = f.run();
        QCOMPARE(f.server.requests(), QStringList({"/updata.cfg", "/updata.cfg.sig"}) + requests);
        QCOMPARE(updater->script().body(), body);

        QStringList expectedFiles = present;
        for (const QString &t : temps) {
            const QString name = t.section('=', 0, 0);
            expectedFiles << name;
            QCOMPARE(f.readFile(name), UpdateFixture::contentOf(t.section('=', 1)));
        }
        for (const QString &name : present)
            QCOMPARE(f.readFile(name), QByteArray("old"));
        expectedFiles.sort();
        QCOMPARE(f.files(), expectedFiles);

        // Nothing pending: no script is written.
        if (body.isEmpty()) {
            QVERIFY(updater->writePendingScript(QTime(1, 2, 3)).isEmpty());
            QCOMPARE(f.files(), expectedFiles);
        }
    }

    void unsignedFilesAreDropped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("no signature") << "missing";
        QTest::newRow("other key") << "other key";
        QTest::newRow("signature of other bytes") << "other bytes";
        QTest::newRow("cut signature") << "cut";
        QTest::newRow("empty signature") << "empty";
        QTest::newRow("flipped bit in the file") << "flipped";
    }
    void unsignedFilesAreDropped()
    {
        QFETCH(QString, how);
        QByteArray otherPublic, otherSecret;
        QVERIFY(Signature::makeKeyPair(&otherPublic, &otherSecret));

        for (const QString &signedFile : {QString("updata.cfg"), QString("ok.txt")}) {
            UpdateFixture f;
            f.createFile("ok.txt");
            f.publish("ok.txt");
            f.describe("1,ok.txt,1,ok.txt\r\n");
            const QByteArray content = signedFile == "ok.txt"
                ? UpdateFixture::contentOf("ok.txt")
                : text_to_bytes("1,ok.txt,1,ok.txt\r\n");
            const QByteArray good = Signature::sign(content, f.secretKey);
            const QString sigPath = "/" + signedFile + ".sig";
            if (how == "missing")
                f.server.remove(sigPath);
            else if (how == "other key")
                f.server.serve(sigPath, Signature::sign(content, otherSecret));
            else if (how == "other bytes")
                f.server.serve(sigPath, Signature::sign(content + "x", f.secretKey));
            else if (how == "cut")
                f.server.serve(sigPath, good.left(63));
            else if (how == "empty")
                f.server.serve(sigPath, QByteArray());
            else if (how == "flipped") {
                QByteArray changed = content;
                changed[changed.size() - 3] = char(changed.at(changed.size() - 3) ^ 1);
                f.server.serve("/" + signedFile, changed);
            }

            auto updater = f.run();
            QVERIFY2(updater->script().isEmpty(), qPrintable(signedFile));
            QCOMPARE(f.files(), QStringList {"ok.txt"});
            QCOMPARE(f.readFile("ok.txt"), QByteArray("old"));
            if (signedFile == "updata.cfg")
                QCOMPARE(f.server.requests(), QStringList({"/updata.cfg", "/updata.cfg.sig"}));
        }
    }

    void checkNeedsUrlAndKey()
    {
        UpdateFixture f;
        f.publish("ok.txt");
        f.describe("1,ok.txt,1,ok.txt\r\n");
        UpdateConfig noUrl = f.config();
        noUrl.baseUrl.clear();
        UpdateConfig noKey = f.config();
        noKey.publicKey.clear();
        for (const UpdateConfig &c : {noUrl, noKey}) {
            Updater updater(c);
            QVERIFY(!updater.isEnabled());
            updater.start();
            QVERIFY(!updater.isWalking());
            QVERIFY(!updater.runPendingScript());
        }
        QTest::qWait(300);
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(f.files().isEmpty());
    }

    // Temporaries never overwrite a file that is there, nor each other, and
    // two delete loops never share a label.
    void temporariesAndLabelsStayDistinct()
    {
        UpdateFixture f;
        f.createFile("7", "user data");
        f.publish("a.exe");
        f.publish("b.exe");
        f.describe("1,a.exe,1,a.exe\r\n1,b.exe,1,b.exe\r\n");
        // a.exe: temporaries 7 (taken on disk), 7, 8; label 5.
        // b.exe: temporaries 8 (taken by a.exe), 9; label 5 (taken), 6.
        f.randoms = {7, 7, 8, 5, 8, 9, 5, 6};
        auto updater = f.run();
        QCOMPARE(updater->script().body(), exeGroup("a.exe", "8", 5) + exeGroup("b.exe", "9", 6));
        QCOMPARE(f.readFile("7"), QByteArray("user data"));
        QCOMPARE(f.readFile("8"), UpdateFixture::contentOf("a.exe"));
        QCOMPARE(f.readFile("9"), UpdateFixture::contentOf("b.exe"));
    }

    void windowsScriptFiles()
    {
        UpdateFixture f;
        f.publish("qwt.dll");
        f.publish("main.exe");
        f.createFile("notes.txt");
        f.describe("116,qwt.dll,1,qwt.dll\r\n0,notes.txt,3\r\n116,main.exe,2\r\n");
        auto updater = f.run();

        const QTime now(9, 8, 7);
        const auto md5 = [](const char *text) {
            return QString::fromLatin1(
                QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
        };
        const QString vbs = md5("09:08:07") + ".vbs";
        const QString bat = md5("090807") + ".bat";
        QCOMPARE(updater->writePendingScript(now), vbs);
        QCOMPARE(
            f.readFile(vbs), "CreateObject(\"WScript.Shell\").Run \"" + bat.toLatin1() + "\",0");

        const QStringList lines {
            "@echo off",
            "echo 欢迎使用Marlune多功能调试助手，正在升级中...",
            "if exist \"qwt.dll\" (del \"qwt.dll\" )",
            "COPY /y \"500\" \"qwt.dll\"",
            "del \"500\"",
            "",
            "del notes.txt",
            "taskkill /f /im \"Marlune多功能调试助手.exe\"",
            "set marlune_tries=0",
            ":loop502",
            "set /a marlune_tries+=1",
            "if %marlune_tries% GTR 30 goto done502",
            "if %marlune_tries% GTR 1 timeout /t 1 /nobreak >nul",
            "if exist \"Marlune多功能调试助手.exe\" (del \"Marlune多功能调试助手.exe\"  & goto "
            "loop502)",
            ":done502",
            "COPY /y \"501\" \"Marlune多功能调试助手.exe\"",
            "del \"501\"",
            "",
            "CLS",
            "echo 欢迎使用Marlune多功能调试助手，已升级为V1.1.5版本.",
            "timeout /t 1 >nul",
            "del " + vbs,
            "del " + bat,
        };
        const QByteArray written = f.readFile(bat);
        QVERIFY(!written.endsWith('\n'));
        const QString text = QTextCodec::codecForName("GB18030")->toUnicode(written);
        QCOMPARE(text.split("\r\n"), lines);
        // The welcome line is GB18030 on disk, as the command interpreter reads it.
        QVERIFY(written.contains(QByteArray::fromHex("bbb6d3adcab9d3c3")));
    }
};

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"

#include "AtCatalogue.h"
#include "FileErrors.h"
#include "GsmTab.h"
#include "Language.h"
#include "TutorialTab.h"
#include "UpdateFiles.h"
#include "UpdateScript.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

class TestLanguage : public QObject {
    Q_OBJECT

    QList<QTranslator *> m_installed;

    void uninstall()
    {
        for (QTranslator *t : qAsConst(m_installed)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        m_installed.clear();
    }

private slots:
    void cleanup() { uninstall(); }

    void localeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lang");
        QTest::newRow("none") << ""
                              << "zh";
        QTest::newRow("C") << "C"
                           << "zh";
        QTest::newRow("C.UTF-8") << "C.UTF-8"
                                 << "zh";
        QTest::newRow("POSIX") << "POSIX"
                               << "zh";
        QTest::newRow("zh_CN.UTF-8") << "zh_CN.UTF-8"
                                     << "zh";
        QTest::newRow("zh_TW") << "zh_TW"
                               << "zh";
        QTest::newRow("zh-Hans-CN") << "zh-Hans-CN"
                                    << "zh";
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8"
                                     << "en";
        QTest::newRow("en-GB") << "en-GB"
                               << "en";
        QTest::newRow("de_DE@euro") << "de_DE@euro"
                                    << "en";
        QTest::newRow("ja_JP") << "ja_JP"
                               << "en";
        QTest::newRow("Chinese word elsewhere") << "nl_NL.zh"
                                                << "en";
    }
    void localeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, lang);
        QCOMPARE(Language::forLocaleName(name), lang);
    }

    void choice_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("warns");
        const QString p = "marlune-assistant";
        QTest::newRow("Chinese locale") << QStringList {p} << ""
                                        << "zh_CN.UTF-8"
                                        << "zh" << false;
        QTest::newRow("English locale") << QStringList {p} << ""
                                        << "en_GB.UTF-8"
                                        << "en" << false;
        QTest::newRow("no locale") << QStringList {p} << ""
                                   << "C"
                                   << "zh" << false;
        QTest::newRow("variable over locale") << QStringList {p} << "en"
                                              << "zh_CN"
                                              << "en" << false;
        QTest::newRow("option over variable") << QStringList {p, "--lang", "zh"} << "en"
                                              << "en_US"
                                              << "zh" << false;
        QTest::newRow("option with =") << QStringList {p, "--lang=en"} << ""
                                       << "C"
                                       << "en" << false;
        QTest::newRow("last option wins") << QStringList {p, "--lang", "zh", "--lang=en"} << ""
                                          << "C"
                                          << "en" << false;
        QTest::newRow("unknown option, variable") << QStringList {p, "--lang", "fr"} << "en"
                                                  << "zh_CN"
                                                  << "en" << true;
        QTest::newRow("unknown variable, locale") << QStringList {p} << "english"
                                                  << "de_DE"
                                                  << "en" << true;
        QTest::newRow("option without value") << QStringList {p, "--lang"} << ""
                                              << "C"
                                              << "zh" << false;
        QTest::newRow("program name is no option") << QStringList {"--lang=en"} << ""
                                                   << "C"
                                                   << "zh" << false;
    }
    void choice()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, env);
        QFETCH(QString, locale);
        QFETCH(QString, lang);
        QFETCH(bool, warns);
        QString warning;
        QCOMPARE(Language::choose(args, env, locale, &warning), lang);
        QCOMPARE(!warning.isEmpty(), warns);
    }

#ifdef Q_OS_UNIX
    void systemLocaleFromEnvironment()
    {
        const QByteArray saved[3] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qputenv("LANG", "fr_FR.UTF-8");
        QCOMPARE(Language::systemLocaleName(), QString("fr_FR.UTF-8"));
        qputenv("LC_MESSAGES", "zh_CN.UTF-8");
        QCOMPARE(Language::systemLocaleName(), QString("zh_CN.UTF-8"));
        qputenv("LC_ALL", "C");
        QCOMPARE(Language::systemLocaleName(), QString("C"));
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
        qunsetenv("LANG");
        QCOMPARE(Language::systemLocaleName(), QString("C"));
        const char *names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
        for (int i = 0; i < 3; ++i) {
            if (!saved[i].isNull())
                qputenv(names[i], saved[i]);
        }
    }
#endif

    void englishIsBuiltIn()
    {
        QVERIFY(Language::install(qApp, "en", &m_installed));
        QCOMPARE(QCoreApplication::translate("MainWindow", "确定"), QString("OK"));
        QCOMPARE(QCoreApplication::translate("SerialPanel", "打开串口"), QString("Open port"));
        // Qt's own dialogs follow when Qt's translations are installed.
        uninstall();
        QVERIFY(Language::install(qApp, "zh", &m_installed) || m_installed.isEmpty());
        QCOMPARE(QCoreApplication::translate("MainWindow", "确定"), QString::fromUtf8("确定"));
        if (QFile::exists(
                QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
            QCOMPARE(
                QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
    }

    // The system's reason for a failed file operation comes in the
    // interface's language where Qt's translations have it.
    void fileErrorsFollowTheLanguage()
    {
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QSKIP("no /dev/full here");
        QVERIFY(full.write(QByteArray(64, 'x')) < 0);
        QVERIFY(Language::install(qApp, "en", &m_installed));
        QCOMPARE(FileErrors::of(full), QString("No space left on device"));
        uninstall();
        QVERIFY(Language::install(qApp, "zh", &m_installed));
        if (!QFile::exists(
                QLibraryInfo::location(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
            QSKIP("Qt's Chinese translation is not installed");
        QCOMPARE(FileErrors::of(full), QString::fromUtf8("设备中已没有剩余空间"));
        QCOMPARE(FileErrors::text("File too large"), QString("File too large")); // none: as given
    }

    // The built-in tutorial page has an English twin, all in English.
    void tutorialPage()
    {
        if (TutorialTab::tutorialPageUrl() != QUrl("qrc:/tutorial/index.html"))
            QSKIP("built with another tutorial page");
        QVERIFY(Language::install(qApp, "en", &m_installed));
        const QUrl page = TutorialTab::tutorialPageUrl();
        QCOMPARE(page, QUrl("qrc:/tutorial/index.en.html"));
        QFile file(":" + page.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains("<html lang=\"en\">"));
        const auto chinese
            = QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")).match(html);
        QVERIFY2(!chinese.hasMatch(), qPrintable(html.mid(chinese.capturedStart() - 40, 80)));
    }

    // What goes to a modem, a board or a file stays the same in English.
    void deviceTextsIgnoreTheLanguage()
    {
        QVERIFY(Language::install(qApp, "en", &m_installed));
        GsmTab gsm;
        QCOMPARE(gsm.findChild<QLineEdit *>("gsm_numEdit")->text(), QString("112"));
        QCOMPARE(gsm.findChild<QLineEdit *>("gsm_smsnum")->text(), QString("1"));
        QCOMPARE(gsm.findChild<QPlainTextEdit *>("gsm_smstextEdit")->toPlainText(),
            QString("hello world!"));
        for (const AtEntry &e : atCatalogue())
            QVERIFY2(e.command.startsWith("AT") && e.command.endsWith('\r'), e.button);
        // The sample answers are the modem's words; the explanations are ours.
        QCOMPARE(atCatalogue().first().info.sampleText(),
            QString("+CNUM: \"\",\"150xxxxxxxx\",129,7,4\r\n\r\nOK"));
        QVERIFY(atCatalogue().first().info.titleText().contains("Own number"));

        // Updates replace the installed files by their names, and the script
        // is run by the command interpreter.
        QCOMPARE(
            UpdateFiles::localName("main.exe"), QString::fromUtf8("Marlune多功能调试助手.exe"));
        QCOMPARE(UpdateFiles::localName("specificationV1.0.pdf"),
            QString::fromUtf8("多功能调试助手V1.0.pdf"));
        UpdateScript script(UpdateScript::Flavour::WindowsBatch);
        const QString batch = script.batchText("a.vbs", "a.bat");
        QVERIFY(
            batch.contains(QString::fromUtf8("echo 欢迎使用Marlune多功能调试助手，正在升级中...")));
        QVERIFY(batch.contains(QString::fromUtf8("已升级为V1.1.5版本.\r\ntimeout /t 1 >nul")));
    }
};

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(tutorial);
    QApplication app(argc, argv);
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_language.moc"

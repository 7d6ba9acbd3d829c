#include "TutorialTab.h"
#include "TutorialView.h"
#include "WebProfile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

// Stands in for the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void openUrl(const QUrl &url) { urls.append(url); }
};

class TestTutorialTab : public QObject {
    Q_OBJECT
private:
    UrlCatcher m_browser;
    QTemporaryDir m_dir;

    QVariant evaluate(TutorialView *view, const QString &script)
    {
        QVariant result;
        bool done = false;
        view->page()->runJavaScript(script, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            qWarning("no answer from the page");
        return result;
    }

private slots:
    void initTestCase()
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, &m_browser, "openUrl");
        QFile page(m_dir.filePath("page.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>tutorial test</title></head><body style='margin:0'>"
                   "<a id='big' href='http://example.invalid/forum.php?mod=view'"
                   " style='display:block;width:400px;height:200px;background:#ccc'>big</a>"
                   "<a id='plain' href='https://example.invalid/plain'>plain</a>"
                   "<a id='blank' target='_blank' href='https://example.invalid/blank'>blank</a>"
                   "<a id='relative' href='other.html'>relative</a>"
                   "<form id='form' action='https://example.invalid/post'></form>"
                   "</body></html>");
    }

    void linksGoToTheBrowser_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("script click")
            << "document.getElementById('plain').click()" << QUrl("https://example.invalid/plain");
        QTest::newRow("new window")
            << "document.getElementById('blank').click()" << QUrl("https://example.invalid/blank");
        QTest::newRow("relative link") << "document.getElementById('relative').click()"
                                       << QUrl::fromLocalFile(m_dir.filePath("other.html"));
        QTest::newRow("mouse click")
            << "mouse" << QUrl("http://example.invalid/forum.php?mod=view");
    }
    void linksGoToTheBrowser()
    {
        QFETCH(QString, how);
        QFETCH(QUrl, expected);
        m_browser.urls.clear();
        const QUrl pageUrl = QUrl::fromLocalFile(m_dir.filePath("page.html"));
        TutorialTab tab(pageUrl);
        tab.resize(840, 590);
        tab.show();
        auto *view = tab.findChild<TutorialView *>("tutorial_webView");
        QVERIFY(view);
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 60000);
        QCOMPARE(loaded.at(0).at(0).toBool(), true);

        if (how == "mouse") {
            QWidget *target = view->focusProxy() ? view->focusProxy() : view;
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(100, 100));
        } else {
            evaluate(view, how);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.urls.size(), 1, 20000);
        QCOMPARE(m_browser.urls.at(0), expected);

        // The view stays on its page.
        QTest::qWait(300);
        QCOMPARE(view->url(), pageUrl);
        QCOMPARE(evaluate(view, "document.title").toString(), QString("tutorial test"));
        QCOMPARE(m_browser.urls.size(), 1);
    }

    // Neither a form nor a script takes the view away, and neither reaches
    // the browser.
    void pageCannotNavigateItself()
    {
        m_browser.urls.clear();
        const QUrl pageUrl = QUrl::fromLocalFile(m_dir.filePath("page.html"));
        TutorialTab tab(pageUrl);
        tab.show();
        auto *view = tab.findChild<TutorialView *>("tutorial_webView");
        QVERIFY(view);
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 60000);
        evaluate(view, "document.getElementById('form').submit()");
        evaluate(view, "location.href = 'https://example.invalid/script'");
        QTest::qWait(500);
        QCOMPARE(view->url(), pageUrl);
        QCOMPARE(evaluate(view, "document.title").toString(), QString("tutorial test"));
        QVERIFY(m_browser.urls.isEmpty());
    }

    void shippedPage()
    {
        m_browser.urls.clear();
        TutorialTab tab;
        QCOMPARE(TutorialTab::tutorialPageUrl(), QUrl("qrc:/tutorial/index.html"));
        // Nothing of the web engine until the page is looked at.
        QVERIFY(!tab.findChild<TutorialView *>());
        tab.show();
        auto *view = tab.findChild<TutorialView *>("tutorial_webView");
        QVERIFY(view);
        QSignalSpy loaded(view, &QWebEngineView::loadFinished);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 60000);
        QCOMPARE(loaded.at(0).at(0).toBool(), true);
        QCOMPARE(view->title(), QString::fromUtf8("Marlune多功能调试助手 使用教程"));
        // A section for each tool.
        QCOMPARE(evaluate(view, "document.querySelectorAll('section h2').length").toInt(), 6);
        evaluate(view, "document.querySelector('a[href^=\"https://doc.qt.io\"]').click()");
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.urls.size(), 1, 20000);
        QCOMPARE(m_browser.urls.at(0).host(), QString("doc.qt.io"));
        QCOMPARE(view->url(), QUrl("qrc:/tutorial/index.html"));
    }

    // Chromium ends the process when it starts as root with its sandbox on:
    // the views ask first.
    void webEngineBlocker_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<bool>("variable");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("user") << false << false << QString() << QStringList() << false;
        QTest::newRow("root") << true << false << QString() << QStringList() << true;
        QTest::newRow("root, variable") << true << true << QString() << QStringList() << false;
        QTest::newRow("root, flag") << true << false << QString("--foo --no-sandbox")
                                    << QStringList() << false;
        QTest::newRow("root, other flag") << true << false << QString("--no-sandboxes")
                                          << QStringList() << true;
        QTest::newRow("root, argument") << true << false << QString()
                                        << QStringList{"marlune", "--no-sandbox"} << false;
    }
    void webEngineBlocker()
    {
        QFETCH(bool, root);
        QFETCH(bool, variable);
        QFETCH(QString, flags);
        QFETCH(QStringList, arguments);
        QFETCH(bool, blocked);
        const QString reason = web_engine_blocker(root, variable, flags, arguments);
        QCOMPARE(!reason.isEmpty(), blocked);
        if (blocked)
            QVERIFY(reason.contains("QTWEBENGINE_DISABLE_SANDBOX=1"));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestTutorialTab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tutorialtab.moc"

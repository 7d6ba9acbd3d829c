#include "MainWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void windowShape()
    {
        // No settings file: the form's own state.
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        MainWindow w;
        w.setWindowTitle(MainWindow::appTitle());
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Marlune多功能调试助手V1.1.5"));
        QCOMPARE(w.size(), QSize(840, 620));
        QCOMPARE(w.minimumSize(), QSize(840, 620));
        QCOMPARE(w.maximumSize(), QSize(840, 620));
        QVERIFY(!w.windowIcon().isNull());

        auto *tabs = w.findChild<QTabWidget *>("tabWidget_main");
        QVERIFY(tabs);
        QVERIFY(tabs->isMovable());
        QCOMPARE(tabs->focusPolicy(), Qt::NoFocus);
        const QStringList names{"uart_tab", "car_tab", "gsm_tab", "gps_tab", "net_tab", "tab"};
        const QStringList texts = QString::fromUtf8(
            "串口调试助手|智能车助手|GSM调试助手|GPS定位系统|网络调试助手|教程").split('|');
        QCOMPARE(tabs->count(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(tabs->widget(i)->objectName(), names.at(i));
            QCOMPARE(tabs->tabText(i), texts.at(i));
        }
        QCOMPARE(tabs->currentIndex(), 1);
    }

    // Each widget of every page and sub-page, as the window shows it, lies
    // inside the widget that holds it: nothing runs past a page's edge.
    void everyWidgetInsideItsPage()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList outside;
        const std::function<void(QWidget *)> check = [&](QWidget *parent) {
            // Scroll areas show part of what they hold, by design.
            if (qobject_cast<QAbstractScrollArea *>(parent))
                return;
            for (QWidget *child : parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child->isWindow() || !child->isVisibleTo(&w))
                    continue;
                if (!parent->rect().contains(child->geometry()))
                    outside << QString("%1 in %2: %3,%4 %5x%6 in %7x%8")
                                   .arg(child->objectName(), parent->objectName())
                                   .arg(child->x()).arg(child->y())
                                   .arg(child->width()).arg(child->height())
                                   .arg(parent->width()).arg(parent->height());
                check(child);
            }
        };
        const std::function<void(QWidget *)> eachPage = [&](QWidget *root) {
            const auto subTabs = root->findChildren<QTabWidget *>();
            if (subTabs.isEmpty()) {
                check(root);
                return;
            }
            QTabWidget *t = subTabs.first();
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                QCoreApplication::processEvents();
                check(root);
            }
        };
        auto *tabs = w.findChild<QTabWidget *>("tabWidget_main");
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            eachPage(tabs->widget(i));
        }
        outside.removeDuplicates();
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    }
};

int main(int argc, char *argv[])
{
    // The window holds web views; they share GL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_mainwindow.moc"

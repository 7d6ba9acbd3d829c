#include "Language.h"
#include "MainWindow.h"
#include "TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

// The window in each language, page by page: every text shown whole, and
// in English no Chinese text left on the screen.
class TestTranslatedForms : public QObject {
    Q_OBJECT

    // The port boxes list whatever the system has.
    const QStringList m_skip {"uart_portBox", "car_portBox", "gsm_portBox", "gps_portBox"};

    // Every shown text of the kinds the user reads, with its widget's name.
    static QStringList shownTexts(QWidget *root)
    {
        QStringList texts;
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(root))
                continue;
            const QString name = w->objectName() + ": ";
            if (auto *l = qobject_cast<QLabel *>(w))
                texts << name + l->text();
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                texts << name + b->text() + " " + b->toolTip();
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                texts << name + g->title();
            else if (auto *c = qobject_cast<QComboBox *>(w))
                for (int i = 0; i < c->count(); ++i)
                    texts << name + c->itemText(i);
            else if (auto *t = qobject_cast<QTabBar *>(w))
                for (int i = 0; i < t->count(); ++i)
                    texts << name + t->tabText(i);
        }
        return texts;
    }

private slots:
    void everyPage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("Chinese") << "zh";
        QTest::newRow("English") << "en";
    }
    void everyPage()
    {
        QFETCH(QString, lang);
        QList<QTranslator *> installed;
        QVERIFY(Language::install(qApp, lang, &installed) || lang == "zh");
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));

        QSet<QString> clipped, chinese;
        {
            MainWindow w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
            // Each page of each tab widget, the outer ones first.
            const auto tabWidgets = w.findChildren<QTabWidget *>();
            for (QTabWidget *tabs : tabWidgets) {
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    // Pages inside a page show their first page.
                    for (QTabWidget *inner : tabs->widget(i)->findChildren<QTabWidget *>())
                        inner->setCurrentIndex(0);
                    QCoreApplication::processEvents();
                    for (const QString &c : clippedTexts(&w, m_skip))
                        clipped << c;
                    if (lang == "en") {
                        for (const QString &t : shownTexts(&w)) {
                            if (han.match(t.section(": ", 1)).hasMatch())
                                chinese << t;
                        }
                    }
                }
            }
        }
        for (QTranslator *t : qAsConst(installed)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        // One line each: a long failure message would be cut short.
        QStringList c = clipped.values();
        c.sort();
        for (const QString &t : qAsConst(c))
            qWarning("cut off: %s", qPrintable(t));
        QStringList z = chinese.values();
        z.sort();
        for (const QString &t : qAsConst(z))
            qWarning("not translated: %s", qPrintable(t));
        QVERIFY2(c.isEmpty(), "texts cut off, see above");
        QVERIFY2(z.isEmpty(), "texts not translated, see above");
    }
};

int main(int argc, char *argv[])
{
    // The window holds web views; they share GL contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestTranslatedForms test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translatedforms.moc"

#include "Language.h"
#include "MainWindow.h"
#include "TextFit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTime>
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

    // Line edits that start with a text (channel names, numbers) show it
    // whole: the room is the style's contents rectangle less the edit's own
    // two-pixel margins.
    static QStringList clippedEdits(QWidget *root)
    {
        QStringList clipped;
        for (QLineEdit *e : root->findChildren<QLineEdit *>()) {
            if (!e->isVisibleTo(root) || e->text().isEmpty()
                || qobject_cast<QComboBox *>(e->parentWidget())
                || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
                continue;
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.lineWidth = e->hasFrame()
                ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e)
                : 0;
            const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
            const QMargins m = e->textMargins();
            const int room = r.width() - m.left() - m.right() - 2 * 2;
            const int need = e->fontMetrics().horizontalAdvance(e->text());
            if (need > room)
                clipped << QStringLiteral("%1 \"%2\": room %3, needs %4")
                               .arg(e->objectName(), e->text())
                               .arg(room)
                               .arg(need);
        }
        return clipped;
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
            // The tabs' source windows count as shown.
            const auto dialogs
                = w.findChildren<QDialog *>(QRegularExpression(QStringLiteral("_link_dialog$")));
            for (QDialog *d : dialogs)
                d->show();
            const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
            // Each page of each stack (tab pages, the GPS source pages...),
            // with the pages around it turned to show it.
            const auto stacks = w.findChildren<QStackedWidget *>();
            for (QStackedWidget *stack : stacks) {
                for (QWidget *child = stack, *p = stack->parentWidget(); p;
                     child = p, p = p->parentWidget()) {
                    if (auto *outer = qobject_cast<QStackedWidget *>(p))
                        outer->setCurrentWidget(child);
                }
                for (int i = 0; i < stack->count(); ++i) {
                    stack->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    // MARLUNE_FORM_SHOTS=DIR keeps a picture of each page to look at.
                    if (qEnvironmentVariableIsSet("MARLUNE_FORM_SHOTS")) {
                        QWidget *shown = stack->window();
                        shown->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                               .arg(qEnvironmentVariable("MARLUNE_FORM_SHOTS"),
                                                   lang, stack->parentWidget()->objectName())
                                               .arg(i));
                    }
                    for (const QString &c : clippedTexts(&w, m_skip) + clippedEdits(&w))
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
        // Texts the tabs set later (a port opened, a server listening, a
        // fix, CCD statistics), each on its widget, the longest cases.
        {
            MainWindow w;
            w.show();
            const auto tr = [](const char *context, const char *text) {
                return QCoreApplication::translate(context, text);
            };
            const QList<QPair<const char *, QString>> later {
                {"uart_OpenCloseButton", tr("SerialPanel", "关闭串口")},
                {"car_OpenCloseButton", tr("CarTab", "关闭串口")},
                {"gsm_OpenCloseButton", tr("SerialPanel", "关闭串口")},
                {"openCloseButton_gps", tr("SerialPanel", "关闭串口")},
                {"uart_sendButton_cycle", tr("TerminalTab", "停止")},
                {"gps_tcp_server_link", tr("GpsTab", "停止")},
                {"tcp_server_link", tr("NetTab", "停止")},
                {"tcp_client_link", tr("NetTab", "断开")},
                {"udp_link", tr("NetTab", "断开")},
                {"label_gps_location", tr("GpsParser", "未定位")},
                {"label_lgps_high", "-8848.8" + tr("GpsParser", "米")},
                {"label_gps_utc_data",
                    QDate(2026, 12, 31).toString(tr("GpsParser", "yyyy年MM月dd日"))},
                {"label_gps_utc_time",
                    QTime(23, 59, 59, 999).toString(tr("GpsParser", "hh时mm分ss.zzz秒"))},
                {"car_ccd_gray1_max", tr("CarTab", "最大灰度值：%1").arg(255)},
                {"car_ccd_gray1_min", tr("CarTab", "最小灰度值：%1").arg(255)},
                {"car_ccd_gray1_ave", tr("CarTab", "平均灰度值：%1").arg(255)},
                {"car_ccd_maxdiff1", tr("CarTab", "最大差分值：%1").arg(255)},
            };
            for (const auto &l : later) {
                QWidget *target = w.findChild<QWidget *>(l.first);
                QVERIFY2(target, l.first);
                if (auto *label = qobject_cast<QLabel *>(target))
                    label->setText(l.second);
                else
                    qobject_cast<QAbstractButton *>(target)->setText(l.second);
                // Shown as the user sees it: the page it is on in front.
                for (QWidget *child = target, *p = target->parentWidget(); p;
                     child = p, p = p->parentWidget()) {
                    if (auto *outer = qobject_cast<QStackedWidget *>(p))
                        outer->setCurrentWidget(child);
                }
                QCoreApplication::processEvents();
                for (const QString &c : clippedTexts(target->parentWidget(), m_skip))
                    if (c.startsWith(QLatin1String(l.first) + ' '))
                        clipped << c;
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

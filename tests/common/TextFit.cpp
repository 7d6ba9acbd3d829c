#include "TextFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QWidget>

namespace {

QString fault(QWidget *w, const QString &text, const QSize &room, const QSize &need)
{
    return QStringLiteral("%1 \"%2\": room %3x%4, needs %5x%6")
        .arg(w->objectName(), text)
        .arg(room.width())
        .arg(room.height())
        .arg(need.width())
        .arg(need.height());
}

// Width: the text's advance; height: its ink, which is what gets cut.
QSize textNeed(const QWidget *w, const QString &text)
{
    const QFontMetrics fm(w->font());
    return {fm.horizontalAdvance(text), fm.tightBoundingRect(text).height()};
}

bool fits(const QSize &room, const QSize &need)
{
    return need.width() <= room.width() && need.height() <= room.height();
}

void checkComboBox(QComboBox *box, QStringList &clipped)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(
        QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        const QSize need = textNeed(box, text);
        if (!fits(field.size(), need))
            clipped << fault(box, text, field.size(), need);
    }
}

// The style places the title inside the box's rectangle; what sticks out of
// it is cut off.
void checkGroupBox(QGroupBox *box, QStringList &clipped)
{
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.textAlignment = box->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        opt.features |= QStyleOptionFrame::Flat;
    QRect title
        = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    if (box->isCheckable())
        title = title.united(box->style()->subControlRect(
            QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, box));
    if (!box->rect().contains(title))
        clipped << fault(box, box->title(), box->size(), title.size() + QSize(title.x(), 0));
}

// A tab bar shows its texts whole as long as every tab fits in the bar
// (otherwise it scrolls or elides them).
void checkTabBar(QTabBar *bar, QStringList &clipped)
{
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        const int need = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
        if (tab.right() >= bar->width() || tab.width() < need)
            clipped << fault(
                bar, bar->tabText(i), bar->size(), QSize(tab.right() + 1, tab.height()));
    }
}

} // namespace

QStringList clippedTexts(QWidget *root, const QStringList &skip)
{
    QStringList clipped;
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisibleTo(root) || skip.contains(w->objectName()))
            continue;
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            checkComboBox(box, clipped);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            checkGroupBox(group, clipped);
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            checkTabBar(bar, clipped);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty() || label->wordWrap())
                continue;
            // The text's advance, or its ink where that ends sooner: a
            // closing full-width colon may reach into the next widget with
            // its blank half. (Ink a pixel past the advance, as a final "k"
            // has, is what every label in a layout gets.)
            const QFontMetrics fm(label->font());
            const int text = qMin(fm.horizontalAdvance(label->text()),
                fm.tightBoundingRect(label->text()).right() + 1);
            const QSize need(text + 2 * label->margin() + qMax(label->indent(), 0),
                textNeed(label, label->text()).height());
            if (!fits(label->contentsRect().size(), need))
                clipped << fault(label, label->text(), label->contentsRect().size(), need);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            QSize need = textNeed(button, button->text());
            if (qobject_cast<QPushButton *>(button)) {
                // The label is drawn centred inside the frame; the text needs
                // the frame plus a little air on each side. (The style's
                // button margin is what the size hint asks for where there is
                // room, not what it takes to read the text.)
                const QStyle *st = button->style();
                need.rwidth()
                    += 2 * (st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button) + 2);
            } else {
                // Check and radio buttons: indicator, spacing and text.
                need.setWidth(button->minimumSizeHint().width());
            }
            if (!fits(button->size(), need))
                clipped << fault(button, button->text(), button->size(), need);
        }
    }
    return clipped;
}

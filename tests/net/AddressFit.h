#pragma once

#include "CIPLineEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>

// The address editors under root, each brought on screen by choosing the
// tab pages it sits on, whose fields cannot show a whole octet: a field
// needs the widest three digits plus the line edit's own margins (2 px a
// side) and a pixel for the cursor, or the digits scroll out of sight. An
// editor cut off by its parent counts as well.
inline QStringList clippedAddressFields(QWidget *root)
{
    QStringList out;
    const auto editors = root->findChildren<CIPLineEdit *>();
    for (CIPLineEdit *editor : editors) {
        for (QWidget *w = editor; w && w != root; w = w->parentWidget()) {
            QWidget *stack = w->parentWidget();
            auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
            if (tabs && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
        }
        QApplication::processEvents();
        if (!editor->isVisibleTo(root)) {
            out << editor->objectName() + ": not shown";
            continue;
        }
        editor->setText(QStringLiteral("192.168.100.200"));
        if (!editor->parentWidget()->rect().contains(editor->geometry()))
            out << editor->objectName() + ": cut off by its parent";
        const auto fields = editor->findChildren<QLineEdit *>();
        for (QLineEdit *field : fields) {
            const QFontMetrics fm(field->font());
            int need = 0;
            for (char d = '0'; d <= '9'; ++d)
                need = qMax(need, fm.horizontalAdvance(QString(3, QLatin1Char(d))));
            need += 2 * 2 + 1;
            if (field->width() < need)
                out << QStringLiteral("%1.%2 \"%3\": %4 px, needs %5")
                           .arg(editor->objectName(), field->objectName(), field->text())
                           .arg(field->width())
                           .arg(need);
        }
    }
    return out;
}

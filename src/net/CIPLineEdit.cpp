#include "CIPLineEdit.h"

#include "Dialogs.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
const char kIndexProperty[] = "index";
}

CIPLineEdit::CIPLineEdit(QWidget *parent) : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    m_pLED_IP1 = makeField(1);
    m_LbDot1 = makeDot(1);
    m_pLED_IP2 = makeField(2);
    m_LbDot2 = makeDot(2);
    m_pLED_IP3 = makeField(3);
    m_LbDot3 = makeDot(3);
    m_pLED_IP4 = makeField(4);
    for (QWidget *w : {static_cast<QWidget *>(m_pLED_IP1), static_cast<QWidget *>(m_LbDot1),
             static_cast<QWidget *>(m_pLED_IP2), static_cast<QWidget *>(m_LbDot2),
             static_cast<QWidget *>(m_pLED_IP3), static_cast<QWidget *>(m_LbDot3),
             static_cast<QWidget *>(m_pLED_IP4)})
        layout->addWidget(w);

    m_pLED_IP1->setFocus();
    m_pCurrentLED = m_pLED_IP1;

    // Connected last so that the initial texts do not run the range checks.
    connect(m_pLED_IP1, &QLineEdit::textChanged, this, &CIPLineEdit::slotLED1EditChange);
    connect(m_pLED_IP2, &QLineEdit::textChanged, this, &CIPLineEdit::slotLED2EditChange);
    connect(m_pLED_IP3, &QLineEdit::textChanged, this, &CIPLineEdit::slotLED3EditChange);
    connect(m_pLED_IP4, &QLineEdit::textChanged, this, &CIPLineEdit::slotLED4EditChange);
}

QLineEdit *CIPLineEdit::makeField(int index)
{
    auto *edit = new QLineEdit(this);
    edit->setFrame(false);
    edit->setTextMargins(0, 0, 0, 0);
    fitField(edit);
    edit->setAlignment(Qt::AlignHCenter);
    edit->setObjectName(QStringLiteral("m_pLED_IP%1").arg(index));
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,3}$")), edit));
    edit->setProperty(kIndexProperty, index);
    edit->installEventFilter(this);
    edit->setText(QStringLiteral("1"));
    return edit;
}

void CIPLineEdit::fitField(QLineEdit *field)
{
    // The widest three digits, the line edit's own margins (2 px a side) and
    // the cursor: not a pixel more, or four of them overflow the 121 px box.
    QFontMetrics fm(field->font());
    int digits = 0;
    for (char d = '0'; d <= '9'; ++d)
        digits = qMax(digits, fm.horizontalAdvance(QString(3, QLatin1Char(d))));
    field->setMinimumWidth(digits + 2 * 2 + 1);
}

void CIPLineEdit::changeEvent(QEvent *event)
{
    // The window sets its font after the editor is built; fields as wide
    // as at the old font would not fit the box and cover its frame.
    if (event->type() == QEvent::FontChange) {
        for (int i = 1; i <= 4; ++i)
            fitField(field(i));
    }
    QFrame::changeEvent(event);
}

QLabel *CIPLineEdit::makeDot(int index)
{
    auto *dot = new QLabel(this);
    dot->setScaledContents(true);
    dot->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    dot->setMargin(0);
    dot->setObjectName(QStringLiteral("m_LbDot%1").arg(index));
    dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    dot->setText(QStringLiteral("."));
    return dot;
}

QLineEdit *CIPLineEdit::field(int index) const
{
    switch (index) {
    case 1:
        return m_pLED_IP1;
    case 2:
        return m_pLED_IP2;
    case 3:
        return m_pLED_IP3;
    case 4:
        return m_pLED_IP4;
    default:
        return nullptr;
    }
}

QString CIPLineEdit::text() const
{
    QStringList parts;
    for (int i = 1; i <= 4; ++i)
        parts << QString::number(field(i)->text().toInt());
    return parts.join(QLatin1Char('.'));
}

void CIPLineEdit::setText(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        // As if typed: what the field would refuse from the keyboard (a stored
        // address may be damaged) leaves the field as it was.
        QLineEdit *edit = field(i + 1);
        QString part = parts.at(i);
        int pos = 0;
        if (edit->validator()->validate(part, pos) != QValidator::Invalid)
            edit->setText(part);
    }
}

void CIPLineEdit::setFieldsEnabled(bool enabled)
{
    for (int i = 1; i <= 4; ++i)
        field(i)->setEnabled(enabled);
    m_LbDot1->setEnabled(enabled);
    m_LbDot2->setEnabled(enabled);
    m_LbDot3->setEnabled(enabled);
}

void CIPLineEdit::slotLED1EditChange(const QString &text)
{
    fieldChanged(1, text);
}

void CIPLineEdit::slotLED2EditChange(const QString &text)
{
    fieldChanged(2, text);
}

void CIPLineEdit::slotLED3EditChange(const QString &text)
{
    fieldChanged(3, text);
}

void CIPLineEdit::slotLED4EditChange(const QString &text)
{
    fieldChanged(4, text);
}

void CIPLineEdit::moveTo(QLineEdit *next)
{
    next->setFocus();
    next->selectAll();
    m_pCurrentLED = next;
}

void CIPLineEdit::fieldChanged(int index, const QString &text)
{
    if (index < 4 && text.size() == 3)
        moveTo(field(index + 1));

    const int maximum = index == 1 ? 223 : 255;
    if (text.toInt() <= maximum)
        return;
    Dialogs::information(
        this, tr("提示"), tr("%1不是有效项，请指定 1-%2之间的值.").arg(text).arg(maximum));
    // The notice does not block, so the field is corrected right away.
    field(index)->setText(QString::number(maximum));
}

bool CIPLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || edit->parent() != this || !edit->property(kIndexProperty).isValid())
        return QFrame::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Period && key->key() != Qt::Key_Tab)
            return QFrame::eventFilter(watched, event);
        if (!m_pCurrentLED->text().isEmpty()) {
            const int index = m_pCurrentLED->property(kIndexProperty).toInt();
            if (index < 4)
                moveTo(field(index + 1));
        }
        return true; // neither key reaches the field or the focus chain
    }
    if (event->type() == QEvent::MouseButtonPress)
        m_pCurrentLED = edit;
    return QFrame::eventFilter(watched, event);
}

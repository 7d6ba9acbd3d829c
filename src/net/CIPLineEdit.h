#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

// A compact dotted-decimal IPv4 editor: four digit fields and three dots in
// one frame. Typing moves on from a full field, "." and Tab jump to the next
// field, and each field is held to its maximum (223 for the first, 255 for
// the others).
class CIPLineEdit : public QFrame {
    Q_OBJECT
public:
    explicit CIPLineEdit(QWidget *parent = nullptr);

    // The four fields as decimal numbers joined by "." (an empty field is 0).
    QString text() const;
    // Puts the first four "."-separated parts into the fields, as if typed.
    void setText(const QString &address);
    // Enables or disables the fields and dots; the frame stays as it is.
    void setFieldsEnabled(bool enabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void slotLED1EditChange(const QString &text);
    void slotLED2EditChange(const QString &text);
    void slotLED3EditChange(const QString &text);
    void slotLED4EditChange(const QString &text);

private:
    QLineEdit *makeField(int index);
    static void fitField(QLineEdit *field);
    QLabel *makeDot(int index);
    void fieldChanged(int index, const QString &text);
    void moveTo(QLineEdit *field);
    QLineEdit *field(int index) const;

    QLineEdit *m_pLED_IP1;
    QLineEdit *m_pLED_IP2;
    QLineEdit *m_pLED_IP3;
    QLineEdit *m_pLED_IP4;
    QLabel *m_LbDot1;
    QLabel *m_LbDot2;
    QLabel *m_LbDot3;
    QLineEdit *m_pCurrentLED;
};

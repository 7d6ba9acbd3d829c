#pragma once

#include "Dialogs.h"

#include <QList>
#include <QStringList>

// Answers every message box and file dialog while it lives, and records
// what was asked. Questions and file dialogs take the queued answers in
// order (a question: non-empty means "确定"); without one they are
// cancelled.
class DialogRecorder
{
public:
    DialogRecorder();
    ~DialogRecorder();

    void queueAnswer(const QString &answer) { m_answers.append(answer); }

    const QList<Dialogs::Request> &requests() const { return m_requests; }
    QStringList texts() const;
    void clear() { m_requests.clear(); }

private:
    QList<Dialogs::Request> m_requests;
    QStringList m_answers;
};

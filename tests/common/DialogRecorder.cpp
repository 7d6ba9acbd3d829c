/*
 * Sends every dialog request through this object while it lives, recording each request and
 * handing out queued answers in order.
 */
#include "DialogRecorder.h"

DialogRecorder::DialogRecorder()
{
    Dialogs::setResponder([this](const Dialogs::Request &r) {
        m_requests.append(r);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
}

DialogRecorder::~DialogRecorder()
{
    // Removes the lambda that captures this, so no dialog reaches the recorder once it is gone.
    Dialogs::setResponder({});
}

QStringList DialogRecorder::texts() const
{
    QStringList out;
    for (const auto &r : m_requests)
        out << r.text;
    return out;
}

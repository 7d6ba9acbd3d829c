#pragma once

#include "ReceiveBacklog.h"

#include <QObject>
#include <QTimer>

class QPlainTextEdit;
class QTextCursor;
class QTextDocument;
class QTextEdit;

// Drives the terminal's receive view: received text is gathered and shown a
// few times a second in one insert, within the backlog's limits, so the view
// stays fast whatever the data rate.
class ReceiveView : public QObject {
    Q_OBJECT
public:
    // How long received text may wait before it is shown.
    static constexpr int kFlushMs = 50;

    explicit ReceiveView(QPlainTextEdit *edit,
        const ReceiveBacklog::Limits &limits = ReceiveBacklog::kDefaultLimits);
    // The same for a rich-text view (a text browser); text goes in as plain
    // text, never as markup.
    explicit ReceiveView(
        QTextEdit *edit, const ReceiveBacklog::Limits &limits = ReceiveBacklog::kDefaultLimits);

    // Received text, shown at the end of the view.
    void appendReceived(const QString &text);
    // Whole lines (each ending in a line break) at the end of the view,
    // starting on a line of their own.
    void appendLines(const QString &lines);
    void appendLine(const QString &line) { appendLines(line + QLatin1Char('\n')); }
    // Text inserted at the view's cursor now (echo of sent data), after
    // everything received before it; the cursor then moves to the end.
    void insertAtCursor(const QString &text);
    void clear();
    // Shows what is waiting now.
    void flush();

    const ReceiveBacklog::Limits &limits() const { return m_backlog.limits(); }

private:
    void setUp();
    void trimHead();
    QTextDocument *document() const;
    QTextCursor cursor() const;
    void setCursor(const QTextCursor &cursor);

    QPlainTextEdit *m_plain = nullptr;
    QTextEdit *m_rich = nullptr;
    ReceiveBacklog m_backlog;
    QTimer m_flushTimer;
};

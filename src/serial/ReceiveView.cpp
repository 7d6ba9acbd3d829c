#include "ReceiveView.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

ReceiveView::ReceiveView(QPlainTextEdit *edit, const ReceiveBacklog::Limits &limits)
    : QObject(edit), m_plain(edit), m_backlog(limits)
{
    setUp();
}

ReceiveView::ReceiveView(QTextEdit *edit, const ReceiveBacklog::Limits &limits)
    : QObject(edit), m_rich(edit), m_backlog(limits)
{
    setUp();
}

QTextDocument *ReceiveView::document() const
{
    return m_plain ? m_plain->document() : m_rich->document();
}

QTextCursor ReceiveView::cursor() const
{
    return m_plain ? m_plain->textCursor() : m_rich->textCursor();
}

void ReceiveView::setCursor(const QTextCursor &cursor)
{
    if (m_plain)
        m_plain->setTextCursor(cursor);
    else
        m_rich->setTextCursor(cursor);
}

void ReceiveView::setUp()
{
    // A read-only log needs no undo history, which would grow without bound.
    document()->setUndoRedoEnabled(false);
    document()->setMaximumBlockCount(m_backlog.limits().maxLines);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushMs);
    connect(&m_flushTimer, &QTimer::timeout, this, &ReceiveView::flush);
}

void ReceiveView::appendReceived(const QString &text)
{
    if (text.isEmpty())
        return;
    m_backlog.append(text);
    if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void ReceiveView::appendLines(const QString &lines)
{
    if (lines.isEmpty())
        return;
    if (m_backlog.column() > 0)
        m_backlog.append(QStringLiteral("\n"));
    appendReceived(lines);
}

void ReceiveView::flush()
{
    m_flushTimer.stop();
    if (m_backlog.isEmpty())
        return;
    const ReceiveBacklog::Batch batch = m_backlog.take();
    QTextCursor cursor = this->cursor();
    if (batch.replaceView) {
        cursor.select(QTextCursor::Document);
    } else {
        cursor.clearSelection();
        cursor.movePosition(QTextCursor::End);
    }
    cursor.insertText(batch.text);
    cursor.movePosition(QTextCursor::End);
    setCursor(cursor);
    trimHead();
}

void ReceiveView::insertAtCursor(const QString &text)
{
    flush();
    if (text.isEmpty())
        return;
    QTextCursor cursor = this->cursor();
    // Cut the text to the same limits as received text.
    ReceiveBacklog shaped(m_backlog.limits());
    shaped.setColumn(cursor.positionInBlock());
    shaped.append(text);
    cursor.insertText(shaped.take().text);
    cursor.movePosition(QTextCursor::End);
    setCursor(cursor);
    trimHead();
}

void ReceiveView::clear()
{
    m_flushTimer.stop();
    m_backlog.clear();
    if (m_plain)
        m_plain->clear();
    else
        m_rich->clear();
}

// Keeps the newest maxChars characters, dropping whole lines from the top.
void ReceiveView::trimHead()
{
    QTextDocument *doc = document();
    const int excess = doc->characterCount() - m_backlog.limits().maxChars;
    if (excess > 0) {
        const QTextBlock first = doc->findBlock(excess);
        const QTextBlock next = first.next();
        QTextCursor cut(doc);
        cut.setPosition(next.isValid() ? next.position() : excess, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    m_backlog.setColumn(doc->lastBlock().length() - 1);
}

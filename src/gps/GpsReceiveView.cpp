#include "GpsReceiveView.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

GpsReceiveView::GpsReceiveView(QPlainTextEdit *view, int maxCharacters)
    : m_view(view), m_maxCharacters(maxCharacters)
{
    m_view->document()->setUndoRedoEnabled(false);
}

int GpsReceiveView::length(const Paragraph &paragraph)
{
    int n = 1; // the paragraph's end
    for (const Part &part : paragraph)
        n += part.text.size();
    return n;
}

void GpsReceiveView::append(const Paragraph &paragraph)
{
    m_pending.enqueue(paragraph);
    m_pendingCharacters += length(paragraph);
    while (
        m_pending.size() > 1 && m_pendingCharacters - length(m_pending.head()) >= m_maxCharacters) {
        m_pendingCharacters -= length(m_pending.dequeue());
        m_replace = true;
    }
}

void GpsReceiveView::flush()
{
    if (m_pending.isEmpty())
        return;
    QTextDocument *doc = m_view->document();
    // One edit: the view is laid out once, when it ends.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    if (m_replace) {
        edit.select(QTextCursor::Document);
        edit.removeSelectedText();
    }
    edit.movePosition(QTextCursor::End);
    bool first = doc->isEmpty();
    while (!m_pending.isEmpty()) {
        const Paragraph paragraph = m_pending.dequeue();
        if (!first)
            edit.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        for (const Part &part : paragraph) {
            QTextCharFormat format;
            if (part.color.isValid())
                format.setForeground(part.color);
            edit.insertText(part.text, format);
        }
    }
    m_pendingCharacters = 0;
    m_replace = false;
    // Whole paragraphs go, oldest first.
    if (doc->characterCount() > m_maxCharacters && doc->blockCount() > 1) {
        int excess = doc->characterCount() - m_maxCharacters;
        QTextBlock block = doc->firstBlock();
        while (block.isValid() && block != doc->lastBlock() && excess > 0) {
            excess -= block.length();
            block = block.next();
        }
        QTextCursor cut(doc);
        cut.setPosition(block.position(), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    edit.endEditBlock();
    m_view->moveCursor(QTextCursor::End);
}

void GpsReceiveView::clear()
{
    m_pending.clear();
    m_pendingCharacters = 0;
    m_replace = false;
    m_view->clear();
}

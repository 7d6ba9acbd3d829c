#include "MessageLog.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace MessageLog {

void prepare(QTextEdit *view)
{
    QTextDocument *doc = view->document();
    doc->setUndoRedoEnabled(false);
    doc->setMaximumBlockCount(kMaxParagraphs);
}

namespace {

// The block count is bounded by the document itself; paragraphs can be
// large (bursts of received data), so the size is bounded here as well.
// Trimming costs about the same for one paragraph as for many, so it takes
// a quarter of the bound at once rather than a little at every append.
void trimToSize(QTextDocument *doc)
{
    if (doc->characterCount() <= kMaxCharacters || doc->blockCount() < 2)
        return;
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::Start);
    QTextBlock block = doc->firstBlock();
    int removed = 0;
    const int excess = doc->characterCount() - kMaxCharacters * 3 / 4;
    while (block.isValid() && block != doc->lastBlock() && removed < excess) {
        removed += block.length();
        block = block.next();
    }
    cursor.setPosition(block.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace

void append(QTextEdit *view, const QString &html, Scroll scroll)
{
    if (scroll == Scroll::BeforeAndAfter)
        view->moveCursor(QTextCursor::End);
    view->append(html);
    trimToSize(view->document());
    if (scroll != Scroll::None)
        view->moveCursor(QTextCursor::End);
}

} // namespace MessageLog

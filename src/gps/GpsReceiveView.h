#pragma once

#include <QColor>
#include <QQueue>
#include <QString>
#include <QVector>

class QPlainTextEdit;

// The GPS tab's receive view: one paragraph per received chunk or notice,
// parts of it in colour, the view bounded to maxCharacters by dropping whole
// paragraphs, oldest first (the newest always stays). Paragraphs are
// gathered and shown when the tab calls flush(), all in one edit, so that a
// steady stream costs one layout and one repaint per screen update instead
// of one per chunk. What waits is bounded too: paragraphs the view would
// drop at once are dropped before they are shown.
//
// Text goes in as text, never as markup: what a peer sends is data.
class GpsReceiveView {
public:
    struct Part {
        QString text; // line breaks as QChar::LineSeparator
        QColor color; // invalid: the view's own
    };
    using Paragraph = QVector<Part>;

    GpsReceiveView(QPlainTextEdit *view, int maxCharacters);

    // Adds a paragraph after everything added before.
    void append(const Paragraph &paragraph);
    bool hasPending() const { return !m_pending.isEmpty(); }
    // Shows what waits, at the end of the view, and moves the cursor there.
    void flush();
    // Empties the view and drops what waits.
    void clear();

private:
    static int length(const Paragraph &paragraph);

    QPlainTextEdit *m_view;
    int m_maxCharacters;
    QQueue<Paragraph> m_pending;
    int m_pendingCharacters = 0;
    bool m_replace = false; // what waits is enough to push out the whole view
};

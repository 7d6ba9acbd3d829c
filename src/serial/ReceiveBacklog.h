#pragma once

#include <QString>

// Received text waiting to be shown in the terminal's receive view, cut to
// what the view can hold.
//
// The view keeps the newest data only: at most maxLines lines and maxChars
// characters. A line longer than maxLineChars is continued on a new line,
// because a text view re-lays out a whole line on every insert into it and a
// hex listing or a text without line breaks would otherwise become one
// ever-growing line.
class ReceiveBacklog {
public:
    struct Limits {
        int maxLines;
        int maxChars;
        int maxLineChars;
    };
    static constexpr Limits kDefaultLimits {800, 256 * 1024, 3072}; // 3072: 1024 bytes in hex

    // What to put into the view next. replaceView: the text alone fills the
    // view, so everything shown so far goes.
    struct Batch {
        QString text;
        bool replaceView = false;
    };

    explicit ReceiveBacklog(const Limits &limits = kDefaultLimits);

    const Limits &limits() const { return m_limits; }

    // Adds text that follows what was added before, breaking long lines.
    void append(const QString &text);

    bool isEmpty() const { return m_text.isEmpty() && !m_replace; }
    Batch take();

    // The view changed by other means (cleared, text inserted elsewhere):
    // the length of its last line now.
    void setColumn(int column) { m_column = column; }
    int column() const { return m_column; }

    // Drops everything waiting; the view is empty.
    void clear();

private:
    void dropHead(int upTo);

    Limits m_limits;
    QString m_text;
    int m_column = 0; // length of the last line, view plus backlog
    int m_lineBreaks = 0; // in m_text
    bool m_replace = false;
};

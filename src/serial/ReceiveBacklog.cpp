#include "ReceiveBacklog.h"

namespace {

// The characters a text view starts a new line at. "\r\n" makes one line
// break; the views treat it so.
bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

bool endsLine(const QString &s, int i)
{
    const QChar c = s.at(i);
    if (c == QLatin1Char('\r'))
        return i + 1 == s.size() || s.at(i + 1) != QLatin1Char('\n');
    return isLineEnd(c);
}

} // namespace

ReceiveBacklog::ReceiveBacklog(const Limits &limits) : m_limits(limits)
{
}

void ReceiveBacklog::append(const QString &text)
{
    const int n = text.size();
    int start = 0;
    // Text far beyond what the view holds: skip the part that would be cut
    // anyway, keeping the column where the kept part starts.
    if (n > 2 * m_limits.maxChars) {
        start = n - 2 * m_limits.maxChars;
        if (text.at(start).isLowSurrogate())
            ++start;
        int lineStart = start;
        while (lineStart > 0 && !isLineEnd(text.at(lineStart - 1)))
            --lineStart;
        const int c = (lineStart == 0 ? m_column : 0) + (start - lineStart);
        const int L = m_limits.maxLineChars;
        m_column = c <= L ? c : (c - 1) % L + 1;
        m_text.clear();
        m_lineBreaks = 0;
        m_replace = true;
    }
    m_text.reserve(m_text.size() + (n - start) + (n - start) / m_limits.maxLineChars + 1);
    int segStart = start;
    for (int i = start; i < n; ++i) {
        const QChar c = text.at(i);
        if (isLineEnd(c)) {
            if (endsLine(text, i))
                ++m_lineBreaks;
            m_column = 0;
            continue;
        }
        // Never break between the halves of a surrogate pair.
        if (m_column >= m_limits.maxLineChars && !c.isLowSurrogate()) {
            m_text.append(text.midRef(segStart, i - segStart));
            m_text.append(QLatin1Char('\n'));
            ++m_lineBreaks;
            segStart = i;
            m_column = 0;
        }
        ++m_column;
    }
    m_text.append(text.midRef(segStart));

    // The view shows the last maxLines lines: older whole lines can go now.
    if (m_lineBreaks >= m_limits.maxLines) {
        int excess = m_lineBreaks - m_limits.maxLines + 1;
        int cut = 0;
        for (; cut < m_text.size() && excess > 0; ++cut) {
            if (endsLine(m_text, cut))
                --excess;
        }
        dropHead(cut);
    }
    if (m_text.size() > m_limits.maxChars) {
        int cut = m_text.size() - m_limits.maxChars;
        // Start the view at a line start when there is one within reach.
        for (int i = cut - 1; i < m_text.size(); ++i) {
            if (endsLine(m_text, i)) {
                cut = i + 1;
                break;
            }
        }
        if (cut < m_text.size() && m_text.at(cut).isLowSurrogate())
            ++cut;
        dropHead(cut);
    }
}

void ReceiveBacklog::dropHead(int upTo)
{
    for (int i = 0; i < upTo; ++i) {
        if (endsLine(m_text, i))
            --m_lineBreaks;
    }
    m_text.remove(0, upTo);
    m_replace = true;
}

ReceiveBacklog::Batch ReceiveBacklog::take()
{
    Batch b {m_text, m_replace};
    m_text.clear();
    m_replace = false;
    m_lineBreaks = 0;
    return b;
}

void ReceiveBacklog::clear()
{
    m_text.clear();
    m_replace = false;
    m_lineBreaks = 0;
    m_column = 0;
}

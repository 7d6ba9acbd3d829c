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
    m_text.reserve(m_text.size() + n + n / m_limits.maxLineChars + 1);
    int segStart = 0;
    for (int i = 0; i < n; ++i) {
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
        for (int i = cut; i < m_text.size(); ++i) {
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

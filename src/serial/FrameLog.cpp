#include "FrameLog.h"

FrameSplitter::Settings FrameLog::defaultSettings()
{
    FrameSplitter::Settings s;
    s.mode = FrameSplitter::Mode::IdleGap;
    s.idleGapMs = 5;
    s.holdLimitMs = 500;
    return s;
}

FrameLog::FrameLog()
{
    m_splitter.setSettings(defaultSettings());
}

bool FrameLog::setSettings(const FrameSplitter::Settings &settings)
{
    if (!m_splitter.setSettings(settings))
        return false;
    restart();
    return true;
}

void FrameLog::setFormat(const FrameFormatter::Options &options)
{
    m_viewFormat.setOptions(options);
    m_fileFormat.setOptions(options);
}

void FrameLog::setOutputs(bool view, bool file)
{
    // Bytes held from before were not looked at whole; a line's "+N ms"
    // counts from the first line its output gets.
    if (!isActive())
        m_splitter.reset();
    if (view && !m_view)
        m_viewFormat.restartTime();
    if (file && !m_file)
        m_fileFormat.restartTime();
    m_view = view;
    m_file = file;
}

void FrameLog::received(const QByteArray &bytes, qint64 timeMs)
{
    if (!isActive())
        return;
    m_splitter.feed(bytes, timeMs);
    drain();
}

void FrameLog::sent(const QByteArray &bytes, qint64 timeMs)
{
    if (isActive() && !bytes.isEmpty())
        add(bytes, FrameFormatter::Direction::Tx, timeMs, false);
}

void FrameLog::idle(qint64 nowMs)
{
    if (!isActive())
        return;
    m_splitter.idle(nowMs);
    drain();
}

void FrameLog::finish(qint64 nowMs)
{
    if (!isActive())
        return;
    m_splitter.finish(nowMs);
    drain();
}

void FrameLog::restart()
{
    m_splitter.reset();
    m_viewFormat.restartTime();
    m_fileFormat.restartTime();
}

int FrameLog::silenceMs() const
{
    if (m_splitter.buffered() == 0)
        return -1;
    const FrameSplitter::Settings &s = m_splitter.settings();
    const int ms = s.mode == FrameSplitter::Mode::IdleGap ? s.idleGapMs : s.holdLimitMs;
    return ms > 0 ? ms : -1;
}

QString FrameLog::takeView()
{
    QString out;
    out.swap(m_viewText);
    return out;
}

QByteArray FrameLog::takeFile()
{
    const QByteArray out = m_fileText.toUtf8();
    m_fileText.clear();
    return out;
}

void FrameLog::drain()
{
    FrameSplitter::Piece piece;
    while (m_splitter.next(&piece))
        add(piece.bytes, FrameFormatter::Direction::Rx, piece.timeMs,
            piece.kind == FrameSplitter::Piece::Garbage);
}

void FrameLog::add(
    const QByteArray &bytes, FrameFormatter::Direction direction, qint64 timeMs, bool garbage)
{
    if (m_view) {
        if (bytes.size() <= m_viewBytes) {
            m_viewText += m_viewFormat.line(bytes, direction, timeMs, garbage);
        } else {
            m_viewText += m_viewFormat.line(bytes.left(m_viewBytes), direction, timeMs, garbage);
            m_viewText += tr(" …（共%1字节）").arg(bytes.size());
        }
        m_viewText += QLatin1Char('\n');
    }
    if (m_file) {
        m_fileText += m_fileFormat.line(bytes, direction, timeMs, garbage);
        m_fileText += QLatin1Char('\n');
    }
}

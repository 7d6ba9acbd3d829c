#include "FileSender.h"

namespace {
// How often a waiting transfer looks at the port: the label's pace.
constexpr int kWatchMs = 100;
} // namespace

FileSender::FileSender(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &FileSender::sendNext);
    m_watch.setInterval(kWatchMs);
    connect(&m_watch, &QTimer::timeout, this, &FileSender::update);
}

FileSender::Start FileSender::start(const QString &path, qint64 chunkSize, int pauseMs)
{
    if (isRunning())
        return Start::Busy;
    m_file.setFileName(path);
    if (path.isEmpty() || !m_file.open(QIODevice::ReadOnly))
        return Start::CannotOpen;
    m_total = m_file.size();
    m_read = m_done = m_sent = 0;
    if (m_total == 0) {
        m_file.close();
        return Start::Empty;
    }
    const bool whole = chunkSize <= 0 || m_total <= chunkSize || pauseMs <= 0;
    m_chunkSize = whole ? m_total : chunkSize;
    m_timer.setInterval(pauseMs);
    m_running = true;
    sendNext();
    if (!isRunning())
        return Start::Done;
    if (m_file.isOpen())
        m_timer.start();
    return Start::Sending;
}

void FileSender::sendNext()
{
    if (!m_file.isOpen())
        return;
    const QByteArray bytes = m_file.read(m_chunkSize);
    if (bytes.isEmpty()) { // the file shrank under us
        m_timer.stop();
        m_file.close();
        update();
        return;
    }
    m_read += bytes.size();
    const qint64 before = m_stream ? m_stream().handed : 0;
    emit chunk(bytes);
    if (!isRunning()) // stopped from the chunk's handler
        return;
    if (m_stream) {
        // A chunk the port refused takes no place in its stream.
        const qint64 after = m_stream().handed;
        if (after > before)
            m_queued.append({before, after});
    } else {
        m_done += bytes.size();
    }
    if (m_file.atEnd()) {
        m_timer.stop();
        m_file.close();
    }
    const qint64 shown = m_sent;
    update();
    if (isRunning() && m_sent == shown) // a new chunk is news even before it leaves
        emit progress(m_sent, m_total);
}

void FileSender::update()
{
    if (!isRunning())
        return;
    qint64 partial = 0;
    if (!m_queued.isEmpty()) {
        const qint64 written = m_stream().written;
        int gone = 0;
        for (; gone < m_queued.size() && m_queued.at(gone).end <= written; ++gone)
            m_done += m_queued.at(gone).end - m_queued.at(gone).begin;
        m_queued.remove(0, gone);
        if (!m_queued.isEmpty())
            partial = qMax<qint64>(0, written - m_queued.first().begin);
    }
    const qint64 sent = m_done + partial;
    const bool changed = sent != m_sent;
    m_sent = sent;
    if (!m_file.isOpen() && m_queued.isEmpty()) {
        finish(m_sent == m_read);
        return;
    }
    if (m_queued.isEmpty())
        m_watch.stop();
    else if (!m_watch.isActive())
        m_watch.start();
    if (changed)
        emit progress(m_sent, m_total);
}

void FileSender::stop()
{
    update();
    if (isRunning())
        finish(false);
}

void FileSender::finish(bool complete)
{
    m_timer.stop();
    m_watch.stop();
    m_file.close();
    m_queued.clear();
    m_running = false;
    emit finished(complete);
}

#include "FileSender.h"

FileSender::FileSender(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &FileSender::sendNext);
}

FileSender::Start FileSender::start(const QString &path, qint64 chunkSize, int pauseMs)
{
    if (isRunning())
        return Start::Busy;
    m_file.setFileName(path);
    if (path.isEmpty() || !m_file.open(QIODevice::ReadOnly))
        return Start::CannotOpen;
    m_total = m_file.size();
    m_sent = 0;
    if (m_total == 0) {
        m_file.close();
        return Start::Empty;
    }
    const bool whole = chunkSize <= 0 || m_total <= chunkSize || pauseMs <= 0;
    m_chunkSize = whole ? m_total : chunkSize;
    m_timer.setInterval(pauseMs);
    sendNext();
    if (!isRunning())
        return Start::Done;
    m_timer.start();
    return Start::Sending;
}

void FileSender::sendNext()
{
    if (!isRunning())
        return;
    const QByteArray bytes = m_file.read(m_chunkSize);
    if (bytes.isEmpty()) { // the file shrank under us
        finish(true);
        return;
    }
    m_sent += bytes.size();
    emit chunk(bytes);
    if (!isRunning()) // stopped from the chunk's handler
        return;
    emit progress(m_sent, m_total);
    if (m_file.atEnd())
        finish(true);
}

void FileSender::stop()
{
    if (isRunning())
        finish(false);
}

void FileSender::finish(bool complete)
{
    m_timer.stop();
    m_file.close();
    emit finished(complete);
}

#include "Recorder.h"

#include "FileErrors.h"
#include "Recording.h"

#include <QDateTime>

Recorder::Recorder(QObject *parent) : QObject(parent)
{
}

Recorder::~Recorder()
{
    stop();
}

bool Recorder::start(const QString &path, const LinkProperties &properties)
{
    stop();
    m_error.clear();
    m_records = m_payload = 0;
    m_size = 0;
    m_file.setFileName(path);
    // Unbuffered: each record is handed to the system by its own write.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_error = FileErrors::of(m_file);
        return false;
    }
    const QByteArray header = Recording::header(properties);
    if (!FileErrors::writeAll(m_file, header)) {
        m_error = FileErrors::of(m_file);
        m_file.close();
        m_file.remove();
        return false;
    }
    m_size = header.size();
    m_startUs = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000;
    m_clock.start();
    return true;
}

void Recorder::stop()
{
    if (m_file.isOpen())
        m_file.close();
}

void Recorder::append(const QByteArray &bytes)
{
    if (m_file.isOpen())
        append(bytes, m_startUs + quint64(m_clock.nsecsElapsed() / 1000));
}

void Recorder::append(const QByteArray &bytes, quint64 timeUs)
{
    if (!m_file.isOpen() || bytes.isEmpty())
        return;
    for (int at = 0; at < bytes.size(); at += Recording::kMaxRecord) {
        const int n = qMin(bytes.size() - at, Recording::kMaxRecord);
        m_block.clear();
        Recording::appendRecord(&m_block, timeUs, bytes.constData() + at, n);
        if (m_size + m_block.size() > m_maxBytes) {
            halt(tr("录制文件已达到 %1 MiB 的上限").arg(m_maxBytes / (1024 * 1024)));
            return;
        }
        if (!FileErrors::writeAll(m_file, m_block)) {
            halt(FileErrors::of(m_file));
            return;
        }
        m_size += m_block.size();
        ++m_records;
        m_payload += quint64(n);
    }
}

void Recorder::halt(const QString &reason)
{
    m_error = reason;
    // Whatever part of the record did go out is cut off again; shrinking
    // needs no space.
    m_file.resize(m_size);
    m_file.close();
    emit stopped(reason);
}

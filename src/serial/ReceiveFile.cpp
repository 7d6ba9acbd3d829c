#include "ReceiveFile.h"

#include "FileErrors.h"

void ReceiveFile::hold()
{
    m_file.close();
    m_held.clear();
    m_dropped = 0;
    m_holding = true;
}

bool ReceiveFile::open(const QString &path, bool append)
{
    m_file.close();
    m_file.setFileName(path);
    const QIODevice::OpenMode mode
        = QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate);
    if (path.isEmpty() || !m_file.open(mode))
        return false;
    if (!m_held.isEmpty())
        m_file.write(m_held);
    m_held.clear();
    m_holding = false;
    return true;
}

bool ReceiveFile::write(const QByteArray &data)
{
    if (m_file.isOpen()) {
        return FileErrors::writeAll(m_file, data);
    } else if (m_holding) {
        const qint64 room = m_maxHeld - m_held.size();
        if (data.size() <= room) {
            m_held.append(data);
        } else {
            m_held.append(data.constData(), int(qMax<qint64>(room, 0)));
            m_dropped += data.size() - qMax<qint64>(room, 0);
        }
    }
    return true;
}

bool ReceiveFile::flush()
{
    return !m_file.isOpen() || m_file.flush();
}

void ReceiveFile::close()
{
    m_file.close();
    m_held.clear();
    m_holding = false;
}

QString ReceiveFile::errorString()
{
    return FileErrors::of(m_file);
}

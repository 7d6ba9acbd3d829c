#pragma once

// Makes the system refuse file writes past a size while it lives, the way a
// full disk refuses them (EFBIG here, ENOSPC there: both are write errors
// the program must report). Unix only; isActive() is false elsewhere.
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif
#include "FileErrors.h"

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <cstring>

class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
#ifdef Q_OS_UNIX
        // Past the limit the system also sends SIGXFSZ, which would end the test.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(bytes);
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
        Q_UNUSED(bytes);
#endif
    }
    ~FileSizeLimit()
    {
#ifdef Q_OS_UNIX
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
#endif
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool isActive() const
    {
        return m_active;
    }

    // The reason the program should give for a write refused this way.
    static QString reason()
    {
        return FileErrors::text(QString::fromLocal8Bit(std::strerror(EFBIG)));
    }

private:
    bool m_active = false;
#ifdef Q_OS_UNIX
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
#endif
};

/*
 * Opens a pseudo-terminal for a test and reads terminal line settings with the termios2 ioctl,
 * which gives the output speed as a plain number. readLineSettings opens a device path only
 * briefly. PtyLine keeps the master end open and reads its slave's settings through it. Both
 * decode the same struct, and a failed open or ioctl yields a default LineSettings whose ok is
 * false.
 */
#include "PtyLine.h"

// termios2 carries any bit rate, also those without a B constant (56000,
// 256000); it cannot be mixed with <termios.h>.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

LineSettings decode(const struct termios2 &t)
{
    LineSettings s;
    s.ok = true;
    s.baudRate = int(t.c_ospeed);
    // CSIZE masks the character-size bits; any value other than CS5 to CS7 counts as 8.
    switch (t.c_cflag & CSIZE) {
    case CS5:
        s.dataBits = 5;
        break;
    case CS6:
        s.dataBits = 6;
        break;
    case CS7:
        s.dataBits = 7;
        break;
    default:
        s.dataBits = 8;
        break;
    }
    // Without PARENB the line has no parity; otherwise PARODD picks odd over even, so
    // PARENB|PARODD gives 'O'.
    s.parity = !(t.c_cflag & PARENB) ? 'N' : (t.c_cflag & PARODD) ? 'O' : 'E';
    s.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    return s;
}

LineSettings readFrom(int fd)
{
    struct termios2 t = {};
    if (fd < 0 || ::ioctl(fd, TCGETS2, &t) != 0)
        return {};
    return decode(t);
}

} // namespace

LineSettings readLineSettings(const QString &ttyPath)
{
    const int fd = ::open(ttyPath.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    const LineSettings s = readFrom(fd);
    if (fd >= 0)
        ::close(fd);
    return s;
}

PtyLine::PtyLine()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return;
    const char *name = nullptr;
    // The slave path only exists after grantpt and unlockpt succeed; on failure the master is
    // closed, so isOpen() is false.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0
        || (name = ::ptsname(m_master)) == nullptr) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
}

PtyLine::~PtyLine()
{
    if (m_master >= 0)
        ::close(m_master);
}

QByteArray PtyLine::read(int maxBytes)
{
    QByteArray out(qMax(maxBytes, 0), '\0');
    const ssize_t n
        = m_master >= 0 && maxBytes > 0 ? ::read(m_master, out.data(), size_t(maxBytes)) : 0;
    // A failed read, such as EAGAIN when nothing is waiting, leaves an empty array.
    out.resize(n > 0 ? int(n) : 0);
    return out;
}

LineSettings PtyLine::lineSettings() const
{
    // Mode requests on a master reach its slave.
    return readFrom(m_master);
}

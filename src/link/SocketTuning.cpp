#include "SocketTuning.h"

#include <QAbstractSocket>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace SocketTuning {

void quickKeepAlive(QAbstractSocket *socket)
{
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
#ifdef Q_OS_LINUX
    const int fd = int(socket->socketDescriptor());
    if (fd < 0)
        return;
    const int idle = 5, interval = 2, count = 3;
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
#endif
}

int growReceiveBuffer(QAbstractSocket *socket, int bytes)
{
#ifdef Q_OS_LINUX
    const int fd = int(socket->socketDescriptor());
    if (fd >= 0) {
        // SO_RCVBUFFORCE passes the system's cap when allowed; else the
        // plain request is capped.
        if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        int granted = 0;
        socklen_t size = sizeof granted;
        if (getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &granted, &size) == 0)
            return granted;
        return 0;
    }
#endif
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, bytes);
    return socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
}

} // namespace SocketTuning

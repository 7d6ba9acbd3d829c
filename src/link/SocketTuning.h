#pragma once

class QAbstractSocket;

// Socket options the links share.
namespace SocketTuning {

// Keep-alive probes after a few idle seconds, so that a peer that vanished
// without closing (a board that lost power or rebooted) is noticed in
// seconds rather than the system's two hours. Where the system has no such
// knobs only keep-alive itself is switched on.
void quickKeepAlive(QAbstractSocket *socket);

// Asks for a receive buffer of this size; returns what the system granted
// (0 when unknown). A privileged process may exceed the system's cap.
int growReceiveBuffer(QAbstractSocket *socket, int bytes);

} // namespace SocketTuning

#include "platform/Socket.h"

Socket::~Socket() { Socket::Close(); }

void Socket::Release() { delete this; }

void Socket::Close() {
    if (handle_ != kInvalidSocket) {
        OsCloseSocket(handle_);
        handle_ = kInvalidSocket;
    }
}

bool Socket::CreateTcpSocket(bool noDelayOff) {
    handle_ = OsCreateTcpSocket(!noDelayOff);
    if (handle_ == kInvalidSocket) return false;
    return SetNonBlocking();
}

bool Socket::SetNonBlocking() {
    if (handle_ != kInvalidSocket && OsSetSocketNonBlocking(handle_)) return true;
    Close();
    return false;
}

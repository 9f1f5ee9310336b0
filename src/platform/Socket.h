#pragma once
// The common part of the program's TCP sockets: SocketConnection (outgoing
// or accepted) and SocketListener. Every socket is non-blocking; nothing in
// the socket layer ever waits.
#include <cstdint>

#include "os/OsSockets.h"

class Socket {
public:
    Socket() = default;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // ---- virtual operations, in this order ----
    virtual ~Socket();
    // Deletes the object (connections may put that off, see SocketConnection).
    virtual void Release();
    // Closes the handle when it is valid; it becomes invalid.
    virtual void Close();

    // The peer's address for a connection, 0 (any) for a listener; host order.
    std::uint32_t Address() const { return address_; }
    std::uint16_t Port() const { return port_; }
    bool HasHandle() const { return handle_ != kInvalidSocket; }
    // SO_RCVBUF as read back (4096 when it could not be read).
    std::int32_t ReceiveBufferSize() const { return receiveBufferSize_; }

protected:
    // A new TCP socket, non-blocking; unless noDelayOff, Nagle's delay is off.
    // False when the socket could not be made.
    bool CreateTcpSocket(bool noDelayOff);
    // On failure the socket is closed and the answer is false.
    bool SetNonBlocking();

    OsSocketHandle handle_ = kInvalidSocket;
    std::uint32_t address_ = 0;
    std::uint16_t port_ = 0;
    // A connection is established; for a listener, it listens and has
    // reported its addresses.
    bool connected_ = false;
    std::int32_t receiveBufferSize_ = 4096;
};

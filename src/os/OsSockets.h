#pragma once
// Non-blocking IPv4 TCP sockets of the host system, as the socket layer of the
// program (platform/SocketConnection.h and friends) sees them. Addresses and
// ports are passed in host byte order; no call here ever waits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A host socket handle; kInvalidSocket when none.
using OsSocketHandle = int;
constexpr OsSocketHandle kInvalidSocket = -1;

// What a failed socket call reported, in the terms the socket layer decides on.
enum class OsSocketError {
    kNone,
    kWouldBlock,        // nothing can be done now; try again later
    kNoBuffers,         // the system is short of buffer space; try again later
    kFault,             // a bad buffer address was passed
    kInProgress,        // a connection attempt is under way
    kAlreadyConnected,  // connect() on a connected socket
    kClosedByPeer,      // the peer closed or reset the connection
    kAddressInUse,      // bind() to a port that is taken
    kOther,             // any other failure
};

// The error of the last failed call on this thread.
OsSocketError OsLastSocketError();

// A new TCP socket, made non-blocking; with noDelay, Nagle's delay is switched
// off. kInvalidSocket when it could not be made or configured.
OsSocketHandle OsCreateTcpSocket(bool noDelay);
bool OsSetSocketNonBlocking(OsSocketHandle socket);
bool OsSetSocketNoDelay(OsSocketHandle socket);
// Lets a listening socket bind a port whose earlier connections are still
// winding down (it never lets two listeners share a port here).
bool OsSetSocketReuseAddress(OsSocketHandle socket);
void OsCloseSocket(OsSocketHandle socket);

// Asks for send and receive buffers of the given size.
bool OsSetSocketBufferSizes(OsSocketHandle socket, int bytes);
// The receive buffer size as the system reads it back (Linux reports twice
// the size asked for); -1 when it cannot be read.
int OsSocketReceiveBufferSize(OsSocketHandle socket);

// Starts or continues a connection attempt. kNone: connected now;
// kInProgress / kWouldBlock: still under way; kAlreadyConnected: connected
// earlier; anything else: the attempt failed.
OsSocketError OsConnectSocket(OsSocketHandle socket, std::uint32_t address, std::uint16_t port);
bool OsBindSocket(OsSocketHandle socket, std::uint32_t address, std::uint16_t port);
bool OsListenSocket(OsSocketHandle socket, int backlog);
// The port the socket is bound to; 0 when unknown.
std::uint16_t OsSocketLocalPort(OsSocketHandle socket);
// One pending connection, or kInvalidSocket when none is waiting (or on
// error; OsLastSocketError tells). The peer's address and port are filled in.
OsSocketHandle OsAcceptSocket(OsSocketHandle listener, std::uint32_t& address, std::uint16_t& port);

// Sends up to n bytes; answers the count sent, or -1 on failure (see
// OsLastSocketError). Never raises a signal when the peer has gone.
long OsSendSocket(OsSocketHandle socket, const void* bytes, std::size_t n);
// Receives up to n bytes (with peek, leaves them in the socket); answers the
// count, 0 when the peer has closed its side in order, -1 on failure.
long OsReceiveSocket(OsSocketHandle socket, void* bytes, std::size_t n, bool peek);
// True when the peer has shut its side of the connection, or the connection
// has failed, even while bytes it sent before still wait to be read (which a
// peek alone cannot tell). Never waits.
bool OsSocketPeerHasClosed(OsSocketHandle socket);

// The machine's IPv4 addresses as dotted text, for display: those of the
// interfaces that are up, the loopback ones only when there is no other.
std::vector<std::string> OsLocalIpv4Addresses();

// Parses dotted IPv4 text into a host-order address.
bool OsParseIpv4(const std::string& text, std::uint32_t& address);
// Dotted text of a host-order address.
std::string OsFormatIpv4(std::uint32_t address);

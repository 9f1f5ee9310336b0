#include "os/OsSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

thread_local OsSocketError gLastError = OsSocketError::kNone;

OsSocketError Classify(int code) {
    switch (code) {
        case 0: return OsSocketError::kNone;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case EINTR: return OsSocketError::kWouldBlock;
        case ENOBUFS:
        case ENOMEM: return OsSocketError::kNoBuffers;
        case EFAULT: return OsSocketError::kFault;
        case EINPROGRESS:
        case EALREADY: return OsSocketError::kInProgress;
        case EISCONN: return OsSocketError::kAlreadyConnected;
        case ECONNRESET:
        case EPIPE:
        case ESHUTDOWN: return OsSocketError::kClosedByPeer;
        case EADDRINUSE: return OsSocketError::kAddressInUse;
        default: return OsSocketError::kOther;
    }
}

void Record(int code) { gLastError = Classify(code); }

sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}

bool SetIntOption(OsSocketHandle socket, int level, int name, int value) {
    if (setsockopt(socket, level, name, &value, sizeof value) == 0) return true;
    Record(errno);
    return false;
}

}  // namespace

OsSocketError OsLastSocketError() { return gLastError; }

OsSocketHandle OsCreateTcpSocket(bool noDelay) {
    const OsSocketHandle socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (socket < 0) {
        Record(errno);
        return kInvalidSocket;
    }
    if ((noDelay && !OsSetSocketNoDelay(socket)) || !OsSetSocketNonBlocking(socket)) {
        ::close(socket);
        return kInvalidSocket;
    }
    return socket;
}

bool OsSetSocketNonBlocking(OsSocketHandle socket) {
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) {
        Record(errno);
        return false;
    }
    return true;
}

bool OsSetSocketNoDelay(OsSocketHandle socket) { return SetIntOption(socket, IPPROTO_TCP, TCP_NODELAY, 1); }

bool OsSetSocketReuseAddress(OsSocketHandle socket) { return SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, 1); }

void OsCloseSocket(OsSocketHandle socket) {
    if (socket >= 0) ::close(socket);
}

bool OsSetSocketBufferSizes(OsSocketHandle socket, int bytes) {
    const bool send = SetIntOption(socket, SOL_SOCKET, SO_SNDBUF, bytes);
    const bool receive = SetIntOption(socket, SOL_SOCKET, SO_RCVBUF, bytes);
    return send && receive;
}

int OsSocketReceiveBufferSize(OsSocketHandle socket) {
    int value = 0;
    socklen_t length = sizeof value;
    if (getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &value, &length) != 0) {
        Record(errno);
        return -1;
    }
    return value;
}

OsSocketError OsConnectSocket(OsSocketHandle socket, std::uint32_t address, std::uint16_t port) {
    const sockaddr_in target = MakeAddress(address, port);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        gLastError = OsSocketError::kNone;
        return OsSocketError::kNone;
    }
    Record(errno);
    return gLastError;
}

bool OsBindSocket(OsSocketHandle socket, std::uint32_t address, std::uint16_t port) {
    const sockaddr_in local = MakeAddress(address, port);
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) return true;
    Record(errno);
    return false;
}

bool OsListenSocket(OsSocketHandle socket, int backlog) {
    if (::listen(socket, backlog) == 0) return true;
    Record(errno);
    return false;
}

std::uint16_t OsSocketLocalPort(OsSocketHandle socket) {
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_family != AF_INET) {
        Record(errno);
        return 0;
    }
    return ntohs(local.sin_port);
}

OsSocketHandle OsAcceptSocket(OsSocketHandle listener, std::uint32_t& address, std::uint16_t& port) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const OsSocketHandle socket =
        ::accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (socket < 0) {
        Record(errno);
        return kInvalidSocket;
    }
    address = ntohl(peer.sin_addr.s_addr);
    port = ntohs(peer.sin_port);
    return socket;
}

long OsSendSocket(OsSocketHandle socket, const void* bytes, std::size_t n) {
    const ssize_t sent = ::send(socket, bytes, n, MSG_NOSIGNAL);
    if (sent < 0) {
        Record(errno);
        return -1;
    }
    return static_cast<long>(sent);
}

long OsReceiveSocket(OsSocketHandle socket, void* bytes, std::size_t n, bool peek) {
    const ssize_t received = ::recv(socket, bytes, n, peek ? MSG_PEEK : 0);
    if (received < 0) {
        Record(errno);
        return -1;
    }
    return static_cast<long>(received);
}

bool OsSocketPeerHasClosed(OsSocketHandle socket) {
    pollfd entry{};
    entry.fd = socket;
    entry.events = POLLIN | POLLRDHUP;
    if (::poll(&entry, 1, 0) <= 0) return false;
    return (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

std::vector<std::string> OsLocalIpv4Addresses() {
    std::vector<std::string> outside;
    std::vector<std::string> loopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return outside;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0) continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const std::string text = OsFormatIpv4(ntohl(address->sin_addr.s_addr));
        (entry->ifa_flags & IFF_LOOPBACK ? loopback : outside).push_back(text);
    }
    freeifaddrs(list);
    return outside.empty() ? loopback : outside;
}

bool OsParseIpv4(const std::string& text, std::uint32_t& address) {
    in_addr parsed{};
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
    address = ntohl(parsed.s_addr);
    return true;
}

std::string OsFormatIpv4(std::uint32_t address) {
    in_addr value{};
    value.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &value, text, sizeof text) == nullptr) return std::string();
    return text;
}

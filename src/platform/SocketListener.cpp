#include "platform/SocketListener.h"

#include <cmath>

#include "platform/Random.h"
#include "platform/SocketConnection.h"

int SocketListener::DrawRandomPort() {
    const int first = RandomDraw();
    const int second = RandomDraw();
    const std::int32_t r = (first << 15) | second;
    return kRandomPortFirst + static_cast<int>(std::floor(static_cast<double>(r) / 1073741952.0 * kRandomPortCount));
}

SocketListener::SocketListener(int requestedPort, std::vector<std::string>& addresses, int& port) {
    connected_ = false;
    addresses.clear();
    port = -1;
    address_ = 0;
    bool listening = false;
    for (int attempt = 0; attempt < kBindAttempts && !listening; ++attempt) {
        int candidate = 0;
        if (attempt == 0 && requestedPort > 0) {
            candidate = requestedPort;
        } else {
            candidate = DrawRandomPort();
        }
        if (candidate > 65535) continue;
        if (handle_ == kInvalidSocket) {
            if (!CreateTcpSocket(true)) return;
            // A port whose earlier connections are still winding down may be
            // taken again at once; a port another program listens on stays
            // taken.
            OsSetSocketReuseAddress(handle_);
        }
        if (!OsBindSocket(handle_, 0, static_cast<std::uint16_t>(candidate))) continue;
        // Two sockets that both allow reuse may bind one port while neither
        // listens yet; only one of them then gets to listen. The loser's
        // socket stays bound to that port, so it is dropped for a new one
        // and the next port is tried.
        if (!OsListenSocket(handle_, kBacklog)) {
            Close();
            continue;
        }
        listening = true;
        port_ = static_cast<std::uint16_t>(candidate);
    }
    if (!listening) return;

    addresses = OsLocalIpv4Addresses();
    if (addresses.empty()) return;
    port = port_;
    connected_ = true;
}

SocketConnection* SocketListener::Accept() {
    if (!connected_ || handle_ == kInvalidSocket) return nullptr;
    SocketConnection::Accepted accepted{};
    accepted.handle = OsAcceptSocket(handle_, accepted.address, accepted.port);
    if (accepted.handle == kInvalidSocket) return nullptr;
    bool failed = false;
    SocketConnection* connection = new SocketConnection(accepted, failed);
    if (failed) {
        delete connection;
        return nullptr;
    }
    return connection;
}

void ReleaseListener(SocketListener*& listener) {
    if (listener == nullptr) return;
    listener->Release();
    listener = nullptr;
}

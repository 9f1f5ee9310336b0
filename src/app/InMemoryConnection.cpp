#include "app/InMemoryConnection.h"

#include <algorithm>

#include "platform/SocketConnection.h"

std::pair<std::unique_ptr<InMemoryConnection>, std::unique_ptr<InMemoryConnection>> InMemoryConnection::Pair() {
    auto shared = std::make_shared<Shared>();
    return {std::unique_ptr<InMemoryConnection>(new InMemoryConnection(shared, true)),
            std::unique_ptr<InMemoryConnection>(new InMemoryConnection(shared, false))};
}

bool InMemoryConnection::IsConnected() const { return !shared_->closed; }

bool InMemoryConnection::Send(const void* bytes, std::uint32_t n, bool immediate) {
    if (n == 0 || shared_->closed) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    Outbound().bytes.insert(Outbound().bytes.end(), p, p + n);
    ++(immediate ? immediateSends_ : queuedSends_);
    return true;
}

bool InMemoryConnection::Receive(void* buffer, std::uint32_t n, bool& complete) {
    complete = false;
    if (n == 0 || n > SocketConnection::kMaxMessageBytes) {
        if (n != 0) Close();
        return false;
    }
    std::deque<std::uint8_t>& in = Inbound().bytes;
    if (in.size() < n) return !shared_->closed;
    std::copy_n(in.begin(), n, static_cast<std::uint8_t*>(buffer));
    in.erase(in.begin(), in.begin() + n);
    complete = true;
    return true;
}

bool InMemoryConnection::ReceiveInto(MemoryStream& stream, std::uint32_t n, bool& complete) {
    complete = false;
    if (n == 0 || n > SocketConnection::kMaxMessageBytes) {
        if (n != 0) Close();
        return false;
    }
    std::deque<std::uint8_t>& in = Inbound().bytes;
    if (in.size() < n) return !shared_->closed;
    std::uint8_t* room = stream.OpenRoom(n, false);
    if (room == nullptr) {
        Close();
        return false;
    }
    std::copy_n(in.begin(), n, room);
    in.erase(in.begin(), in.begin() + n);
    stream.Seek(0, 0);
    complete = true;
    return true;
}

void InMemoryConnection::Close() { shared_->closed = true; }

std::size_t InMemoryConnection::Waiting() const { return Inbound().bytes.size(); }

#pragma once
// Two MessageConnection ends joined in memory: what one sends, the other
// receives, in order, as a TCP connection would deliver it. Used where a
// network session runs without sockets (tests, fuzzing, a session against a
// computer stand-in).
//
// Closing an end closes it for both directions; the other end still
// receives what was sent before the close and then reports the connection
// gone, like a socket closed by its peer.
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "app/MessageFraming.h"

class InMemoryConnection final : public MessageConnection {
public:
    // A connected pair.
    static std::pair<std::unique_ptr<InMemoryConnection>, std::unique_ptr<InMemoryConnection>> Pair();
    // Closes the connection (what was sent still reaches the other end).
    ~InMemoryConnection() override { Close(); }

    bool IsConnected() const override;
    bool Send(const void* bytes, std::uint32_t n, bool immediate) override;
    bool Receive(void* buffer, std::uint32_t n, bool& complete) override;
    bool ReceiveInto(MemoryStream& stream, std::uint32_t n, bool& complete) override;
    void Close() override;

    // Bytes sent by the other end and not yet received here.
    std::size_t Waiting() const;
    // Sends by this end with and without the immediate flag.
    int ImmediateSends() const { return immediateSends_; }
    int QueuedSends() const { return queuedSends_; }

private:
    struct Direction {
        std::deque<std::uint8_t> bytes;
    };
    struct Shared {
        Direction toFirst;
        Direction toSecond;
        bool closed = false;
    };
    InMemoryConnection(std::shared_ptr<Shared> shared, bool first) : shared_(std::move(shared)), first_(first) {}
    Direction& Inbound() const { return first_ ? shared_->toFirst : shared_->toSecond; }
    Direction& Outbound() const { return first_ ? shared_->toSecond : shared_->toFirst; }

    std::shared_ptr<Shared> shared_;
    bool first_;
    int immediateSends_ = 0;
    int queuedSends_ = 0;
};

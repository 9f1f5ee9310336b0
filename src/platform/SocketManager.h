#pragma once
// Keeps the live network connections: flushes their send queues once per
// frame and deletes connections whose release waited for their queued bytes
// to leave. The Environment owns one; connections register with the current
// manager (the one constructed last and still alive).
#include <cstddef>
#include <cstdint>
#include <vector>

class SocketConnection;

class SocketManager {
public:
    // Where the manager reads the real time (milliseconds) for the send
    // batching. By default the Environment's manager reads the frame's real
    // time and any other manager gPreciseClock.
    using TimeSource = std::uint32_t (*)();

    SocketManager();
    ~SocketManager();
    SocketManager(const SocketManager&) = delete;
    SocketManager& operator=(const SocketManager&) = delete;

    void Add(SocketConnection* connection);
    // Also takes the connection out of the waiting set.
    void Remove(SocketConnection* connection);
    // Enters the waiting set (once, however often it is asked).
    void ReleaseLater(SocketConnection* connection);

    // Once per frame: flushes each connection in turn, stopping at the first
    // that could not send all (the others wait for a later frame); moves the
    // first connection to the end so that each is flushed first in turn;
    // releases the waiting connections again, deleting those that drained.
    void Pump();

    std::uint32_t Now() const;
    // null restores the default.
    void SetTimeSource(TimeSource source) { timeSource_ = source; }

    const std::vector<SocketConnection*>& Connections() const { return connections_; }
    std::size_t WaitingCount() const { return waiting_.size(); }

    // The manager connections register with; null when none exists.
    static SocketManager* Current();

private:
    std::vector<SocketConnection*> connections_;
    // In the order of their release, never by address.
    std::vector<SocketConnection*> waiting_;
    TimeSource timeSource_ = nullptr;
    SocketManager* previous_ = nullptr;
};

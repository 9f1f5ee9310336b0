#include "platform/SocketManager.h"

#include <algorithm>

#include "platform/Environment.h"
#include "platform/PreciseClock.h"
#include "platform/SocketConnection.h"

namespace {
SocketManager* gCurrentSocketManager = nullptr;
}

SocketManager::SocketManager() : previous_(gCurrentSocketManager) { gCurrentSocketManager = this; }

SocketManager::~SocketManager() {
    // From the last to the first; each deletion takes itself off the lists.
    while (!connections_.empty()) {
        SocketConnection* last = connections_.back();
        delete last;
        if (!connections_.empty() && connections_.back() == last) connections_.pop_back();
    }
    waiting_.clear();
    if (gCurrentSocketManager == this) gCurrentSocketManager = previous_;
}

SocketManager* SocketManager::Current() { return gCurrentSocketManager; }

std::uint32_t SocketManager::Now() const {
    if (timeSource_ != nullptr) return timeSource_();
    // The Environment's own manager batches by the frame's real time, so
    // that every send of one frame carries the same time stamp.
    if (gEnvironment != nullptr && &gEnvironment->Sockets() == this) return gEnvironment->RealTime();
    return gPreciseClock.NowMs();
}

void SocketManager::Add(SocketConnection* connection) {
    if (connection == nullptr) return;
    if (std::find(connections_.begin(), connections_.end(), connection) == connections_.end())
        connections_.push_back(connection);
}

void SocketManager::Remove(SocketConnection* connection) {
    connections_.erase(std::remove(connections_.begin(), connections_.end(), connection), connections_.end());
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), connection), waiting_.end());
}

void SocketManager::ReleaseLater(SocketConnection* connection) {
    if (connection == nullptr) return;
    if (std::find(waiting_.begin(), waiting_.end(), connection) == waiting_.end()) waiting_.push_back(connection);
}

void SocketManager::Pump() {
    for (SocketConnection* connection : connections_) {
        if (!connection->Flush()) break;
    }
    if (connections_.size() >= 2) std::rotate(connections_.begin(), connections_.begin() + 1, connections_.end());
    if (!waiting_.empty()) {
        // Release deletes a drained connection, which takes it off both lists,
        // or puts it back into the waiting set: work on a copy.
        const std::vector<SocketConnection*> copy = waiting_;
        for (SocketConnection* connection : copy) connection->Release();
    }
}

/*
 * Serves nodes by moving one cursor through equal-sized pages; Reset rewinds it, so nodes handed
 * out earlier are then overwritten by later Allocate calls.
 */
#include "map/RouteNodePool.h"

#include <cstddef>
#include <cstdint>
#include <memory>

RouteNodePool::RouteNodePool(std::int32_t nodesPerPageRequest, std::int32_t initialPages) {
    const std::size_t slot = sizeof(RouteNode);
    const std::size_t request = nodesPerPageRequest > 0 ? std::size_t(nodesPerPageRequest) : 1;
    // With a 32-byte slot and 100 nodes requested, 3200 bytes round up to 4096, which gives 128
    // nodes.
    pageBytes_ = (slot * request + kPageGranule - 1) / kPageGranule * kPageGranule;
    nodesPerPage_ = static_cast<std::int32_t>(pageBytes_ / slot);
    for (std::int32_t i = 0; i < initialPages; ++i) AppendPage();
    if (pages_.empty()) AppendPage();
}

// Growing pages_ moves only the owning pointers, so nodes already handed out keep their addresses.
void RouteNodePool::AppendPage() { pages_.push_back(std::make_unique<RouteNode[]>(std::size_t(nodesPerPage_))); }

RouteNode* RouteNodePool::Allocate() {
    if (nextSlot_ == nodesPerPage_) {
        ++currentPage_;
        if (currentPage_ == pages_.size()) AppendPage();
        nextSlot_ = 0;
    }
    RouteNode* node = &pages_[currentPage_][std::size_t(nextSlot_)];
    ++nextSlot_;
    *node = RouteNode{};
    return node;
}

void RouteNodePool::Reset() {
    currentPage_ = 0;
    nextSlot_ = 0;
}

#pragma once
// The paged bump allocator that hands out a route search's nodes. Pages are
// kept for the life of the pool: Reset() only rewinds to the first slot, so a
// search after a large one allocates nothing, and a node costs no allocation
// once the pages exist.
//
// A page holds (slot size x requested nodes, rounded up to a multiple of
// 4096 bytes) / slot size nodes; the slot is sizeof(RouteNode).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "map/RouteNode.h"

class RouteNodePool {
public:
    static constexpr std::size_t kPageGranule = 4096;

    // Allocates `initialPages` pages of about `nodesPerPageRequest` nodes.
    RouteNodePool(std::int32_t nodesPerPageRequest, std::int32_t initialPages);
    RouteNodePool(const RouteNodePool&) = delete;
    RouteNodePool& operator=(const RouteNodePool&) = delete;

    // A fresh node (every field at its default) from the next free slot.
    RouteNode* Allocate();
    // Makes the first page current again with its first slot free.
    void Reset();

    std::int32_t NodesPerPage() const { return nodesPerPage_; }
    std::size_t PageBytes() const { return pageBytes_; }
    std::size_t PageCount() const { return pages_.size(); }

private:
    void AppendPage();

    std::vector<std::unique_ptr<RouteNode[]>> pages_;
    std::int32_t nodesPerPage_ = 1;
    std::size_t pageBytes_ = kPageGranule;
    std::size_t currentPage_ = 0;
    std::int32_t nextSlot_ = 0;
};

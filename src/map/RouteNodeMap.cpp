#include "map/RouteNodeMap.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace {
std::size_t PowerOfTwoAtLeast(std::size_t n) {
    std::size_t size = 16;
    while (size < n) size <<= 1;
    return size;
}
}  // namespace

RouteNodeMap::RouteNodeMap(std::size_t buckets) : entries_(PowerOfTwoAtLeast(buckets)) {
    mask_ = entries_.size() - 1;
}

std::size_t RouteNodeMap::SlotOf(std::int32_t key) const {
    // Fibonacci hashing spreads the packed cell keys (x << 15 | y), whose low
    // bits repeat along every column.
    const std::uint64_t h = std::uint64_t(std::uint32_t(key)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(h >> 32) & mask_;
}

RouteNode* RouteNodeMap::Find(std::int32_t key) const {
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask_) {
        const Entry& e = entries_[i];
        if (e.stamp != stamp_) return nullptr;
        if (e.key == key) return e.node;
    }
}

void RouteNodeMap::Insert(std::int32_t key, RouteNode* node) {
    // Kept at most half full, so probes stay short and always end.
    if ((count_ + 1) * 2 > entries_.size()) Grow();
    std::size_t i = SlotOf(key);
    while (entries_[i].stamp == stamp_) i = (i + 1) & mask_;
    entries_[i] = Entry{key, stamp_, node};
    ++count_;
}

void RouteNodeMap::Clear() {
    count_ = 0;
    if (++stamp_ == 0) {
        // The stamp wrapped: entries of a search 2^32 clears ago would look
        // live again.
        for (Entry& e : entries_) e.stamp = 0;
        stamp_ = 1;
    }
}

void RouteNodeMap::Grow() {
    std::vector<Entry> old(entries_.size() * 2);
    std::swap(old, entries_);
    mask_ = entries_.size() - 1;
    const std::uint32_t live = stamp_;
    stamp_ = 1;
    count_ = 0;
    for (const Entry& e : old) {
        if (e.stamp != live) continue;
        std::size_t i = SlotOf(e.key);
        while (entries_[i].stamp == stamp_) i = (i + 1) & mask_;
        entries_[i] = Entry{e.key, stamp_, e.node};
        ++count_;
    }
}

#include "map/RouteNodeMap.h"

#include <algorithm>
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
    if (const std::size_t d = DenseIndexOf(key); d < denseCount_) {
        const DenseEntry& e = dense_[d];
        return e.stamp == stamp_ ? e.node : nullptr;
    }
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask_) {
        const Entry& e = entries_[i];
        if (e.stamp != stamp_) return nullptr;
        if (e.key == key) return e.node;
    }
}

void RouteNodeMap::Insert(std::int32_t key, RouteNode* node) {
    if (const std::size_t d = DenseIndexOf(key); d < denseCount_) {
        dense_[d] = DenseEntry{stamp_, node};
        ++count_;
        return;
    }
    // Kept at most half full, so probes stay short and always end.
    if ((hashedCount_ + 1) * 2 > entries_.size()) Grow();
    std::size_t i = SlotOf(key);
    while (entries_[i].stamp == stamp_) i = (i + 1) & mask_;
    entries_[i] = Entry{key, stamp_, node};
    ++hashedCount_;
    ++count_;
}

void RouteNodeMap::Clear() {
    count_ = 0;
    hashedCount_ = 0;
    if (++stamp_ == 0) {
        // The stamp wrapped: entries of a search 2^32 clears ago would look
        // live again.
        for (Entry& e : entries_) e.stamp = 0;
        for (DenseEntry& d : dense_) d.stamp = 0;
        stamp_ = 1;
    }
}

void RouteNodeMap::SetDenseKeys(std::size_t count) {
    if (count_ != 0) return;
    // Keys are 32-bit: none reaches past 2^31.
    count = std::min<std::size_t>(count, std::size_t(1) << 31);
    if (count > dense_.size()) dense_.resize(count);
    denseCount_ = count;
    cellWindow_ = false;
}

void RouteNodeMap::SetDenseCells(std::int32_t x0, std::int32_t y0, std::int32_t width, std::int32_t height) {
    if (count_ != 0) return;
    const std::size_t cells = width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
    if (cells == 0 || cells > kMostDenseCells) {
        SetDenseKeys(0);
        return;
    }
    SetDenseKeys(cells);
    cellWindow_ = true;
    cellX0_ = x0;
    cellY0_ = y0;
    cellWidth_ = static_cast<std::uint32_t>(width);
    cellHeight_ = static_cast<std::uint32_t>(height);
}

void RouteNodeMap::Grow() {
    std::vector<Entry> old(entries_.size() * 2);
    std::swap(old, entries_);
    mask_ = entries_.size() - 1;
    // The new table's entries are all stale (stamp 0); the live ones move
    // over under the same stamp, so the index table's stay live too.
    for (const Entry& e : old) {
        if (e.stamp != stamp_) continue;
        std::size_t i = SlotOf(e.key);
        while (entries_[i].stamp == stamp_) i = (i + 1) & mask_;
        entries_[i] = e;
    }
}

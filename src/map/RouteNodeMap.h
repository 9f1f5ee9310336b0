#pragma once
// The key-to-node map of a route search: finds the node of a key in constant
// time. Open addressing over a power-of-two table; Clear() is constant time
// (a generation stamp marks the live entries), so clearing between searches
// never walks a table that a large search made grow.
//
// A search whose keys are the indices 0 .. n - 1 of a list (the location
// graph) names n with SetDenseKeys: those keys are then found by index in a
// table of n entries, with no hashing or probing; any other key still goes
// to the hashed table. A grid search whose keys are packed cells
// (x << 15) | y of a window names the window with SetDenseCells instead: the
// window's cells are then found by their place in it, row by row, so that
// the nodes of neighbouring cells lie close together.
#include <cstddef>
#include <cstdint>
#include <vector>

struct RouteNode;

class RouteNodeMap {
public:
    // At least `buckets` entries before the first growth.
    explicit RouteNodeMap(std::size_t buckets);

    // The node of `key`, or null.
    RouteNode* Find(std::int32_t key) const;
    // Enters `node` under `key`; the key must not be in the map yet.
    void Insert(std::int32_t key, RouteNode* node);
    // A hint that `key` is looked up soon; changes nothing.
    void Prefetch(std::int32_t key) const {
        const std::size_t i = DenseIndexOf(key);
        if (i < denseCount_) __builtin_prefetch(&dense_[i]);
    }
    // Forgets every entry; the tables keep their sizes.
    void Clear();
    // Keys 0 .. count - 1 are kept by index from now on (0: every key is
    // hashed). Only while the map is empty; the index table grows to the
    // largest count asked for and keeps that size.
    void SetDenseKeys(std::size_t count);
    // Cell keys (x << 15) | y with x0 <= x < x0 + width and y0 <= y < y0 +
    // height are kept by their place in that window from now on; no window
    // (a size of 0) hashes every key, as does one of more than
    // kMostDenseCells cells. Only while the map is empty, as SetDenseKeys
    // (which ends the window).
    void SetDenseCells(std::int32_t x0, std::int32_t y0, std::int32_t width, std::int32_t height);
    static constexpr std::size_t kMostDenseCells = std::size_t(1) << 20;

    std::size_t Size() const { return count_; }
    // The hashed table's entries (the index table is not counted).
    std::size_t BucketCount() const { return entries_.size(); }
    std::size_t DenseKeyCount() const { return denseCount_; }

private:
    struct Entry {
        std::int32_t key = 0;
        std::uint32_t stamp = 0;  // live when equal to the map's stamp
        RouteNode* node = nullptr;
    };

    std::size_t SlotOf(std::int32_t key) const;
    // The key's entry in the index table, or a value at or above
    // denseCount_ when the table does not hold it.
    std::size_t DenseIndexOf(std::int32_t key) const {
        if (!cellWindow_) return static_cast<std::uint32_t>(key);
        const auto x = static_cast<std::uint32_t>((key >> 15) - cellX0_);
        const auto y = static_cast<std::uint32_t>((key & 0x7fff) - cellY0_);
        if (x >= cellWidth_ || y >= cellHeight_) return denseCount_;
        return std::size_t(x) + std::size_t(y) * cellWidth_;
    }
    void Grow();

    struct DenseEntry {
        std::uint32_t stamp = 0;  // live when equal to the map's stamp
        RouteNode* node = nullptr;
    };

    std::vector<Entry> entries_;
    std::vector<DenseEntry> dense_;
    std::size_t denseCount_ = 0;
    // The cell window of SetDenseCells, when one is set.
    bool cellWindow_ = false;
    std::int32_t cellX0_ = 0;
    std::int32_t cellY0_ = 0;
    std::uint32_t cellWidth_ = 0;
    std::uint32_t cellHeight_ = 0;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;        // live entries in both tables
    std::size_t hashedCount_ = 0;  // live entries in the hashed table
    std::uint32_t stamp_ = 1;
};

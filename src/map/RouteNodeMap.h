#pragma once
// The key-to-node map of a route search: finds the node of a key in constant
// time. Open addressing over a power-of-two table; Clear() is constant time
// (a generation stamp marks the live entries), so clearing between searches
// never walks a table that a large search made grow.
//
// A search whose keys are the indices 0 .. n - 1 of a list (the location
// graph) names n with SetDenseKeys: those keys are then found by index in a
// table of n entries, with no hashing or probing; any other key still goes
// to the hashed table.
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
        if (static_cast<std::uint32_t>(key) < denseCount_) __builtin_prefetch(&dense_[static_cast<std::uint32_t>(key)]);
    }
    // Forgets every entry; the tables keep their sizes.
    void Clear();
    // Keys 0 .. count - 1 are kept by index from now on (0: every key is
    // hashed). Only while the map is empty; the index table grows to the
    // largest count asked for and keeps that size.
    void SetDenseKeys(std::size_t count);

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
    void Grow();

    struct DenseEntry {
        std::uint32_t stamp = 0;  // live when equal to the map's stamp
        RouteNode* node = nullptr;
    };

    std::vector<Entry> entries_;
    std::vector<DenseEntry> dense_;
    std::size_t denseCount_ = 0;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;        // live entries in both tables
    std::size_t hashedCount_ = 0;  // live entries in the hashed table
    std::uint32_t stamp_ = 1;
};

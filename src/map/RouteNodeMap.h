#pragma once
// The key-to-node map of a route search: finds the node of a key in constant
// time. Open addressing over a power-of-two table; Clear() is constant time
// (a generation stamp marks the live entries), so clearing between searches
// never walks a table that a large search made grow.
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
    // Forgets every entry; the table keeps its size.
    void Clear();

    std::size_t Size() const { return count_; }
    std::size_t BucketCount() const { return entries_.size(); }

private:
    struct Entry {
        std::int32_t key = 0;
        std::uint32_t stamp = 0;  // live when equal to the map's stamp
        RouteNode* node = nullptr;
    };

    std::size_t SlotOf(std::int32_t key) const;
    void Grow();

    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
    std::uint32_t stamp_ = 1;
};

#pragma once
// The open list of a route search: a binary min-heap on f, root at index 0,
// children of i at 2i + 1 and 2i + 2. Every comparison is strict, so among
// nodes of equal f the heap's order decides which is expanded first; the
// searches' routes depend on that order and must not change it.
#include <cstddef>
#include <cstdint>
#include <vector>

struct RouteNode;

class RouteOpenList {
public:
    bool Empty() const { return heap_.empty(); }
    std::size_t Size() const { return heap_.size(); }

    // Appends the node and moves it up while its f is strictly smaller than
    // its parent's.
    void Push(RouteNode* node);
    // Takes the root. The last element is sifted down from the root: the left
    // child is chosen when it is the only one or strictly smaller than the
    // right, and the sift stops when the chosen child is not strictly smaller.
    RouteNode* Pop();
    // The node Pop would take, or null.
    RouteNode* Top() const { return heap_.empty() ? nullptr : heap_.front(); }
    // After an open node's f was lowered: moves its entry up as Push does.
    void Decrease(RouteNode* node);
    void Clear();

    // The heap as it stands (tests).
    const std::vector<RouteNode*>& Entries() const { return heap_; }

private:
    void MoveUp(std::size_t index);
    void Place(std::size_t index, RouteNode* node, std::int32_t f);

    std::vector<RouteNode*> heap_;
    // The f of each entry of heap_, beside it: the comparisons read this
    // array instead of following the entries to their nodes. A node's f
    // changes only before Push or Decrease, which copy it here.
    std::vector<std::int32_t> keys_;
};

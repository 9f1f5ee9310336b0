#include "map/RouteOpenList.h"

#include <cstddef>

#include "map/RouteNode.h"

void RouteOpenList::Place(std::size_t index, RouteNode* node) {
    heap_[index] = node;
    node->heapIndex = static_cast<std::int32_t>(index);
}

void RouteOpenList::MoveUp(std::size_t index) {
    RouteNode* moving = heap_[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!(moving->f < heap_[parent]->f)) break;
        Place(index, heap_[parent]);
        index = parent;
    }
    Place(index, moving);
}

void RouteOpenList::Push(RouteNode* node) {
    heap_.push_back(node);
    MoveUp(heap_.size() - 1);
}

RouteNode* RouteOpenList::Pop() {
    if (heap_.empty()) return nullptr;
    RouteNode* root = heap_.front();
    root->heapIndex = -1;
    RouteNode* last = heap_.back();
    heap_.pop_back();
    if (heap_.empty()) return root;
    const std::size_t n = heap_.size();
    std::size_t index = 0;
    for (;;) {
        const std::size_t left = 2 * index + 1;
        if (left >= n) break;
        const std::size_t right = left + 1;
        const std::size_t child = (right >= n || heap_[left]->f < heap_[right]->f) ? left : right;
        if (!(heap_[child]->f < last->f)) break;
        Place(index, heap_[child]);
        index = child;
    }
    Place(index, last);
    return root;
}

void RouteOpenList::Decrease(RouteNode* node) {
    // The node's kept position is the element a scan from index 0 for its
    // key would find: one node per key.
    const std::int32_t at = node->heapIndex;
    if (at < 0 || std::size_t(at) >= heap_.size() || heap_[std::size_t(at)] != node) return;
    MoveUp(std::size_t(at));
}

void RouteOpenList::Clear() {
    for (RouteNode* node : heap_) node->heapIndex = -1;
    heap_.clear();
}

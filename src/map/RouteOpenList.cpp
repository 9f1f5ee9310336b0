/*
 * Orders a search's open nodes by f in two parallel arrays, the nodes and copies of their f. Push
 * and Decrease finish in MoveUp and Pop sifts down from the root, while Place keeps both arrays
 * and the node's heapIndex in step. The heap does not own its nodes, yet Pop and Clear write to
 * them, so their memory must still exist then.
 */
#include "map/RouteOpenList.h"

#include <cstddef>
#include <cstdint>

#include "map/RouteNode.h"

void RouteOpenList::Place(std::size_t index, RouteNode* node, std::int32_t f) {
    heap_[index] = node;
    keys_[index] = f;
    node->heapIndex = static_cast<std::int32_t>(index);
}

void RouteOpenList::MoveUp(std::size_t index) {
    RouteNode* moving = heap_[index];
    const std::int32_t f = keys_[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!(f < keys_[parent])) break;
        Place(index, heap_[parent], keys_[parent]);
        index = parent;
    }
    // Written even when nothing moved: this is what gives a just pushed node its heapIndex.
    Place(index, moving, f);
}

void RouteOpenList::Push(RouteNode* node) {
    heap_.push_back(node);
    keys_.push_back(node->f);
    MoveUp(heap_.size() - 1);
}

RouteNode* RouteOpenList::Pop() {
    if (heap_.empty()) return nullptr;
    RouteNode* root = heap_.front();
    root->heapIndex = -1;
    RouteNode* last = heap_.back();
    const std::int32_t lastF = keys_.back();
    heap_.pop_back();
    keys_.pop_back();
    // The root was the only entry, so there is no last element to put back.
    if (heap_.empty()) return root;
    const std::size_t n = heap_.size();
    const std::int32_t* f = keys_.data();
    std::size_t index = 0;
    for (;;) {
        const std::size_t left = 2 * index + 1;
        if (left >= n) break;
        const std::size_t right = left + 1;
        // A tie takes the right child: with f 7 on both sides, 7 < 7 is false.
        const std::size_t child = (right >= n || f[left] < f[right]) ? left : right;
        if (!(f[child] < lastF)) break;
        Place(index, heap_[child], f[child]);
        index = child;
    }
    Place(index, last, lastF);
    return root;
}

void RouteOpenList::Decrease(RouteNode* node) {
    // The node's kept position is the element a scan from index 0 for its
    // key would find: one node per key.
    const std::int32_t at = node->heapIndex;
    // A node that is not in the heap has heapIndex -1 and is left alone.
    if (at < 0 || std::size_t(at) >= heap_.size() || heap_[std::size_t(at)] != node) return;
    keys_[std::size_t(at)] = node->f;
    MoveUp(std::size_t(at));
}

void RouteOpenList::Clear() {
    for (RouteNode* node : heap_) node->heapIndex = -1;
    heap_.clear();
    keys_.clear();
}

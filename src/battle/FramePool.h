#pragma once
// Pools of the objects that live for one frame (the overlay lines, markers
// and icons): a bump arena carves slots from pages, and a frame pool hands
// out objects, takes them all back at once at the next reset and hands them
// out again without constructing them anew, so every user sets all the state
// it relies on. Objects are destroyed only with the pool.
#include <cstdint>
#include <new>
#include <vector>

#include "battle/PoolPages.h"

class PoolArena : public PoolPages {
public:
    using Destroy = void (*)(void*);

    PoolArena(std::uint32_t slotSize, std::uint32_t slotsRequested, std::uint32_t initialPages, Destroy destroy);
    // DestroyAll.
    ~PoolArena();

    // The next slot of the current page; a new page when it is used up.
    void* Carve();
    // Destroys every slot carved so far.
    void DestroyAll();

    std::size_t CarvedCount() const { return carvedPages_ * SlotsPerPage() + carvedInPage_; }

private:
    Destroy destroy_;
    std::size_t pageIndex_ = 0;
    std::size_t carvedPages_ = 0;  // pages before the current one, all carved
    std::uint32_t carvedInPage_ = 0;
};

template <class T>
class FramePool {
public:
    // T must be complete here; a pool may be deleted where it is not.
    FramePool(std::uint32_t slotsRequested, std::uint32_t initialPages)
        : arena_(sizeof(T), slotsRequested, initialPages, [](void* p) { static_cast<T*>(p)->~T(); }) {
        static_assert(alignof(T) <= 8, "pool slots are 8-byte aligned");
    }

    // A released object as it was left (last released first), else a new one.
    T* Acquire() {
        T* object = nullptr;
        if (!free_.empty()) {
            object = free_.back();
            free_.pop_back();
        } else {
            object = new (arena_.Carve()) T();
        }
        handedOut_.push_back(object);
        return object;
    }
    // Takes back every object handed out since the last release.
    void ReleaseAll() {
        free_.insert(free_.end(), handedOut_.begin(), handedOut_.end());
        handedOut_.clear();
    }

    const std::vector<T*>& HandedOut() const { return handedOut_; }
    const PoolArena& Arena() const { return arena_; }

private:
    PoolArena arena_;
    std::vector<T*> handedOut_;
    std::vector<T*> free_;
};

// The frame pools of beam lines (paths and target lines).
template <class Line>
using BeamPool = FramePool<Line>;

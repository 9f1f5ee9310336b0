#pragma once
// A free-list pool of objects with a life of their own (projectiles, charges,
// casings, status icons and their replay copies): a slot is taken when the
// object is made and returned, last in first out, when it is finished. Free
// slots hold the next free slot in their first word. Deleting or resetting
// the pool destroys the objects still live in it, each once.
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "battle/BattleList.h"
#include "battle/PoolPages.h"

class ObjectPool : public PoolPages {
public:
    using Destroy = void (*)(void*);

    // Slots of at least 4 bytes (room for the free-list word); the initial
    // pages are allocated one after another, the last one used first.
    ObjectPool(std::uint32_t slotSize, std::uint32_t slotsRequested, std::uint32_t initialPages, Destroy destroy);
    ~ObjectPool();

    // Links the page's slots in address order, the last to tail.
    void ThreadPage(std::uint8_t* page, void* tail);
    // A free slot (a new page when none is left); not constructed.
    void* TakeSlot();
    // Puts a slot whose object was destroyed back at the head of the free list.
    void ReturnSlot(void* slot);
    // Destroys the object in a taken slot and returns the slot.
    void DestroyAndReturn(void* slot);
    // Destroys every object still live (each slot not on the free list) and
    // threads every page again in page order, each page's last slot to the
    // page before; the last page's first slot becomes the head. No page is
    // freed, and a second call destroys nothing.
    void DestroyLive();
    // The pool emptied of its objects (DestroyLive).
    void Reset();

    void* FreeHead() const { return freeHead_; }

private:
    Destroy destroy_;
    void* freeHead_ = nullptr;
};

// The pool of one class: takes construct, returns destroy.
template <class T>
class TypedObjectPool : public ObjectPool {
public:
    static_assert(alignof(T) <= 8, "pool slots are 8-byte aligned");
    TypedObjectPool(std::uint32_t slotsRequested, std::uint32_t initialPages)
        : ObjectPool(sizeof(T), slotsRequested, initialPages, [](void* p) { static_cast<T*>(p)->~T(); }) {}

    template <class... Args>
    T* Take(Args&&... args) {
        return new (TakeSlot()) T(std::forward<Args>(args)...);
    }
    void Return(T* object) {
        object->~T();
        ReturnSlot(object);
    }
};

// The recycling pass over a pool's companion list: every finished object is
// destroyed and its slot returned; the last entry moves into the hole, so
// each object is visited once and the order is not kept.
template <class T>
void RecycleFinished(BattleList<T>& list, ObjectPool& pool) {
    std::size_t i = 0;
    while (i < list.Size()) {
        T* object = list[i];
        if (!object->finished) {
            ++i;
            continue;
        }
        list.MoveLastInto(i);
        pool.DestroyAndReturn(object);
    }
}

class ReplayProjectile;
class ReplayCharge;
// The pools of the replay copies of projectiles and thrown charges.
using TracerPool = TypedObjectPool<ReplayProjectile>;
using ThrownExplosivePool = TypedObjectPool<ReplayCharge>;

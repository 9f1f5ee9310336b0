/*
 * Hands out fixed-size slots from pages and keeps the unused ones in a linked list inside the
 * slots themselves. Objects still live are not tracked: DestroyLive finds them as the slots
 * missing from the free list.
 */
#include "battle/ObjectPool.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::uint32_t kFreeWordBytes = sizeof(void*);

// Copied bytewise because a slot is raw storage, not a pointer object.
void* NextOf(void* slot) {
    void* next = nullptr;
    std::memcpy(&next, slot, sizeof next);
    return next;
}

void SetNext(void* slot, void* next) { std::memcpy(slot, &next, sizeof next); }
}  // namespace

ObjectPool::ObjectPool(std::uint32_t slotSize, std::uint32_t slotsRequested, std::uint32_t initialPages,
                       Destroy destroy)
    : PoolPages(std::max(slotSize, kFreeWordBytes), slotsRequested), destroy_(destroy) {
    for (std::uint32_t i = 0; i < initialPages; ++i) {
        std::uint8_t* page = AllocatePage();
        // Each new page leads to the previous head, so with two pages all of the second is used
        // before the first.
        ThreadPage(page, freeHead_);
        freeHead_ = page;
    }
}

// Runs while the PoolPages base, and so its pages, still exists.
ObjectPool::~ObjectPool() { DestroyLive(); }

void ObjectPool::ThreadPage(std::uint8_t* page, void* tail) {
    for (std::uint32_t i = 0; i + 1 < SlotsPerPage(); ++i) SetNext(page + i * SlotSize(), page + (i + 1) * SlotSize());
    SetNext(page + (SlotsPerPage() - 1) * SlotSize(), tail);
}

void* ObjectPool::TakeSlot() {
    if (freeHead_ == nullptr) {
        std::uint8_t* page = AllocatePage();
        ThreadPage(page, nullptr);
        freeHead_ = page;
    }
    void* slot = freeHead_;
    freeHead_ = NextOf(slot);
    return slot;
}

// The object must be destroyed already, as the link overwrites its first bytes. Returning a slot
// twice would close the list into a loop.
void ObjectPool::ReturnSlot(void* slot) {
    SetNext(slot, freeHead_);
    freeHead_ = slot;
}

void ObjectPool::DestroyAndReturn(void* slot) {
    destroy_(slot);
    ReturnSlot(slot);
}

void ObjectPool::DestroyLive() {
    // The free slots once, sorted, instead of a walk of the free list for
    // every slot: the same objects are destroyed, without the quadratic cost.
    std::vector<const void*> free;
    for (void* slot = freeHead_; slot != nullptr; slot = NextOf(slot)) free.push_back(slot);
    // std::less gives a total order even for pointers into different pages, which the plain
    // operator does not promise.
    std::sort(free.begin(), free.end(), std::less<const void*>());
    for (std::size_t page = 0; page < PageCount(); ++page) {
        for (std::uint32_t i = 0; i < SlotsPerPage(); ++i) {
            const void* slot = Slot(page, i);
            if (!std::binary_search(free.begin(), free.end(), slot, std::less<const void*>())) {
                // The free list was copied beforehand, so the destroy function must not take or
                // return slots of this pool.
                destroy_(Slot(page, i));
            }
        }
    }
    // Every slot is free now: thread the pages again so that a second call
    // destroys nothing.
    void* tail = nullptr;
    for (std::size_t page = 0; page < PageCount(); ++page) {
        ThreadPage(Page(page), tail);
        tail = Page(page);
    }
    freeHead_ = tail;
}

void ObjectPool::Reset() { DestroyLive(); }

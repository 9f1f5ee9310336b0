/*
 * Carves fixed-size slots from pages in order and runs the destroy callback on the carved ones.
 */
#include "battle/FramePool.h"

PoolArena::PoolArena(std::uint32_t slotSize, std::uint32_t slotsRequested, std::uint32_t initialPages,
                     Destroy destroy)
    : PoolPages(slotSize, slotsRequested), destroy_(destroy) {
    for (std::uint32_t i = 0; i < initialPages; ++i) AllocatePage();
}

PoolArena::~PoolArena() { DestroyAll(); }

void* PoolArena::Carve() {
    if (carvedInPage_ >= SlotsPerPage() || PageCount() == 0) {
        if (PageCount() != 0) {
            ++pageIndex_;
            ++carvedPages_;
        }
        // Pages made by the constructor, or kept through DestroyAll, are used before a new one is
        // allocated.
        if (pageIndex_ >= PageCount()) AllocatePage();
        carvedInPage_ = 0;
    }
    return Slot(pageIndex_, carvedInPage_++);
}

void PoolArena::DestroyAll() {
    for (std::size_t page = 0; page < carvedPages_; ++page) {
        for (std::uint32_t i = 0; i < SlotsPerPage(); ++i) destroy_(Slot(page, i));
    }
    if (pageIndex_ < PageCount()) {
        for (std::uint32_t i = 0; i < carvedInPage_; ++i) destroy_(Slot(pageIndex_, i));
    }
    // No page is freed here, so the next Carve starts again at slot 0 of page 0.
    pageIndex_ = 0;
    carvedPages_ = 0;
    carvedInPage_ = 0;
}

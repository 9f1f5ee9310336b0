#pragma once
// The page store under the battle's pools of short-lived objects: pages of
// fixed-size slots, each page a whole number of 4 KB blocks, allocated as
// needed and freed only with the pool (last page first).
#include <cstdint>
#include <memory>
#include <vector>

class PoolPages {
public:
    static constexpr std::uint32_t kBlockBytes = 4096;

    // slotSize bytes per slot (at least 1); a page holds the requested slots
    // rounded up to whole blocks (a request of 0 counts as 1).
    PoolPages(std::uint32_t slotSize, std::uint32_t slotsRequested);
    ~PoolPages();
    PoolPages(const PoolPages&) = delete;
    PoolPages& operator=(const PoolPages&) = delete;

    // The bytes of `requested` slots rounded up to a multiple of 4096, over
    // the slot size.
    static std::uint32_t SlotsPerPage(std::uint32_t slotSize, std::uint32_t requested);

    std::uint32_t SlotSize() const { return slotSize_; }
    std::uint32_t SlotsPerPage() const { return slotsPerPage_; }
    std::size_t PageCount() const { return pages_.size(); }
    std::uint8_t* Page(std::size_t index) const { return reinterpret_cast<std::uint8_t*>(pages_[index].get()); }
    std::uint8_t* Slot(std::size_t page, std::uint32_t slot) const { return Page(page) + slot * slotSize_; }

protected:
    // Allocates a page (8-byte aligned) and appends it.
    std::uint8_t* AllocatePage();

private:
    std::uint32_t slotSize_;
    std::uint32_t slotsPerPage_;
    std::uint32_t pageUnits_;  // page length in 8-byte units
    std::vector<std::unique_ptr<std::uint64_t[]>> pages_;
};

/*
 * Hands out zero-filled pages whose addresses stay fixed while the list grows, since only the
 * owning pointers move.
 */
#include "battle/PoolPages.h"

#include <algorithm>

// Each member is computed from the ones before it, so their declaration order in the class
// matters.
PoolPages::PoolPages(std::uint32_t slotSize, std::uint32_t slotsRequested)
    : slotSize_(std::max<std::uint32_t>(slotSize, 1)),
      slotsPerPage_(SlotsPerPage(slotSize_, slotsRequested)),
      pageUnits_((slotsPerPage_ * slotSize_ + 7) / 8) {}

PoolPages::~PoolPages() {
    while (!pages_.empty()) pages_.pop_back();
}

std::uint32_t PoolPages::SlotsPerPage(std::uint32_t slotSize, std::uint32_t requested) {
    const std::uint64_t size = std::max<std::uint32_t>(slotSize, 1);
    const std::uint64_t bytes = size * std::max<std::uint32_t>(requested, 1);
    // For 100 slots of 48 bytes, 4800 bytes round up to 8192, which gives 170 slots. The 64-bit
    // sums keep large requests from wrapping.
    const std::uint64_t rounded = (bytes + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
    return static_cast<std::uint32_t>(rounded / size);
}

std::uint8_t* PoolPages::AllocatePage() {
    pages_.push_back(std::make_unique<std::uint64_t[]>(pageUnits_));
    return reinterpret_cast<std::uint8_t*>(pages_.back().get());
}

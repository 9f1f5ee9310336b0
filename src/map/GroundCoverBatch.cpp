/*
 * Groups quads by texture slot; a slot keeps the texture of its first quad, and its quads stay in
 * the order they were added.
 */
#include "map/GroundCoverBatch.h"

void GroundCoverCollection::Add(std::int32_t slot, const TextureRef& texture, const GroundCoverQuad& quad) {
    auto it = batches_.find(slot);
    if (it == batches_.end()) it = batches_.emplace(slot, GroundCoverBatch{texture, {}}).first;
    it->second.quads.push_back(quad);
}

std::size_t GroundCoverCollection::QuadCount() const {
    std::size_t n = 0;
    for (const auto& [slot, batch] : batches_) n += batch.quads.size();
    return n;
}

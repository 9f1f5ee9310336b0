#pragma once
// The posed bones of an animated model: one entry per evaluated bone, its
// interned name id and its transform in model space, sorted by id ascending
// and looked up by bisection. Animated models fill it from their play lists;
// skinned meshes deform from it and find the named points on their bones.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gfx/AffineMatrix.h"

struct BoneCacheEntry {
    std::int32_t boneId = 0;
    AffineMatrix transform;
};

using BoneCache = std::vector<BoneCacheEntry>;

// The entry of the bone id, or null.
inline const BoneCacheEntry* FindBoneCacheEntry(const BoneCache& cache, std::uint32_t boneId) {
    const auto at = std::lower_bound(cache.begin(), cache.end(), boneId,
                                     [](const BoneCacheEntry& e, std::uint32_t id) {
                                         return static_cast<std::uint32_t>(e.boneId) < id;
                                     });
    if (at == cache.end() || static_cast<std::uint32_t>(at->boneId) != boneId) return nullptr;
    return &*at;
}

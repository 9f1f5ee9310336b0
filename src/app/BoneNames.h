#pragma once
// The skeleton bone names that animations and skinned meshes name, each with
// its level in the skeleton; registered at start-up in this order, "bip01"
// first (which also empties the table of levels).
#include <cstdint>

struct BoneNameLevel {
    const char* name;
    std::int32_t level;
};

constexpr int kBoneNameCount = 58;
extern const BoneNameLevel kBoneNames[kBoneNameCount];

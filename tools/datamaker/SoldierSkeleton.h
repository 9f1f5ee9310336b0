#pragma once
// The soldier's skeleton as the made clips and the made body share it: the
// 58 "bip01" bones in the order of kBoneNames, each with its parent and its
// rest offset from the parent. The figure faces +x with +y to its left and
// its feet at z = 0; in the rest pose every bone has the identity rotation,
// so a bone's rest position in the model is the sum of the offsets up its
// chain.
#include <array>

#include "app/BoneNames.h"
#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

namespace datamaker {

struct SkeletonBone {
    const char* name;
    int parent;      // index into the skeleton, -1 for the root
    Vector3 offset;  // rest position relative to the parent
};

constexpr int kSkeletonBoneCount = kBoneNameCount;

// Bone i is kBoneNames[i].
const std::array<SkeletonBone, kSkeletonBoneCount>& SoldierSkeleton();
int SkeletonBoneIndex(const char* name);

// The rest position of a bone in the model.
Vector3 RestPosition(int bone);

// A rotation by angle degrees about the axis, counter-clockwise (right-handed)
// as seen from the axis' tip: Turn(y, 30) leans an upright bone forward
// (toward +x), Turn(y, -30) swings a hanging leg forward, Turn(z, 90) turns
// the figure to its left.
Quaternion Turn(const Vector3& axis, float degrees);

}  // namespace datamaker

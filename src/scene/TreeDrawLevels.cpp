/*
 * Turns a tree's eye distance, bearing and fall progress into the numbers its draw works from. The
 * bearing picks a stored sector value that scales both the near and the impostor distance;
 * progress between the two results sets thinning, fade and leaf size.
 */
#include "scene/TreeDrawLevels.h"

#include <algorithm>
#include <cmath>

#include "platform/NumericHelpers.h"
#include "scene/Tree.h"
#include "scene/TreeDrawing.h"

namespace {

constexpr float kFullModelShare = 0.8f;  // of the way from f to g
constexpr float kFadeWidth = 0.1f;
constexpr float kLeafGrowth = 1.6f;
constexpr float kFallThinning = 1.6f;

}  // namespace

std::int32_t TreeDirectionSector(float bearing) {
    // The negated test also sends a NaN to sector 0, so it never reaches the integer cast.
    if (!(bearing > 0.0f)) return 0;
    const float scaled = bearing * static_cast<float>(kTreeDirectionSectors) / kTwoPi;
    if (!(scaled < static_cast<float>(kTreeDirectionSectors))) return kTreeDirectionSectors - 1;
    return std::min(static_cast<std::int32_t>(scaled), kTreeDirectionSectors - 1);
}

float TreeBearing(float dx, float dy) {
    float bearing = std::atan2(dy, dx);
    if (bearing < 0.0f) bearing += kTwoPi;
    return bearing;
}

std::int32_t TreeLeavesDrawn(std::size_t leafCount, float fallProgress) {
    // 100 leaves at progress 0.5 give 100 x 0.2 + 0.5 = 20.5, so 20 are drawn.
    const float n = static_cast<float>(leafCount) * (1.0f - kFallThinning * fallProgress) + 0.5f;
    return n >= 1.0f ? static_cast<std::int32_t>(n) : 0;
}

TreeDrawLevels TreeDrawLevels::For(const Tree& tree, const TreeDrawContext& context) {
    TreeDrawLevels l;
    const float d = context.effectiveDistance;
    const float near = context.nearDistance;
    const float impostor = context.impostorDistance;
    if (!(d < kTreeNearAngleDistance)) {
        const float bearing = TreeBearing(tree.position.x - context.eye.x, tree.position.y - context.eye.y);
        l.e = static_cast<float>(tree.directionValues[static_cast<std::size_t>(TreeDirectionSector(bearing))]) /
              255.0f;
    }
    l.f = l.e * near;
    l.g = l.e * impostor;
    l.h = l.f + kFullModelShare * (l.g - l.f);
    l.thin = tree.thinning != 0 && d > l.f;
    l.fade = kFadeWidth;
    // Past h the fade narrows to 0 at g: with f 100 and g 200, h is 180 and d 190 gives 0.05.
    if (d > l.h) l.fade = l.h != l.g ? std::max(0.0f, kFadeWidth * (d - l.g) / (l.h - l.g)) : 0.0f;
    // A sector value of 0 makes f and g equal; m is then 1, avoiding a division by zero.
    l.m = l.g > l.f ? std::min((d - l.f) / (l.g - l.f), 1.0f) : 1.0f;
    l.t = impostor > near ? std::min((d - near) / (impostor - near), 1.0f) : 1.0f;
    l.leafSize = ((l.m + l.t) * 0.5f * kLeafGrowth + 1.0f) * tree.leafSize;
    return l;
}

// What the battle map's drawing hooks decide for its trees and labels: which
// objects the camera sees and which trees a pass draws at what distance.
#include <algorithm>

#include "gfx/Camera.h"
#include "map/BattleMap.h"
#include "model/WorldObject.h"

namespace {

constexpr float kStretchFrom = 100.0f;
constexpr float kNearClassFactors[3] = {1.0f, 4.0f, 8.0f};
constexpr float kFarClassDepthPass = 10.0f;
constexpr float kFarClass = 30.0f;
constexpr float kMostDrawZoom = 2.0f;

}  // namespace

bool MapObjectShown(WorldObject& object, Camera& camera) {
    const int seen = camera.ClassifySphere(object.bounds);
    return seen == 2 || (seen == 1 && object.IsInView(camera));
}

float TreeDrawPass::ClassFactor(std::int32_t distanceClass) const {
    if (distanceClass >= 0 && distanceClass < 3) return kNearClassFactors[distanceClass];
    return depthPass ? kFarClassDepthPass : kFarClass;
}

bool TreeIsDrawn(const TreeDrawInputs& tree, const TreeDrawPass& pass, float* effectiveDistance) {
    float d = tree.distance;
    if (d > kStretchFrom) d = kStretchFrom + (d - kStretchFrom) * pass.ClassFactor(tree.distanceClass);
    if (effectiveDistance != nullptr) *effectiveDistance = d * pass.zoom;
    if (!(tree.drawDistance > d * std::min(pass.zoom, kMostDrawZoom))) return false;
    const float shadow = std::min(tree.shadowLimit, pass.ShadowDistance());
    if (pass.depthPass && tree.castsShadow && !(shadow > d * pass.zoom)) return false;
    return !tree.fallen && tree.hasModel;
}

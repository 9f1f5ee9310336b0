/*
 * Decides what the scene passes draw: the table gives each list its passes and its depth-pass
 * factor, a squared distance test uses that factor, and a frustum test shared with picking settles
 * the rest.
 */
#include "scene/SceneVisibility.h"

#include "gfx/Camera.h"
#include "model/WorldObject.h"
#include "model/WorldObjectPicking.h"
#include "platform/Environment.h"

// Range multipliers 2.0 (standing buildings, props), 1.3 (collapsed
// buildings, vehicles), 1.1 (rubble) and 1.2 (mines, IEDs and infantry),
// squared.
const SceneListRow kSceneLists[kSceneListCount] = {
    {SceneList::kStandingBuildings, 0b011, 4.0f},
    {SceneList::kCollapsedBuildings, 0b110, 1.69f},
    {SceneList::kRubble, 0b110, 1.21f},
    {SceneList::kVehicles, 0b110, 1.69f},
    {SceneList::kProps, 0b110, 4.0f},
    {SceneList::kMinesAndIeds, 0b011, 1.44f},
    {SceneList::kSoldiers, 0b111, 1.44f},
    {SceneList::kWeaponMounts, 0b111, 1.44f},
    {SceneList::kChargesAndCasings, 0b001, 0.0f},
    {SceneList::kExplosionEffects, 0b001, 0.0f},
    {SceneList::kContactIcons, 0b001, 0.0f},
    {SceneList::kProjectiles, 0b001, 0.0f},
};

// The list's value is the row index, so the rows must stay in the order of SceneList.
float DepthPassFactor(SceneList list) { return kSceneLists[static_cast<std::int32_t>(list)].depthFactor; }

bool IsSceneObjectVisible(WorldObject& object, Camera* camera) {
    if (camera == nullptr && gEnvironment != nullptr) camera = gEnvironment->CurrentCamera();
    // The same test as a pick's: the active camera stands in for none.
    return IsVisibleForPicking(object, camera);
}

bool InDepthPassRange(const Vector3& eye, const Vector3& position, float rangeSquared, float factor) {
    if (factor <= 0.0f) return true;
    // With a shadow range of 100 m and the factor 1.69 the limit is 16900, that is 130 m; an
    // object exactly at the limit is in range.
    return (position - eye).LengthSquared() <= rangeSquared * factor;
}

// Detail distance 1 at scale 1 gives (203.332 + 116.61) x 0.8, about 256; scale 2 halves that. The
// curve peaks near 6.77 and falls beyond it.
float FlavorDrawDistance(float detailDistance, float detailScale) {
    const float f = detailDistance;
    const float scale = detailScale > 0.0f ? detailScale : 1.0f;
    return ((f * -16.218f + 219.55f) * f + 116.61f) * 0.8f / scale;
}

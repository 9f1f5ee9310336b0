#pragma once
// How the battle's scene passes cull an object, and the table of the lists
// they draw with the range multiplier of each in the shadow depth pass.
//
// The visibility test: the camera is the Environment's current camera (the
// shadow renderer's light camera in its depth pass), else the object's
// WorldObject::ActiveCamera; with none the object is not drawn. The
// frustum's bounding sphere must meet the object's; then each frustum plane
// in order either leaves the sphere inside, puts it wholly outside (not
// drawn) or makes it partial, and only a partial object pays for its own
// WorldObject::IsInView.
//
// The depth-pass range test comes first: an object of a list with a factor
// is drawn in the depth pass only when its squared distance from the main
// camera's eye is at most the squared shadow range times the factor (no
// root is taken), so that only what can cast a shadow near the view is
// drawn into the shadow map.
#include <cstdint>

class Camera;
class WorldObject;
struct Vector3;

// The battle's drawn lists, in the order of the table below.
enum class SceneList : std::int32_t {
    kStandingBuildings,
    kCollapsedBuildings,
    kRubble,
    kVehicles,
    kProps,
    kMinesAndIeds,
    kSoldiers,
    kWeaponMounts,
    kChargesAndCasings,
    kExplosionEffects,
    kContactIcons,
    kProjectiles,
};

struct SceneListRow {
    SceneList list;
    // Bit n: drawn in pass n (soldiers and mounts in pass 2 only with
    // shadows on).
    std::uint8_t passes;
    // The squared range multiplier of the depth pass; 0 for a list the
    // depth pass does not draw.
    float depthFactor;
};
constexpr std::int32_t kSceneListCount = 12;
extern const SceneListRow kSceneLists[kSceneListCount];

float DepthPassFactor(SceneList list);

// The visibility test against camera, or (null) the Environment's current
// camera, else the object's active camera.
bool IsSceneObjectVisible(WorldObject& object, Camera* camera = nullptr);
// The depth-pass range test of a list's factor (always true for a factor of
// 0, which the depth pass never asks for).
bool InDepthPassRange(const Vector3& eye, const Vector3& position, float rangeSquared, float factor);
// The props' draw distance D for the detail distance f and the detail
// scale: ((-16.218 f + 219.55) f + 116.61) x 0.8 / scale (scale 1 where it
// is not positive).
float FlavorDrawDistance(float detailDistance, float detailScale);
// Spent casings are drawn within this squared distance of the current
// camera's eye (75 m).
constexpr float kCasingRangeSquared = 5625.0f;

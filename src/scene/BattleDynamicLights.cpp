// The battle's dynamic lights: candidates from flashes, fires and missile
// exhausts, the strongest near the eye set up as GL point lights after the
// lights in use (scene/DynamicLight.h).
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "gfx/Camera.h"
#include "gfx/LightSet.h"
#include "model/PuffSprite.h"
#include "model/WorldObject.h"
#include "scene/DynamicLight.h"
#include "scene/SceneOutput.h"
#include "scene/SceneVisibility.h"
#include "vehicle/Vehicle.h"

namespace {

// A stand-in object for the visibility test of a light's reach.
class LightReach final : public WorldObject {
public:
    LightReach(const Vector3& point, float radius) {
        position = point;
        bounds = Sphere(point, radius);
    }
};

}  // namespace

void Battle::AddDynamicLight(const Vector3& position, float power) {
    // The battle's main camera, else the stand-in's active camera.
    Camera* main = camera != nullptr ? camera : WorldObject::ActiveCamera();
    if (main == nullptr) return;
    LightReach reach(position, DynamicLights::ReachRadius(power));
    if (!IsSceneObjectVisible(reach, main)) return;
    const float distance = (main->eye - position).Length();
    dynamicLights.push_back(DynamicLight{position, power, DynamicLights::Priority(power, distance)});
}

void Battle::SetUpDynamicLights() {
    SceneOutput& output = Output();
    const std::int32_t inUse = output.LightsInUse();
    const std::int32_t free = LightSet::LightLimit() - inUse;
    const float daylight = DaylightLevel();
    if (free > 0 && daylight < 1.0f) {
        const float night = DynamicLights::NightFactor(daylight);
        for (PuffSprite* flash : lists.particleEffects) {
            const float power = flash->LightStrength() * night;
            if (power > DynamicLights::kLeastFlashPower) AddDynamicLight(flash->position, power);
        }
        const Camera* main = camera != nullptr ? camera : WorldObject::ActiveCamera();
        for (Vehicle* vehicle : lists.vehicles) {
            if (!vehicle->IsBurning()) continue;
            Vector3 fire = vehicle->position;
            fire.z += vehicle->height + DynamicLights::kFireAboveHeight;
            float power = DynamicLights::kFirePower * night;
            if (main != nullptr) power = DynamicLights::FirePower(power, (main->eye - fire).Length());
            AddDynamicLight(fire, power);
        }
        // Stable, so that lights of equal priority keep the order they came in.
        std::stable_sort(dynamicLights.begin(), dynamicLights.end(),
                         [](const DynamicLight& a, const DynamicLight& b) { return a.priority > b.priority; });
        const auto kept = static_cast<std::int32_t>(std::min<std::size_t>(dynamicLights.size(),
                                                                           static_cast<std::size_t>(free)));
        for (std::int32_t i = 0; i < kept; ++i) {
            const DynamicLight& light = dynamicLights[static_cast<std::size_t>(i)];
            float colour[3];
            DynamicLights::Colour(light.power, colour);
            const float attenuation = DynamicLights::Attenuation(light.power);
            output.SetPointLight(inUse + i, colour, light.position, attenuation, attenuation);
        }
        if (kept > 0) output.EnableLighting(true, inUse + kept, true);
    }
    dynamicLights.clear();
}

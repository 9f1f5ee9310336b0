// The battle's scene passes: which lists each pass draws in which order, and
// how each list culls its objects (scene/SceneVisibility.h).
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/DebrisBurst.h"
#include "combat/ExplosiveCharge.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "combat/RubblePile.h"
#include "combat/SpentCasing.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "platform/Environment.h"
#include "scene/SceneOutput.h"
#include "scene/SceneVisibility.h"
#include "soldier/Soldier.h"
#include "turns/ReplayCopies.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

// The steps of the three passes.
enum class PassStep : std::uint8_t {
    kTrees,
    kWalls,
    kCollapsedAndRubble,
    kVehicles,
    kProps,
    kMinesAndIeds,
    kInfantry,
    kInfantryWithShadows,
    kBuildings,
    kChargesAndCasings,
    kLightingOff,
    kExplosionEffects,
    kContactIcons,
    kProjectiles,
    kMapDecorations,
    kObjectiveMarkers,
    kLightingOn,
    kDynamicLights,
};

// Pass 0, the final pass: the unlit part between the lighting switches
// keeps the light count, so that the dynamic lights stay set.
constexpr PassStep kFinalPass[] = {
    PassStep::kWalls,
    PassStep::kMinesAndIeds,
    PassStep::kBuildings,
    PassStep::kInfantry,
    PassStep::kChargesAndCasings,
    PassStep::kLightingOff,
    PassStep::kExplosionEffects,
    PassStep::kContactIcons,
    PassStep::kProjectiles,
    PassStep::kMapDecorations,
    PassStep::kObjectiveMarkers,
    PassStep::kLightingOn,
    PassStep::kTrees,
};
// Pass 1, the shadow casters into the depth map.
constexpr PassStep kDepthPass[] = {
    PassStep::kTrees,    PassStep::kWalls,        PassStep::kCollapsedAndRubble, PassStep::kVehicles,
    PassStep::kProps,    PassStep::kMinesAndIeds, PassStep::kInfantry,           PassStep::kBuildings,
};
// Pass 2, the shadow receivers with the dynamic lights.
constexpr PassStep kShadowedPass[] = {
    PassStep::kDynamicLights, PassStep::kCollapsedAndRubble, PassStep::kVehicles,
    PassStep::kProps,         PassStep::kInfantryWithShadows,
};

// Added before the fraction is cut off, the half in the next line makes the conversion round to
// nearest.
constexpr float kVehicleOffsetScale = 1.2f;
constexpr float kVehicleOffsetRounding = 0.5f;
constexpr std::int32_t kLeastVehicleOffset = 1;
// Far beyond any offset GL can use; keeps the conversion defined.
constexpr float kMostVehicleOffset = 1.0e6f;

// Null without an environment, so callers test the result before they use it.
Camera* CurrentCamera() { return gEnvironment != nullptr ? gEnvironment->CurrentCamera() : nullptr; }

// What one list routine culls by: the pass mode, and in the depth pass the
// squared shadow range and the main camera's eye it is measured from.
class ListCull {
public:
    // Mode and range are read once here, so a ListCull fits only the pass under way and each list
    // routine builds its own. The battle's own camera goes first; the current one stands in when
    // the battle has none, and with neither main_ stays null.
    ListCull(const Battle& battle, SceneOutput& output)
        : mode_(output.ShadowPassMode()), rangeSquared_(output.ShadowRangeSquared()) {
        main_ = battle.camera != nullptr ? battle.camera : CurrentCamera();
    }
    std::int32_t Mode() const { return mode_; }
    const Camera* Main() const { return main_; }
    // The range test in the depth pass, then the visibility test.
    bool Shows(WorldObject& object, SceneList list) const {
        // Only the depth pass tests range. A factor of zero or less frees the list from the test;
        // with a positive factor and no main camera there is no eye to measure from, and the
        // object is left out.
        if (mode_ == 1) {
            const float factor = DepthPassFactor(list);
            if (factor > 0.0f && (main_ == nullptr || !InDepthPassRange(main_->eye, object.position,
                                                                           rangeSquared_, factor))) {
                return false;
            }
        }
        return IsSceneObjectVisible(object);
    }

private:
    std::int32_t mode_;
    float rangeSquared_;
    const Camera* main_ = nullptr;
};

// The depth pass's polygon offset of a vehicle at eyeDistance from the main
// camera: nearer vehicles need less to keep their own shadow off them.
std::int32_t VehicleDepthOffset(float eyeDistance, float nearDistance) {
    // With the near distance at 1 m, a vehicle 50 m away gives 50 x 1.2 / 1 + 0.5 = 60.5, so 60.
    // One at 0.2 m gives 0.74, which cuts to 0 and is raised to 1 below. A near distance of zero
    // or less takes the largest offset instead of dividing.
    const float raw = nearDistance > 0.0f ? eyeDistance * kVehicleOffsetScale / nearDistance + kVehicleOffsetRounding
                                          : kMostVehicleOffset;
    // Written as a negated test so that a not-a-number result, which compares false with
    // everything, also ends here; converting it to an integer would be undefined.
    if (!(raw < kMostVehicleOffset)) return static_cast<std::int32_t>(kMostVehicleOffset);
    return std::max(kLeastVehicleOffset, static_cast<std::int32_t>(raw));
}

// The pointers are followed without a null test, so a list passed here must hold no null entries.
template <class T>
void DrawListed(const BattleList<T>& list, SceneList kind, const ListCull& cull, SceneOutput& output) {
    for (T* object : list) {
        if (cull.Shows(*object, kind)) output.Draw(*object, 1.0f);
    }
}

}  // namespace

// The draw routines here ask for the output anew on each call; with none set on the battle they
// all reach the GL one.
SceneOutput& Battle::Output() const { return sceneOutput != nullptr ? *sceneOutput : GlSceneOutput(); }

// The pass number chooses the step table, and only the trees are handed it. The list routines take
// their mode from the output's ShadowPassMode, so that mode must already match the pass when this
// is called; otherwise the steps of one pass would cull by the rules of another.
void Battle::DrawScenePass(std::int32_t pass, Widget* /*view*/) {
    const PassStep* steps = nullptr;
    std::size_t count = 0;
    switch (pass) {
        case 0:
            steps = kFinalPass;
            count = std::size(kFinalPass);
            // The overlay reads the near buildings after this pass and
            // empties them; a frame whose overlay did not must not carry
            // them into the next.
            nearBuildings.clear();
            break;
        case 1:
            steps = kDepthPass;
            count = std::size(kDepthPass);
            break;
        case 2:
            steps = kShadowedPass;
            count = std::size(kShadowedPass);
            break;
        default:
            // An unknown pass draws nothing and leaves nearBuildings as it was.
            return;
    }
    SceneOutput& output = Output();
    for (std::size_t i = 0; i < count; ++i) {
        switch (steps[i]) {
            case PassStep::kTrees:
                if (map != nullptr) map->DrawTrees(pass);
                break;
            case PassStep::kWalls:
                if (map != nullptr) map->DrawWalls();
                break;
            case PassStep::kCollapsedAndRubble:
                DrawCollapsedBuildingsAndRubble();
                break;
            case PassStep::kVehicles:
                DrawVehicles();
                break;
            case PassStep::kProps:
                DrawFlavorObjects();
                break;
            case PassStep::kMinesAndIeds:
                DrawMinesAndIeds();
                break;
            case PassStep::kInfantry:
                DrawInfantry();
                break;
            case PassStep::kInfantryWithShadows:
                // This test belongs to the shadowed pass alone; the plain infantry step of the
                // other passes runs with or without shadows.
                if (shadowsActive) DrawInfantry();
                break;
            case PassStep::kBuildings:
                DrawBuildings();
                break;
            case PassStep::kChargesAndCasings:
                DrawChargesAndCasings();
                break;
            case PassStep::kLightingOff:
                output.EnableLighting(false, -1, false);
                break;
            case PassStep::kExplosionEffects:
                DrawExplosionEffects();
                break;
            case PassStep::kContactIcons:
                DrawContactIcons();
                break;
            case PassStep::kProjectiles:
                DrawProjectiles();
                break;
            case PassStep::kMapDecorations:
                if (map != nullptr) map->DrawFlavorObjects();
                break;
            case PassStep::kObjectiveMarkers:
                DrawObjectiveMarkers();
                break;
            case PassStep::kLightingOn:
                // Must come before the trees, the last step of the final pass, or they would be
                // drawn unlit.
                output.EnableLighting(true, -1, false);
                break;
            case PassStep::kDynamicLights:
                // First in its table, so the lights are set before the lists that they shine on
                // are drawn.
                SetUpDynamicLights();
                break;
        }
    }
}

void Battle::DrawBuildings() {
    SceneOutput& output = Output();
    const ListCull cull(*this, output);
    if (cull.Mode() == 2) return;
    for (Building* building : lists.standingBuildings) {
        if (!cull.Shows(*building, SceneList::kStandingBuildings)) continue;
        output.Draw(*building, 1.0f);
        // Gathered in the final pass only, right after DrawScenePass has emptied the list; adding
        // in the depth pass too would enter a building twice. Culled buildings never get this far,
        // so the overlay sees only near ones that were drawn.
        if (cull.Mode() == 0 && building->IsNear() && !building->IsRubble()) nearBuildings.push_back(building);
    }
}

// Belongs to the depth and shadowed passes; the final pass has no step for it. Collapsed buildings
// need their own draw call, while rubble goes through the common one.
void Battle::DrawCollapsedBuildingsAndRubble() {
    SceneOutput& output = Output();
    const ListCull cull(*this, output);
    for (Building* building : lists.collapsedBuildings) {
        if (cull.Shows(*building, SceneList::kCollapsedBuildings)) output.DrawCollapsed(*building);
    }
    DrawListed(lists.rubble, SceneList::kRubble, cull, output);
}

void Battle::DrawVehicles() {
    // Rebuilt on each call, so the list holds the burning vehicles of the latest pass that drew
    // vehicles. QueueVehicleFires walks it afterwards; without the clearing, a vehicle drawn in
    // two passes would queue its fires twice.
    burningVehicles.clear();
    SceneOutput& output = Output();
    const ListCull cull(*this, output);
    const bool depthPass = cull.Mode() == 1;
    const std::int32_t savedOffset = depthPass ? output.PolygonOffset() : 0;
    for (Vehicle* vehicle : lists.vehicles) {
        if (!cull.Shows(*vehicle, SceneList::kVehicles)) continue;
        // Each vehicle gets an offset from its own distance to the main camera. Without a main
        // camera the offset in force stays.
        if (depthPass && cull.Main() != nullptr) {
            const Camera& main = *cull.Main();
            output.SetPolygonOffset(VehicleDepthOffset((vehicle->position - main.eye).Length(), main.nearDistance));
        }
        output.Draw(*vehicle, 1.0f);
        if (vehicle->IsBurning()) burningVehicles.push_back(vehicle);
    }
    // Props, mines and infantry follow in the depth pass and would otherwise inherit the last
    // vehicle's offset.
    if (depthPass) output.SetPolygonOffset(savedOffset);
}

void Battle::DrawFlavorObjects() {
    SceneOutput& output = Output();
    const ListCull cull(*this, output);
    // The detail settings are the same for the whole list, so the limit is worked out once; the
    // output receives it with each prop that passes the cull.
    const float distance = FlavorDrawDistance(detailScale, detailFactor);
    for (FlavorObject* prop : lists.props) {
        if (cull.Shows(*prop, SceneList::kProps)) output.DrawFlavorWithin(*prop, distance, 1.0f);
    }
}

// Both lists pass the same SceneList kind, so they share one range factor in the depth pass.
void Battle::DrawMinesAndIeds() {
    SceneOutput& output = Output();
    const ListCull cull(*this, output);
    DrawListed(lists.minefields, SceneList::kMinesAndIeds, cull, output);
    DrawListed(lists.armedIeds, SceneList::kMinesAndIeds, cull, output);
}

void Battle::DrawInfantry() {
    DrawSoldiers();
    DrawWeaponMounts();
}

void Battle::DrawSoldiers() {
    SceneOutput& output = Output();
    const ListCull cull(*this, output);
    const bool receivesShadows = gGlVendor == 1;
    // Leaves before the list is walked: in this mode the split below would otherwise pass the
    // soldiers outside.
    if (cull.Mode() == 2 && !receivesShadows) return;
    // With shadows each soldier is drawn in one pass only: outside buildings
    // with the shadows (depth and shadowed pass), inside in the final pass;
    // a GL that gives soldiers no shadows draws them all in the final pass.
    const bool split = shadowsActive && !gPicking;
    for (Soldier* soldier : lists.soldiers) {
        if (!cull.Shows(*soldier, SceneList::kSoldiers)) continue;
        if (split) {
            const bool inside = soldier->IsInBuilding(false);
            // With shadows received, a soldier outside passes in modes 1 and 2 and one inside in
            // mode 0. Without them, mode 0 takes both, and those outside are still drawn in mode 1
            // to cast their shadows. While picking, or with shadows off, the split is skipped and
            // the cull alone decides.
            const bool shown = cull.Mode() != 0 ? !inside : (!receivesShadows || inside);
            if (!shown) continue;
        }
        output.Draw(*soldier, 1.0f);
    }
}

// Mounts know no inside or outside split, so a visible one is drawn in every pass that runs an
// infantry step.
void Battle::DrawWeaponMounts() {
    SceneOutput& output = Output();
    DrawListed(lists.activeMounts, SceneList::kWeaponMounts, ListCull(*this, output), output);
}

void Battle::DrawChargesAndCasings() {
    SceneOutput& output = Output();
    const ListCull cull(*this, output);
    // In a phase with a replay kind the replay's copies take the place of the live charges, never
    // both. The casings below come from the same list either way.
    if (BattlePhaseRow(phase_).replayKind != 0) {
        DrawListed(replayCharges, SceneList::kChargesAndCasings, cull, output);
    } else {
        DrawListed(charges, SceneList::kChargesAndCasings, cull, output);
    }
    const Camera* current = CurrentCamera();
    for (SpentCasing* casing : casings) {
        if (!cull.Shows(*casing, SceneList::kChargesAndCasings)) continue;
        // Measured from the current camera, not from the cull's main one, and compared squared to
        // spare a root. Without a current camera no casing is dropped for its distance.
        if (current != nullptr && (casing->position - current->eye).LengthSquared() > kCasingRangeSquared) continue;
        output.Draw(*casing, 1.0f);
    }
}

void Battle::DrawExplosionEffects() {
    SceneOutput& output = Output();
    DrawListed(lists.explosionEffects, SceneList::kExplosionEffects, ListCull(*this, output), output);
}

void Battle::DrawContactIcons() {}

void Battle::DrawProjectiles() {
    SceneOutput& output = Output();
    const ListCull cull(*this, output);
    // The same choice as for the charges: replay copies or live projectiles, by the phase's row.
    if (BattlePhaseRow(phase_).replayKind != 0) {
        DrawListed(replayProjectiles, SceneList::kProjectiles, cull, output);
    } else {
        DrawListed(projectiles, SceneList::kProjectiles, cull, output);
    }
}

void Battle::DrawObjectiveMarkers() {}

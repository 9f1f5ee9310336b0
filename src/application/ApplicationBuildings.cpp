// What the application does with a building picked in the 3D view.
#include "application/Application.h"
#include "battle/Battle.h"
#include "combat/BlastLaw.h"
#include "combat/RubblePile.h"
#include "combat/SmokeEffect.h"
#include "gfx/Camera.h"
#include "map/Building.h"
#include "map/BuildingDamageHooks.h"
#include "map/MapLocation.h"
#include "turns/BuildingEvents.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"

namespace {

// OnBuildingClicked changes a building only while the battle's PhaseStage() equals this.
constexpr int kPreviewStage = 2;
constexpr std::int32_t kBuildingTargetMode = 7;

}  // namespace

// Picks one change by the held keys, the combined case first: Ctrl+Shift cycles the balcony, Ctrl
// the wall layout, Shift the facade style, Alt the variant. Were Ctrl tested first, Ctrl+Shift
// would never reach the balcony. Shift+Alt counts as Shift, and a click without a key changes
// nothing.
void Application::OnBuildingClicked(Building& building) {
    if (gBattle == nullptr || gBattle->PhaseStage() != kPreviewStage || commandMode != 0 || gEnvironment == nullptr) {
        return;
    }
    const Vector3 point = lastPick.hitPoint;
    const bool shift = gEnvironment->Shift();
    const bool ctrl = gEnvironment->Ctrl();
    const bool alt = gEnvironment->Alt();
    if (ctrl && shift) {
        building.CycleBalconyAt(point);
    } else if (ctrl) {
        const Camera* camera = WorldObject::ActiveCamera();
        // With Ctrl held, Alt does not cycle the variant but is handed on as an argument. The eye
        // is null when no camera is active.
        building.CycleWallLayoutAt(point, alt, camera != nullptr ? &camera->eye : nullptr);
    } else if (shift) {
        building.CycleFacadeStyle();
    } else if (alt) {
        building.CycleVariant();
    }
}

// Ends targeting only if this very building, compared by address, is the target; a command aimed
// at another building goes on. The damage hooks call it, so that commandBuilding does not keep
// pointing at a building that is given up.
void Application::ReleaseBuildingTarget(Building& building) {
    if (commandMode != kBuildingTargetMode || commandBuilding != &building) return;
    commandMode = 0;
    commandBuilding = nullptr;
}

namespace {

// What a building's damage asks of the battle, the combat effects, the
// interface and the event log. The falling pieces keep the hooks' empty
// answer until they exist.
class ApplicationBuildingDamage final : public BuildingDamageHooks {
public:
    // The :: reaches the free function; without it the method would call itself.
    float BlastOverpressure(float charge, float range, float minimumRange) override {
        return ::BlastOverpressure(charge, range, minimumRange);
    }
    void ShakeCameraForBlast(float power, const Vector3& centre) override {
        if (gBattle != nullptr) gBattle->ShakeCameraForBlast(power, centre, nullptr);
    }
    void SpawnSmoke(const SmokePuff& puff) override {
        // Checked before the new, because the effect is owned by the battle's list and would have
        // no owner without a battle.
        if (gBattle == nullptr) return;
        // Owned by the battle's smoke list, which the constructor joins.
        new SmokeEffect(puff.position, puff.textureSlot, static_cast<std::int32_t>(puff.lifeMs), puff.size,
                        puff.drift, &puff.velocity, puff.growth, true, 0, 0);
    }
    // Gives back an id rather than a pointer, and -1 when there is no battle to hold the pile.
    std::int32_t AddRubble(const Vector3& point) override {
        if (gBattle == nullptr) return -1;
        return gBattle->AddRubble(point, false, nullptr, nullptr)->Id();
    }
    void RemoveRubble(std::int32_t id) override {
        if (gBattle == nullptr) return;
        // The pile is looked up again by its id, so one that has gone in the meantime is simply
        // skipped.
        if (RubblePile* pile = FindRubbleById(id)) gBattle->RemoveRubble(pile);
    }
    void OnBuildingCollapse(Building& building, std::int32_t levels) override {
        if (gBattle != nullptr) gBattle->OnBuildingCollapsed(&building, levels);
    }
    void RemoveStoreyLocation(MapLocation& location, bool clear) override {
        if (gBattle != nullptr) gBattle->OnLocationRemoved(location, clear);
    }
    void ReleaseBuildingTarget(Building& building) override {
        if (gApplication != nullptr) gApplication->ReleaseBuildingTarget(building);
    }
    void PostDamageState(const Building& building, std::int32_t state, std::int32_t standing) override {
        PostBuildingDamage(building, state, standing);
    }
    void PostSideBroken(const Building& building, std::int32_t storey, std::int32_t side) override {
        PostBuildingSideBroken(building, storey, side);
    }
};

}  // namespace

// One object without fields serves all buildings, made at the first call and kept until the
// program ends.
BuildingDamageHooks& ApplicationBuildingDamageHooks() {
    static ApplicationBuildingDamage hooks;
    return hooks;
}

/*
 * Turns distances, pass flags and damage counts into drawing choices. The functions keep no state
 * between calls and touch no model, so equal arguments give equal answers and a choice can be
 * traced with numbers alone. For the interior, InteriorViewMode settles the whole building first,
 * and StoreyCutAway then applies that mode to one storey at a time.
 */
#include "map/BuildingDetail.h"

#include <algorithm>

#include "map/BuildingTables.h"

std::int32_t FacadeDetailMode(bool interiorShown, bool shadowDepthPass, float zoomScaledDistance) {
    // The shown interior is tested before the pass, so it keeps whole facades even in the shadow
    // depth pass. Both limits are inclusive: v = 90 is still full, 90.1 gives the quad with
    // openings, and 800.1 the quad alone.
    if (interiorShown) return kFacadeFull;
    if (shadowDepthPass || zoomScaledDistance > BuildingDetail::kFarLimit) return kFacadeQuad;
    if (zoomScaledDistance > BuildingDetail::kFullDetail) return kFacadeQuadAndOpenings;
    return kFacadeFull;
}

std::int32_t SideDetailMode(std::int32_t buildingMode, std::int32_t layout) {
    if (layout == kRubbleHoleLayout && buildingMode < kFacadeQuad) return kFacadeFull;
    return buildingMode;
}

bool DrawsEverySide(bool shadowDepthPass, float plainDistance) {
    return shadowDepthPass || plainDistance <= BuildingDetail::kCullBypass;
}

bool SideFacesEye(const Plane& sidePlane, const Vector3& eye, bool everySide) {
    return everySide || sidePlane.normal.Dot(eye) + sidePlane.d >= 0.0f;
}

std::int32_t DistanceLevel(float distance, const float* thresholds, std::int32_t count) {
    std::int32_t level = 0;
    while (level < count && !(distance <= thresholds[level])) ++level;
    return level;
}

bool DrawsWallDetails(bool picking, bool shadowDepthPass, float zoomScaledDistance) {
    if (picking) return true;
    const std::int32_t level = DistanceLevel(zoomScaledDistance, BuildingDetail::kWallDetailThresholds, 2);
    return level <= (shadowDepthPass ? 0 : 1);
}

FloorPlan BuildingFloorPlan(std::int32_t damageState, std::int32_t storeyCount, bool groundOnly,
                            bool pickingShownInteriorFromOutside) {
    FloorPlan plan;
    plan.groundOnly = groundOnly;
    if (groundOnly) return plan;
    std::int32_t top = storeyCount;
    if (damageState == 2) top -= 1;
    if (damageState == 3) top -= 2;
    if (pickingShownInteriorFromOutside) top = std::min(top, 1);
    // A one-storey building in state 3 would reach -1; held at 0 it gets neither floor nor
    // ceiling.
    plan.topLevel = std::max(top, 0);
    return plan;
}

std::int32_t InteriorViewMode(const InteriorScene& scene) {
    if (!scene.interiorShown) {
        const float range = scene.anyBreached ? BuildingDetail::kBreachedInteriorRange : BuildingDetail::kInteriorRange;
        if (!(scene.zoomScaledDistance <= range)) return 0;
    }
    if (scene.interiorShown || scene.plainDistance <= scene.cutAwayDistance) return 2;
    if (scene.damageState > 0) return 1;
    return scene.anyOccupied || scene.anyBreached || scene.anyOpenSide ? 1 : 0;
}

bool StoreyCutAway(std::int32_t mode, std::int32_t storey, std::int32_t standingStoreys, std::int32_t damageState,
                   bool occupied, bool breached, bool openSide) {
    if (mode <= 0) return false;
    if (mode >= 2 || occupied || breached || openSide) return true;
    // Counts down from the top: with 3 standing storeys, storey 2 gives 0 and storey 1 gives 1.
    const std::int32_t fromTop = standingStoreys - 1 - storey;
    if (damageState == 1) return fromTop == 0;
    if (damageState == 2 || damageState == 3) return fromTop == 0 || fromTop == 1;
    return false;
}

bool SideIsDamaged(float wallDamage, std::int32_t layout) { return wallDamage > 0.0f || layout == kRubbleHoleLayout; }

// The layout check has to come first, as it guards the table index.
bool LayoutHasNoFacade(std::int32_t layout) { return IsWallLayout(layout) && kWallLayouts[layout].noFacade != 0; }

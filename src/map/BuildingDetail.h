#pragma once
// The choices behind building drawing, as plain functions of what the
// drawing measures: how much of a wall to draw at a distance, which sides
// face the eye, which floors and ceilings stand, and how far the interior is
// opened. Building drawing (BuildingDrawing.cpp) measures and calls them.
//
// Two distances from the battle camera's eye to the building's position are
// used: d, the plain distance, and v, the zoom-scaled one (ZoomScaledDistance,
// "map/BattleQueries.h"), which keeps the choices the same when the view
// zooms in.
#include <cstdint>

#include "gfx/Plane.h"
#include "platform/Vector3.h"

namespace BuildingDetail {
// Opening models are drawn nearer than this (v), nearer still in the shadow
// depth pass.
constexpr float kNearDetail = 130.0f;
constexpr float kNearDetailInShadowDepth = 70.0f;
// Balconies are drawn nearer than this (v).
constexpr float kSideExtras = 325.0f;
// Facades are drawn whole up to this (v), as quads with their door and
// window meshes up to kFarLimit, as quads alone beyond it.
constexpr float kFullDetail = 90.0f;
constexpr float kFarLimit = 800.0f;
// Within this plain distance every side is drawn, facing or not.
constexpr float kCullBypass = 30.0f;
// The wall-detail levels: 0 within 20 m, 1 within 200 m, 2 beyond (v).
constexpr float kWallDetailThresholds[2] = {20.0f, 200.0f};
// The interior of a building whose storeys are all whole is not drawn
// beyond kInteriorRange (v), of one with a breached storey beyond
// kBreachedInteriorRange.
constexpr float kInteriorRange = 150.0f;
constexpr float kBreachedInteriorRange = 750.0f;
// Rubble and falling pieces are not drawn beyond this (v).
constexpr float kRubbleRange = 300.0f;
// The plain distance within which the interior is always cut away, before
// the camera's speed factor scales it: the building's height with roof plus
// this plus kNearDistanceShare of the camera's near distance.
constexpr float kCutAwayMargin = 30.0f;
constexpr float kNearDistanceShare = 1.5f;
// The far quad stands this share of the side's length inside each end.
constexpr float kFarQuadInset = 0.02f;
}  // namespace BuildingDetail

// How a facade is drawn: 0 the whole model, 1 a quad with the door and
// window meshes over it, 2 the quad alone.
enum FacadeDetail : std::int32_t { kFacadeFull = 0, kFacadeQuadAndOpenings = 1, kFacadeQuad = 2 };

// The building's facade mode: full while its interior is shown; the quad
// alone in the shadow depth pass or beyond kFarLimit; the quad with openings
// beyond kFullDetail; else full.
std::int32_t FacadeDetailMode(bool interiorShown, bool shadowDepthPass, float zoomScaledDistance);
// One side's mode: the breached wall (the rubble-hole layout) is drawn as
// its model wherever the building draws models at all, never as a bare quad
// while openings are still drawn.
std::int32_t SideDetailMode(std::int32_t buildingMode, std::int32_t layout);
// Whether every side is drawn whatever it faces: in the shadow depth pass
// (the shell must be closed for the light) and within kCullBypass.
bool DrawsEverySide(bool shadowDepthPass, float plainDistance);
// The side faces the eye: the eye lies on or outside its plane (normals
// point out of the building), or every side is drawn.
bool SideFacesEye(const Plane& sidePlane, const Vector3& eye, bool everySide);
// The number of the ascending thresholds that a distance passes (0 at or
// within the first).
std::int32_t DistanceLevel(float distance, const float* thresholds, std::int32_t count);
// Whether the wall-detail layer is drawn: always while picking; else at
// wall-detail level 1 or finer, level 0 in the shadow depth pass.
bool DrawsWallDetails(bool picking, bool shadowDepthPass, float zoomScaledDistance);

// Which levels DrawFloors lays a quad at: levels 0 to topLevel, each with a
// floor (facing up) below the top level or on the ground-only pass, and a
// ceiling (facing down) above level 0.
struct FloorPlan {
    std::int32_t topLevel = 0;
    bool groundOnly = false;
    bool Floor(std::int32_t level) const { return level >= 0 && level <= topLevel && (level < topLevel || groundOnly); }
    bool Ceiling(std::int32_t level) const { return level > 0 && level <= topLevel; }
};
// The plan of a building in a damage state: the ground only, or as high as
// the standing storeys reach (one storey less in state 2, two in state 3);
// picking into a shown interior from outside stops at level 1, so that a
// click finds the ground floor's ceiling at most.
FloorPlan BuildingFloorPlan(std::int32_t damageState, std::int32_t storeyCount, bool groundOnly,
                            bool pickingShownInteriorFromOutside);

// What the interior view asks of the building.
struct InteriorScene {
    bool interiorShown = false;
    std::int32_t damageState = 0;
    float plainDistance = 0.0f;
    float zoomScaledDistance = 0.0f;
    // The plain distance within which every storey is cut away.
    float cutAwayDistance = 0.0f;
    // Over the standing storeys: one is breached, one is occupied, one has a
    // damaged side or a side without facade.
    bool anyBreached = false;
    bool anyOccupied = false;
    bool anyOpenSide = false;
};
// How the interior is drawn: 0 not at all, 1 the storeys that are open for
// a reason of their own cut away, 2 every storey cut away.
std::int32_t InteriorViewMode(const InteriorScene& scene);
// Whether a standing storey is cut away in an interior view mode above 0:
// in mode 2; when occupied or breached; when it is the top standing storey
// in damage state 1 or one of the two top ones in states 2 and 3; when one
// of its sides is damaged or has no facade.
bool StoreyCutAway(std::int32_t mode, std::int32_t storey, std::int32_t standingStoreys, std::int32_t damageState,
                   bool occupied, bool breached, bool openSide);
// A side counts as damaged once its wall took damage or it was breached.
bool SideIsDamaged(float wallDamage, std::int32_t layout);
// The side's layout has no facade (the breached wall and the roof level's
// edge); such sides leave the storey open to the view.
bool LayoutHasNoFacade(std::int32_t layout);

/*
 * Lays out a building as a grid of cells in its own local frame, ties that frame to the world by a
 * turn and a shift, and answers questions about storeys, sides and heights from it.
 * LayOutFootprint comes first, as it sets the grid size that MakeLevels requires and the corners
 * that the bounds are measured from. RefreshBounds then derives position, radius and the three
 * boxes from corners, storey count and damage state, so it has to follow a change to any of these.
 * The flags for occupied storeys and shown interiors are cleared by ResetStoreyFlags and set again
 * by the marking methods afterwards.
 */
#include "map/Building.h"

#include <algorithm>
#include <cmath>

#include "gfx/Camera.h"
#include "gfx/Segment.h"
#include "map/BattleQueries.h"
#include "map/BattleMap.h"
#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"
#include "platform/Environment.h"

namespace {

constexpr float kDiagonalFactor = 1.41421f;
constexpr float kQuarterPi = 0.785398163f;
constexpr float kInteriorShownDistance = 300.0f;

// Truncation toward zero of a value held into lo .. hi first, so that no
// float outside int's range is converted.
std::int32_t TruncateInto(float v, std::int32_t lo, std::int32_t hi) {
    // The negated comparison also catches a NaN, which is not greater than anything and so answers
    // lo.
    if (!(v > static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<std::int32_t>(v);
}

}  // namespace

Building::Building(std::int32_t buildingIndex) : index(buildingIndex) {
    worldToLocal.SetIdentity();
    localToWorld.SetIdentity();
    footprintBox.Reset();
    outerBox.Reset();
    cullBox.Reset();
}

Building::~Building() {
    if (gEnvironment != nullptr) {
        TextureCache& textures = gEnvironment->Textures();
        floorTexture.Release(textures);
        rubbleTexture.Release(textures);
        ceilingTexture.Release(textures);
    }
}

// ---- making the frame ----

bool Building::LayOutFootprint(std::int32_t buildingType, std::int32_t x, std::int32_t y) {
    // All refusals come before the first field is written, so a false answer leaves the building
    // as it was.
    if (!IsBuildingType(buildingType)) return false;
    const BuildingTypeRow& row = kBuildingTypes[buildingType];
    const float f = row.diagonal ? kDiagonalFactor : 1.0f;
    const float w = static_cast<float>(row.width) * 4.0f * f;
    const float d = static_cast<float>(row.depth) * 4.0f * f;
    const std::int32_t m = row.margin;
    // The 0.3 lifts a size just under a whole number over it before truncation: a diagonal width
    // of 3 gives 16.97, and with a margin of 2 the sum 21.27 becomes 21 cells, not 20.
    const std::int32_t width = static_cast<std::int32_t>(2.0f * static_cast<float>(m) + w + 0.3f);
    const std::int32_t depth = static_cast<std::int32_t>(2.0f * static_cast<float>(m) + d + 0.3f);
    // PackedInteriorPosition has only six bits for each cell coordinate, so the grid size has to
    // stay limited.
    if (width >= kMostGridCells || depth >= kMostGridCells) return false;

    type = buildingType;
    storeyHeight = row.storeyHeight;
    gridMargin = m;
    gridWidth = width;
    gridDepth = depth;

    const float c = kCellSize;
    Vector3 origin{4.0f * c * static_cast<float>(x) - c * 0.5f, 4.0f * c * static_cast<float>(y) - c * 0.5f, 0.0f};
    // Turning by 45 degrees carries a point at local depth d to (-0.707 d, 0.707 d); this shift
    // cancels that, so the footprint's far depth corner stays where the near one of an unturned
    // building would be.
    if (row.diagonal) origin += Vector3{d * 0.707107f, -d * 0.707107f, 0.0f};
    AffineMatrix toFootprint, turn, toOrigin, turned;
    toFootprint.SetTranslation(c * 0.5f - static_cast<float>(m), c * 0.5f - static_cast<float>(m), 0.0f);
    if (row.diagonal) {
        turn.SetRotationZ(kQuarterPi);
    } else {
        turn.SetIdentity();
    }
    toOrigin.SetTranslationVector(origin);
    turned.SetProduct(toFootprint, turn);
    localToWorld.SetProduct(turned, toOrigin);
    // The rigid inverse holds because the frame is made of one rotation and shifts, without any
    // scaling.
    worldToLocal.SetRigidInverse(localToWorld);

    // Cell centres lie on whole local coordinates, so the first cell inside the margin begins half
    // a cell before m.
    const float lo = static_cast<float>(m) - 0.5f;
    const Vector3 local[4] = {{lo, lo, 0.0f}, {lo + w, lo, 0.0f}, {lo + w, lo + d, 0.0f}, {lo, lo + d, 0.0f}};
    for (int i = 0; i < 4; ++i) corners[i] = localToWorld.TransformPoint(local[i]);
    ComputeSidePlanes();
    return true;
}

// Needs a successful LayOutFootprint. Three storeys under a roof type with its own level make four
// levels, while rubble gets a single level but still remembers the three storeys in storeyCount.
// Zero storeys without a roof level are refused.
bool Building::MakeLevels(std::int32_t storeysAboveGround, std::int32_t roof, bool rubble) {
    if (gridWidth <= 0 || gridDepth <= 0) return false;
    if (!IsRoofType(roof) || storeysAboveGround < 0 || storeysAboveGround > kMostStoreys) return false;
    const std::int32_t levels =
        rubble ? 1 : storeysAboveGround + (kRoofTypes[roof].hasRoofLevel ? 1 : 0);
    if (levels < 1) return false;

    storeyCount = storeysAboveGround;
    roofType = roof;
    levelCount = levels;
    // Clearing before resizing makes every level start fresh; resizing alone would keep the sides
    // of storeys from an earlier call.
    storeys.clear();
    storeys.resize(static_cast<std::size_t>(levels));
    for (std::int32_t b = 0; b < levels; ++b) {
        BuildingStorey& storey = storeys[static_cast<std::size_t>(b)];
        storey.cells = std::make_unique<BuildingCellGrid>(NewStoreyGrid());
        // Levels count from 0, so the index equal to storeyCount is the roof level above the last
        // full storey.
        if (b == storeyCount) {
            for (BuildingSide& side : storey.sides) side.layout = kRoofLevelLayout;
        }
    }
    if (rubble) damageState = kRubbleState;
    return true;
}

BuildingCellGrid Building::NewStoreyGrid() const {
    BuildingCellGrid grid(gridWidth, gridDepth, BuildingCellGrid::kOutside);
    const std::int32_t m = gridMargin;
    for (std::int32_t x = m; x <= gridWidth - m - 1; ++x) {
        for (std::int32_t y = m; y <= gridDepth - m - 1; ++y) {
            // The outermost ring of the footprint is blocked as the walls. With width 12 and
            // margin 2, cells 2 to 9 are footprint, 2 and 9 are blocked and 3 to 8 are floor.
            const bool interior = x >= m + 1 && x <= gridWidth - m - 2 && y >= m + 1 && y <= gridDepth - m - 2;
            grid.Set(x, y, interior ? BuildingCellGrid::kFloor : BuildingCellGrid::kBlocked);
        }
    }
    return grid;
}

void Building::ComputeSidePlanes() {
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = corners[i];
        const Vector3& b = corners[(i + 1) % 4];
        // Counter-clockwise corners: the outward normal is the edge turned
        // a quarter clockwise.
        Vector3 normal{b.y - a.y, a.x - b.x, 0.0f};
        normal.Normalize();
        // The distance term makes the plane pass through corner a. As the normal is level, raising
        // the corners does not change the plane, and SetBaseHeight need not compute it again.
        sidePlanes[i].Set(normal, -normal.Dot(a));
    }
}

float Building::FootprintWidth() const { return (corners[1] - corners[0]).Length(); }
float Building::FootprintDepth() const { return (corners[0] - corners[3]).Length(); }

bool Building::HasBalconyOnSide(std::int32_t side) const {
    for (const BuildingStorey& storey : storeys) {
        if (storey.sides[side].balcony != 0) return true;
    }
    return false;
}

void Building::RefreshBounds() {
    NoteGeometryChanged();
    const float height = Height(true, false);
    position = Vector3{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f,
                       Base() + height * 0.5f};
    const float m = static_cast<float>(gridMargin);
    // The radius takes in the margin around the footprint, so that the bounds also cover what juts
    // out over it.
    const Vector3 half{FootprintWidth() * 0.5f + m, FootprintDepth() * 0.5f + m, height * 0.5f};
    boundsOffset = Vector3{0.0f, 0.0f, 0.0f};
    bounds.radius = 1.01f * half.Length();
    UpdateBounds();
    UpdateBoxes(position);
}

void Building::UpdateBoxes(const Vector3& centre) {
    const float w = FootprintWidth();
    const float d = FootprintDepth();
    const float h = Height(true, false);
    const Vector3 along = (corners[1] - corners[0]).Normalized();
    const Vector3 across = (corners[0] - corners[3]).Normalized();
    const Vector3 up{0.0f, 0.0f, 1.0f};
    footprintBox.Set(centre, along, across, up, w * 1.001f, d * 1.001f, h * 1.001f);
    // The cull box is slightly larger than the footprint box, 1 percent against 0.1 percent.
    cullBox.Set(centre, along, across, up, w * 1.01f, d * 1.01f, h * 1.01f);

    // A balcony juts out over the margin: the outer box reaches over it.
    const float m = static_cast<float>(gridMargin);
    float outerW = w;
    float outerD = d;
    Vector3 outerCentre = centre;
    for (std::int32_t s = 0; s < 4; ++s) {
        if (!HasBalconyOnSide(s)) continue;
        // Sides 0 and 2 run along the width, so a balcony there adds to the depth; the other two
        // add to the width.
        if (s == 0 || s == 2) {
            outerD += m;
        } else {
            outerW += m;
        }
        // Moving the centre by half the added size keeps the opposite face in place. With m = 2
        // and a balcony on side 0 alone, that side reaches 2 further out; with balconies on both 0
        // and 2 the shifts cancel.
        outerCentre += sidePlanes[s].normal * (m * 0.5f);
    }
    outerBox.Set(outerCentre, along, across, up, outerW * 1.001f, outerD * 1.001f, h * 1.001f);
}

// The frame and position are raised by z while the corners are set to z, so they agree when the
// footprint still lies at height 0, as LayOutFootprint leaves it.
void Building::SetBaseHeight(float z) {
    NoteGeometryChanged();
    AffineMatrix lift, raised;
    lift.SetTranslation(0.0f, 0.0f, z);
    raised.SetProduct(localToWorld, lift);
    localToWorld = raised;
    worldToLocal.SetRigidInverse(localToWorld);
    for (Vector3& corner : corners) corner.z = z;
    position.z += z;
    UpdateBounds();
    UpdateBoxes(position);
    PlaceModels();
}

// ---- storeys and cells ----

float Building::Concealment() const {
    // A construction class outside the table is read as the nearest valid row.
    return kConstructionClasses[std::clamp(constructionClass, 0, kConstructionClassCount - 1)].concealment;
}

float Building::WallArmour(bool tenth) const {
    const float armour = kConstructionClasses[std::clamp(constructionClass, 0, kConstructionClassCount - 1)].wallArmour;
    return tenth ? armour * 0.1f : armour;
}

void Building::WorldToCell(const Vector3& point, std::int32_t& x, std::int32_t& y) const {
    const Vector3 local = worldToLocal.TransformPoint(point);
    // No upper clamp: a point beyond the grid answers a cell beyond it.
    x = TruncateInto(local.x + 0.5f, 0, 0x7fffff80);
    y = TruncateInto(local.y + 0.5f, 0, 0x7fffff80);
}

std::uint32_t Building::PackedInteriorPosition(float x, float y, std::int32_t storey) const {
    const Vector3 local = worldToLocal.TransformPoint(Vector3{x, y, 0.0f});
    // Each field keeps to its bits: the cell is held inside the grid, so a
    // point just outside packs as the nearest edge cell instead of spilling
    // into the next field.
    const std::int32_t cx = TruncateInto(local.x + 0.5f, 0, std::min(gridWidth, kMostGridCells) - 1);
    const std::int32_t cy = TruncateInto(local.y + 0.5f, 0, std::min(gridDepth, kMostGridCells) - 1);
    const std::uint32_t level = static_cast<std::uint32_t>(std::clamp(storey, 0, 63));
    // The top bit marks the value, followed lower down by 12 bits of building index and 6 each for
    // x, y and level. Building 5, cell (10, 7), level 2 packs as 0x8014A1C2. An index of 4096 or
    // more would lose its upper bits.
    return 0x80000000u | ((static_cast<std::uint32_t>(index) & 0xfffu) << 18) |
           (static_cast<std::uint32_t>(cx) << 12) | (static_cast<std::uint32_t>(cy) << 6) | level;
}

void Building::CellToWorld(std::int32_t i, std::int32_t j, float& x, float& y) const {
    const Vector3 world =
        localToWorld.TransformPoint(Vector3{static_cast<float>(i), static_cast<float>(j), 0.0f});
    x = world.x;
    y = world.y;
}

void Building::CellToMapCell(std::int32_t i, std::int32_t j, std::int32_t& x, std::int32_t& y) const {
    float wx = 0.0f, wy = 0.0f;
    CellToWorld(i, j, wx, wy);
    // Rounds to the nearest map cell. Under a diagonal building two neighbouring grid cells can
    // land on the same map cell.
    x = static_cast<std::int32_t>(wx + 0.5f);
    y = static_cast<std::int32_t>(wy + 0.5f);
}

std::int32_t Building::StoreyAtHeight(float z, bool clamp) const {
    // The 0.3 counts a point slightly below a floor as standing on it. With base 10 and storey
    // height 3, z = 12.2 gives 1.03 and so level 1, although that floor lies at 13.
    const float s = (z - Base()) / storeyHeight + 0.3f;
    // Truncation toward zero: anything above -1 is level 0 or higher.
    if (s > -1.0f && s < static_cast<float>(levelCount)) return static_cast<std::int32_t>(s);
    if (!clamp) return -1;
    return s >= static_cast<float>(levelCount) ? std::max(levelCount - 1, 0) : 0;
}

// A building's levels occupy consecutive locations from firstLocation. The pointer refers into the
// grid's vector, so it must not be kept across a change of that vector's size.
MapLocation* Building::StoreyLocation(std::int32_t storey) const {
    if (gBattleMap == nullptr || storeys.empty()) return nullptr;
    const std::int32_t s = std::clamp(storey, 0, static_cast<std::int32_t>(storeys.size()) - 1);
    const std::int64_t at = static_cast<std::int64_t>(firstLocation) + s;
    std::vector<MapLocation>& locations = gBattleMap->locationGrid.locations;
    if (at < 0 || at >= static_cast<std::int64_t>(locations.size())) return nullptr;
    return &locations[static_cast<std::size_t>(at)];
}

MapLocation* Building::LocationAtHeight(float z) const { return StoreyLocation(StoreyAtHeight(z, true)); }

bool Building::ContainsPoint(float x, float y, bool withOverhang) const {
    // The box tests use the building's own middle height, which leaves only x and y to decide.
    const Vector3 p{x, y, position.z};
    if (footprintBox.IntersectsPoint(p)) return true;
    if (!withOverhang || !outerBox.IntersectsPoint(p)) return false;
    std::int32_t storey = 0, side = 0;
    NearestSide(p, storey, side);
    // Balconies hang from the upper storeys only: the ground storey's side
    // never counts, whatever is stored there.
    const std::int32_t top = std::min(storeyCount - 1, static_cast<std::int32_t>(storeys.size()) - 1);
    for (std::int32_t s = 1; s <= top; ++s) {
        if (storeys[static_cast<std::size_t>(s)].sides[side].balcony != 0) return true;
    }
    return false;
}

// The heading runs from the building's centre to the middle of the nearest side, in 0 to two pi,
// and so does not depend on where along that side the point lies. The storey is -1 for a point
// above or below the levels.
float Building::NearestSide(const Vector3& point, std::int32_t& storey, std::int32_t& side) const {
    storey = StoreyAtHeight(point.z, false);
    float best = 0.0f;
    side = 0;
    for (std::int32_t i = 0; i < 4; ++i) {
        const Vector3& a = corners[i];
        const Segment edge(a, corners[(i + 1) % 4] - a);
        const float d = edge.DistanceSquaredTo(point);
        // At a corner two sides are equally near, and the later one wins.
        if (i == 0 || d <= best) {
            best = d;
            side = i;
        }
    }
    const Vector3 mid = (corners[side] + corners[(side + 1) % 4]) * 0.5f;
    float heading = std::atan2(mid.y - position.y, mid.x - position.x);
    if (heading < 0.0f) heading += kTwoPi;
    return heading;
}

float Building::Height(bool withRoof, bool withBase) const {
    float h = 0.0f;
    if (IsRubble()) {
        h = storeyHeight;
    } else {
        // Damage lowers the top in steps, and only an undamaged building counts its roof. Four
        // storeys of 3 give 12, then 10.5 in state 2 and 7.5 in state 3.
        h = storeyHeight * static_cast<float>(storeyCount);
        if (damageState == 2) h -= 0.5f * storeyHeight;
        if (damageState == 3) h -= 1.5f * storeyHeight;
        if (damageState == 0 && withRoof && IsRoofType(roofType)) h += kRoofTypes[roofType].roofHeight;
    }
    return withBase ? h + Base() : h;
}

std::int32_t Building::VisibleStoreyCount() const {
    if (damageState == 2) return storeyCount - 1;
    if (damageState == 3) return storeyCount - 2;
    return storeyCount;
}

float Building::BlastCoverHeight() const {
    if (IsRubble()) return -9999.0f;
    float k = 0.5f;
    if (damageState == 1 || damageState == 2) k = 1.5f;
    if (damageState == 3) k = 2.5f;
    // The level lies below the top by k storeys: with four storeys of 3 on base 0 it is 10.5
    // undamaged, 7.5 in states 1 and 2, and 4.5 in state 3.
    return storeyHeight * (static_cast<float>(storeyCount) - k) + Base();
}

// ---- per-step flags ----

void Building::MarkStoreyOccupied(float z, bool showInterior) {
    const std::int32_t s = StoreyAtHeight(z, false);
    if (s < 0 || s >= static_cast<std::int32_t>(storeys.size())) return;
    storeys[static_cast<std::size_t>(s)].occupied = 1;
    // Someone on the roof level marks it occupied without opening the interior to view.
    if (showInterior && s < storeyCount) ShowInteriorIfNear();
}

bool Building::IsNear() const {
    const Camera* camera = DrawingViewCamera();
    // Without a camera nothing counts as near, so interiors stay hidden.
    return camera != nullptr && ZoomScaledDistance((position - camera->eye).Length()) < kInteriorShownDistance;
}

void Building::ShowInteriorIfNear() {
    // This only ever switches the interior on; it stays shown until ResetStoreyFlags.
    if (!IsRubble() && IsNear()) interiorShown = true;
}

// Has to run before the marking of a step, or it would wipe the marks. The breached flag is not
// just cleared but worked out again from the side layouts, so it lasts as long as a hole does.
void Building::ResetStoreyFlags() {
    interiorShown = false;
    for (BuildingStorey& storey : storeys) {
        storey.occupied = 0;
        storey.breached = 0;
        for (const BuildingSide& side : storey.sides) {
            if (side.layout == kRubbleHoleLayout) storey.breached = 1;
        }
    }
}

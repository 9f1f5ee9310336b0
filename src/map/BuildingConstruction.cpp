// Making a building from the map structure that places it: the footprint
// and its frame, strength, stairs, the storeys with their sides, exits,
// interior cells and models, the flags, bounds, boxes and textures. The
// models are placed once the building stands on the ground (SetBaseHeight).
#include <algorithm>
#include <cmath>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"
#include "map/EditorStructure.h"
#include "platform/Random.h"

namespace {

// Scales both footprint dimensions of a type whose row is marked diagonal; at about the square
// root of two, a width of 8 becomes 11.3.
constexpr float kDiagonalFactor = 1.41421f;

// A drawn value 1 .. count: one uniform draw times count, truncated, + 1.
std::int32_t DrawOneTo(std::int32_t count) {
    // With a count of 10, a draw of 0.37 gives 3.7, truncated to 3, so the result is 4.
    const float u = RandomUniform();
    return static_cast<std::int32_t>(u * static_cast<float>(count)) + 1;
}

// One bad side on one storey refuses the whole structure, so that BuildStoreys can copy layouts
// and balconies without checking them again.
bool SideSpecsNameRows(const MapStructure& s) {
    for (const StructureStorey& storey : s.storeys) {
        for (const BuildingSideSpec& side : storey.sides) {
            if (!IsWallLayout(side.layout) || !IsBalconyType(side.balcony)) return false;
        }
    }
    return true;
}

}  // namespace

// Returns null, with nothing left behind, when the structure names an unknown type, roof, class or
// side, or when the footprint can't be laid out. The steps depend on each other: strength reads
// the counts and class set here, and BuildStoreys reads levelCount and strength.
std::unique_ptr<Building> Building::FromPlacement(std::int32_t buildingIndex, const MapStructure& s) {
    if (!IsBuildingType(s.buildingType) || !IsRoofType(s.roofType) || !IsConstructionClass(s.constructionClass)) {
        return nullptr;
    }
    // BuildStoreys indexes the structure's storeys up to storeyCount, so the list must have
    // exactly that length.
    if (s.storeyCount < 1 || s.storeyCount > kMostStoreys ||
        s.storeys.size() != static_cast<std::size_t>(s.storeyCount) || !SideSpecsNameRows(s)) {
        return nullptr;
    }
    auto b = std::make_unique<Building>(buildingIndex);
    const bool rubble = s.startsAsRubble != 0;
    b->storeyCount = s.storeyCount;
    // Three storeys under a roof with its own level make 4 levels; the same structure placed as
    // rubble has 1.
    b->levelCount = rubble ? 1 : s.storeyCount + (kRoofTypes[s.roofType].hasRoofLevel ? 1 : 0);
    b->roofType = s.roofType;
    b->facingOctant = s.orientation;
    b->constructionClass = s.constructionClass;
    b->structureId = s.id;
    // The variant is drawn before the style, so a map's look comes back
    // from the same seed.
    b->variant = s.variant >= 1 && s.variant <= 10 ? s.variant : DrawOneTo(10);
    // At least one style is assumed, so an empty style list still yields style 1.
    const std::int32_t styles = std::max(1, FacadeStyleCount());
    b->facadeStyle = s.facadeStyle >= 1 && s.facadeStyle <= styles ? s.facadeStyle : DrawOneTo(styles);

    // Footprint, grid, frame, corners and side planes.
    if (!b->LayOutFootprint(s.buildingType, s.x, s.y)) return nullptr;
    b->ComputeStrength();

    const BuildingTypeRow& row = kBuildingTypes[s.buildingType];
    const float f = row.diagonal ? kDiagonalFactor : 1.0f;
    const float w = static_cast<float>(row.width) * 4.0f * f;
    const float d = static_cast<float>(row.depth) * 4.0f * f;
    if (rubble) {
        b->damage = b->strength + 1.0f;
        b->damageState = kRubbleState;
    } else {
        b->damageState = 0;
        // The stairs follow the longer dimension; a square footprint takes the else branch.
        b->stairsAlongY = d > w;
        // The added half turns the truncating casts below into rounding. With a margin of 2, w 8
        // and d 12, the stair cells are 6, 6 and 6, 10: on the middle line, a third and two thirds
        // of the way along.
        const float k = static_cast<float>(b->gridMargin) + 0.5f;
        if (b->stairsAlongY) {
            b->stairCells[0] = static_cast<std::uint8_t>(k + w * 0.5f);
            b->stairCells[1] = static_cast<std::uint8_t>(k + d / 3.0f);
            b->stairCells[2] = static_cast<std::uint8_t>(k + w * 0.5f);
            b->stairCells[3] = static_cast<std::uint8_t>(k + d / 1.5f);
        } else {
            b->stairCells[0] = static_cast<std::uint8_t>(k + w / 3.0f);
            b->stairCells[1] = static_cast<std::uint8_t>(k + d * 0.5f);
            b->stairCells[2] = static_cast<std::uint8_t>(k + w / 1.5f);
            b->stairCells[3] = static_cast<std::uint8_t>(k + d * 0.5f);
        }
    }

    b->BuildStoreys(s);
    b->ResetStoreyFlags();
    b->RefreshBounds();
    b->LoadSurfaceTextures();
    return b;
}

// The exponent makes strength grow more slowly than size: twice the volume gives about 1.8 times
// the strength. A 2 by 3 footprint with two storeys has volume 12 and, at multiplier 1, a strength
// of about 1075.
void Building::ComputeStrength() {
    const BuildingTypeRow& row = kBuildingTypes[IsBuildingType(type) ? type : 0];
    const double volume = static_cast<double>(row.width) * row.depth * storeyCount;
    const float multiplier =
        kConstructionClasses[std::clamp(constructionClass, 0, kConstructionClassCount - 1)].strengthMultiplier;
    strength = static_cast<float>(130.0 * std::pow(volume, 0.85)) * multiplier;
}

void Building::BuildStoreys(const MapStructure& s) {
    const bool rubble = s.startsAsRubble != 0;
    storeys.clear();
    storeys.resize(static_cast<std::size_t>(std::max(levelCount, 0)));
    for (std::int32_t b = 0; b < levelCount; ++b) {
        BuildingStorey& storey = storeys[static_cast<std::size_t>(b)];
        storey.cells = std::make_unique<BuildingCellGrid>(NewStoreyGrid());
        // The index just past the last storey exists only when the roof adds a level. Its sides
        // get a fixed layout, since the structure has no specs for it.
        const bool roofLevel = b == storeyCount;
        for (std::int32_t d = 0; d < 4; ++d) {
            BuildingSide& side = storey.sides[d];
            side.sideIndex = static_cast<std::uint8_t>(d);
            side.open = false;
            if (roofLevel) {
                side.layout = kRoofLevelLayout;
                side.balcony = 0;
            } else {
                const BuildingSideSpec& spec = s.storeys[static_cast<std::size_t>(b)].sides[d];
                side.layout = spec.layout;
                // The ground storey gets no balcony, whatever its spec says.
                side.balcony = b >= 1 && b <= storeyCount - 1 ? spec.balcony : 0;
                if (side.layout == kRubbleHoleLayout) {
                    side.open = true;
                    // A hole in the placed structure counts as damage already taken. At strength
                    // 1000 with 4 levels each hole adds 125, and the cap of 800 keeps a standing
                    // building short of collapse.
                    damage = std::min(damage + strength * 0.5f / static_cast<float>(levelCount), strength * 0.8f);
                }
                if (!rubble) {
                    PlaceSideExits(b, d, b == 0, s.entry, false);
                    for (const BuildingExit& exit : side.exits) {
                        storey.cells->Set(exit.cellX, exit.cellY, BuildingCellGrid::kFloor);
                    }
                }
                // Mind the argument order: side before storey here, storey before side in
                // PlaceSideExits.
                AssembleSide(d, b, true);
            }
            if (!rubble) {
                MarkSideCells(*storey.cells, b, d);
                CollectOpeningCells(*storey.cells, b, d, roofLevel);
            }
        }
    }
}

// Derives a storey's grid, exits and cell lists again from the layouts its sides have now, so a
// wall broken since construction comes back as an opening. Models and damage are left alone; holes
// aren't charged a second time. Rubble and storeys out of range are ignored.
void Building::RebuildStoreyCells(std::int32_t b) {
    if (b < 0 || b >= static_cast<std::int32_t>(storeys.size()) || IsRubble()) return;
    BuildingStorey& storey = storeys[static_cast<std::size_t>(b)];
    storey.cells = std::make_unique<BuildingCellGrid>(NewStoreyGrid());
    const bool roofLevel = b == storeyCount;
    for (std::int32_t d = 0; d < 4; ++d) {
        BuildingSide& side = storey.sides[d];
        // The old entries go first, because the calls below collect them afresh.
        side.exits.clear();
        side.firingCells.clear();
        side.openingCells.clear();
        side.open = side.layout == kRubbleHoleLayout;
        if (!roofLevel) {
            PlaceSideExits(b, d, b == 0, 1, false);
            for (const BuildingExit& exit : side.exits) storey.cells->Set(exit.cellX, exit.cellY, BuildingCellGrid::kFloor);
        }
        MarkSideCells(*storey.cells, b, d);
        CollectOpeningCells(*storey.cells, b, d, roofLevel);
    }
}

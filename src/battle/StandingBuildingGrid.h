#pragma once
// The battle's standing buildings filed by their bounds for a pass that looks
// up many points (the simulation step: building occupancy for every soldier,
// sight lines of spotting and aiming). While a StandingBuildingGrid lives,
// Battle::BuildingAt and Battle::BuildingAtGroundPoint test only the
// buildings whose bounds may hold the point, in list order, and so answer as
// testing every building does. Once a building was added, removed, moved or
// resized (Building::GeometryChanges moved on), or the list changed its
// length, every building is tested again until the grid goes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/ContactGrid.h"

class Battle;

class StandingBuildingGrid {
public:
    explicit StandingBuildingGrid(const Battle& battle);
    ~StandingBuildingGrid();
    StandingBuildingGrid(const StandingBuildingGrid&) = delete;
    StandingBuildingGrid& operator=(const StandingBuildingGrid&) = delete;

    // The indices into the standing list, ascending, of the buildings whose
    // bounds may hold (x, y) across the ground; false when every one must be
    // tested (no grid, or the list changed).
    static bool Near(const Battle& battle, float x, float y, std::vector<std::uint32_t>& out);
    // True only when a grid serves and no standing building's bounds may
    // reach the disc of the radius around (x, y) across the ground: then
    // Battle::BuildingAt answers null for every point over the disc, at any
    // height. False when that cannot be told (no grid, a changed list, a
    // disc too large for the grid).
    static bool NoneNear(const Battle& battle, float x, float y, float radius);
    // A grid lives for the battle and still answers (a pass within the step
    // need not file the buildings again).
    static bool Serves(const Battle& battle);

private:
    ContactGrid grid_;
    const Battle* battle_ = nullptr;
    std::size_t count_ = 0;
    std::uint64_t changes_ = 0;
    StandingBuildingGrid* outer_ = nullptr;
};

#pragma once
// The battle's standing buildings filed by their bounds for a pass that looks
// up many points while no building changes (the step's building occupancy:
// every soldier, every step). While a StandingBuildingGrid lives,
// Battle::BuildingAt and Battle::BuildingAtGroundPoint test only the
// buildings whose bounds may hold the point, in list order, and so answer as
// testing every building does. Nothing may add, remove, move or resize a
// standing building meanwhile; a list that changed its length is tested
// whole.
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

private:
    ContactGrid grid_;
    const Battle* battle_ = nullptr;
    std::size_t count_ = 0;
    StandingBuildingGrid* outer_ = nullptr;
};

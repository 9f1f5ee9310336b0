#pragma once
// The steps of the interior route search over the 1 m cells of one building
// storey. Keys are packed interior positions (map/MapPosition.h) of that
// storey. A step to one of the eight neighbours costs 5 straight or 7
// diagonal (500 into a wall or outside cell, which stays enterable so that
// a soldier caught in one can still leave), 2 more when it turns, and a
// random 0 to 2 from the program's generator, which spreads soldiers who
// walk the same room. Where a diagonal and a straight neighbour beside it
// are both open floor, a knight's move of 2 by 1 cells costs 12 (14 when it
// turns). Balcony cells (the strips 2 to 5 beyond the sides) take no long
// steps and lead only to floor or to their own strip.
#include <cstdint>

#include "map/BuildingStorey.h"
#include "map/GridSearchParams.h"
#include "map/RouteStepModel.h"

class BuildingStepModel final : public RouteStepModel {
public:
    static constexpr std::int32_t kBlockedCellCost = 500;
    static constexpr std::int32_t kTurnCost = 2;
    static constexpr std::int32_t kLongStepCost = 12;
    static constexpr std::int32_t kLongTurnCost = 14;
    // The estimate toward a goal of another storey or building.
    static constexpr std::int32_t kOtherStoreyEstimate = 99;

    BuildingStepModel() : cells_(0, 0, BuildingCellGrid::kOutside) {}

    // Searches a copy of `storey`'s cells, so that a storey changed or taken
    // down while a search waits for its next slice is never read; keys in
    // `avoid` (may be null; copied too) are not stepped onto.
    void Set(const BuildingCellGrid& storey, const CellKeySet* avoid);

    int GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) override;
    // Octile distance in step costs on the goal's storey, 99 off it.
    std::int32_t Heuristic(std::int32_t key, std::int32_t goalKey) const override;

    const BuildingCellGrid& Cells() const { return cells_; }

    // Whether the straight line of cells from start to goal (both on one
    // storey of `storey`'s building) is a run of single steps the search
    // would take: every cell after the start on the grid, open (below 254)
    // and not in `avoid` (may be null), and no step from one balcony strip
    // onto another. A start that is the goal is reached.
    static bool ReachesDirectly(const BuildingCellGrid& storey, std::uint32_t startKey, std::uint32_t goalKey,
                                const CellKeySet* avoid);

private:
    BuildingCellGrid cells_;
    CellKeySet avoid_;
};

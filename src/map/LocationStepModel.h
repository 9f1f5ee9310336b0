#pragma once
// The steps of the location route search over the location graph: a link
// costs its byte for the movement class x 16, a little more into a location
// another mover holds, and leaving a mined location the searching side knows
// of is priced by the minefield mode. Keys are location indices.
#include <cstdint>
#include <set>

#include "map/RouteStepModel.h"

class LocationGrid;

struct LocationSearchParams {
    std::int32_t movementClass = 0;  // 0 on foot, 1 and 2 vehicles
    std::int32_t side = 0;
    // 0 minefields are ignored; 1 a marked field costs little; 2 only a
    // cleared one does.
    std::int32_t minefieldMode = 0;
    // Locations held by other movers, or null.
    const std::set<std::int32_t>* avoid = nullptr;
};

class LocationStepModel final : public RouteStepModel {
public:
    static constexpr std::int32_t kLinkCostScale = 16;
    static constexpr std::int32_t kAvoidedCost = 4;
    static constexpr std::int32_t kClearedMinefieldCost = 200;
    static constexpr std::int32_t kMinefieldCost = 10000;
    static constexpr std::int32_t kStoreyCost = 4;

    // Searches `grid` (kept by reference) for `params`.
    void Set(const LocationGrid& grid, const LocationSearchParams& params);

    int GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) override;
    std::int32_t Heuristic(std::int32_t key, std::int32_t goalKey) const override;
    // The location count: keys are location indices.
    std::int32_t KeyCount() const override;
    void BeginSlice() override;
    void Prefetch(std::int32_t key) const override;

private:
    // The goal's block and storey as the estimate last read them.
    struct Goal {
        std::int32_t key = -1;
        std::int32_t blockX = 0;
        std::int32_t blockY = 0;
        std::int32_t storey = 0;
    };

    const LocationGrid* grid_ = nullptr;
    LocationSearchParams params_;
    mutable Goal goal_;
};

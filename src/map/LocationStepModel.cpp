#include "map/LocationStepModel.h"

#include <algorithm>
#include <cstdlib>

#include "map/LocationGrid.h"
#include "map/LocationMinefield.h"
#include "map/RouteNode.h"

namespace {
constexpr std::size_t kCacheLine = 64;

// A hint that `at` is read soon; no effect on what is computed.
inline void PrefetchBytes(const void* at) { __builtin_prefetch(at); }

// Every line of the location: its count, its links and its minefield lie on
// different ones, asked for together rather than one miss after another.
inline void PrefetchLocation(const MapLocation& location) {
    const char* bytes = reinterpret_cast<const char*>(&location);
    for (std::size_t at = 0; at < sizeof(MapLocation); at += kCacheLine) PrefetchBytes(bytes + at);
    PrefetchBytes(bytes + sizeof(MapLocation) - 1);
}
}  // namespace

void LocationStepModel::Set(const LocationGrid& grid, const LocationSearchParams& params) {
    grid_ = &grid;
    params_ = params;
    params_.movementClass = std::clamp(params.movementClass, 0, 2);
    goal_ = Goal{};
}

void LocationStepModel::BeginSlice() { goal_ = Goal{}; }

void LocationStepModel::Prefetch(std::int32_t key) const {
    if (grid_ == nullptr || key < 0 || static_cast<std::size_t>(key) >= grid_->locations.size()) return;
    PrefetchLocation(grid_->locations[static_cast<std::size_t>(key)]);
}

int LocationStepModel::GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) {
    if (grid_ == nullptr || node.key < 0 || static_cast<std::size_t>(node.key) >= grid_->locations.size()) return 0;
    const MapLocation* const locations = grid_->locations.data();
    const MapLocation& here = locations[static_cast<std::size_t>(node.key)];
    PrefetchLocation(here);

    // Leaving a mined location the side knows of: the term falls on every
    // step out of it, so never on the last step of a route ending there.
    std::int32_t minefieldTerm = 0;
    const LocationMinefield* field = here.minefield;
    if (params_.minefieldMode != 0 && field != nullptr &&
        (field->KnownToEverySide() || field->Side() == params_.side)) {
        const std::int32_t state = field->FieldState();
        const bool cheap = state == LocationMinefield::kCleared ||
                           (state == LocationMinefield::kMarked && params_.minefieldMode == 1);
        minefieldTerm = cheap ? kClearedMinefieldCost : kMinefieldCost;
    }

    const std::size_t size = grid_->locations.size();
    const std::int32_t movementClass = params_.movementClass;
    const std::set<std::int32_t>* avoid = params_.avoid != nullptr && !params_.avoid->empty() ? params_.avoid : nullptr;
    const int links = std::min<int>(here.linkCount, MapLocation::kMostLinks);
    int count = 0;
    for (int i = 0; i < links; ++i) {
        const LocationLink& link = here.links[i];
        if (link.target >= size) continue;  // a link the graph no longer has
        const std::int32_t target = static_cast<std::int32_t>(link.target);
        if (target == parentKey) continue;
        const std::uint8_t v = link.cost[movementClass];
        if (v == MapLocation::kNotPassable) continue;
        // The search prices the step with the target's estimate next.
        PrefetchBytes(&locations[link.target]);
        std::int32_t cost = static_cast<std::int32_t>(v) * kLinkCostScale;
        if (avoid != nullptr && avoid->count(target) != 0) cost += kAvoidedCost;
        steps[count++] = RouteStep{target, cost + minefieldTerm, 0};
    }
    return count;
}

std::int32_t LocationStepModel::Heuristic(std::int32_t key, std::int32_t goalKey) const {
    if (grid_ == nullptr) return 0;
    const std::size_t size = grid_->locations.size();
    if (key < 0 || goalKey < 0 || static_cast<std::size_t>(key) >= size || static_cast<std::size_t>(goalKey) >= size) {
        return 0;
    }
    if (goalKey != goal_.key) {
        // One search asks for the same goal throughout: its block and storey
        // are read once (and again after BeginSlice or Set).
        const MapLocation& g = grid_->locations[static_cast<std::size_t>(goalKey)];
        goal_ = Goal{goalKey, static_cast<std::int32_t>(g.blockX), static_cast<std::int32_t>(g.blockY), g.StoreyIndex()};
    }
    const MapLocation& a = grid_->locations[static_cast<std::size_t>(key)];
    const std::int32_t dx = std::abs(static_cast<std::int32_t>(a.blockX) - goal_.blockX);
    const std::int32_t dy = std::abs(static_cast<std::int32_t>(a.blockY) - goal_.blockY);
    const float octile = static_cast<float>(std::abs(dx - dy) * 5 + std::min(dx, dy) * 7) * 0.75f;
    const std::int32_t storey = a.StoreyIndex();
    return static_cast<std::int32_t>(octile) + kStoreyCost * std::abs(storey - goal_.storey);
}

std::int32_t LocationStepModel::KeyCount() const {
    if (grid_ == nullptr) return 0;
    return static_cast<std::int32_t>(std::min<std::size_t>(grid_->locations.size(), 0x7FFFFFFF));
}

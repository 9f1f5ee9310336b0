/*
 * Turns a parent-linked chain, which runs from the goal back to the start, into a list of keys in
 * travel order. BuildWaypoints does the work for the three public functions, which differ in the
 * filter they pass: it cuts the far end, drops cells inside straight runs, fills the list and
 * places the final key. The filter relinks parent pointers, so node counts taken before it no
 * longer hold.
 */
#include "map/RouteWaypoints.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "map/MapPosition.h"
#include "map/RouteNode.h"

namespace {

std::int32_t ChainLength(const RouteNode* end) {
    std::int32_t n = 0;
    for (const RouteNode* node = end; node; node = node->parent) ++n;
    return n;
}

// The column and row a key stands for.
struct KeyCell {
    std::int32_t (*x)(std::int32_t key);
    std::int32_t (*y)(std::int32_t key);
};

// Key 98311 is (3 << 15) | 7, so x is 3 and y is 7.
std::int32_t CellX(std::int32_t key) { return key >> 15; }
std::int32_t CellY(std::int32_t key) { return key & 0x7fff; }
std::int32_t ColumnOf(std::int32_t key) { return InteriorColumn(std::uint32_t(key)); }
std::int32_t RowOf(std::int32_t key) { return InteriorRow(std::uint32_t(key)); }
constexpr KeyCell kGridCells{CellX, CellY};
constexpr KeyCell kInteriorCells{ColumnOf, RowOf};

int Sign(std::int32_t v) { return (v > 0) - (v < 0); }

// Drops s between r and p when r -> s and s -> p go the same way.
void FilterStraightRuns(RouteNode* end, const KeyCell& cell) {
    RouteNode* r = end;
    RouteNode* s = r->parent;
    while (s && s->parent) {
        RouteNode* p = s->parent;
        const std::int64_t ax = cell.x(s->key) - cell.x(r->key);
        const std::int64_t ay = cell.y(s->key) - cell.y(r->key);
        const std::int64_t bx = cell.x(p->key) - cell.x(s->key);
        const std::int64_t by = cell.y(p->key) - cell.y(s->key);
        // The products below also match for a step straight back, such as (1, 0) then (-1, 0); the
        // signs tell the two apart.
        const bool sameSigns = Sign(std::int32_t(ax)) == Sign(std::int32_t(bx)) &&
                               Sign(std::int32_t(ay)) == Sign(std::int32_t(by));
        // From (5, 5) over (4, 4) to (2, 2) the steps are (-1, -1) and (-2, -2): both products are
        // 2 and the middle cell goes.
        if (sameSigns && bx * ay == ax * by) {
            r->parent = p;
        } else {
            r = s;
        }
        s = p;
    }
}

// With `filter` null, straight runs stay.
void BuildWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints, const RouteWaypointForm& form,
                    const KeyCell* filter) {
    RouteNode* end = &goal;
    std::int32_t n = ChainLength(end);
    if (form.dropFraction > 0.0f) {
        // With 9 nodes, the start left out and dropFraction 0.25, 8 keys count, k is 2 and the
        // list ends two nodes short of the goal.
        const std::int32_t counted = form.includeStart ? n : n - 1;
        // A fraction of 1 or more with the start included would step past
        // the start: the start always stays.
        const double cut = std::trunc(double(form.dropFraction) * double(counted));
        const std::int32_t k = cut >= double(n - 1) ? n - 1 : std::int32_t(cut);
        for (std::int32_t i = 0; i < k; ++i) end = end->parent;
        n -= k;
    }
    if (filter) {
        FilterStraightRuns(end, *filter);
        n = ChainLength(end);
    }
    // Without the start, a route whose start is its goal gives m = 0 and an empty list.
    const std::int32_t m = form.includeStart ? n : n - 1;
    waypoints.resize(std::size_t(m));
    const RouteNode* node = end;
    // Filled from the back because parents lead towards the start.
    for (std::int32_t i = m - 1; i >= 0; --i, node = node->parent) waypoints[std::size_t(i)] = node->key;
    if (form.finalKey) {
        if (form.replaceLast && !waypoints.empty()) {
            waypoints.back() = *form.finalKey;
        } else {
            waypoints.push_back(*form.finalKey);
        }
    }
}

}  // namespace

void BuildPathWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints, const RouteWaypointForm& form) {
    BuildWaypoints(goal, waypoints, form, form.straightRunFilter ? &kGridCells : nullptr);
}

void BuildLocationPathWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints,
                                const RouteWaypointForm& form) {
    BuildWaypoints(goal, waypoints, form, nullptr);
}

void EmitBuildingRoute(RouteNode& goal, std::vector<std::int32_t>& waypoints, const RouteWaypointForm& form) {
    BuildWaypoints(goal, waypoints, form, form.straightRunFilter ? &kInteriorCells : nullptr);
}

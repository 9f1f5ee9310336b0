#pragma once
// The time-sliced A* shared by the map's route searches (grid, location
// graph, building interiors). A search runs until it finds the goal, runs out
// of keys, or uses up the caller's time budget; in the last case it keeps its
// open list and nodes and answers kOutOfTime, and Resume() continues it in a
// later frame. The step model (RouteStepModel) says what the keys are, which
// steps leave a node and what they cost.
//
// One search of each object is pending at a time; starting another discards
// it. The program runs on one thread, so nothing here is locked.
//
// Budgets are in/out milliseconds: 0 means no limit and stays 0; any other
// budget comes back as the milliseconds left before the deadline, at least 1,
// or as 0 when the search ran out of time.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "map/RouteNodeMap.h"
#include "map/RouteNodePool.h"
#include "map/RouteOpenList.h"
#include "map/RouteStepModel.h"
#include "map/RouteWaypoints.h"

// What a search answers.
enum RouteResult : std::int32_t { kRouteNone = 0, kRouteOutOfTime = 1, kRouteFound = 2 };

// Where a search puts what it found; every member may be left null.
struct RouteOutputs {
    // Filled with the route when it is found; untouched otherwise.
    std::vector<std::int32_t>* waypoints = nullptr;
    // The route's cost, or 2147483647 when there is no route.
    std::int32_t* cost = nullptr;
    // In: the slice in milliseconds (0 no limit). Out: see above.
    std::int32_t* budgetMs = nullptr;
};

class RouteSearch {
public:
    static constexpr std::int32_t kNoRouteCost = 2147483647;

    // `capacity` sizes the node pages (capacity / 4 nodes, four pages) and
    // the key map (2 x capacity buckets); a search may use more nodes.
    explicit RouteSearch(std::int32_t capacity);
    virtual ~RouteSearch() = default;
    RouteSearch(const RouteSearch&) = delete;
    RouteSearch& operator=(const RouteSearch&) = delete;

    bool IsPending() const { return pending_; }
    // Nodes expanded by the searches since construction (benchmarks).
    std::uint64_t ExpandedNodes() const { return expanded_; }

    const RouteNodePool& Pool() const { return pool_; }
    const RouteNodeMap& NodeMap() const { return map_; }

protected:
    // Starts a search from `start` to `goal` over `model`, which must stay
    // alive while the search is pending. `heading` is the start node's word;
    // without one the previous search's stays.
    RouteResult StartSearch(RouteStepModel& model, std::int32_t start, std::int32_t goal,
                            const RouteWaypointForm& form, const RouteOutputs& out,
                            std::optional<std::uint16_t> heading);
    // Continues the pending search; kRouteNone at once when none is pending.
    RouteResult ResumeSearch(const RouteOutputs& out);
    // Seeds the pending search again from its start; false when none is.
    bool RestartSearch();
    // Throws the pending search away (a start that cannot search at all).
    void AbandonSearch();

    // Fills the waypoint list from the found goal node.
    virtual void ExtractWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints,
                                  const RouteWaypointForm& form) = 0;

private:
    void Seed();
    RouteResult Search(const RouteOutputs& out);
    void Expand(RouteNode& current);
    void Discard();

    RouteNodePool pool_;
    RouteNodeMap map_;
    RouteOpenList open_;
    // The candidates of one expansion, kept so that no expansion clears a
    // fresh array: the model fills the first entries it answers.
    std::array<RouteStep, RouteStepModel::kMaxSteps> steps_{};
    bool pending_ = false;
    std::int32_t nodesPerPageRequest_ = 0;

    // ---- the saved state of the pending (or last) search ----
    RouteWaypointForm form_;
    RouteStepModel* model_ = nullptr;
    std::int32_t goal_ = 0;
    std::int32_t start_ = 0;
    std::uint16_t startHeading_ = 0;

    std::uint64_t expanded_ = 0;
};

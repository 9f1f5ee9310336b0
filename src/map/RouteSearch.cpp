/*
 * Runs a best-first search that can stop when its time is used up and go on later. Seed puts the
 * start node in the pool, key map and open list; Search then pops the node of lowest f and lets
 * Expand enter or improve its neighbours until the goal is popped, the list runs empty or the
 * budget ends. Pool, map and open list describe the same nodes, so Discard clears them together.
 * An out-of-time result leaves them filled and pending_ set, which ResumeSearch, RestartSearch and
 * AbandonSearch require.
 */
#include "map/RouteSearch.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "map/RouteNode.h"
#include "map/RouteStepModel.h"
#include "platform/TimeBudget.h"

namespace {
constexpr std::int32_t kInitialPages = 4;
}

RouteSearch::RouteSearch(std::int32_t capacity)
    : pool_(capacity / 4, kInitialPages),
      map_(capacity > 0 ? std::size_t(capacity) * 2 : 0),
      nodesPerPageRequest_(capacity / 4) {}

void RouteSearch::Discard() {
    // Reset keeps the pages, so open_.Clear can still write to the nodes it holds.
    pool_.Reset();
    map_.Clear();
    open_.Clear();
}

void RouteSearch::Seed() {
    // Leftover nodes must go first: the map ignores a new key layout while it holds entries, and
    // the start key may be entered only once.
    if (pending_) {
        Discard();
        pending_ = false;
    }
    const std::int32_t keyCount = model_->KeyCount();
    if (keyCount > 0) {
        map_.SetDenseKeys(std::size_t(keyCount));
    } else {
        const RouteKeyWindow window = model_->CellWindow();
        map_.SetDenseCells(window.x0, window.y0, window.width, window.height);
    }
    RouteNode* node = pool_.Allocate();
    node->parent = nullptr;
    node->g = 0;
    node->f = model_->Heuristic(start_, goal_);
    node->state = RouteNode::kOpen;
    node->key = start_;
    node->heading = startHeading_;
    map_.Insert(start_, node);
    open_.Push(node);
}

RouteResult RouteSearch::StartSearch(RouteStepModel& model, std::int32_t start, std::int32_t goal,
                                     const RouteWaypointForm& form, const RouteOutputs& out,
                                     std::optional<std::uint16_t> heading) {
    start_ = start;
    if (heading) startHeading_ = *heading;
    model_ = &model;
    goal_ = goal;
    form_ = form;
    Seed();
    const RouteResult result = Search(out);
    pending_ = result == kRouteOutOfTime;
    return result;
}

RouteResult RouteSearch::ResumeSearch(const RouteOutputs& out) {
    if (!pending_) return kRouteNone;
    const RouteResult result = Search(out);
    pending_ = result == kRouteOutOfTime;
    return result;
}

bool RouteSearch::RestartSearch() {
    if (!pending_) return false;
    Seed();
    // Seed cleared the flag; set again, it lets ResumeSearch run from the new start node.
    pending_ = true;
    return true;
}

void RouteSearch::AbandonSearch() {
    if (!pending_) return;
    Discard();
    pending_ = false;
}

void RouteSearch::Expand(RouteNode& current) {
    const std::int32_t parentKey = current.parent ? current.parent->key : current.key;
    int count = model_->GenerateSteps(current, parentKey, steps_.data());
    if (count > RouteStepModel::kMaxSteps) count = RouteStepModel::kMaxSteps;
    for (int i = 0; i < count; ++i) map_.Prefetch(steps_[std::size_t(i)].key);
    // Taken last to first; the order of pushes affects which of several nodes with equal f is
    // popped first.
    for (int i = count - 1; i >= 0; --i) {
        const RouteStep& step = steps_[std::size_t(i)];
        if (step.key == parentKey) continue;
        RouteNode* node = map_.Find(step.key);
        if (!node) {
            node = pool_.Allocate();
            node->state = RouteNode::kNew;
            node->key = step.key;
            map_.Insert(step.key, node);
        }
        const std::int32_t cost = current.g + step.cost;
        // Equal cost keeps the earlier parent: a node with g 10 is relinked at cost 9, not at 10.
        if (node->state != RouteNode::kNew && !(cost < node->g)) continue;
        node->parent = &current;
        node->g = cost;
        node->f = cost;
        node->heading = step.heading;
        if (step.key != goal_) node->f += model_->Heuristic(step.key, goal_);
        if (node->state == RouteNode::kOpen) {
            open_.Decrease(node);
        } else {
            // New, or closed and reached more cheaply: open again.
            node->state = RouteNode::kOpen;
            open_.Push(node);
        }
    }
    current.state = RouteNode::kClosed;
}

RouteResult RouteSearch::Search(const RouteOutputs& out) {
    TimeBudget budget;
    const bool budgeted = out.budgetMs != nullptr;
    const std::int32_t slice = budgeted ? *out.budgetMs : 0;
    if (budgeted && slice != 0) budget.Start(slice);
    model_->BeginSlice();
    RouteResult result = kRouteNone;
    while (!open_.Empty()) {
        RouteNode* current = open_.Pop();
        // Tested on popping, not on generation, so a cheaper way to the goal found meanwhile can
        // still replace its parent.
        if (current->key == goal_) {
            if (out.waypoints) ExtractWaypoints(*current, *out.waypoints, form_);
            if (out.cost) *out.cost = current->g;
            result = kRouteFound;
            break;
        }
        Expand(*current);
        ++expanded_;
        if (const RouteNode* next = open_.Top()) model_->Prefetch(next->key);
        // Checked after an expansion, so even a very short slice makes progress before the search
        // pauses.
        if (budgeted && slice != 0 && budget.IsUsedUp()) {
            pending_ = true;
            *out.budgetMs = 0;
            return kRouteOutOfTime;
        }
    }
    // Comes after ExtractWaypoints, which still needs the node chain.
    Discard();
    if (out.cost && result != kRouteFound) *out.cost = kNoRouteCost;
    if (budgeted && slice != 0) {
        const std::int32_t left = budget.RemainingMs();
        *out.budgetMs = left > 1 ? left : 1;
    }
    return result;
}

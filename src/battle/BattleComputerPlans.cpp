// Drawing the computer opponent's plans from a scenario's alternatives, and
// handing the computer side's forces to them.
#include <utility>
#include <vector>

#include "ai/AiPlanRecords.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "map/BattleMap.h"
#include "platform/RandomHelpers.h"
#include "unit/ForceNode.h"

namespace {

void DeletePlan(AiPlan* plan) { delete plan; }
void DeleteSupportPlan(AiSupportPlan* plan) { delete plan; }

// Every plan of the set without a dismount order gets one: the
// second-to-last order of three or more, else the last.
void AddDismountOrders(AiPlanSet& set) {
    for (AiPlan& plan : set.plans) {
        if (plan.orders.empty()) continue;
        bool any = false;
        for (const AiOrder& order : plan.orders) any = any || order.dismount;
        if (any) continue;
        const std::size_t n = plan.orders.size();
        plan.orders[n >= 3 ? n - 2 : n - 1].dismount = true;
    }
}

}  // namespace

bool Battle::ChooseComputerPlans(Stream& stream, std::int32_t version, std::int32_t dx, std::int32_t dy,
                                 bool prepared, bool swapSides) {
    ScenarioAiPlans stored;
    if (!ReadAiPlans(stream, version, stored)) return false;
    // The side's chosen set (null: the side keeps what it had).
    AiPlanSet* chosen[2] = {nullptr, nullptr};
    for (std::int32_t side = 0; side < 2; ++side) {
        ShiftAiSupportPlan(stored.support[side], dx, dy);
        std::vector<std::size_t> draw;
        for (std::size_t i = 0; i < stored.sides[side].size(); ++i) {
            const std::int32_t weight = PlanSetWeight(stored.sides[side][i].weightClass);
            for (std::int32_t w = 0; w < weight; ++w) draw.push_back(i);
        }
        if (draw.empty()) continue;
        AiPlanSet& set = stored.sides[side][draw[static_cast<std::size_t>(
            RandomIndexBelow(static_cast<std::int32_t>(draw.size())))]];
        ShiftAiPlanSet(set, dx, dy);
        if (prepared) AddDismountOrders(set);
        chosen[side] = &set;
    }
    std::int32_t target[2] = {0, 1};
    // The map exchanges the two set-up zones under the same preference.
    if (prepared && swapSides) std::swap(target[0], target[1]);
    for (std::int32_t side = 0; side < 2; ++side) {
        const std::int32_t to = target[side];
        supportTargets.insert_or_assign(
            to, AiSupportPlanPtr(new AiSupportPlan(std::move(stored.support[side])), &DeleteSupportPlan));
    }
    // Plans move only for a side that drew a set; with the swap, the two
    // sides' plan lists change places as they stand.
    std::map<AiGroupKey, AiPlanPtr> plans;
    for (auto& [key, plan] : aiPlans) {
        const bool ownSide = key.first == 0 || key.first == 1;
        if (!ownSide) {
            plans.emplace(key, std::move(plan));
        } else if (chosen[key.first] == nullptr) {
            plans.emplace(AiGroupKey{target[key.first], key.second}, std::move(plan));
        }
    }
    for (std::int32_t side = 0; side < 2; ++side) {
        if (chosen[side] == nullptr) continue;
        for (std::size_t g = 0; g < chosen[side]->plans.size(); ++g) {
            plans.insert_or_assign(AiGroupKey{target[side], static_cast<std::int32_t>(g)},
                                   AiPlanPtr(new AiPlan(std::move(chosen[side]->plans[g])), &DeletePlan));
        }
    }
    aiPlans = std::move(plans);
    return true;
}

void Battle::AssignComputerForcesToPlans(std::int32_t side, const std::vector<std::unique_ptr<ForceNode>>& list) {
    BattleHost* host = GetBattleHost();
    if (host == nullptr || side == host->LocalSide()) return;
    const std::int32_t mode = host->PlayMode();
    if (mode != PhasePlayMode::kRealTime && mode != PhasePlayMode::kTurns) return;
    TileArea zones;
    if (map != nullptr) {
        for (std::int32_t code = 3 * side + 1; code <= 3 * side + 3; ++code) {
            const MapZone* zone = map->FindZone(code);
            if (zone != nullptr) zones.insert(zone->tiles.begin(), zone->tiles.end());
        }
    }
    std::vector<std::int32_t> candidates;
    for (const auto& [key, plan] : aiPlans) {
        if (key.first != side || plan == nullptr || plan->orders.empty()) continue;
        for (const auto& tile : plan->orders.front().area) {
            if (zones.count(tile) != 0) {
                candidates.push_back(key.second);
                break;
            }
        }
    }
    if (candidates.empty()) return;
    for (const auto& node : list) {
        const std::int32_t pick = candidates[static_cast<std::size_t>(
            RandomIndexBelow(static_cast<std::int32_t>(candidates.size())))];
        node->SetLeafByte(static_cast<std::uint8_t>(pick), ForceNode::kComputerGroupByte);
    }
}

// A squad split into a new team and a remainder, or disbanded into its teams,
// as the player orders it (and the host repeats it for the joiner's squads).
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "battle/OrderMessage.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "turns/EventPosting.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// Fewer living soldiers than this cannot be split.
constexpr std::int32_t kLeastToSplit = 5;
// A team keeps at most this many of the squad's soldiers.
constexpr std::int32_t kMostPerTeam = 7;

bool IsLeaderRole(const Soldier& soldier) { return GetSoldierRole(soldier.Role()).commandLevel != 0; }

// The formation node event of the unit, so that the peer and the replay
// follow the new structure.
void PostFormationPart(Unit& unit) {
    if (!Battle::RecordsEvents()) return;
    PostUnitFormationEvent(unit.Id(), GameTimeNow(), unit.ReplicatedPart(5));
}

void SelectUnit(Unit* unit) {
    if (BattleHost* host = GetBattleHost()) host->SelectUnit(unit);
}

Team* TeamAt(const std::vector<Team*>& teams, std::size_t index) {
    return index < teams.size() ? teams[index] : nullptr;
}

// Sorts by score, highest first; equal scores keep their order.
void SortByScore(std::vector<std::pair<std::int32_t, Soldier*>>& scored) {
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
}

}  // namespace

bool Squad::Split(bool pair, bool select) {
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(8);
        WriteOrderId(payload, Id());
        payload.WriteU8(pair ? 1 : 0);
        ForwardOrder(kSplitSquadMessage, payload);
    }
    std::vector<Soldier*> candidates;
    for (Team* team : teams) {
        for (Soldier* soldier : team->members) {
            if (!soldier->casualty) candidates.push_back(soldier);
        }
    }
    const auto living = static_cast<std::int32_t>(candidates.size());
    if (living < kLeastToSplit) return false;
    Team* formed = TeamAt(teams, pair ? 1 : 0);
    Team* other = TeamAt(teams, pair ? 0 : 1);
    Team* third = TeamAt(teams, 2);
    if (formed == nullptr || other == nullptr) return false;

    const auto teamCount = static_cast<std::int32_t>(teams.size());
    std::int32_t k = pair ? 2 : teamCount >= 3 ? (living + 2) / 3 : living / 2;
    // The teams that stay keep at most seven men each.
    const std::int32_t excess = living - k - kMostPerTeam * (teamCount - 1);
    if (excess > 0) k += excess;

    std::vector<Soldier*> chosen;
    if (!pair || k >= 3) {
        std::vector<std::pair<std::int32_t, Soldier*>> scored;
        for (Soldier* soldier : candidates) scored.emplace_back((IsLeaderRole(*soldier) ? 100 : 0) + soldier->Rank(), soldier);
        SortByScore(scored);
        Soldier* leader = scored[pair ? 1 : 0].second;
        chosen.push_back(leader);
        candidates.erase(std::find(candidates.begin(), candidates.end(), leader));
        --k;
    }
    std::vector<std::pair<std::int32_t, Soldier*>> scored;
    for (Soldier* soldier : candidates) {
        scored.emplace_back(soldier->SplitScore(pair, formed) - (IsLeaderRole(*soldier) ? 450 : 0), soldier);
    }
    SortByScore(scored);
    for (std::int32_t i = 0; i < k && i < static_cast<std::int32_t>(scored.size()); ++i) {
        chosen.push_back(scored[static_cast<std::size_t>(i)].second);
    }
    auto isChosen = [&](const Soldier* s) { return std::find(chosen.begin(), chosen.end(), s) != chosen.end(); };

    // The new team's own men who do not go with it make room first.
    const std::vector<Soldier*> formedMembers = formed->members;
    for (Soldier* soldier : formedMembers) {
        if (!soldier->casualty && isChosen(soldier)) continue;
        Team* to = third != nullptr && third->members.size() < other->members.size() ? third : other;
        soldier->JoinTeam(to, false);
    }
    for (Team* from : {other, third}) {
        if (from == nullptr) continue;
        const std::vector<Soldier*> members = from->members;
        for (Soldier* soldier : members) {
            if (!soldier->casualty && isChosen(soldier)) soldier->JoinTeam(formed, false);
        }
    }
    PoolAmmunition();
    formed->LeaveSquad(pair ? 4 : 3, false);
    // What the rest of the squad (or, when it broke up, the other team)
    // carries for the new team's weapons and the new team's for theirs,
    // and the grenades by the soldiers each side has.
    Unit& rest = teams.size() >= 2 ? static_cast<Unit&>(*this) : static_cast<Unit&>(*other);
    HandOverOnSplit(rest, *formed);
    if (select) SelectUnit(formed);
    PostFormationPart(*this);
    for (Team* team : {formed, other, third}) {
        if (team != nullptr) PostFormationPart(*team);
    }
    return true;
}

void Squad::Disband(bool select) {
    if (teams.size() < 2) return;
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(4);
        WriteOrderId(payload, Id());
        ForwardOrder(kRecombineSquadMessage, payload);
    }
    PoolAmmunition();
    HandOverUnusedAmmunition();
    Team* first = teams.front();
    while (!teams.empty()) {
        Team* last = teams.back();
        last->LeaveSquad(2, false);
        // The two links are set apart by events from the peer and may
        // disagree (a team listed twice, or one that names another squad):
        // its entry goes all the same, so that the walk ends.
        if (!teams.empty() && teams.back() == last) teams.pop_back();
        // A team that left on its own (the last one) is posted too.
        PostFormationPart(*last);
        if (teams.empty() && last != first) PostFormationPart(*first);
    }
    if (select) SelectUnit(first);
    PostFormationPart(*this);
}

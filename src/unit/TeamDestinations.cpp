// Where a team's men are going: the packed positions of their goals, which a
// man choosing a spot of his own keeps clear of.
#include <cstdint>
#include <set>

#include "battle/Battle.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"

void Team::CollectMemberDestinations(std::set<std::uint32_t>& keys, const Soldier* skip) const {
    if (gBattle == nullptr) return;
    for (Soldier* member : members) {
        if (member == nullptr || member == skip || !member->IsOccupied()) continue;
        // Busy without a path or a move (planning, an order pending) he has
        // no goal yet.
        if (member->pathPoints.empty() && !member->IsMoving()) continue;
        keys.insert(gBattle->PackedPositionAt(member->CurrentGoal()));
    }
}

void Team::CollectSquadDestinations(std::set<std::uint32_t>& keys, const Soldier* skip) const {
    if (squad == nullptr) {
        CollectMemberDestinations(keys, skip);
        return;
    }
    for (const Team* mate : squad->teams) {
        if (mate != nullptr) mate->CollectMemberDestinations(keys, skip);
    }
}

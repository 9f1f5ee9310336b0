// Bringing the unit structure back into agreement after a load or a
// replayed turn: formation nodes and their units, squads and their teams,
// teams and their soldiers, soldiers and their weapons. In each pair the
// child's reference is the truth and the parent's list follows it.
#include <algorithm>
#include <vector>

#include "battle/Battle.h"
#include "soldier/Soldier.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

template <class T>
bool Lists(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void Battle::EnsureNodeMembership(Unit* unit) {
    if (unit == nullptr || unit->formationNode == nullptr) return;
    if (!Lists(unit->formationNode->members, unit)) unit->formationNode->AddMember(unit);
}

void Battle::RefreshUnitStructure() {
    for (Squad* squad : lists.squads) EnsureNodeMembership(squad);
    for (Team* team : lists.teams) EnsureNodeMembership(team);

    for (FormationNode* node : lists.formationNodes) node->FixMemberLinks();

    for (Team* team : lists.teams) {
        if (team->squad != nullptr && !team->squad->IsOrContains(team)) team->squad->AddTeam(team);
    }
    for (Squad* squad : lists.squads) squad->AdoptTeams();

    for (Soldier* soldier : lists.soldiers) {
        soldier->ClaimWeapons();
        if (soldier->team != nullptr && !soldier->team->HasSoldier(soldier)) soldier->team->AddSoldier(soldier);
    }
    for (Team* team : lists.teams) team->FixMemberTeams();
}

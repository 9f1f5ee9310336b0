// The battle's operations on teams, squads and formation nodes.
#include "battle/Battle.h"
#include "battle/SupportAsset.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"

void Battle::SetSquadActive(bool active, Squad* squad) {
    if (MoveBetweenLists(active, squad, lists.squads, lists.removedSquads)) NotifySquadRemoved(squad);
}

void Battle::SetTeamActive(bool active, Team* team) {
    if (MoveBetweenLists(active, team, lists.teams, lists.removedTeams)) NotifyTeamRemoved(team);
}

namespace {

// A unit left play: every active order-taker hears it through notice, then
// every battery and aircraft, and the camera stops following it.
template <class Notice>
void NotifyUnitRemoved(Battle& battle, Unit* unit, Notice notice) {
    for (OrderTaker* taker : battle.lists.activeOrderTakers.Snapshot()) notice(*taker);
    for (SupportAsset* asset : battle.lists.batteries.Snapshot()) asset->OnUnitRemoved(unit);
    for (SupportAsset* asset : battle.lists.aircraft.Snapshot()) asset->OnUnitRemoved(unit);
    if (battle.followedUnit == unit) battle.followedUnit = nullptr;
}

}  // namespace

void Battle::NotifyTeamRemoved(Team* team) {
    NotifyUnitRemoved(*this, team, [team](OrderTaker& taker) { taker.OnTeamRemoved(team); });
}

void Battle::NotifySquadRemoved(Squad* squad) {
    NotifyUnitRemoved(*this, squad, [squad](OrderTaker& taker) { taker.OnSquadRemoved(squad); });
}

Team* Battle::FindSuccessorTeam(Unit* unit) {
    if (unit == nullptr || !unit->IsSquad()) return nullptr;
    for (Team* team : lists.teams) {
        if (team->originSquad == unit->AsSquad()) return team;
    }
    return nullptr;
}

void Battle::AddFormationNode(FormationNode* node) { lists.formationNodes.Append(node, &DestroyListed<FormationNode>); }

// The battle's operations on teams, squads and formation nodes.
#include <set>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/SupportAsset.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "unit/FormationNode.h"
#include "unit/Nationalities.h"
#include "unit/Squad.h"
#include "unit/Team.h"

// Moves squads and teams between the in-play and removed lists, passes on the news when one
// leaves, and answers searches over the battle's lists. SetSquadActive and SetTeamActive send that
// notice only when MoveBetweenLists returns true. The searches walk in list order, so a search
// that wants a single team gets the earliest match.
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
    // Walking a snapshot lets a handler take entries off the list without upsetting this loop.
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

// Only a squad can have a successor: the first team in play whose originSquad is that squad. A
// null unit or a team gives null.
Team* Battle::FindSuccessorTeam(Unit* unit) {
    if (unit == nullptr || !unit->IsSquad()) return nullptr;
    for (Team* team : lists.teams) {
        if (team->originSquad == unit->AsSquad()) return team;
    }
    return nullptr;
}

void Battle::AddFormationNode(FormationNode* node) { lists.formationNodes.Append(node, &DestroyListed<FormationNode>); }

// Adds to out without clearing it, so results from an earlier call stay. The sight test comes
// last, for teams that already passed side, movement, distance and equipment.
void Battle::FindTriggermanTeams(std::int32_t side, bool needSight, const Vector3& point, float radius,
                                 bool firstOnly, std::vector<Team*>& out, std::int32_t pointLevel,
                                 bool ignorePointBuilding) {
    constexpr std::int32_t kPlainSight = 3;
    for (Team* team : lists.teams) {
        if (team->identity.side != side || !team->CanMove(true)) continue;
        Vector3 centre;
        // A team without a centre is passed over; one exactly at the radius still counts.
        if (!team->GetCentre(centre) || (centre - point).Length() > radius) continue;
        EquipmentCounts counts{};
        team->CountEquipment(counts, true);
        if (counts[kTriggerEquipment] < 1) continue;
        if (needSight) {
            // Without a sight cache no team qualifies when sight is needed; sight is not assumed.
            if (losCache == nullptr) continue;
            if (!losCache->TestPoints(centre, team->EyeLevel(), nullptr, point, pointLevel, nullptr,
                                      ignorePointBuilding, kPlainSight, nullptr)) {
                continue;
            }
        }
        out.push_back(team);
        if (firstOnly) return;
    }
}

namespace {

// Whether the casualty belongs to the unit: his team is it, or its squad is.
bool BelongsTo(const Soldier& soldier, const Unit* unit) {
    if (unit == nullptr || soldier.team == nullptr) return false;
    // The cast makes both sides Unit pointers. A team without a squad gives null here, which
    // cannot equal the unit, already known not to be null.
    return soldier.team == unit || static_cast<const Unit*>(soldier.team->squad) == unit;
}

// Inside or outside a building alike, and inside: the same building and
// storey.
bool SameShelter(const MapLocation* a, const MapLocation* b) {
    const bool aInside = a != nullptr && a->IsStorey();
    const bool bInside = b != nullptr && b->IsStorey();
    if (aInside != bInside) return false;
    if (!aInside) return true;
    return a->building == b->building && a->StoreyIndex() == b->StoreyIndex();
}

}  // namespace

// Gathers the casualties somebody has already chosen, filters the others by side, age, reach and
// shelter, and keeps the highest score, the nearer one on a tie. worthIt looks at the kit alone: a
// winner with a KitValue of 2 leaves it false, whatever his score.
Soldier* Battle::FindCasualtyNear(std::int32_t side, const Unit* unit, const Vector3& point, bool& worthIt) {
    worthIt = false;
    const std::uint32_t now = GameTimeNow();
    const MapLocation* here = map != nullptr ? map->LocationAt(point) : nullptr;
    std::set<const Soldier*> taken;
    for (const Soldier* soldier : lists.soldiers) {
        if (soldier->chosenCasualty != nullptr) taken.insert(soldier->chosenCasualty);
    }
    Soldier* best = nullptr;
    // Starts below zero so that a casualty scoring 0 can still be picked.
    std::int32_t bestScore = -1;
    float bestDistance = 0.0f;
    for (Soldier* soldier : lists.soldiers) {
        if (soldier->side != side || soldier->casualtyTime == 0) continue;
        // The unsigned difference stays right when the clock wraps: a casualty at 0xFFFFFFFB seen
        // at 5 is 10 ms old.
        if (now - soldier->casualtyTime <= kCasualtyAgeMs) continue;
        if (taken.count(soldier) != 0) continue;
        const MapLocation* there = soldier->CachedLocation();
        const float distance = (soldier->position - point).Length();
        // Two null locations do not count as the same location, so they get the ordinary reach.
        const float reach = there != nullptr && there == here ? kCasualtyReachSameLocation : kCasualtyReach;
        if (!(distance < reach) || !SameShelter(there, here)) continue;
        // With a KitValue of 3 and a wound short of the worst, the score is 6 + 9 = 15, doubled to
        // 30 if he belongs to the unit.
        std::int32_t score = 2 * soldier->KitValue();
        if (soldier->woundLevel != Soldier::kWorstWound) score += 9;
        if (BelongsTo(*soldier, unit)) score *= 2;
        if (score > bestScore || (score == bestScore && distance < bestDistance)) {
            best = soldier;
            bestScore = score;
            bestDistance = distance;
        }
    }
    if (best != nullptr) worthIt = best->KitValue() > 2;
    return best;
}

Team* Battle::FindCrewTeam(const WeaponMount* mount, bool searchRemoved) {
    if (mount == nullptr) return nullptr;
    for (Team* team : lists.teams) {
        if (team->crewedMount == mount) return team;
    }
    if (!searchRemoved) return nullptr;
    for (Team* team : lists.removedTeams) {
        if (team->crewedMount == mount) return team;
    }
    return nullptr;
}

// The side's first formation node decides; without one, the first nation whose default side
// matches. The final 0 is also a valid nation index, so a caller cannot tell it from a real match.
std::int32_t Battle::NationOfSide(std::int32_t side) const {
    for (const FormationNode* node : lists.formationNodes) {
        if (node->identity.side == side) return node->identity.nation;
    }
    for (std::int32_t nation = 0; nation < kNationalityCount; ++nation) {
        if (kNations[nation].defaultSide == side) return nation;
    }
    return 0;
}

// Adds to out without clearing it. A null squad collects the teams that have none.
void Battle::CollectTeamsOfSquad(const Squad* squad, std::vector<Team*>& out) const {
    for (Team* team : lists.teams) {
        if (team->squad == squad) out.push_back(team);
    }
}

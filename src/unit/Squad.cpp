/*
 * Builds a squad from its type and keeps its active flag in step with its team list. Adding a team
 * wakes an inactive squad, while removing the last one clears its orders, route and node before it
 * goes inactive. A removal that leaves a single team makes that team leave too.
 */
#include "unit/Squad.h"

#include <algorithm>

#include "battle/Battle.h"
#include "unit/SquadTypes.h"
#include "unit/Team.h"
#include "unit/UnitEvents.h"
#include "unit/UnitNames.h"

Squad::Squad(std::int32_t type, std::int32_t squadNumber, float /*sizeFactor*/, const UnitSpawnParams& params)
    : Unit(true) {
    identity = params.soldiers.identity;
    customName = params.customName;
    number = squadNumber & 0x7f;
    state = 1;
    squadType = type;
    // Runs before any team exists; the soldier count at the end may switch the squad off again.
    SetActive(active);
    // A type outside the table leaves a squad without teams and skips that count.
    if (type < 0 || type >= kSquadTypeCount) return;
    std::int32_t crewServed = 0;
    for (std::int32_t i = 0; i < SquadTypeTeamCount(type); ++i) {
        auto* team = new Team(kSquadTypes[static_cast<std::size_t>(type)].teamTypes[i], i + 1, 1.0f, params);
        team->JoinSquad(this, false);
        // A team made with its crew-served weapon crews its mount from the
        // start.
        if (team->GetFirstReadyWeapon() != nullptr || team->crewedMount != nullptr) ++crewServed;
    }
    // Teams are counted, not weapons: one with both a ready weapon and a mount adds one, so it
    // takes two such teams.
    if (crewServed > 1) state = kDisbandAtFirstUpdate;
    if (active && CountSoldiers(true) == 0) {
        active = false;
        SetActive(false);
    }
}

void Squad::SetActive(bool isActive) {
    Unit::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetSquadActive(isActive, this);
    PostUnitActiveEvent(*this);
}

void Squad::AddTeam(Team* team) {
    // Null or an already listed team changes nothing and posts no event.
    if (team == nullptr || std::find(teams.begin(), teams.end(), team) != teams.end()) return;
    teams.push_back(team);
    // Kept in team order (equal numbers keep the order they joined in).
    std::stable_sort(teams.begin(), teams.end(), [](const Team* x, const Team* y) { return x->number < y->number; });
    PostSquadTeamsEvent(*this);
    if (!active) {
        active = true;
        SetActive(true);
    }
    // A squad that left its node when its last team left goes back to the
    // first node it joined.
    if (formationNode == nullptr && firstFormationNode != nullptr) SetFormationNode(firstFormationNode, false, team);
}

void Squad::RemoveTeam(Team* team) {
    auto found = std::find(teams.begin(), teams.end(), team);
    if (found == teams.end()) return;
    teams.erase(found);
    if (teams.empty()) {
        fireOrder = FireOrder{};
        ClearWaypoints();
        SetFormationNode(nullptr);
        active = false;
        SetActive(false);
    } else if (teams.size() == 1) {
        // One team is no squad, so the remaining one is sent away as well.
        teams.front()->LeaveSquad(1, false);
    }
    PostSquadTeamsEvent(*this);
}

bool Squad::IsOrContains(const Unit* unit) const {
    // Compares addresses one level deep: the squad itself or a listed team.
    return unit == this || std::find(teams.begin(), teams.end(), unit) != teams.end();
}

void Squad::GetName(std::string& text, std::int32_t style) {
    BuildSquadName(squadType, text, style, number, customName, identity.nation, identity.serviceBranch);
}

bool Squad::HasSoldier(const Soldier* soldier) const {
    for (const Team* team : teams) {
        if (team != nullptr && team->HasSoldier(soldier)) return true;
    }
    return false;
}

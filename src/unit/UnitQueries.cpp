// What a unit answers about its soldiers, its teams and its state.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/GameTimer.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "unit/SquadTypes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/TeamTypes.h"
#include "unit/Unit.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// The mean of a soldier attribute over the living, as the average
// experience is taken.
template <class Get>
std::int32_t AverageOf(Unit& unit, std::int32_t* count, Get get) {
    // A squad calls this again for each of its teams, which then take the branch below; the
    // nesting ends there.
    if (unit.IsSquad()) {
        // The teams' whole-number means weighted by their living counts;
        // the last team's answer when nobody lives.
        float sum = 0.0f;
        std::int32_t total = 0;
        // The answer of a squad without teams, the same 2 that a team without members gives.
        std::int32_t last = 2;
        for (std::int32_t i = 0; Team* team = unit.GetTeam(i); ++i) {
            std::int32_t n = 0;
            last = AverageOf(*team, &n, get);
            sum += static_cast<float>(last) * static_cast<float>(n);
            total += n;
        }
        if (count != nullptr) *count = total;
        // The 0.49 is added to the sum and not to the mean, so for sums from 0 up the result is
        // cut down, not rounded. Teams with mean 3 (4 living) and mean 2 (2 living) give 16.49 / 6
        // = 2.74, so 2.
        return total < 1 ? last : static_cast<std::int32_t>((sum + 0.49f) / static_cast<float>(total));
    }
    std::vector<Soldier*> living;
    unit.GetSoldiers(living, false);
    // Set before the early return, so a caller sees 0 when the value comes from a casualty.
    if (count != nullptr) *count = static_cast<std::int32_t>(living.size());
    if (living.empty()) {
        // With nobody living, the first member on the full list answers for the team.
        std::vector<Soldier*> all;
        unit.GetSoldiers(all, true);
        return all.empty() ? 2 : get(*all.front());
    }
    float sum = 0.0f;
    for (const Soldier* soldier : living) sum += static_cast<float>(get(*soldier));
    return static_cast<std::int32_t>((sum + 0.49f) / static_cast<float>(living.size()));
}

// Role 0 and roles outside the table count as level 0, which means no command.
std::int32_t CommandLevel(const Soldier& soldier) {
    const std::int32_t role = soldier.Role();
    return role > 0 && role < static_cast<std::int32_t>(kSoldierRoles.size()) ? kSoldierRoles[role].commandLevel : 0;
}

}  // namespace

std::int32_t Unit::GetAverageExperience(std::int32_t* count) {
    return AverageOf(*this, count, [](const Soldier& s) { return s.experience; });
}
std::int32_t Unit::GetAverageMotivation(std::int32_t* count) {
    return AverageOf(*this, count, [](const Soldier& s) { return s.motivation; });
}
std::int32_t Unit::GetAverageFitness(std::int32_t* count) {
    return AverageOf(*this, count, [](const Soldier& s) { return s.fitness; });
}

Soldier* Unit::GetSeniorSoldier(bool support, bool fallback) {
    Soldier* chosen = nullptr;
    if (isSquad_) {
        std::int32_t bestLevel = 0;
        std::int32_t bestRank = -1;
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            // Teams are asked without the fallback, so a team offers only a soldier who qualified;
            // the fallback is applied once, at the squad.
            Soldier* senior = team->GetSeniorSoldier(support, false);
            if (senior == nullptr) continue;
            const std::int32_t level = CommandLevel(*senior);
            // A later team's man needs at least the same level and a strictly higher rank. After
            // level 2 with rank 3, a man of level 4 with rank 3 does not replace him, so the order
            // of the teams matters.
            if (level >= bestLevel && senior->Rank() > bestRank) {
                chosen = senior;
                bestLevel = level;
                bestRank = senior->Rank();
            }
        }
    } else {
        // The starting bar is what the support flag changes: a level must exceed 2 with it, and 0
        // without.
        std::int32_t bestLevel = support ? 2 : 0;
        std::int32_t bestRank = -1;
        const std::vector<Soldier*>& members = AsTeam()->members;
        for (std::size_t i = 0; i < members.size(); ++i) {
            Soldier* soldier = members[i];
            if (soldier->casualty) continue;
            std::int32_t level = CommandLevel(*soldier);
            // The first member, when his role has no command level, is lifted just over the bar (4
            // over 2, or 2 over 0). This is tied to his place in the list, so nobody inherits it
            // when he is a casualty.
            if (level == 0 && i == 0) level = support ? 4 : 2;
            // Level and rank must both rise, so on a tie in either the earlier member stays.
            if (level > bestLevel && soldier->Rank() > bestRank) {
                chosen = soldier;
                bestLevel = level;
                bestRank = soldier->Rank();
            }
        }
    }
    if (chosen == nullptr && fallback) {
        Soldier* leader = GetSoldierLeader();
        // A leader who is a casualty is not offered, so the answer can be null even with the
        // fallback.
        if (leader != nullptr && !leader->casualty) chosen = leader;
    }
    return chosen;
}

// Each limit belongs to the band above it: 199999 is level 0 and 200000 is level 1; from 6000000
// on it is level 5.
std::int32_t Unit::FatigueLevelOf(std::int32_t exertion) {
    if (exertion < 200000) return 0;
    if (exertion < 2000000) return 1;
    if (exertion < 3000000) return 2;
    if (exertion < 5000000) return 3;
    if (exertion < 6000000) return 4;
    return 5;
}

std::int32_t Unit::GetFatigueLevel() {
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    // The most exerted living soldier sets the level for the whole unit. Starting from 0 gives
    // level 0 when nobody lives.
    std::int32_t most = 0;
    for (const Soldier* soldier : living) most = std::max(most, soldier->exertion);
    return FatigueLevelOf(most);
}

std::int32_t Unit::GetPause() {
    // While a team belongs to a squad its own value is ignored, not overwritten, and counts again
    // once it has no squad. The two getters below work the same way.
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) return team->squad->GetPause();
    return pause;
}

bool Unit::IsDeploySet() {
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) return team->squad->IsDeploySet();
    return deployToggle;
}

bool Unit::GetHatchesOpen() {
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) return team->squad->GetHatchesOpen();
    return crewsExposed;
}

std::int32_t Unit::GetMoraleState() const {
    if (!isSquad_) {
        // Reads the squad's field directly, so a team's own morale shows only when it has no
        // squad.
        if (const Squad* squad = static_cast<const Team*>(this)->squad) return squad->morale;
    }
    return morale;
}

// A range test on the state numbers: every state from kHalted to kDismounting counts, so a state
// placed between them would count too.
bool Unit::InHaltStatus() { return !isSquad_ && state >= Team::kHalted && state <= Team::kDismounting; }

std::int32_t Unit::CountFitSoldiers() {
    // A team counts every member not wounded (a routed man among them).
    if (const Team* team = AsTeam()) return team->CountFitMembers();
    std::vector<Soldier*> living;
    GetSoldiers(living, false);
    return static_cast<std::int32_t>(
        std::count_if(living.begin(), living.end(), [](const Soldier* s) { return s->woundLevel == 0; }));
}

// Taken from the type tables, not from the members present, so losses do not lower it.
std::int32_t Unit::GetFullStrength() {
    if (Team* team = AsTeam()) return TeamTypeHeadcount(team->teamType);
    const Squad* squad = AsSquad();
    std::int32_t sum = 0;
    if (squad->squadType < 0 || squad->squadType >= static_cast<std::int32_t>(kSquadTypes.size())) return 0;
    const std::int32_t teams = SquadTypeTeamCount(squad->squadType);
    // Bounded by the type's team count and also by the width of the teamTypes array.
    for (std::int32_t i = 0; i < teams && i < kSquadTypeTeams; ++i) {
        sum += TeamTypeHeadcount(kSquadTypes[static_cast<std::size_t>(squad->squadType)].teamTypes[i]);
    }
    return sum;
}

// Counts up to the first null, so teams must be numbered without gaps.
std::int32_t Unit::GetTeamCount() {
    std::int32_t n = 0;
    while (GetTeam(n) != nullptr) ++n;
    return n;
}

Team* Unit::GetFirstTeam() {
    for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
        if (!team->members.empty()) return team;
    }
    // When every team is empty the first one is still returned.
    return GetTeam(0);
}

// The answer is never null: a unit without a squad above it commands itself.
Unit* Unit::GetCommandingUnit() {
    if (Team* team = AsTeam(); team != nullptr && team->squad != nullptr) return team->squad;
    return this;
}

const Unit* Unit::GetCommandingUnit() const {
    if (const Team* team = AsTeam(); team != nullptr && team->squad != nullptr) return team->squad;
    return this;
}

Combatant* Unit::FindKnownMemberOf(Unit* other, ContactMemory* memory, bool casualties, bool weapons) {
    // Cleared first, so the caller does not keep an old entry when other is null or nothing is
    // known.
    if (memory != nullptr) *memory = ContactMemory{};
    if (other == nullptr) return nullptr;
    if (isSquad_) {
        for (std::int32_t i = 0; Team* team = GetTeam(i); ++i) {
            ContactMemory entry;
            Combatant* known = team->FindKnownMemberOf(other, memory != nullptr ? &entry : nullptr, casualties, weapons);
            if (known != nullptr) return known;
            // Teams that do not know the other unit may still hold an entry about it; the latest
            // by time is kept.
            if (memory != nullptr && entry.time > memory->time) *memory = entry;
        }
        return nullptr;
    }
    // Asks about one object, keeping the newest entry met.
    const auto knows = [this, memory](Combatant* object) {
        // The entry is weighed even when the contact is not known, so a failed search can still
        // report the newest memory.
        ContactMemory entry;
        const bool known = GetContact(object, memory != nullptr ? &entry : nullptr);
        if (memory != nullptr && entry.time > memory->time) *memory = entry;
        return known;
    };
    std::vector<Soldier*> living;
    other->GetSoldiers(living, false);
    for (Soldier* soldier : living) {
        if (knows(soldier)) return soldier;
        if (!weapons) continue;
        const Weapon* weapon = soldier->ReadyWeapon();
        // Only a deployed ready weapon leads to its mount. The casualties flag merely waives the
        // ready-to-fire test; the soldiers looked at are the living in either case.
        if (weapon == nullptr || !weapon->IsDeployed() || (!casualties && !weapon->IsReadyToFire())) continue;
        // The soldier was asked about first, so a mount is returned only when its own man is not
        // known.
        if (WeaponMount* mount = weapon->GetMount(); mount != nullptr && knows(mount)) return mount;
    }
    return nullptr;
}

#include "unit/Team.h"

#include <algorithm>

#include "battle/Battle.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"

void Team::SetActive(bool isActive) {
    Unit::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetTeamActive(isActive, this);
}

void Team::Deactivate() {
    squad = nullptr;
    SetActive(false);
}

bool Team::DissolveIfEmpty() {
    if (!active || !members.empty()) return false;
    squad = nullptr;
    active = false;
    SetActive(false);
    return true;
}

bool Team::GetContact(const Combatant* object, ContactMemory* memory) {
    if (std::find(sighted.begin(), sighted.end(), object) != sighted.end()) return true;
    if (memory != nullptr) {
        memory->time = 0;
        for (const KnownContact& known : knownContacts) {
            if (known.object == object) *memory = known.memory;
        }
    }
    return false;
}

void Team::JoinSquad(Squad* joined, bool /*quiet*/) {
    squad = joined;
    if (joined != nullptr) joined->AddTeam(this);
}

void Team::AddSoldier(Soldier* soldier) {
    if (soldier == nullptr) return;
    if (!HasSoldier(soldier)) members.push_back(soldier);
    soldier->team = this;
}

bool Team::HasSoldier(const Soldier* soldier) const {
    return std::find(members.begin(), members.end(), soldier) != members.end();
}

void Soldier::JoinTeam(Team* joined, bool /*quiet*/) {
    team = joined;
    if (joined != nullptr && !joined->HasSoldier(this)) joined->members.push_back(this);
}

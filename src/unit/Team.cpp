#include "unit/Team.h"

#include <algorithm>

#include "battle/Battle.h"
#include "soldier/Soldier.h"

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

// What the local player and each side may know of an object: the battle's
// knowledge queries over the teams' contact stores, and the intel draw of
// one object (the walk over the battle's objects is battle/BattleIntel.cpp).
//
// A side's knowledge is asked through an explicit side; the application's
// local side is never switched for it, so nothing that reads the local
// side meanwhile can see a wrong one.
#include <cmath>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/Combatant.h"
#include "battle/ForceElement.h"
#include "battle/SideTable.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "turns/MissionParameters.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

// The skill level's flag that lets every own team's contacts count while an
// own unit is selected (set in the top row only, as the other flags of that
// row; this is the one the battle reads).
constexpr int kSharedContactsFlag = 7;

struct KnowledgeRules {
    std::int32_t localSide = 0;
    std::int32_t playMode = PhasePlayMode::kHotSeat;
    std::int32_t commandMode = 0;
    bool ownForcesKnown = false;
    bool sharedContacts = false;
};

KnowledgeRules CurrentRules() {
    KnowledgeRules rules;
    BattleHost* host = GetBattleHost();
    const SkillLevel& skill = host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
    rules.ownForcesKnown = skill.g != 0;
    rules.sharedContacts = skill.flags[kSharedContactsFlag] != 0;
    if (host != nullptr) {
        rules.localSide = host->LocalSide();
        rules.playMode = host->PlayMode();
        rules.commandMode = host->CommandMode();
    }
    return rules;
}

bool AgainstComputer(std::int32_t playMode) { return playMode == 0 || playMode == 1; }

// The element is the selection's main element or one of the further ones.
bool IsSelected(const ForceElement* element) {
    if (element == nullptr) return false;
    BattleHost* host = GetBattleHost();
    if (host == nullptr) return false;
    if (host->SelectedElement() == element) return true;
    const std::vector<ForceElement*>* further = host->FurtherSelected();
    if (further == nullptr) return false;
    for (const ForceElement* e : *further) {
        if (e == element) return true;
    }
    return false;
}

bool IsSelectedUnit(const Unit* unit) { return unit != nullptr && IsSelected(unit); }

// An own object belongs to the selection: a vehicle itself or through a
// soldier in its positions, a weapon through its operator, a soldier
// through his commanding unit.
bool BelongsToSelection(const Battle& battle, Combatant& object) {
    if (Vehicle* vehicle = object.AsVehicle()) {
        BattleHost* host = GetBattleHost();
        if (host != nullptr) {
            ForceElement* main = host->SelectedElement();
            if (main != nullptr && main->AsVehicle() == vehicle) return true;
            if (const std::vector<ForceElement*>* further = host->FurtherSelected()) {
                for (ForceElement* e : *further) {
                    if (e != nullptr && e->AsVehicle() == vehicle) return true;
                }
            }
        }
        for (Soldier* soldier : battle.lists.soldiers) {
            if (soldier->vehicle == vehicle && IsSelectedUnit(soldier->CommandingUnit())) return true;
        }
        return false;
    }
    Soldier* soldier = object.AsSoldier();
    if (soldier == nullptr) soldier = object.OperatorSoldier();
    return soldier != nullptr && IsSelectedUnit(soldier->CommandingUnit());
}

}  // namespace

bool Battle::IsKnownAgainstLocalSide(const Combatant* object, std::int32_t localSide) {
    if (object == nullptr) return false;
    if (WorldMode() == 0 || Ended()) return true;
    const KnowledgeRules rules = CurrentRules();
    if (object->Side() != localSide) {
        // The object is the other side's own.
        if (rules.ownForcesKnown || AgainstComputer(rules.playMode) || BattlePhaseRow(Phase()).allVisible != 0) {
            return true;
        }
    }
    for (Team* team : lists.teams) {
        if (team->identity.side != localSide && team->HasContactNow(object)) return true;
    }
    return false;
}

bool Battle::IsKnownToOpponent(const Combatant* object) {
    return IsKnownAgainstLocalSide(object, CurrentRules().localSide);
}

bool Battle::IsSeenBySide(const Combatant* object, std::int32_t side) {
    if (side == 2) return true;
    const std::int32_t localSide = CurrentRules().localSide;
    // Seen by the local side: what the opponent of the other side knows.
    if (side == localSide) return IsKnownAgainstLocalSide(object, localSide == 0 ? 1 : 0);
    return IsKnownAgainstLocalSide(object, localSide);
}

std::int32_t Battle::SoleSpottingSide(const Combatant* object) {
    if (object == nullptr) return 2;
    const bool blue = IsSeenBySide(object, 0);
    const bool red = IsSeenBySide(object, 1);
    if (blue == red) return 2;
    return blue ? 0 : 1;
}

bool Battle::IsVisibleToPlayer(const Combatant* object, ContactMemory* memory) {
    if (memory != nullptr) memory->time = 0;
    if (WorldMode() == 0 || Ended()) return true;
    if (object == nullptr) return false;
    const KnowledgeRules rules = CurrentRules();
    BattleHost* host = GetBattleHost();
    Unit* selected = host != nullptr ? host->SelectedOwnUnit() : nullptr;
    if (object->Side() == rules.localSide) {
        if (selected == nullptr) return true;
        if (rules.ownForcesKnown || rules.commandMode == kBoxSelectionCommandMode ||
            BattlePhaseRow(Phase()).allVisible != 0) {
            return true;
        }
        if (BelongsToSelection(*this, *const_cast<Combatant*>(object))) return true;
    }
    if (selected != nullptr && !rules.sharedContacts) return selected->GetContact(object, memory);
    ContactMemory latest;
    for (Team* team : lists.teams) {
        if (team->identity.side != rules.localSide) continue;
        ContactMemory answer;
        if (team->GetContact(object, &answer)) return true;
        if (answer.time != 0 && (latest.time == 0 || TimeIsAfter(answer.time, latest.time))) latest = answer;
    }
    if (memory != nullptr) *memory = latest;
    return false;
}

void Battle::RevealToSide(std::int32_t side, const Combatant* object, std::int32_t others) {
    if (object == nullptr || side < 0 || side >= kSideCount) return;
    float p = static_cast<float>(gMissionParameters.intelValue) * 0.01f;
    if (others >= 1) p = 1.0f - std::pow(1.0f - p, 1.0f / static_cast<float>(others + 1));
    if (object->Side() != kSides[side].opposingSide) return;
    const float u = RandomUniform();
    if (!(p > u)) return;
    for (Team* team : lists.teams) {
        if (team->identity.side == side) team->AddRememberedContact(object);
    }
}

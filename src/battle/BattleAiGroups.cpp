// The battle's links to the computer opponent: which objects join which
// group, and the start of the groups.
#include "ai/AiGroup.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "unit/Unit.h"

namespace {

constexpr std::int32_t kSetUpStage = 1;

// The computer plays every side but the local one against the computer
// (play modes 0 and 1); without a host (the battle alone) it plays none.
bool ComputerPlaysSide(std::int32_t side) {
    BattleHost* host = GetBattleHost();
    if (host == nullptr) return false;
    const std::int32_t mode = host->PlayMode();
    return side != host->LocalSide() && (mode == PhasePlayMode::kRealTime || mode == PhasePlayMode::kTurns);
}

template <class Object>
void AssignObject(Battle& battle, Object* object) {
    if (object == nullptr || battle.PhaseStage() != kSetUpStage || !ComputerPlaysSide(object->identity.side)) return;
    AiGroup* group = FindOrCreateAiGroup(object->identity.side, object->identity.aiGroup);
    if (group != nullptr) group->AddObject(object);
}

}  // namespace

void Battle::AssignToAiGroup(Minefield* minefield) { AssignObject(*this, minefield); }

void Battle::AssignToAiGroup(Ied* ied) { AssignObject(*this, ied); }

void Battle::AssignUnitToAiGroup(Unit* unit) {
    if (unit == nullptr || !ComputerPlaysSide(unit->identity.side)) return;
    AiGroup* group = FindOrCreateAiGroup(unit->identity.side, unit->identity.aiGroup);
    if (group != nullptr) group->AddUnit(unit);
}

void Battle::StartAiGroups() {
    // A group's placement may make no new group, but walk a copy of the
    // keys all the same: the map must not change under the walk.
    std::vector<AiGroup*> groups;
    for (auto& [key, group] : aiGroups) groups.push_back(group.get());
    for (AiGroup* group : groups) UpdateAiGroup(*group);
    for (std::int32_t side = 0; side < 2; ++side) {
        if (ComputerPlaysSide(side)) PlanAiSupport(side);
    }
}

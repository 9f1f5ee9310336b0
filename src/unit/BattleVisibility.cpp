// What the local player and each side may know of an object: the battle's
// knowledge queries over the teams' contact stores.
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/Combatant.h"
#include "unit/Team.h"

namespace {

struct KnowledgeRules {
    std::int32_t localSide = 0;
    std::int32_t playMode = PhasePlayMode::kHotSeat;
    bool ownForcesKnown = false;
};

// Reads the rules afresh for each query. Without a host they fall back to skill row 0, side 0 and
// hot-seat play.
KnowledgeRules CurrentRules() {
    KnowledgeRules rules;
    BattleHost* host = GetBattleHost();
    const SkillLevel& skill = host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
    rules.ownForcesKnown = skill.g != 0;
    if (host != nullptr) {
        rules.localSide = host->LocalSide();
        rules.playMode = host->PlayMode();
    }
    return rules;
}

bool AgainstComputer(std::int32_t playMode) { return playMode == 0 || playMode == 1; }

}  // namespace

// Looks for a contact among the teams whose side is not localSide. Null is tested first, so a null
// object is unknown even once the battle has ended.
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
        if (team->side != localSide && team->GetContact(object, nullptr)) return true;
    }
    return false;
}

bool Battle::IsKnownToOpponent(const Combatant* object) {
    return IsKnownAgainstLocalSide(object, CurrentRules().localSide);
}

// The query searches teams whose side differs from its argument, so the local side passes its
// opposite: with local side 0 it passes 1 and side 0's teams are searched.
bool Battle::IsSeenBySide(const Combatant* object, std::int32_t side) {
    if (side == 2) return true;
    const std::int32_t localSide = CurrentRules().localSide;
    // Seen by the local side: what the opponent of the other side knows.
    if (side == localSide) return IsKnownAgainstLocalSide(object, localSide == 0 ? 1 : 0);
    return IsKnownAgainstLocalSide(object, localSide);
}

bool Battle::IsVisibleToPlayer(const Combatant* object, ContactMemory* memory) {
    // Cleared before any return, so the early answers leave a time of 0.
    if (memory != nullptr) memory->time = 0;
    if (WorldMode() == 0 || Ended()) return true;
    if (object == nullptr) return false;
    const KnowledgeRules rules = CurrentRules();
    BattleHost* host = GetBattleHost();
    Unit* selected = host != nullptr ? host->SelectedOwnUnit() : nullptr;
    if (object->Side() == rules.localSide) {
        if (selected == nullptr) return true;
        if (rules.ownForcesKnown || BattlePhaseRow(Phase()).allVisible != 0) return true;
    }
    // A selected unit answers alone: other teams' contacts do not count, even for an object of the
    // local side that the tests above did not let through.
    if (selected != nullptr) return selected->GetContact(object, memory);
    ContactMemory latest;
    for (Team* team : lists.teams) {
        if (team->side != rules.localSide) continue;
        ContactMemory answer;
        if (team->GetContact(object, &answer)) return true;
        // A time of 0 means no memory. The latest is kept across the teams, so times of 0, 40 and
        // 25 leave 40; a team in contact returns before any memory is copied out.
        if (answer.time != 0 && (latest.time == 0 || TimeIsAfter(answer.time, latest.time))) latest = answer;
    }
    if (memory != nullptr) *memory = latest;
    return false;
}

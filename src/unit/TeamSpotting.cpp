// What a team hands its spotting pass: each spotter's record and the pass
// over the team's stores.
#include <vector>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/SpotterRecord.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

void Team::UpdateContacts(bool incremental) {
    if (gBattle == nullptr || BattlePhaseRow(gBattle->Phase()).spottingRuns == 0) return;
    std::vector<SpotterRecord> spotters;
    const MapLocation* where = nullptr;
    for (Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        MapLocation* location = member->CachedLocation();
        if (spotters.empty()) {
            where = location;
        } else if (location != where) {
            continue;
        }
        member->MakeSpotterRecord(spotters.emplace_back());
    }
    if (spotters.empty()) return;
    const SightedSet sightedBefore = sighted;
    const KnownContactsMap contactsBefore = knownContacts;
    gBattle->UpdateTeamSpotting(spotters, incremental && !spotters.front().moving, sighted, knownContacts);
    if (Battle::RecordsEvents()) {
        const std::uint32_t now = GameTimeNow();
        if (!(sighted == sightedBefore)) PostTeamSightedEvent(Id(), now);
        if (!(knownContacts == contactsBefore)) PostTeamContactsEvent(Id(), now);
    }
    // What it now knows may stop it short on a careful advance.
    ReactToKnownThreats();
}

bool Team::HasContactNow(const Combatant* object) {
    if (object == nullptr) return false;
    if (!sighted.contains(object)) {
        // Only an own object may still be known, by the skill level.
        if (object->Side() != identity.side) return false;
        BattleHost* host = GetBattleHost();
        const SkillLevel& skill = host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
        if (skill.g == 0) return false;
    }
    return CountSoldiers(true) > 0;
}

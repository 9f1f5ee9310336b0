// What a team hands its spotting pass: each spotter's record and the pass
// over the team's stores.
#include <algorithm>
#include <vector>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/SpotterRecord.h"
#include "platform/NumericHelpers.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

void Team::UpdateContacts(bool sweep, bool share) {
    if (gBattle == nullptr || BattlePhaseRow(gBattle->Phase()).spottingRuns == 0) return;
    std::vector<SpotterRecord> spotters;
    spotters.reserve(kMostSpotters);
    const MapLocation* where = nullptr;
    bool someOnFoot = false;
    for (Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        MapLocation* location = member->CachedLocation();
        if (spotters.empty()) {
            where = location;
        } else if (location != where) {
            continue;
        }
        member->MakeSpotterRecord(spotters.emplace_back());
        if (member->vehicle == nullptr || !member->IsPassenger()) someOnFoot = true;
    }
    if (spotters.empty()) {
        // Nobody left to look: it neither sees nor remembers anything.
        sighted.clear();
        knownContacts.clear();
        return;
    }
    const bool records = Battle::RecordsEvents();
    SightedSet sightedBefore;
    KnownContactsMap contactsBefore;
    if (records) {
        sightedBefore = sighted;
        contactsBefore = knownContacts;
    }
    gBattle->UpdateTeamSpotting(spotters, sweep && !spotters.front().moving, sighted, knownContacts);
    // A team always sees the vehicle its men ride.
    for (const Soldier* member : members) {
        if (member == nullptr || member->casualty || member->vehicle == nullptr) continue;
        sighted.insert(member->vehicle);
        knownContacts.erase(member->vehicle);
    }
    // In network play each side posts only what the other side's teams
    // learn: the peer computes its own side's knowledge.
    const bool posts = records && !(identity.side == LocalPlayerSide() && InNetworkPlay());
    if (posts) {
        const std::uint32_t now = GameTimeNow();
        if (!(sighted == sightedBefore)) PostTeamSightedEvent(Id(), now);
        if (!(knownContacts == contactsBefore)) PostTeamContactsEvent(Id(), now);
    }
    // What it now knows may stop it short on a careful advance.
    ReactToKnownThreats();
    if (share) ShareContactsNearby(spotters, someOnFoot);
}

void Team::ShareContactsNearby(const std::vector<SpotterRecord>& spotters, bool someOnFoot) {
    if (gBattle == nullptr || spotters.empty()) return;
    const float reach = someOnFoot ? kShareReachOnFoot : kShareReachRiding;
    const float radius = reach * RandomFactor(kShareReachSpread);
    std::vector<Combatant*> near;
    gBattle->CollectTargetsInRadius(spotters.front().position, radius, identity.side, 1.0f, 0.0f, near);
    // Each friendly unit once, in the order its first man was met (the
    // battle's list order).
    std::vector<Unit*> friends;
    for (Combatant* object : near) {
        if (object == nullptr || object->AsSoldier() == nullptr || object->Side() != identity.side) continue;
        Unit* unit = object->GetUnit();
        if (unit != nullptr && std::find(friends.begin(), friends.end(), unit) == friends.end()) {
            friends.push_back(unit);
        }
    }
    for (Unit* unit : friends) PassContactsTo(unit);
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

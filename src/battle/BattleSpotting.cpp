// Team spotting: which soldiers, vehicles and crew-served weapons a team
// sees now, which it lost sight of or only suspects, and the call-outs of
// new sightings. The pass reaches the objects through their Combatant part.
//
// Draws are made in a fixed order, one per statement: for each candidate
// and each spotter whose field of view holds it, one draw against the
// chance at full view (the same draw is held against the chance at the
// visible fraction and against the skill level's keep), then one draw for
// the call-out of a new sighting, made whatever the chance.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/Combatant.h"
#include "battle/GameTimer.h"
#include "battle/SpotterRecord.h"
#include "battle/SpottingModel.h"
#include "battle/SpottingTables.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierSounds.h"
#include "turns/MissionParameters.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// A contact entry counts as remembered up to this far past now.
constexpr std::uint32_t kRememberedWindowMs = 60000;
// The sight test's smoke modes: thermal devices see through more smoke.
constexpr std::int32_t kThermalSight = 2;
constexpr std::int32_t kPlainSight = 3;
// The call-outs and their chances.
constexpr std::int32_t kSpotTankCue = 216;
constexpr std::int32_t kSpotVehicleCue = 221;
constexpr std::int32_t kSpotInfantryCue = 211;
constexpr std::int32_t kSpotGeneralCue = 206;
constexpr float kInfantryCallOutChance = 0.13f;
constexpr float kGeneralCallOutChance = 0.22f;
constexpr std::int32_t kTankSymbolClass = 2;
constexpr std::int32_t kInfantrySymbolClass = 0;
// The spotting states of one candidate.
constexpr std::int32_t kUnseen = 0;
constexpr std::int32_t kSuspected = 1;
constexpr std::int32_t kSighted = 2;

const SkillLevel& CurrentSkill() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
}

// Seen in the previous pass, or with a contact entry not later than a
// minute from now. Every entry the pass writes is stamped at or before now
// (intel entries at 1), so as things stand this is "seen before, or has an
// entry"; the window is kept as the rule states it.
bool IsRemembered(bool seenBefore, const ContactMemory* entry, std::uint32_t now) {
    return seenBefore || (entry != nullptr && !TimeIsAfter(entry->time, now + kRememberedWindowMs));
}



// The call-out a new sighting may bring (cue 0: none) and its chance.
void CallOutFor(Combatant& object, std::int32_t teamSide, std::int32_t& cue, float& chance) {
    cue = 0;
    chance = 0.0f;
    if (Vehicle* vehicle = object.AsVehicle()) {
        if (vehicle->IsKnownOutOfAction(teamSide)) return;
        chance = 1.0f;
        cue = vehicle->unitSymbolClass == kTankSymbolClass ? kSpotTankCue : kSpotVehicleCue;
    } else if (Soldier* soldier = object.AsSoldier()) {
        if (soldier->casualty) return;
        const Unit* unit = soldier->CommandingUnit();
        const bool infantry = unit != nullptr && UnitSymbolClass(unit->iconSymbol) == kInfantrySymbolClass;
        cue = infantry ? kSpotInfantryCue : kSpotGeneralCue;
        chance = infantry ? kInfantryCallOutChance : kGeneralCallOutChance;
    }
}

// Takes an object into the team's sight, with the weapon a soldier works,
// the occupants a vehicle shows and the operator of a weapon.
void Admit(Combatant* object, std::int32_t teamSide, SightedSet& sighted, KnownContactsMap& contacts) {
    if (object == nullptr || !sighted.insert(object)) return;
    contacts.erase(object);
    if (object->Side() != teamSide) {
        object->spottedLevel = std::max(object->spottedLevel, 2);
        object->ClearMark(false);
    }
    if (Soldier* soldier = object->AsSoldier()) {
        Weapon* weapon = soldier->ReadyWeapon();
        if (weapon != nullptr && weapon->IsSetUp()) Admit(weapon->GetMount(), teamSide, sighted, contacts);
    } else if (Vehicle* vehicle = object->AsVehicle()) {
        std::vector<Combatant*> occupants;
        vehicle->OccupantCombatants(occupants, vehicle->Side() != teamSide);
        for (Combatant* occupant : occupants) Admit(occupant, teamSide, sighted, contacts);
    } else if (WeaponMount* mount = object->AsWeapon()) {
        Admit(mount->operatorSoldier, teamSide, sighted, contacts);
    }
}

}  // namespace

void Battle::CollectSpottingCandidates(std::int32_t side, bool incremental, SightedSet& sighted,
                                       std::vector<Combatant*>& out) {
    out.clear();
    out.reserve(lists.soldiers.Size() + lists.vehicles.Size() + lists.activeMounts.Size());
    BattleHost* host = GetBattleHost();
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    const std::int32_t playMode = host != nullptr ? host->PlayMode() : 2;
    const bool computerSide = side != localSide && (playMode == 0 || playMode == 1);
    const bool ownAdmitted = !(CurrentSkill().g != 0 || computerSide);
    const bool othersAdmitted = WorldMode() == 2;
    const auto admitted = [&](const Combatant& c) { return c.Side() == side ? ownAdmitted : othersAdmitted; };
    // Incremental: what moves is tested again.
    const auto retest = [&](Combatant* c) {
        sighted.erase(c);
        out.push_back(c);
    };
    for (Soldier* soldier : lists.soldiers) {
        if (!admitted(*soldier)) continue;
        if (!incremental) {
            if (soldier->vehicle == nullptr) out.push_back(soldier);
        } else if (soldier->vehicle != nullptr) {
            if (soldier->vehicle->IsMoving(true)) sighted.erase(soldier);
        } else if (soldier->IsMoving(true)) {
            retest(soldier);
        }
    }
    for (Vehicle* vehicle : lists.vehicles) {
        if (!admitted(*vehicle)) continue;
        if (!incremental || vehicle->IsMoving(true)) {
            if (incremental) {
                retest(vehicle);
            } else {
                out.push_back(vehicle);
            }
        }
    }
    for (WeaponMount* mount : lists.activeMounts) {
        if (!admitted(*mount)) continue;
        if (!incremental) {
            out.push_back(mount);
        } else if (mount->IsMoving(true)) {
            retest(mount);
        }
    }
}

void Battle::UpdateTeamSpotting(std::vector<SpotterRecord>& spotters, bool incremental, SightedSet& sighted,
                                KnownContactsMap& contacts) {
    if (spotters.empty()) return;
    const SpotterRecord& first = spotters.front();
    const std::int32_t teamSide = first.side;
    const Vector3 teamPosition = first.position;
    MapLocation* teamLocation = map != nullptr ? map->LocationAt(teamPosition) : nullptr;
    const SightedSet before = sighted;
    if (!incremental) sighted.clear();
    std::vector<Combatant*> candidates;
    CollectSpottingCandidates(teamSide, incremental, sighted, candidates);
    const std::uint32_t now = GameTimeNow();
    const float visibility = gMissionParameters.VisibilityRange();
    const float skillFactor = CurrentSkill().a;

    for (Combatant* object : candidates) {
        if (sighted.contains(object)) continue;
        SpottingTarget target;
        target.seenBefore = before.contains(object);
        target.remembered = IsRemembered(target.seenBefore, contacts.find(object), now);
        const bool enemy = object->Side() != teamSide;
        const Vector3 position = object->Position();
        MapLocation* location = object->GetLocation();
        target.distance = (position - teamPosition).Length();
        std::int32_t state = kUnseen;
        if (location != nullptr && location == teamLocation) {
            state = kSighted;
        } else {
            target.moving = object->IsMoving(true);
            const std::int32_t exposure = object->GetExposureClass();
            const Vehicle* asVehicle = object->AsVehicle();
            target.daylight = DaylightLevelAt(position);
            const float beta = GroundBearing(teamPosition, position);
            // The target's whole signature, the same for every spotter:
            // worked out for the first that looks its way.
            std::optional<float> signature;
            for (SpotterRecord& s : spotters) {
                if (state == kSighted) break;
                float centre = s.heading + s.viewOffset;
                WrapAngleTwoPi(centre);
                if (std::fabs(WrappedPi(beta - centre)) > s.halfViewAngle) continue;
                const float theta = std::fabs(WrappedPi(beta - s.heading));
                float p = 1.0f;
                float u = 0.0f;
                if (asVehicle == nullptr || s.vehicle != asVehicle) {
                    const float acuity = target.seenBefore ? s.acuityWhenSeen : s.acuity;
                    float factor = SpottingAngleFactor(s.moving, theta) * acuity * s.experienceFactor;
                    if (s.target.kind < SpotterRecord::kNoTarget && !object->IsTargetRef(s.target)) {
                        factor *= 0.5f;
                    }
                    const float speed = s.vehicle != nullptr ? s.vehicle->velocity.Length() : 0.0f;
                    if (!signature) signature = object->SpottingSignatureScaled(1.0f);
                    p = SpottingChance(s, target, *signature, factor, acuity, visibility, speed, 1.0f);
                    u = RandomUniform();
                    if (u >= p) continue;
                    // Without a map nothing stands between them.
                    float k = 1.0f;
                    if (losCache != nullptr) {
                        const bool thermal = VisionDeviceRow(s.visionDevice).thermal != 0;
                        if (!losCache->TestPoints(s.position, s.heightClass, teamLocation, position, exposure,
                                                  location, false, thermal ? kThermalSight : kPlainSight, &k)) {
                            continue;
                        }
                    }
                    if (k < 1.0f) {
                        const float partial = SpottingChance(s, target, object->SpottingSignatureScaled(k), factor,
                                                             acuity, visibility, speed, k);
                        if (u >= partial) continue;
                        p = partial;
                    }
                }
                state = kSighted;
                if (!enemy) break;
                if (skillFactor < 1.0f) {
                    const float kept = (skillFactor + (1.0f - skillFactor) * p) * p;
                    if (u >= kept) {
                        state = kSuspected;
                        continue;
                    }
                }
                if (!target.seenBefore && s.speaker != nullptr) {
                    std::int32_t cue = 0;
                    float chance = 0.0f;
                    CallOutFor(*object, teamSide, cue, chance);
                    const float roll = RandomUniform();
                    if (roll < chance) PlaySoldierSpeech(cue, *s.speaker, 0, false, false);
                    s.speaker = nullptr;
                }
            }
        }

        if (state != kSighted) {
            ContactMemory* entry = contacts.find(object);
            if (state == kSuspected && entry != nullptr) {
                *entry = ContactMemory{position, now};
                continue;
            }
            if (state == kSuspected || target.seenBefore) {
                contacts.insert(object, ContactMemory{position, now});
                if (enemy) object->spottedLevel = std::max(object->spottedLevel, 1);
            }
            continue;
        }
        if (enemy && object->hideMark != 0) {
            object->nearestThreat = std::min(object->nearestThreat, target.distance);
            continue;
        }
        Admit(object, teamSide, sighted, contacts);
    }

    // Riders: an own soldier in sight brings his vehicle into sight; an
    // enemy one whose vehicle is not in sight is not in sight either.
    std::vector<const Combatant*> removals;
    std::vector<const Combatant*> additions;
    for (const Combatant* object : sighted) {
        if (object->CombatantKind() != Combatant::kSoldierKind) continue;
        const Soldier* soldier = static_cast<const Soldier*>(object);
        if (soldier->vehicle == nullptr) continue;
        if (soldier->Side() == teamSide) {
            additions.push_back(soldier->vehicle);
        } else if (!sighted.contains(soldier->vehicle)) {
            removals.push_back(soldier);
        }
    }
    for (const Combatant* object : removals) sighted.erase(object);
    for (const Combatant* object : additions) {
        sighted.insert(object);
        contacts.erase(object);
    }
}

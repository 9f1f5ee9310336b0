// What a vehicle knows of the threats around it: candidates graded by how
// dangerous each is to it and how well it can answer, taken from its
// commanding unit's contacts and from its own memory of who shot at it,
// which fades with age.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "battle/FireOrder.h"
#include "battle/GameTimer.h"
#include "combat/Projectile.h"
#include "map/LineOfSight.h"
#include "platform/NumericHelpers.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"
#include "vehicle/WeaponRatings.h"

namespace {

// Ages (ms) past which a threat counts one, two and three levels less, and
// past which a remembered one is forgotten.
constexpr std::int32_t kFreshMs = 30000;
constexpr std::int32_t kOldMs = 60000;
constexpr std::int32_t kStaleMs = 120000;
// The memory fades by one level after 20 s and by two after 60 s.
constexpr std::int32_t kMemoryFadeMs = 20000;
// A threat level of a shooter who hit the crew, and of one whose shot the
// shot-reaction gear noticed.
constexpr std::int32_t kCrewHitThreat = 3;
constexpr std::int32_t kNoticedShotThreat = 3;
// The side rule of the hostility test (both sides' view).
constexpr std::int32_t kSideRule = 2;
// The level of a reported contact that the turret scan takes.
constexpr std::int32_t kSightedLevel = 2;
// The eye level of a remembered threat without a combatant.
constexpr std::int32_t kUnknownEyeLevel = 3;
// Sight through smoke: of both kinds for a vehicle, of one for the rest.
constexpr std::int32_t kVehicleSightMode = 3;
constexpr std::int32_t kOtherSightMode = 2;
// The shooter's effectiveness counts when he was seen less than
// distance x 25 + 10000 ms ago.
constexpr float kSeenMsPerMetre = 25.0f;
constexpr float kSeenMsBase = 10000.0f;
// The reaction time column of the experience rows (6000 ms at level 0 to
// 1750 ms at level 5).
constexpr std::int32_t kReactionTimeColumn = 2;

// The combatant's row of the rating table's target classes: a vehicle's
// type's; soldiers and crew-served weapons are rated as class 0.
std::int32_t TargetClassOf(const Combatant& combatant) {
    const Vehicle* vehicle = const_cast<Combatant&>(combatant).AsVehicle();
    return vehicle != nullptr ? vehicle->TargetClass() : 0;
}

// How dangerous the combatant's weapons are to the target class, by band.
void DangerValues(const Combatant& combatant, std::int32_t targetClass, std::int32_t (&out)[kRatingBands]) {
    std::fill(std::begin(out), std::end(out), 0);
    auto& c = const_cast<Combatant&>(combatant);
    if (const Vehicle* vehicle = c.AsVehicle()) {
        vehicle->GetWeaponRatings(targetClass, out);
    } else if (WeaponMount* mount = c.AsWeapon()) {
        mount->GetWeapon().GetRatings(targetClass, out);
    } else if (Soldier* soldier = c.AsSoldier()) {
        soldier->WeaponClassValues(targetClass, out, false);
    }
}

std::int32_t EyeLevelOfCombatant(const Combatant* combatant) {
    return combatant != nullptr ? combatant->GetExposureClass() : kUnknownEyeLevel;
}

}  // namespace

std::int32_t Vehicle::EffectivenessAgainst(std::int32_t targetClass, float distance) const {
    std::int32_t ratings[kRatingBands];
    GetWeaponRatings(targetClass, ratings);
    return RangeBandValue(ratings, distance);
}

void Vehicle::AddThreatCandidate(std::vector<ThreatCandidate>& out, const Combatant& combatant,
                                 std::int32_t ownClass, std::int32_t ageMs) {
    const Vector3 at = combatant.Position();
    const float distance = (at - position).Length();
    std::int32_t danger[kRatingBands];
    DangerValues(combatant, ownClass, danger);
    std::int32_t threat = RangeBandValue(danger, distance);
    if (ageMs > kStaleMs) {
        threat -= 3;
    } else if (ageMs > kOldMs) {
        threat -= 2;
    } else if (ageMs > kFreshMs) {
        threat -= 1;
    }
    if (threat < 1) return;
    ThreatCandidate candidate;
    candidate.bearing = GroundBearing(position, at);
    candidate.level = threat;
    candidate.effectiveness = EffectivenessAgainst(TargetClassOf(combatant), distance);
    candidate.known = commandingUnit != nullptr && commandingUnit->GetContact(&combatant, nullptr);
    candidate.position = at;
    if (candidate.known) {
        candidate.combatant = &combatant;
        candidate.combatantKind = combatant.CombatantKind();
        candidate.combatantId = combatant.CombatantId();
    }
    out.push_back(candidate);
}

void Vehicle::CollectThreats(bool scan, std::vector<ThreatCandidate>& out) {
    out.clear();
    if (commandingUnit == nullptr) return;
    const std::int32_t side = identity.side;
    const std::int32_t ownClass = TargetClass();
    const std::uint32_t now = GameTimeNow();
    LineOfSight* sight = gBattle != nullptr ? gBattle->Sight() : nullptr;
    const std::int32_t ownEye = sightLevel;
    // Whether it sees the point where a combatant of the eye level stands.
    const auto sees = [&](const Vector3& point, const Combatant* combatant) {
        if (sight == nullptr) return true;
        const bool vehicle = combatant != nullptr && combatant->CombatantKind() == kVehicleKind;
        return sight->TestPoints(position, ownEye, nullptr, point, EyeLevelOfCombatant(combatant), nullptr, false,
                                 vehicle ? kVehicleSightMode : kOtherSightMode, nullptr);
    };

    if (Team* team = commandingUnit->GetFirstTeam()) {
        for (const Combatant* seen : team->sighted) {
            if (seen == nullptr || !seen->IsHostileTo(side, 0, kSideRule)) continue;
            AddThreatCandidate(out, *seen, ownClass, 0);
        }
        if (scan) {
            for (const KnownContact& entry : team->knownContacts) {
                const Combatant* c = entry.object;
                if (c == nullptr || c->spottedLevel != kSightedLevel || !c->IsHostileTo(side, 0, kSideRule)) continue;
                if (!sees(entry.memory.position, c)) continue;
                const auto age = static_cast<std::int32_t>(now - entry.memory.time);
                AddThreatCandidate(out, *c, ownClass, std::max(age, 0));
            }
        }
    }

    // The memory, in order: stale and friendly records go, the rest fade.
    for (auto it = threatMemory.begin(); it != threatMemory.end();) {
        ThreatEntry& record = *it;
        const auto age = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(record.time));
        if (age > kStaleMs || (record.combatant != nullptr && !record.combatant->IsHostileTo(side, 0, kSideRule))) {
            it = threatMemory.erase(it);
            continue;
        }
        std::int32_t level = record.level;
        if (age > kOldMs) {
            level -= 2;
        } else if (age > kMemoryFadeMs) {
            level -= 1;
        }
        if (level <= 0) {
            it = threatMemory.erase(it);
            continue;
        }
        if (record.combatant != nullptr && commandingUnit->GetContact(record.combatant, nullptr)) {
            record.known = true;
            record.position = record.combatant->Position();
            record.bearing = GroundBearing(position, record.position);
            record.effectiveness =
                EffectivenessAgainst(TargetClassOf(*record.combatant), (record.position - position).Length());
        }
        if (!record.known || sees(record.position, record.combatant)) {
            ThreatCandidate candidate = record;
            candidate.level = level;
            out.push_back(candidate);
        }
        ++it;
    }

    if (scan) return;
    // Threats that a unit aboard engages already are left to it; each unit
    // is asked once, in the order their men sit.
    std::vector<Unit*> units;
    for (const VehiclePosition& p : positions) {
        if (p.occupant == nullptr || p.occupant->casualty) continue;
        Unit* unit = p.occupant->CommandingUnit();
        if (unit != nullptr && std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    }
    std::erase_if(out, [&](const ThreatCandidate& candidate) {
        if (!candidate.known || candidate.combatant == nullptr) return false;
        auto& c = const_cast<Combatant&>(*candidate.combatant);
        for (Unit* unit : units) {
            const FireOrder& order = unit->fireOrder;
            if (order.type == FireOrder::kTargetVehicle && order.vehicle != nullptr && order.vehicle == c.AsVehicle()) {
                return true;
            }
            if (order.type == FireOrder::kTargetUnit && order.unit != nullptr) {
                if (const Soldier* soldier = c.AsSoldier(); soldier != nullptr && order.unit->HasSoldier(soldier)) {
                    return true;
                }
                if (WeaponMount* mount = c.AsWeapon();
                    mount != nullptr && mount->OperatorSoldier() != nullptr &&
                    order.unit->HasSoldier(mount->OperatorSoldier())) {
                    return true;
                }
            }
            if (gBattle != nullptr && gBattle->IsUnitEngaging(*unit, c)) return true;
        }
        return false;
    });
}

void Vehicle::ReactToHit(const Projectile& projectile, bool crewHit) {
    Soldier* shooter = projectile.owner;
    if (shooter == nullptr || commandingUnit == nullptr) return;
    if (!crewHit && !StandsForOrders()) return;
    commandingUnit->SetHide(false);
    ContactMemory seen;
    const bool known = commandingUnit->GetContact(shooter, &seen);
    if (known && !crewHit) return;

    // The shooter as the vehicle he rides, else as himself.
    Combatant* as = shooter->vehicle != nullptr ? static_cast<Combatant*>(shooter->vehicle) : shooter;
    const Vector3 at = as->Position();
    const float distance = (at - position).Length();
    std::int32_t danger[kRatingBands];
    DangerValues(*as, TargetClass(), danger);
    const std::uint32_t now = GameTimeNow();
    const bool seenLately =
        seen.time != 0 && static_cast<float>(now - seen.time) < distance * kSeenMsPerMetre + kSeenMsBase;

    ThreatEntry record;
    record.bearing = GroundBearing(position, at);
    record.level = crewHit ? kCrewHitThreat : RangeBandValue(danger, distance);
    record.effectiveness = known || seenLately ? EffectivenessAgainst(TargetClassOf(*as), distance) : 0;
    record.known = known;
    record.position = at;
    record.combatant = as;
    record.combatantKind = as->CombatantKind();
    record.combatantId = as->CombatantId();
    record.time = static_cast<std::int32_t>(now);
    threatMemory.push_back(record);
}

void Vehicle::ReactToShooter(Combatant& shooter) {
    if (commandingUnit == nullptr) return;
    bool reactionGear = false;
    for (std::size_t c = 0; c < components.size(); ++c) {
        const auto index = static_cast<std::int32_t>(c);
        if (ComponentClassOf(index) == VehicleComponentClass::kShotReaction && IsComponentWorking(index)) {
            reactionGear = true;
            break;
        }
    }
    if (!reactionGear || commandingUnit->GetContact(&shooter, nullptr)) return;
    std::vector<ThreatCandidate> made;
    AddThreatCandidate(made, shooter, TargetClass(), 0);
    if (!made.empty() && made.front().level > 1) {
        ThreatEntry record = made.front();
        record.level = kNoticedShotThreat;
        record.effectiveness = 0;
        record.combatant = &shooter;
        record.combatantKind = shooter.CombatantKind();
        record.combatantId = shooter.CombatantId();
        record.time = static_cast<std::int32_t>(GameTimeNow());
        threatMemory.push_back(record);
    }
    const auto reaction =
        static_cast<std::int32_t>(ExperienceValue(commandingUnit->GetAverageExperience(), kReactionTimeColumn));
    std::int32_t left = 1;
    if (threatTimer.period != 0) {
        const auto due = static_cast<std::int32_t>(static_cast<std::uint32_t>(threatTimer.due) - GameTimeNow());
        left = std::max(due, 0);
    }
    if (reaction < left) threatTimer.due = static_cast<std::int32_t>(GameTimeNow());
}

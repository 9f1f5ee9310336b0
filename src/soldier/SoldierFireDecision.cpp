// A soldier's fire decision: what to shoot at and with what (his primary,
// his secondary or a hand grenade), from the hostiles his team sees, and
// the start of a grenade throw.
//
// Every loop walks his team's seen set in its stored order (kind, then id),
// never by address, so that the draws of the night rule, the cover arc and
// the grenade rule come out alike on both machines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/SkillLevel.h"
#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "combat/Shot.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "unit/FieldOfFire.h"
#include "unit/MoraleStates.h"
#include "unit/Team.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kWorldRunning = 2;
constexpr float kNightDaylight = 0.4f;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
// Night misidentification: friends this near are known; the experience
// column of the chance.
constexpr float kKnownFriendRange = 30.0f;
constexpr std::int32_t kMisidentificationColumn = 21;
// Grenades: the explosive type of a generic grenade; the limits (squared
// metres) for vehicles, emplacements, targets in the open and in buildings;
// the experience column of a throw at a vehicle; a friend this near holds
// the throw.
constexpr std::int32_t kGenericGrenadeType = 17;
constexpr float kIndoorThrowFactor = 0.6f;
constexpr float kVehicleThrowSquared = 256.0f;
constexpr float kEmplacementThrowSquared = 144.0f;
constexpr float kOpenTooCloseSquared = 64.0f;
constexpr float kBuildingThrowSquared = 100.0f;
constexpr std::int32_t kVehicleThrowColumn = 16;
constexpr float kFriendHoldsThrow = 8.0f;
constexpr std::int32_t kEmplacement = 3;
// The heavy fire classes (a light weapon beside one is restrained).
constexpr std::int32_t kHeavyFireClass = 4;

bool WorldRuns() { return gBattle != nullptr && gBattle->WorldMode() == kWorldRunning; }

bool NightHolds() {
    BattleHost* host = GetBattleHost();
    const SkillLevel& skill = host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
    return skill.flags[0] != 0 && gBattle != nullptr && gBattle->DaylightLevel() < kNightDaylight;
}

// atan2 of the differences in [0, 2 pi) (0 for none) minus the facing,
// wrapped into [-pi, pi].
float BearingOff(const Vector3& from, const Vector3& to, float facing) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    float b = dx == 0.0f && dy == 0.0f ? 0.0f : std::atan2(dy, dx);
    if (b < 0.0f) b += kTwoPi;
    float d = b - facing;
    if (d < -kPi) {
        d += kTwoPi;
    } else if (d > kPi) {
        d -= kTwoPi;
    }
    return d;
}

// How well a friend at distance d is seen at night through the device.
float NightVisibility(const NightDevice& device, float d, float light) {
    const float span = device.farRange - device.nearRange;
    if (span <= 0.0f) return light;
    if (d <= device.nearRange) return 1.0f;
    return std::max((device.farRange - d) / span, light);
}

// The option as a choice of the weapon, kept when there is none or it
// scores higher.
void Offer(FireChoice& choice, const ShotChoice& option, std::int32_t weapon, bool onlyWhenBetter) {
    if (onlyWhenBetter && choice.valid && !(option.score > choice.score)) return;
    choice.valid = true;
    choice.target = option.target;
    choice.ammunition = option.ammunition;
    choice.score = option.score;
    choice.weapon = weapon;
}

}  // namespace

bool Soldier::IsWeaponSlotUsable(std::int32_t slot) {
    Weapon* w = slot == 0 || slot == 1 ? weapons[slot] : nullptr;
    if (w == nullptr || !w->CanFire() || w->LoadedRow() == 0) return false;
    if (w->vehicle == nullptr && w->ReadyState(posture, true) == 3) return false;
    return w->UsableIndoors() || !IsInBuilding(false);
}

void Soldier::TakeFireChoice(const FireChoice& choice) {
    fireTarget.target = choice.target;
    fireTarget.ammoType = choice.ammunition;
    fireTarget.score = choice.score;
    weaponChoice = choice.weapon;
}

std::int32_t Soldier::FireDecision(const TargetRef* requested, std::int32_t shotKind, bool lightWeapon,
                                   FireChoice* out, float facing, float tolerance) {
    if (!WorldRuns()) return kShotNone;
    const bool night = NightHolds();
    const NightDevice& device = NightDeviceOfSet(WeaponAnimationSet(false));
    Unit* unit = CommandingUnit();
    const bool withArc = ShotKindKeepsArc(shotKind) && unit != nullptr && unit->fireOrder.type == FireOrder::kCoverArc;
    const std::int32_t morale = (night || withArc) && team != nullptr ? team->GetMoraleState() : 0;
    static const SightedSet kNoneSeen;
    const SightedSet& seen = team != nullptr ? team->sighted : kNoneSeen;

    // The hostiles his team sees, within the arc when one holds him.
    ShotCandidates candidates;
    for (const Combatant* c : seen) {
        if (!c->IsHostileTo(side, 1, experience)) continue;
        bool add = !withArc;
        if (withArc) {
            add = FieldOfFireCheck(unit->fireOrder.arc, position, experience, morale, c->Position());
            if (!add && tolerance != 0.0f) add = std::fabs(BearingOff(position, c->Position(), facing)) <= tolerance;
        }
        if (!add) continue;
        TargetRef ref;
        c->MakeTargetRef(ref);
        candidates.push_back(ref);
    }

    // At night a living friend beyond 30 m may be taken for the enemy near
    // him, the likelier the less he is seen and the nearer the enemy.
    if (night && !candidates.empty()) {
        const std::int32_t level = std::max(experience - MoraleStateAt(morale).firePenalty, 0);
        for (const Combatant* c : seen) {
            if (c->IsHostileTo(side, 0, 2) || !c->IsHostileTo(2, 0, 2)) continue;
            const float d = (c->Position() - position).Length();
            if (d <= kKnownFriendRange) continue;
            const float v = NightVisibility(device, d, gBattle->DaylightLevelAt(c->Position()));
            float p = 1.0f - 5.0f * v;
            if (p <= 0.0f) continue;
            p *= ExperienceValue(level, kMisidentificationColumn);
            if (!(RandomUniform() < p)) continue;
            float nearest = std::numeric_limits<float>::infinity();
            for (const Combatant* other : seen) {
                if (other->Side() != side) nearest = std::min(nearest, (other->Position() - c->Position()).Length());
            }
            if (!(d > nearest)) continue;
            const float q = 1.0f - (nearest + 250.0f) / (d + 250.0f);
            if (RandomUniform() < q * q) {
                TargetRef ref;
                c->MakeTargetRef(ref);
                candidates.push_back(ref);
            }
        }
    }

    FireChoice inLine;
    FireChoice outOfLine;
    const std::int32_t thermal = NightDeviceOfSet(KitAnimationSet()).thermal;
    // Each usable weapon's case goes to shot resolution.
    auto weigh = [&](std::int32_t slot) {
        if (!IsWeaponSlotUsable(slot)) return;
        Weapon* w = weapons[slot];
        const Weapon* other = weapons[slot == 0 ? 1 : 0];
        Shot shot;
        shot.shooter = this;
        shot.kind = shotKind;
        shot.restraint = lightWeapon || (w->PriorityClass() < kHeavyFireClass && other != nullptr &&
                                         other->PriorityClass() >= kHeavyFireClass);
        shot.orderedFire = unit != nullptr && unit->fireOrder.flag && unit->fireOrder.type >= FireOrder::kTargetUnit &&
                           unit->fireOrder.type <= FireOrder::kCoverArc && !w->IsSmallCalibre();
        shot.sightFlag = thermal != 0;
        shot.weapon = w;
        shot.firingPoint = position;
        shot.stanceClass = w->IsDeployed() ? 1 : 0;
        if (team != nullptr) {
            team->GatherAmmunition(true, false, *w, shot.ammunition);
        } else if (w->rounds > 0) {
            shot.ammunition.Add(w->LoadedRow(), w->rounds);
        }
        shot.primaryTarget = requested;
        shot.candidates = &candidates;
        ShotChoice option;
        const std::int32_t r = ResolveShot(shot, option);
        if (r == kShotInLine) Offer(inLine, option, slot, slot != 0);
        if (r == kShotOutOfLine) Offer(outOfLine, option, slot, slot != 0);
    };
    weigh(0);
    if (tolerance <= 0.0f) weigh(1);

    // A grenade at each hostile within his throw, weighed against the best
    // shot in line.
    if (tolerance <= 0.0f && (!grenades.empty() || gear.genericGrenades > 0)) {
        const ExplosiveItem* last = grenades.empty() ? nullptr : grenades.back();
        std::int32_t type = last != nullptr ? last->type : kGenericGrenadeType;
        if (!IsExplosiveType(type)) type = kGenericGrenadeType;
        float reach = kExplosiveTypes[type].ThrowRange(posture);
        Building* own = nullptr;
        if (IsInBuilding(false)) {
            own = gBattle->BuildingAt(position, true);
            reach *= kIndoorThrowFactor;
        }
        const std::int32_t throwLevel = std::clamp(experience + motivation - 2, 0, kExperienceLevelCount - 1);
        for (const Combatant* seenOne : seen) {
            if (!seenOne->IsHostileTo(side, 0, 2)) continue;
            auto* c = const_cast<Combatant*>(seenOne);
            Vehicle* vehicleTarget = c->CombatantKind() == Combatant::kVehicleKind ? c->AsVehicle() : nullptr;
            const bool isVehicle = c->CombatantKind() == Combatant::kVehicleKind;
            const bool immobile = vehicleTarget != nullptr && vehicleTarget->MobilityStatus() == kEmplacement;
            const float d2 = (c->Position() - position).LengthSquared();
            if (d2 > reach * reach) continue;
            if (isVehicle && d2 > kVehicleThrowSquared) continue;
            if (immobile && d2 > kEmplacementThrowSquared) continue;
            Building* theirs = c->IsInBuilding() ? gBattle->BuildingAt(c->Position(), true) : nullptr;
            if (own != nullptr && own != theirs) continue;
            if (theirs == nullptr) {
                if (!isVehicle && d2 < kOpenTooCloseSquared) continue;
            } else if (d2 > kBuildingThrowSquared) {
                continue;
            }
            const std::int32_t draw = RandomDraw();
            const float s = 0.5f + static_cast<float>(draw) * 1.5259255e-5f;
            if (inLine.valid && inLine.score >= s) continue;
            bool attack = false;
            if (isVehicle) {
                float p = vehicleTarget != nullptr && vehicleTarget->IsArmoured() ? 0.2f : 0.5f;
                if (vehicleTarget != nullptr) p -= 0.04f * vehicleTarget->velocity.Length();
                if (immobile) p *= 0.25f;
                p *= ExperienceValue(throwLevel, kVehicleThrowColumn);
                attack = RandomUniform() < p;
            } else {
                bool friendNear = false;
                if (team != nullptr) team->CountContactsNear(c->Position(), kFriendHoldsThrow, &friendNear);
                attack = !friendNear;
            }
            if (!attack) continue;
            inLine.valid = true;
            c->MakeTargetRef(inLine.target);
            inLine.ammunition = 0;
            inLine.score = s;
            inLine.weapon = FireChoice::kGrenade;
        }
    }

    if (inLine.valid) {
        *out = inLine;
        return kShotInLine;
    }
    if (outOfLine.valid) {
        *out = outOfLine;
        return kShotOutOfLine;
    }
    return kShotNone;
}

void Soldier::StartGrenadeThrow(bool blind) {
    Vector3 point = position;
    if (blind) {
        const float d = 10.0f + 10.0f * RandomUniform();
        const float heading = Heading(true);
        point.x += d * std::cos(heading);
        point.y += d * std::sin(heading);
        if (gBattleMap != nullptr) point.z = gBattleMap->HeightAt(point.x, point.y);
    } else {
        fireTarget.target.GetAimPoint(point, true, false, true, nullptr, 2);
    }
    launchVector = point;
    // An aimed throw waits while he turns toward the point.
    if (!blind && TurnToAimPoint()) return;
    PlayActionClip(5, 250.0f);
    const std::int32_t throwPosture = IsInBuilding(false) ? 1 : kKeepPosture;
    SetAction(blind ? 36 : 35, throwPosture, 8);
    if (blind) {
        // A blind throw counts toward the unit's counted fire: a throw of
        // 2 or 3 as its limit.
        const auto limit = 2 + static_cast<std::int32_t>(2.0f * RandomUniform());
        if (Unit* unit = CommandingUnit()) unit->CountFireOrderRounds(1, limit, false);
    }
}

// A soldier's aim: his fire target becomes the launch vector of his next
// round. The point on the target, his weapon's muzzle, the elevation, the
// lead of a moving target, a range error that shrinks as he watches his own
// fall of shot, and a random turn by his dispersion angle. A fresh aim draws
// the errors a burst then keeps; a re-aim within the burst reuses them.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/TargetRef.h"
#include "gfx/Quaternion.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "map/Terrain.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierRoles.h"
#include "soldier/SoldierStreamForms.h"
#include "unit/MoraleStates.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WarheadTypes.h"
#include "vehicle/Weapon.h"

namespace {

// Columns of the experience table, read through ExperienceValue: the spread of the range error,
// the spread of the lead error and the dispersion factor.
constexpr std::int32_t kRangeSpreadColumn = 6;
constexpr std::int32_t kLeadSpreadColumn = 7;
constexpr std::int32_t kDispersionColumn = 8;
// The experience level's dispersion in radians (1.7 degrees) before its
// factor.
constexpr float kBaseDispersion = 0.02967060f;
// These six are radians added on top of the scaled base: 2 degrees at full suppression, 0.5 for a
// wound, 0.5 for fireOnTheMove, 6 aboard a vehicle, then 1 and 5 for ready states 2 and 3.
constexpr float kSuppressionDispersion = 0.0349066f;
constexpr float kWoundDispersion = 0.00872665f;
constexpr float kEngagingDispersion = 0.00872665f;
constexpr float kRidingDispersion = 0.10472f;
constexpr float kReadiness2Dispersion = 0.0174533f;
constexpr float kReadiness3Dispersion = 0.0872665f;
// The plain rifle's animation set: an aimed shot with it is not narrowed.
constexpr std::int32_t kPlainRifleSet = 47;
// The eye level of a point on the ground.
constexpr std::int32_t kGroundLevel = 0;
// The viewer class of an aim point taken without a viewer.
constexpr std::int32_t kNoViewerClass = 2;
// A weapon point further than this from him (squared) is not where he is.
constexpr float kMostWeaponPointDistanceSq = 9.0f;
constexpr float kGravity = 9.81f;

// A place on the map has no velocity, so ApplyLead turns both of these kinds away.
bool IsMapLocationKind(std::int32_t kind) {
    return kind == TargetRef::kLocation || kind == TargetRef::kLocationInSight;
}

float Distance(const Vector3& a, const Vector3& b) { return (a - b).Length(); }

bool OnBuildingStorey(const TargetRef& target) {
    const MapLocation* location = target.GetLocation();
    return location != nullptr && location->IsStorey();
}

// The flat-fire elevation: the line from the muzzle to a point above the
// target by the round's drop over its flight at the weapon's muzzle speed
// (gravity alone, no drag). Flight time in ms out, the point on that line
// above the target into launch. Stands where the weapon's ballistic solution
// (its firing curves) is asked; always succeeds.
bool FlatFireElevation(const Weapon& weapon, const Vector3& from, const Vector3& to, std::int32_t& flightMs,
                       Vector3& launch, std::int32_t selector) {
    const float range = Distance(from, to);
    const float speed = weapon.MuzzleSpeed(selector, to);
    // A speed of zero gives no flight time and therefore no drop, which leaves launch on the
    // target itself. At 300 m and 600 m/s the flight is 0.5 s, flightMs is 500 and launch is
    // raised by about 1.23 m.
    const float seconds = speed > 0.0f ? range / speed : 0.0f;
    flightMs = static_cast<std::int32_t>(std::trunc(seconds * 1000.0f));
    launch = to;
    launch.z += 0.5f * kGravity * seconds * seconds;
    return true;
}

}  // namespace

void Soldier::NotifyTargetVehicle() {
    Weapon* primary = weapons[0];
    if (fireTarget.target.kind != TargetRef::kVehicle || primary == nullptr) return;
    // The id is checked before it indexes the action table, as everywhere a soldier's state is
    // used as a row.
    if (!IsSoldierAction(state) || kSoldierActions[state].aiming == 0) return;
    Combatant* target = fireTarget.target.GetCombatant();
    Vehicle* aimedAt = target != nullptr ? target->AsVehicle() : nullptr;
    if (aimedAt == nullptr) return;
    const bool sightTells = SightClassAt(primary->SightClass()).sightFlag != 0;
    const bool roundTells = EffectOfAmmo(primary->LoadedRow()).Flag(8);
    if (!sightTells && !roundTells) return;
    // The vehicle's reaction to a shooter (its shot-reaction component) is
    // the vehicles' own; no vehicle type carries one yet, so being told
    // changes nothing for now.
}

// Leaves in launchVector a world point on the firing line, not a direction. A fresh aim draws the
// lead factor and the dispersion turn, and with redrawError the range factor too; any other call
// reuses the stored ones, so it relies on an earlier fresh aim. Without a primary weapon or a
// target it returns before touching launchVector or aimPointOut.
void Soldier::AimWeapon(bool fresh, bool redrawError, Vector3* aimPointOut) {
    NotifyTargetVehicle();
    if (fresh) {
        reAimFlag = false;
        aimOffset = Vector3(0.0f, 0.0f, 0.0f);
    }
    Weapon* primary = weapons[0];
    if (primary == nullptr || fireTarget.target.kind == TargetRef::kNone) return;
    const TargetRef& target = fireTarget.target;
    const AmmoType& round = primary->AmmoTypeRecord(Weapon::kLoadedAmmo);
    const std::int32_t h = HeightClass();
    const bool vehicleTarget = target.kind == TargetRef::kVehicle;

    // The point on the target: on the ground where the round's warhead
    // wants it and he sees it, else on the body.
    Vector3 p = position;
    target.GetAimPoint(p, false, vehicleTarget, true, &position, h);
    if (!vehicleTarget) {
        bool clear = false;
        if (gBattle != nullptr) {
            if (LineOfSight* sight = gBattle->Sight()) {
                clear = sight->TestPoints(position, h, CachedLocation(), p, kGroundLevel, target.GetLocation(), false,
                                          3, nullptr);
            }
        }
        // Kind 0 always qualifies for the ground point, kind 1 only with some filler. Without a
        // battle or a line of sight object, clear stays false and the point on the body is taken.
        const std::int32_t warheadKind = WarheadTypeAt(round.warhead).kind;
        const bool groundBurst = warheadKind == 0 || (warheadKind == 1 && round.fillerMass > 0.0f);
        if (!(clear && groundBurst)) target.GetAimPoint(p, false, true, true, &position, h);
    }

    Vector3 muzzle;
    Vector3 muzzleDirection;
    LocateWeaponPoint("muzzle", muzzle, muzzleDirection, true);

    std::int32_t flightMs = 0;
    // A weapon with this flag gets the plain solution: no vehicle error, lead, range factor or
    // dispersion. With nothing loaded (row 0) the muzzle speed is asked for the ammunition chosen
    // with the target.
    if (primary->LoadedAmmoFlag()) {
        if (aimPointOut != nullptr) *aimPointOut = p;
        const std::int32_t selector = primary->LoadedRow() != 0 ? Weapon::kLoadedAmmo : fireTarget.ammoType;
        FlatFireElevation(*primary, muzzle, p, flightMs, launchVector, selector);
        return;
    }
    Vector3 provisional;
    // The provisional solution is kept apart from launchVector because its length and direction
    // are the yardstick for the final vector below. ApplyLead replaces it when the target moves.
    FlatFireElevation(*primary, muzzle, p, flightMs, provisional, Weapon::kLoadedAmmo);
    // On flights under a second the point is shifted on each axis by up to 0.3 of the vehicle's
    // width, scaled by what is left of that second: 500 ms and a width of 3 m give at most 0.45 m.
    // Without redrawError the previous aimError is added again.
    if (vehicleTarget && flightMs < 1000) {
        if (redrawError) {
            const Combatant* object = target.GetCombatant();
            const Vehicle* vehicle = object != nullptr ? const_cast<Combatant*>(object)->AsVehicle() : nullptr;
            const float width = vehicle != nullptr && vehicle->type != nullptr ? vehicle->type->width : 0.0f;
            const float e = (1.0f - static_cast<float>(flightMs) / 1000.0f) * 0.3f * width;
            float* components[3] = {&aimError.x, &aimError.y, &aimError.z};
            for (float* c : components) {
                const float u = RandomUniform();
                *c = (2.0f * u - 1.0f) * e;
            }
        }
        p += aimError;
    }
    ApplyLead(fresh, flightMs, muzzle, p, provisional);
    if (aimPointOut != nullptr) *aimPointOut = p;
    // This follows the lead because the range factor is limited by the distance to the point
    // actually fired at.
    if (fresh && redrawError) UpdateRangeFactor(p, Weapon::kLoadedAmmo, primary->SightClass());

    // The range error slides the point along the line from the muzzle: a factor of 1.05 at 200 m
    // aims at 210 m. The longer flight then asks for more elevation.
    p = muzzle + (p - muzzle) * rangeFactor;
    FlatFireElevation(*primary, muzzle, p, flightMs, launchVector, Weapon::kLoadedAmmo);
    Vector3 r = launchVector - muzzle;

    if (fresh) {
        // A zero at the front of the burst queue is what DispersionAngle receives as an aimed
        // shot.
        const bool burstEnd = !burstQueue.empty() && burstQueue.front() == 0;
        const float e = DispersionAngle(primary, burstEnd, target, true);
        // Two fair coins, one draw each: the signs of the pitch and the yaw.
        const std::int32_t s1 = std::trunc(2.0f * RandomUniform()) == 0.0f ? 1 : -1;
        // The truncated double of a draw is 0 below one half and 1 from there on, so a draw of 0.3
        // gives 1 and 0.7 gives -1.
        const std::int32_t s2 = std::trunc(2.0f * RandomUniform()) == 0.0f ? 1 : -1;
        // The turn is mostly sideways: an angle of 0.02 yields 0.02 of yaw but only 0.003 of
        // pitch. It is stored so that later shots of the burst keep it.
        dispersionRotation.FromEulerAngles(0.0f, 0.15f * e * static_cast<float>(s1), e * static_cast<float>(s2));
    }
    // The turned vector is brought back to the provisional length, so the range error survives
    // only as a change of direction. A zero vector is left alone to avoid dividing by zero.
    const float reach = (provisional - muzzle).Length();
    r.Rotate(dispersionRotation);
    const float length = r.Length();
    if (length > 0.0f) r *= reach / length;
    launchVector = muzzle + r;
    if (fresh) deviationAngle = (provisional - muzzle).AngleTo(launchVector - muzzle);
}

// Aims from his position instead of the muzzle and applies no dispersion. On return aimPoint is
// the led point on the ground, before the range error, and leadApplied tells whether the target's
// movement shifted it.
bool Soldier::AimIndirect(bool fresh, Vector3& aimPoint, bool& leadApplied) {
    NotifyTargetVehicle();
    const Vector3 g = position;
    Weapon* primary = weapons[0];
    aimPoint = g;
    fireTarget.target.GetAimPoint(aimPoint, true, false, false, nullptr, kNoViewerClass);
    Vector3 scratch;
    // A flight time of 0 makes ApplyLead work out the flight itself.
    leadApplied = ApplyLead(fresh, 0, g, aimPoint, scratch);
    if (gBattleMap != nullptr) aimPoint.z = gBattleMap->HeightAt(aimPoint.x, aimPoint.y);
    if (primary == nullptr) return false;
    if (fresh) UpdateRangeFactor(aimPoint, fireTarget.ammoType, primary->SightClass());
    const Vector3 q = g + (aimPoint - g) * rangeFactor;
    std::int32_t flightMs = 0;
    if (!FlatFireElevation(*primary, g, q, flightMs, launchVector, fireTarget.ammoType)) return false;
    // True when the range error is within 1.5 percent or lands within 3 m of the aim point. A
    // factor of 1.02 passes at 100 m (2 m off) but not at 400 m (8 m off). On false here
    // launchVector has still been set.
    return (rangeFactor >= 0.985f && rangeFactor <= 1.015f) || (q - aimPoint).LengthSquared() <= 9.0f;
}

// Returns an angle in radians. With draw false, 0.5 stands in for each random number, which gives
// a middling value and leaves the random sequence alone. The first draw is spent even on the paths
// that return 0.
float Soldier::DispersionAngle(const Weapon* weapon, bool aimedShot, const TargetRef& target, bool draw) {
    const float r = draw ? RandomUniform() : 0.5f;
    Unit* unit = team;
    const std::int32_t morale = unit != nullptr ? unit->GetMoraleState() : 0;
    float e = kBaseDispersion * ExperienceValue(experience, kDispersionColumn) * MoraleStateAt(morale).aimFactor;
    if (weapon == nullptr) return e;
    Combatant* object = target.GetCombatant();
    Soldier* targetSoldier = object != nullptr ? object->AsSoldier() : nullptr;
    const bool ridingTarget = target.kind == TargetRef::kSoldier && targetSoldier != nullptr &&
                              targetSoldier->vehicle != nullptr;
    // A weapon mounted on a vehicle takes its own path, and suppression, wounds and movement don't
    // enter into it.
    if (weapon->vehicle != nullptr) {
        if (target.kind == TargetRef::kVehicle) return 0.0f;
        if (kGunClasses[weapon->ClassRow(Weapon::kLoadedAmmo)].handlingRank <= 1) return 0.0f;
        const float rate = static_cast<float>(weapon->RateOfFire());
        // Faster weapons scatter more, up to a cap: a rate of 100 gives a factor of about 0.25,
        // and from roughly 430 on it stays at 0.7.
        e = e * r * std::min(0.01f * std::pow(rate, 0.7f), 0.7f);
        if (ridingTarget) e *= 0.15f;
        if (OnBuildingStorey(target)) e *= 0.3f;
        return e;
    }
    const std::int32_t f = weapon->ReadyState(posture, true);
    // The first matching target kind sets the factor; the factors are not combined. Being deployed
    // or in ready state 1 helps only against those kinds, so a deployed weapon firing at a vehicle
    // gets 0.2 * 0.4 = 0.08.
    bool hard = true;
    if (target.kind == TargetRef::kVehicle || ridingTarget) {
        e *= 0.2f;
    } else if (target.kind == TargetRef::kCrewWeapon) {
        e *= 0.3f;
    } else if (OnBuildingStorey(target)) {
        e *= 0.3f;
    } else {
        hard = false;
    }
    if (hard) {
        if (weapon->IsDeployed()) {
            e *= 0.4f;
        } else if (f == 1) {
            e *= 0.7f;
        }
    }
    if (aimedShot) {
        if (weapon->ViewDevice() != kPlainRifleSet) e *= 0.2f;
        const SoldierRole& role = GetSoldierRole(Role());
        // This stacks with the factor above: a marksman's aimed shot comes to 0.2 * 0.07 = 0.014
        // of the angle, or 0.07 with the plain rifle's set.
        if (role.marksman && weapon->Category() == Weapon::kGun && !weapon->IsCrewServed()) {
            e *= 0.07f;
        } else if (!role.antitank && WeaponWideAim(*weapon)) {
            e *= 1.3f;
        }
    }
    const float s = unit != nullptr ? unit->GetSuppression() : 0.0f;
    // From here the terms are added after the factors, so neither a good target nor a marksman
    // shrinks them. Suppression counts by its square: 50 adds a quarter of the full amount, 0.5
    // degrees.
    e += (s / 100.0f) * (s / 100.0f) * kSuppressionDispersion;
    if (woundLevel != 0) e += kWoundDispersion;
    if (fireOnTheMove) e += kEngagingDispersion;
    if (vehicle != nullptr) {
        Unit* carrierUnit = vehicle->commandingUnit;
        // The carrier counts as moving with route points of its own, or when its unit has
        // waypoints and the route is not on hold.
        const bool underWay = !vehicle->routePoints.empty() ||
                              (carrierUnit != nullptr && !carrierUnit->waypoints.empty() && !carrierUnit->RouteOnHold());
        float bearing = 0.0f;
        if (underWay || vehicle->MainGunBearing(bearing)) e += kRidingDispersion;
    }
    e *= r;
    // These states add a part with its own draw, after the first draw has scaled everything else.
    if (f == 2 || f == 3) {
        const float rr = draw ? RandomUniform() : 0.5f;
        e += rr * (f == 2 ? kReadiness2Dispersion : kReadiness3Dispersion);
    }
    return e;
}

// Sets rangeFactor, the multiplier on the range he fires at. A spread of zero gives exactly 1 and
// spends no draws.
void Soldier::UpdateRangeFactor(const Vector3& aimPoint, std::int32_t ammunition, std::int32_t sightClass) {
    Weapon* primary = weapons[0];
    const float d = RangeSpread(aimPoint, sightClass, primary);
    if (d == 0.0f) {
        rangeFactor = 1.0f;
    } else {
        const float u1 = RandomUniform();
        const float u2 = RandomUniform();
        // The smaller of two draws favours small errors: on average it is a third of d instead of
        // half.
        rangeFactor = RandomFactor(std::min(u1 * d, u2 * d));
    }
    if (primary == nullptr) return;
    const float distance = Distance(position, aimPoint);
    if (!(distance > 0.0f)) return;
    const float reach = rangeFactor * distance;
    // The error may not carry the shot outside the weapon's range. With a maximum of 1000 m, a
    // target at 950 m and a factor of 1.2, the reach of 1140 m is cut to 970 m, a factor of about
    // 1.02. The other branch does the same at the minimum, placing the shot 3 percent beyond it.
    if (rangeFactor > 1.0f) {
        const float most = primary->MaximumRange(ammunition);
        if (reach > most) rangeFactor = 0.97f * most / distance;
    } else {
        const float least = primary->MinimumRange(ammunition);
        if (reach < least) rangeFactor = 1.03f * least / distance;
    }
}

// The result bounds the random range error drawn in UpdateRangeFactor. Experience and sight set
// it, and remembered shots can only lower it.
float Soldier::RangeSpread(const Vector3& targetPoint, std::int32_t sightClass, const Weapon* weapon) {
    const Weapon* w = weapon != nullptr ? weapon : AnyWeapon();
    const SightClass& row = SightClassAt(sightClass);
    float s = ExperienceValue(experience, kRangeSpreadColumn) * 3.0f * row.rangeSpread;
    if (row.index == 0 && GetSoldierRole(Role()).marksman && w != nullptr && w->Category() == Weapon::kGun &&
        !w->IsCrewServed()) {
        s *= 0.25f;
    }
    if (fireOnTheMove) s *= 1.5f;
    if (w != nullptr && w->ShotMemoryChance() > 0.0f) {
        for (const ShotMemory& shot : aimMemory) {
            const float between = Distance(shot.origin, shot.aim);
            // Two equal points say nothing of the range (and would divide
            // by zero).
            if (!(between > 0.0f)) continue;
            // Short and long errors are put on one scale, so a factor of 0.8 counts as 1.25. From
            // the same spot at the same point that memory gives 0.25 * 0.6667, about 0.17. The
            // bound grows as he or the target point moves, measured against the range of the
            // remembered shot.
            const float k = shot.factor < 1.0f && shot.factor > 0.0f ? 1.0f / shot.factor : shot.factor;
            const float g = (k - 1.0f) * 0.6667f *
                            ((Distance(shot.origin, position) * row.shooterWeight +
                              Distance(shot.aim, targetPoint) * row.targetWeight) /
                                 between +
                             1.0f);
            s = std::min(s, g);
        }
    }
    return s;
}

// Returns false, with aimPoint and launch unchanged, for a map location, a target standing still
// or a missing primary weapon.
bool Soldier::ApplyLead(bool fresh, std::int32_t flightMs, const Vector3& muzzle, Vector3& aimPoint,
                        Vector3& launch) {
    const TargetRef& target = fireTarget.target;
    if (IsMapLocationKind(target.kind)) return false;
    Vector3 v;
    target.GetVelocity(v, flightMs >= 5000);
    if (v == Vector3(0.0f, 0.0f, 0.0f)) return false;
    Weapon* primary = weapons[0];
    if (primary == nullptr) return false;
    std::int32_t t = flightMs;
    if (t == 0) FlatFireElevation(*primary, muzzle, aimPoint, t, launch, Weapon::kLoadedAmmo);
    const Vector3 lead = v * (static_cast<float>(t) * 0.001f);
    // The lead comes from the flight time to the unled point and is not refined: 10 m/s over 800
    // ms is 8 m. This call stores in launch the solution for that exact lead, before his
    // misjudgement is applied.
    FlatFireElevation(*primary, muzzle, aimPoint + lead, t, launch, Weapon::kLoadedAmmo);
    if (fresh) {
        const float a = SightClassAt(primary->SightClass()).leadSpread;
        const float b = ExperienceValue(experience, kLeadSpreadColumn);
        // The smaller spread is scaled by the root of the larger: 0.16 and 0.25 give 0.08, so
        // leadFactor lies between 0.92 and 1.08 and a lead of 8 m becomes 7.36 to 8.64 m.
        const float m = std::min(a, b) * std::sqrt(std::max(a, b));
        const float u = RandomUniform();
        leadFactor = 1.0f + m * (2.0f * u - 1.0f);
    }
    aimPoint += lead * leadFactor;
    return true;
}

bool Soldier::LocateWeaponPoint(const std::string& name, Vector3& point, Vector3& direction, bool keepInside) {
    // Position and heading are filled in first, so the early returns that find nothing still leave
    // a usable point and a level direction.
    point = position;
    direction = Vector3(std::cos(Heading(true)), std::sin(Heading(true)), 0.0f);
    Weapon* primary = weapons[0];
    if (primary == nullptr) return false;
    if (primary->IsDeployed()) return primary->LocateMountPoint(name, point, direction);
    // A vehicle's weapon is located by its vehicle once its weapon points
    // join; until then the shot leaves from his position.
    if (primary->vehicle != nullptr) return false;
    const bool found = LocateModelPointWithDirection(name, &model, &primary->model, point, direction, false);
    // A missing point, or with keepInside one more than 3 m away, is replaced by his position at
    // aiming height. The answer reports only whether the name was found.
    if (!found || (keepInside && (point - position).LengthSquared() > kMostWeaponPointDistanceSq)) {
        point = position;
        point.z += AimHeight();
    }
    return found;
}

void Soldier::RememberShot(const Vector3& targetPoint) {
    const Weapon* primary = weapons[0];
    if (primary == nullptr) return;
    const float chance = primary->ShotMemoryChance();
    const float u = RandomUniform();
    // A chance of zero never stores a shot, though the draw is still spent.
    if (!(u < chance)) return;
    ShotMemory shot;
    shot.origin = position;
    shot.aim = targetPoint;
    // The factor of the latest aim is stored, so this must run before another aim replaces it.
    // RangeSpread later reads the list, which keeps the newest shot at the front.
    shot.factor = rangeFactor;
    aimMemory.push_front(shot);
    while (aimMemory.size() > kMostShotMemories) aimMemory.pop_back();
}

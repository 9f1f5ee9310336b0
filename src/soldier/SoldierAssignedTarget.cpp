// A target handed to a soldier (his unit's order names it), and the weapon
// ratings that the threat, targeting and shot code read of him.
#include <algorithm>
#include <cstdint>

#include "battle/Battle.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kWorldRunning = 2;
// A grenade goes into a building storey only this near (metres).
constexpr float kGrenadeCloseRange = 10.0f;
// The score an assigned target is stored with.
constexpr float kAssignedScore = 0.7428571f;
// Multiplies the rating of a weapon that is already deployed, so it nearly always beats one that
// is not.
constexpr float kDeployedFactor = 20.0f;
// A one-shot weapon's value is scaled by u to this power.
constexpr std::int32_t kOneShotExponent = 22;
// WeaponClassValues adds the team's ready weapon to the rating only for crew positions other than
// these two.
constexpr std::int32_t kNoCrewPosition = 99;
constexpr std::int32_t kHolderPosition = 0;

// The location is a building's storey below its roof.
bool InsideBuilding(const MapLocation* location) {
    return location != nullptr && location->IsStorey() && location->building != nullptr && !location->IsOnRoof();
}

}  // namespace

// A usable grenade comes first, then the better rated of his two weapons. Nothing is stored until
// a choice is made, so on false his previous target and weapon choice stand.
bool Soldier::TakeAssignedTarget(const TargetRef& target, bool smallArmsOnly, bool areaFire) {
    if (gBattle == nullptr || gBattle->WorldMode() != kWorldRunning) return false;
    // Nothing to aim at (a targetless kind, a gone object): nothing to take.
    if (!target.HasTarget()) return false;
    Vector3 aim = position;
    target.GetAimPoint(aim, true, false, false, &position, HeightClass());
    const float d = (aim - position).Length();

    std::int32_t choice = FireChoice::kPrimary;
    std::int32_t ammunition = 0;
    bool grenade = false;
    // Only the last grenade of the list is considered, and its type is checked before it indexes
    // the table.
    if (!areaFire && !grenades.empty() && grenades.back() != nullptr && IsExplosiveType(grenades.back()->type)) {
        const float reach = kExplosiveTypes[grenades.back()->type].ThrowRange(posture);
        // With a reach of 30 m, a target 20 m away in a storey below the roof is refused, while
        // one at 8 m is accepted.
        grenade = d <= reach && (d <= kGrenadeCloseRange || !InsideBuilding(target.GetLocation()));
    }
    if (grenade) {
        choice = FireChoice::kGrenade;
    } else {
        // The scores start below zero because RateWeapon leaves them alone when a weapon cannot be
        // used. Equal scores go to the primary.
        std::int32_t a1 = 0;
        std::int32_t a2 = 0;
        float s1 = -1.0f;
        float s2 = -1.0f;
        if (IsWeaponSlotUsable(0)) RateWeapon(*weapons[0], d, team, smallArmsOnly, areaFire, aim, a1, s1);
        if (IsWeaponSlotUsable(1)) RateWeapon(*weapons[1], d, team, smallArmsOnly, areaFire, aim, a2, s2);
        if (!(s1 > 0.0f) && !(s2 > 0.0f)) return false;
        if (s2 > s1) {
            choice = FireChoice::kSecondary;
            ammunition = a2;
        } else {
            ammunition = a1;
        }
    }
    weaponChoice = choice;
    fireTarget.ammoType = ammunition;
    fireTarget.target = target;
    fireTarget.score = kAssignedScore;
    // This comes after the target is stored, since it works on fireTarget.
    RefreshAimSpot();
    return true;
}

// Writes ammunition and score only if the weapon can engage and passes the calibre test, so the
// caller must set both beforehand.
void Soldier::RateWeapon(const Weapon& weapon, float range, Unit* unit, bool smallArmsOnly, bool areaFire,
                         const Vector3& aimPoint, std::int32_t& ammunition, float& score) {
    if (!weapon.CanEngage(range, unit, nullptr, areaFire)) return;
    if (smallArmsOnly && !weapon.IsSmallCalibre()) return;
    ammunition = weapon.ChooseAmmo(range, aimPoint, unit, nullptr, areaFire, score);
    if (weapon.IsDeployed()) score *= kDeployedFactor;
    // The scaling makes such a weapon an occasional choice: a draw of 0.9 leaves about a tenth of
    // the score, and 0.5 practically nothing.
    if (weapon.IsDisposable()) {
        // u^22 from one draw, by repeated products (u = 0 gives 0).
        const float u = RandomUniform();
        float scale = 1.0f;
        for (std::int32_t i = 0; i < kOneShotExponent; ++i) scale *= u;
        score *= scale;
    }
}

// Use ammunition only when this returns true: it is also written when the rating turns out not to
// be positive.
bool Soldier::PrimaryAmmunitionFor(const TargetRef& target, std::int32_t& ammunition) {
    if (!IsWeaponSlotUsable(0)) return false;
    Vector3 aim = position;
    target.GetAimPoint(aim, true, false, false, &position, HeightClass());
    const float d = (aim - position).Length();
    const Weapon& primary = *weapons[0];
    if (!primary.CanEngage(d, team, nullptr, false)) return false;
    float value = -1.0f;
    ammunition = primary.ChooseAmmo(d, aim, team, nullptr, false, value);
    return value > 0.0f;
}

// Each entry is the best among his weapons and, for a crew member, the team's ready weapon. The
// defaults keep the first entry at 2 or more even if he is unarmed.
void Soldier::WeaponClassValues(std::int32_t targetClass, std::int32_t (&values)[7], bool ducking) {
    static constexpr std::int32_t kDefaults[7] = {2, 0, 0, 0, 0, 0, 0};
    for (std::int32_t i = 0; i < 7; ++i) values[i] = kDefaults[i];
    const Weapon* rated[3] = {weapons[0], weapons[1], nullptr};
    if (crewPosition != kNoCrewPosition && crewPosition != kHolderPosition && team != nullptr) {
        rated[2] = team->GetFirstReadyWeapon();
    }
    for (const Weapon* weapon : rated) {
        if (weapon == nullptr) continue;
        std::int32_t r[7] = {};
        weapon->GetRatings(targetClass, r);
        for (std::int32_t i = 0; i < 7; ++i) values[i] = std::max(values[i], r[i]);
    }
    if (IsSoldierAction(state) && kSoldierActions[state].ducking != 0) {
        // In a ducking action every entry but the first drops by 1, or by 2 with the ducking
        // argument, and stops at 0: with 2, a 3 becomes 1 and a 1 becomes 0.
        const std::int32_t k = ducking ? 2 : 1;
        for (std::int32_t i = 1; i < 7; ++i) {
            values[i] -= k;
            RaiseIntTo(values[i], 0);
        }
    }
}

// Only map locations have a spot picked; for other targets this does nothing.
void Soldier::RefreshAimSpot() {
    const std::int32_t kind = fireTarget.target.kind;
    if (kind != TargetRef::kLocation && kind != TargetRef::kLocationInSight) return;
    const std::int32_t heightClass = HeightClass();
    fireTarget.target.PickAimSpot(&position, &heightClass);
}

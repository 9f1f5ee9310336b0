// Which round a weapon fires at a target: whether a round of its list is at
// hand, of the kind asked for and reaches the range, and which of those is
// worth most against the target where it stands.
#include "vehicle/WeaponAmmoChoice.h"

#include <cmath>

#include "battle/Battle.h"
#include "combat/FiringCurve.h"
#include "combat/PenetrationModel.h"
#include "map/BattleMap.h"
#include "unit/Unit.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WarheadTypes.h"
#include "vehicle/Weapon.h"

namespace {

// A target point counts as in cover inside a building or when a standing
// wall is on the location of the cell the point rounds to.
bool IsInCover(const Vector3& point) {
    if (gBattle == nullptr) return false;
    if (gBattle->BuildingAt(point, false) != nullptr) return true;
    if (gBattleMap == nullptr) return false;
    const Vector3 cell{std::floor(point.x + 0.5f), std::floor(point.y + 0.5f), point.z};
    const MapLocation* location = gBattleMap->LocationAt(cell);
    return location != nullptr && gBattle->WallAtLocation(*location) != nullptr;
}

}  // namespace

float RoundValue(std::int32_t row, bool inCover, float arrivalSpeed, PenetrationLaw penetration) {
    if (!IsKnownAmmoType(row)) return 0.0f;
    const AmmoType& round = AmmoTypeAt(row);
    const WarheadType& warhead = WarheadTypeAt(round.warhead);
    float v = (round.fillerMass + 0.2f) * (inCover ? warhead.coverEffect : warhead.openEffect);
    if (EffectOfAmmo(row).Special()) v *= 0.5f;
    if (inCover) {
        const float p = penetration != nullptr ? penetration(false, 0.0f, kCoverTestThickness, 0, kCoverTestHardness,
                                                             round, arrivalSpeed, kCoverTestRange, false)
                                               : 0.0f;
        if (p >= 300.0f) {
            v *= 2.0f;
        } else if (p > 50.0f) {
            v *= (p - 50.0f) / 250.0f + 1.0f;
        }
    } else if (warhead.lethalityGrade == 2) {
        v *= 0.4f;
    } else if (warhead.lethalityGrade > 2) {
        v *= 0.1f;
    }
    return v;
}

float RoundValue(std::int32_t row, bool inCover, float arrivalSpeed) {
    return RoundValue(row, inCover, arrivalSpeed, &ComputePenetration);
}

bool Weapon::CanEngageWith(float range, std::int32_t row, Unit* unit, const Vehicle* carrier, bool areaFire) const {
    if (!IsKnownAmmoType(row)) return false;
    const bool atHand = (row == ammoRow && rounds > 0) || (unit != nullptr && unit->CarriesAmmoRow(row)) ||
                        (carrier != nullptr && carrier->CarriesAmmoRow(row));
    if (!atHand) return false;
    if (IsSmokeOrIllumination(WarheadTypeAt(AmmoTypeAt(row).warhead)) != areaFire) return false;
    return range >= MinimumRange(row) && range <= MaximumRange(row);
}

bool Weapon::CanEngage(float range, Unit* unit, const Vehicle* carrier, bool areaFire) const {
    const WeaponAmmoEntry* list = AmmoList();
    if (list == nullptr) return false;
    for (std::int32_t i = 0; i < kWeaponAmmoEntries && list[i].row != 0; ++i) {
        if (CanEngageWith(range, list[i].row, unit, carrier, areaFire)) return true;
    }
    return false;
}

std::int32_t Weapon::ChooseAmmo(float range, const Vector3& aimPoint, Unit* unit, const Vehicle* carrier,
                                bool areaFire, float& value) const {
    const bool inCover = IsInCover(aimPoint);
    std::int32_t best = kLoadedAmmo;
    float bestValue = -1.0f;
    if (const WeaponAmmoEntry* list = AmmoList()) {
        for (std::int32_t i = 0; i < kWeaponAmmoEntries && list[i].row != 0; ++i) {
            const std::int32_t row = list[i].row;
            if (!CanEngageWith(range, row, unit, carrier, areaFire)) continue;
            // The round's speed at the range, from its firing curve (only
            // a target in cover asks it); its speed at the muzzle while the
            // curves are not built or the curve does not say.
            float arrival = 0.0f;
            if (inCover) {
                arrival = MuzzleSpeed(row, nullptr);
                if (const ::FiringCurve* curve = FiringCurve(row)) {
                    curve->Solve(range, 0.0f, nullptr, nullptr, nullptr, &arrival);
                }
            }
            const float v = RoundValue(row, inCover, arrival);
            if (v > 0.0f && v > bestValue) {
                bestValue = v;
                best = row;
            }
        }
    }
    switch (OpenGroundUse()) {
        case 1:
            if (!inCover) bestValue *= 0.5f;
            break;
        case 2:
            // Only against vehicles: the choice knows its target by its point
            // alone, and a vehicle is given only to a vehicle's weapon.
            if (!inCover) bestValue = carrier != nullptr ? 0.01f : 0.0f;
            break;
        case 3:
            bestValue = inCover ? bestValue * 0.5f : 0.0f;
            break;
        default:
            break;
    }
    value = bestValue;
    return best;
}

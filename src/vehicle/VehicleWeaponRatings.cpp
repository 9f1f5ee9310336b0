// What a vehicle's weapons can do against a target class, by range band.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponRatings.h"

namespace {

constexpr std::int32_t kBaseRatingClass = 0;
// Ammunition rows a caller may name (selectors and 0 ask for any).
constexpr std::int32_t kFirstAmmoRow = 1;
constexpr std::int32_t kLastAmmoRow = 263;
// An operator waiting this long for a reload does not count his weapon.
constexpr std::int32_t kLongestCountedReloadMs = 20000;
// The crew's action while a reload waits.
constexpr std::int32_t kWaitToReloadAction = 88;
constexpr std::int32_t kEmplacement = 3;

// Works band by band and never lowers a value: 3, 1 raised by 2, 4 gives 3, 4.
void RaiseTo(std::int32_t (&out)[kRatingBands], const std::int32_t (&by)[kRatingBands]) {
    for (std::int32_t i = 0; i < kRatingBands; ++i) out[i] = std::max(out[i], by[i]);
}

}  // namespace

void Vehicle::GetWeaponRatings(std::int32_t targetClass, std::int32_t (&out)[7], bool vehicleClass,
                               bool operatorCheck, std::int32_t ammoRow) const {
    // Fills every band first, so out is valid even on the early return below and later ratings can
    // only raise it.
    RatingsOf(kBaseRatingClass, targetClass, out);
    const bool anyoneAboard = HasOccupantsBesidesCrew(true);
    // An emplacement with nobody aboard besides its crew keeps the bare base ratings, without the
    // deduction at the end.
    if (MobilityStatus() == kEmplacement && !anyoneAboard) return;

    std::int32_t ratings[kRatingBands];
    if (ammoRow < kFirstAmmoRow || ammoRow > kLastAmmoRow) {
        for (std::size_t c = 0; c < components.size(); ++c) {
            const Weapon* weapon = components[c].item;
            const auto index = static_cast<std::int32_t>(c);
            if (weapon == nullptr || !IsComponentWorking(index)) continue;
            // Crew slot 0 works the weapon and slot 1 loads it.
            const VehiclePosition* gunner = CrewSlotPosition(index, 0);
            if (operatorCheck && (gunner == nullptr || gunner->occupant == nullptr ||
                                  gunner->occupant->state == kWaitToReloadAction)) {
                continue;
            }
            if (weapon->rounds <= 0) {
                // An empty weapon still counts while either store holds a round it can use.
                if (!readyAmmo.HasUsableType(*weapon) && !cargoAmmo.HasUsableType(*weapon)) continue;
                if (operatorCheck) {
                    const VehiclePosition* loader = CrewSlotPosition(index, 1);
                    // The loader's index is his distance from the start of positions, or -1 when
                    // the weapon has no loader.
                    const std::int32_t loaderIndex =
                        loader != nullptr ? static_cast<std::int32_t>(loader - positions.data()) : -1;
                    // A reload of exactly 20000 ms still counts.
                    if (ReloadTime(*weapon, loaderIndex) > kLongestCountedReloadMs) continue;
                }
            }
            weapon->GetRatings(targetClass, ratings);
            RaiseTo(out, ratings);
        }
    } else {
        for (const VehicleComponent& component : components) {
            // For a named row the first component that lists it decides alone. Its working state,
            // gunner and rounds are not looked at here.
            if (component.item == nullptr || component.item->AmmoIndex(ammoRow) == -1) continue;
            component.item->GetRatings(targetClass, ratings);
            RaiseTo(out, ratings);
            break;
        }
    }
    if (vehicleClass) {
        // Adds what the vehicle's own class can do against the target, again only upwards.
        RatingsOf(kVehicleRatingClass, TargetClass(), ratings);
        RaiseTo(out, ratings);
    }
    if (!anyoneAboard) {
        // With only the crew or nobody aboard each band loses one grade, 3 becoming 2 and 1
        // becoming 0, while 0 stays as it is.
        for (std::int32_t& value : out) {
            if (value >= 1) --value;
        }
    }
}

// What a vehicle's weapons can do against a target class.
#include <cstdint>

#include "vehicle/Vehicle.h"
#include "vehicle/WeaponRatings.h"

void Vehicle::GetWeaponRatings(std::int32_t targetClass, std::int32_t (&out)[7]) const {
    constexpr std::int32_t kBaseRatingClass = 0;
    RatingsOf(kBaseRatingClass, targetClass, out);
}

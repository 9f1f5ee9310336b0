#pragma once
// The weapons' effectiveness ratings (kWeaponRatings, 38 rows by rating
// class; class 26 is the mortars'): for each of ten target classes seven
// values 0 to 3 by range band, nearest first. Guns and launchers name their
// rating class in their type row; vehicles rate themselves from the same
// table.
//
// The rows the program does not know hold zeros (no effect against
// anything).
#include <array>
#include <cstdint>

inline constexpr std::int32_t kRatingTargetClasses = 10;
inline constexpr std::int32_t kRatingBands = 7;
inline constexpr std::int32_t kMortarRatingClass = 26;
// The class that rates a vehicle itself, against its own target class.
inline constexpr std::int32_t kVehicleRatingClass = 27;

struct WeaponRating {
    std::int32_t index = 0;
    std::int32_t values[kRatingTargetClasses][kRatingBands] = {};
};
inline constexpr std::int32_t kWeaponRatingCount = 38;
extern const std::array<WeaponRating, kWeaponRatingCount> kWeaponRatings;

// The seven values of the rating class against the target class; zeros for
// a class or target class outside the table.
void RatingsOf(std::int32_t ratingClass, std::int32_t targetClass, std::int32_t (&out)[kRatingBands]);

// The value of the range band the range falls in: band 0 below 50 m, then
// below 150, 300, 600, 1200 and 2400 m, band 6 from 2400 m on and for a
// range that is not a number.
std::int32_t RangeBandValue(const std::int32_t (&values)[kRatingBands], float range);

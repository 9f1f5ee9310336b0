/*
 * Builds the whole rating table at compile time and answers two lookups on it. RatingsOf copies
 * the seven band values of a rating class and target class into the caller's array, and
 * RangeBandValue picks one of such seven by range. The table starts out as zeros, so a pair no Set
 * call names reads as no effect.
 */
#include "vehicle/WeaponRatings.h"

namespace {

using Band = std::array<std::int32_t, kRatingBands>;

// Replaces one target class of a row and leaves the others alone, so a later call for the same
// pair wins. The index is not tested here, but the table is built in constant evaluation, where an
// index outside the array stops the build.
constexpr void Set(WeaponRating& rating, std::int32_t targetClass, const Band& values) {
    for (std::int32_t i = 0; i < kRatingBands; ++i) rating.values[targetClass][i] = values[i];
}

constexpr std::array<WeaponRating, kWeaponRatingCount> MakeWeaponRatings() {
    std::array<WeaponRating, kWeaponRatingCount> rows{};
    for (std::int32_t row = 0; row < kWeaponRatingCount; ++row) rows[row].index = row;
    // Row 5, the rifles', as the weapon notes give it.
    Set(rows[5], 0, {3, 2, 2, 1, 0, 0, 0});
    Set(rows[5], 2, {3, 2, 2, 1, 0, 0, 0});
    Set(rows[5], 9, {1, 1, 1, 0, 0, 0, 0});
    // The project's own rows: 1 pistols, 6 machine guns, 7 grenade
    // launchers, 8 antitank rockets and missiles, 26 mortars.
    Set(rows[1], 0, {2, 1, 0, 0, 0, 0, 0});
    Set(rows[1], 2, {2, 1, 0, 0, 0, 0, 0});
    Set(rows[6], 0, {3, 3, 3, 2, 1, 1, 0});
    Set(rows[6], 2, {3, 3, 2, 2, 1, 0, 0});
    Set(rows[6], 3, {1, 1, 0, 0, 0, 0, 0});
    Set(rows[6], 9, {2, 2, 1, 1, 0, 0, 0});
    Set(rows[7], 0, {2, 3, 3, 1, 0, 0, 0});
    Set(rows[7], 2, {2, 3, 3, 1, 0, 0, 0});
    Set(rows[7], 3, {1, 1, 1, 0, 0, 0, 0});
    Set(rows[7], 9, {3, 3, 2, 0, 0, 0, 0});
    // Classes 3 to 8 share one set of values. Against class 5 at 200 m, for example, the range
    // falls in band 2 and the rating is 2.
    for (std::int32_t target = 3; target <= 8; ++target) Set(rows[8], target, {3, 3, 2, 1, 0, 0, 0});
    Set(rows[8], 0, {1, 1, 0, 0, 0, 0, 0});
    Set(rows[8], 9, {2, 2, 1, 0, 0, 0, 0});
    // 9 tank main guns, 10 the carriers' low-pressure guns; 27 the vehicles
    // themselves, by the target classes the vehicle rows name (2 soft
    // vehicles, 3 light armour, 5 carriers, 6 medium armour, 8 tanks).
    Set(rows[9], 0, {1, 1, 2, 2, 2, 1, 1});
    Set(rows[9], 2, {2, 2, 2, 2, 2, 1, 1});
    for (std::int32_t target = 3; target <= 8; ++target) Set(rows[9], target, {3, 3, 3, 3, 3, 2, 1});
    Set(rows[9], 9, {2, 2, 2, 1, 1, 0, 0});
    Set(rows[10], 0, {1, 2, 2, 1, 0, 0, 0});
    Set(rows[10], 2, {2, 2, 2, 1, 0, 0, 0});
    for (std::int32_t target = 3; target <= 8; ++target) Set(rows[10], target, {3, 3, 2, 1, 0, 0, 0});
    Set(rows[10], 9, {2, 2, 1, 0, 0, 0, 0});
    Set(rows[27], 0, {3, 3, 2, 2, 1, 1, 0});
    Set(rows[27], 2, {3, 2, 2, 1, 1, 0, 0});
    Set(rows[27], 3, {2, 2, 2, 1, 1, 0, 0});
    Set(rows[27], 5, {2, 2, 1, 1, 0, 0, 0});
    Set(rows[27], 6, {2, 2, 2, 1, 1, 1, 0});
    Set(rows[27], 8, {3, 3, 3, 2, 2, 1, 1});
    Set(rows[27], 9, {2, 2, 1, 1, 0, 0, 0});
    // The only row that starts at 0: nothing below 50 m, and its best values from 150 m to below
    // 1200 m.
    Set(rows[26], 0, {0, 1, 2, 2, 2, 1, 0});
    Set(rows[26], 2, {0, 1, 2, 2, 2, 1, 0});
    Set(rows[26], 9, {0, 1, 1, 1, 1, 0, 0});
    return rows;
}

}  // namespace

// Constant initialisation puts the table in place before any dynamic initialiser runs, so start-up
// code elsewhere can read it.
constinit const std::array<WeaponRating, kWeaponRatingCount> kWeaponRatings = MakeWeaponRatings();

void RatingsOf(std::int32_t ratingClass, std::int32_t targetClass, std::int32_t (&out)[kRatingBands]) {
    const bool known = ratingClass >= 0 && ratingClass < kWeaponRatingCount && targetClass >= 0 &&
                       targetClass < kRatingTargetClasses;
    // All seven places are written in either case, so the caller's array needs no clearing
    // beforehand.
    for (std::int32_t i = 0; i < kRatingBands; ++i) {
        out[i] = known ? kWeaponRatings[ratingClass].values[targetClass][i] : 0;
    }
}

std::int32_t RangeBandValue(const std::int32_t (&values)[kRatingBands], float range) {
    static constexpr float kBandEnds[kRatingBands - 1] = {50.0f, 150.0f, 300.0f, 600.0f, 1200.0f, 2400.0f};
    // The ends are exclusive: 49.9 gives band 0 and 50.0 gives band 1. A negative range gives band
    // 0.
    for (std::int32_t band = 0; band < kRatingBands - 1; ++band) {
        if (range < kBandEnds[band]) return values[band];
    }
    return values[kRatingBands - 1];
}

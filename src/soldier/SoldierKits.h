#pragma once
// What a soldier kind is issued: his kit (kSoldierKits, rows 0 to 118: body
// kit, primary gun, grenades, equipment and mortar) and his loadout
// (kSoldierLoadouts, rows 0 to 139: loose ammunition, launcher, carried
// gear and a special gun). Counts are those of full supply; the issue
// scales them by the force's supply level (soldier/SoldierCreation.cpp).
// Row 0 of each is empty.
//
// The rows our soldier kinds name are filled (soldier/SoldierKinds.h says
// which kinds those are); every other row carries only its row number and
// issues nothing.
#include <array>
#include <cstdint>

constexpr int kSoldierKitCount = 119;
constexpr int kSoldierLoadoutCount = 140;

struct KitAmmo {
    std::int32_t row = 0;     // of kAmmoTypes
    std::int32_t rounds = 0;  // a count below 1 ends the list
};

struct SoldierKitInfo {
    std::int32_t id = 0;
    std::int32_t bodyKit = 0;
    // A kGunTypes row, a rifle with its variant (72 to 76) or from 78 a
    // kWeaponSets choice.
    std::int32_t primaryGun = 0;
    std::int32_t magazines = 0;
    std::int32_t grenadeTypes[2] = {0, 0};  // kExplosiveTypes rows
    std::int32_t grenadeCounts[2] = {0, 0};
    // Rounds of the primary gun's attached second gun.
    KitAmmo extraAmmo[2] = {};
    std::int32_t equipment[2] = {0, 0};  // equipment kinds, 0 ends
    std::int32_t mortar = 0;             // kMortarTypes row, 0 none
};

struct SoldierLoadoutInfo {
    std::int32_t id = 0;
    KitAmmo ammo[3] = {};
    std::int32_t launcher = 0;  // kLauncherTypes row, 0 none
    std::array<bool, 4> gearFlags{};
    std::int32_t gearValue = 0;
    std::array<bool, 5> gear{};
    std::int32_t genericGrenades = 0;
    std::int32_t specialGun = 0;  // kGunTypes row issued as a further weapon
    std::int32_t specialGunMagazines = 0;
};

extern const std::array<SoldierKitInfo, kSoldierKitCount> kSoldierKits;
extern const std::array<SoldierLoadoutInfo, kSoldierLoadoutCount> kSoldierLoadouts;

// The row, or the empty row 0 for one outside the table.
const SoldierKitInfo& SoldierKitAt(std::int32_t row);
const SoldierLoadoutInfo& SoldierLoadoutAt(std::int32_t row);

/*
 * Keeps two constant tables and the lookups that guard them. A weapon model is found by its row
 * number, and the row gives the model's name together with how the weapon is handled and mounted.
 * Crew spot sets are found by set number and say where each crew member stands around a
 * crew-served weapon. Neither lookup fails on a number outside its table: the model lookup falls
 * back to row 0 and the spot count to zero.
 */
#include "vehicle/WeaponModels.h"

// The row's position is its key, so a row put in the middle would shift every later one. A name is
// no key: "m240" stands in rows 14 and 77.
constinit const WeaponModelRow kWeaponModelNames[kWeaponModelCount] = {
    {"", 0, 0, 0},
    {"m4", 1, 0, 0},
    {"m4-m203", 1, 0, 0},
    {"m16a1", 1, 0, 0},
    {"m16", 1, 0, 0},
    {"m16-m203", 1, 0, 0},
    {"m2-tripod", 2, 1, 0},
    {"m9", 1, 0, 0},
    {"m24", 1, 0, 0},
    {"m40a3", 5, 0, 0},
    {"m107", 1, 0, 0},
    {"m110", 1, 0, 0},
    {"m203-m4", 1, 0, 0},
    {"m203-m16", 1, 0, 0},
    {"m240", 2, 1, 0},
    {"m249", 1, 0, 0},
    {"mk19-tripod", 2, 1, 0},
    {"ags-17", 2, 1, 0},
    {"ak-74", 1, 0, 0},
    {"ak-74-black", 1, 0, 0},
    {"ak74-gp30-black", 1, 0, 0},
    {"akm-47", 1, 0, 0},
    {"akms", 1, 0, 0},
    {"aks-74", 1, 0, 0},
    {"aks-74-black", 1, 0, 0},
    {"aks-74-gp30-black", 1, 0, 0},
    {"aks-74u-black", 1, 0, 0},
    {"dshk", 2, 1, 0},
    {"gp30-ak74-black", 1, 0, 0},
    {"gp30-aks-74-black", 1, 0, 0},
    {"pk", 2, 1, 0},
    {"pkm", 2, 1, 0},
    {"rpd", 1, 0, 0},
    {"rpk", 1, 0, 0},
    {"rpk-74", 1, 0, 0},
    {"rpk-74-black", 1, 0, 0},
    {"sgm", 2, 1, 0},
    {"svd", 1, 0, 0},
    {"svd-black", 1, 0, 0},
    {"at-3", 2, 0, 0},
    {"at-4", 2, 3, 0},
    {"at-4c", 2, 3, 0},
    {"at-7", 2, 0, 0},
    {"at-13", 2, 0, 0},
    {"at-14", 2, 2, 0},
    {"tow-tripod", 2, 2, 0},
    {"javelin", 3, 0, 0},
    {"m72", 1, 0, 0},
    {"m136-at4", 1, 0, 0},
    {"m32", 4, 0, 0},
    {"smaw", 1, 0, 0},
    {"rp-46", 1, 0, 0},
    {"rpg-7", 1, 0, 0},
    {"rpg-16", 1, 0, 0},
    {"rpg-18", 1, 0, 0},
    {"rpg-29", 1, 0, 0},
    {"spg-9", 0, 1, 0},
    {"l85a2", 6, 0, 0},
    {"l85-l17", 6, 0, 0},
    {"l17-l85", 6, 0, 0},
    {"l85a2_new", 6, 0, 0},
    {"l110a1", 1, 0, 0},
    {"l7a2", 2, 1, 0},
    {"l115a3", 1, 0, 0},
    {"l22a2", 6, 0, 0},
    {"l86a2", 6, 0, 0},
    {"l96a1", 5, 0, 0},
    {"l134a1_tripod", 2, 1, 0},
    {"smle_mk3", 1, 0, 0},
    {"fn fal", 1, 0, 0},
    {"type 56", 1, 0, 0},
    {"type 85", 1, 0, 0},
    {"g3", 1, 0, 0},
    {"carl gustaf m2", 1, 0, 0},
    {"ar-10", 1, 0, 0},
    {"ppsh", 1, 0, 0},
    {"pak40", 2, 4, 0},
    {"m240", 2, 1, 0},
};

const WeaponModelRow& WeaponModelOf(std::int32_t row) {
    // Rows -1 and 78 both give row 0, whose name is empty; 77 is the last real row. The reference
    // is to static data, so it stays valid.
    return kWeaponModelNames[row >= 0 && row < kWeaponModelCount ? row : 0];
}

// Each spot as (kind, 0, lateral, forward, facing).
constinit const CrewSpotSet kCrewSpotSets[kCrewSpotSetCount] = {
    {0, {}},
    {1, {{2, 0.0f, -0.12f, -1.24f, 0.0f}, {1, 0.0f, -0.896f, -1.224f, -17.083f}, {1, 0.0f, -0.7f, 0.58f, -40.0f}}},
    {2, {{2, 0.0f, -0.35f, -0.28f, 0.0f}, {3, 0.0f, -0.26f, -2.0f, 0.0f}, {1, 0.0f, 0.79f, -0.7f, 30.0f}}},
    {3, {{2, 0.0f, -0.79f, 0.4f, -90.0f}, {3, 0.0f, -0.26f, -2.0f, 0.0f}, {1, 0.0f, 0.79f, -0.7f, 30.0f}}},
    {4, {{2, 0.0f, -0.6f, -0.7f, -15.0f}, {1, 0.0f, 2.0f, -1.0f, -10.0f}, {1, 0.0f, -2.0f, -1.0f, 10.0f}}},
    {5, {{2, 0.0f, 0.6f, -0.7f, 15.0f}, {1, 0.0f, 2.0f, -1.0f, -10.0f}, {1, 0.0f, -2.0f, -1.0f, 10.0f}}},
    {6, {{2, 0.0f, -0.5f, -0.5f, -15.0f}, {1, 0.0f, 0.7f, -1.0f, 90.0f}}},
    {7,
     {{2, 0.0f, -0.5f, -1.24f, -35.0f},
      {1, 0.0f, 0.45f, -1.7f, 15.0f},
      {3, 0.0f, 0.3f, -3.0f, 0.0f},
      {1, 0.0f, -0.4f, -2.5f, -20.0f},
      {1, 0.0f, -0.3f, -3.8f, -10.0f}}},
};

// Sets with fewer than five spots end at their first zero-filled spot: set 6 names two, so the
// third has kind 0 and the count is 2. Set 7 fills all five and has no end mark; there the array's
// own length stops the loop.
std::int32_t CrewSpotCountOf(std::int32_t set) {
    if (set < 0 || set >= kCrewSpotSetCount) return 0;
    std::int32_t count = 0;
    for (const CrewSpot& spot : kCrewSpotSets[set].spots) {
        if (spot.kind == 0) break;
        ++count;
    }
    return count;
}

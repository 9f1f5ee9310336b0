/*
 * Holds the constant launcher table and converts between a row's position in it and the id that
 * saved records carry. The position is the row number the launchers index with, and neither lookup
 * reads the index field, so each entry must stay at the place its index states. Fields an entry
 * leaves out take the defaults of LauncherType, such as view device 47 and an aiming factor of 1,
 * so an empty row still has usable values. Launcher::WriteBody turns the row into its id, and
 * Launcher::ReadRecord turns the id back into a row.
 */
#include "vehicle/LauncherTypes.h"

// Rows 1, 2, 9, 16 and 21 hold the figures the type notes give; the rest is
// the project's own: the rating classes (8 antitank, 7 the rifle-grenade
// launcher), the Javelin's thermal sight (view device 53) and the
// ammunition lists of the SMAW (row 4: 228, 229) and of the second RPG-7
// row (17: the first row's five rockets). The soldiers' antitank weapons
// per side: blue the M72 (2) and the SMAW (4), red the RPG-7 (16, 17).
constinit const LauncherType kLauncherTypes[kLauncherTypeCount] = {
    {.index = 0, .storedId = 0},
    {.index = 1, .storedId = 6, .armyFamily = 0, .minRange = 75.0f, .maxRange = 2500.0f, .weightKg = 6.4f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 3, .viewDevice = 53, .ammo = {{235, 8.0f}}, .model = 46},
    {.index = 2, .storedId = 17, .armyFamily = 0, .minRange = 10.0f, .maxRange = 300.0f, .weightKg = 3.5f, .reloadClass = 0, .reusable = 0, .ratingClass = 8, .openGroundUse = 2, .ammo = {{226, 200.0f}}, .model = 47},
    {.index = 3, .storedId = 103, .armyFamily = 0, .minRange = 10.0f, .maxRange = 300.0f, .weightKg = 6.7f, .reloadClass = 0, .reusable = 0, .ratingClass = 8, .openGroundUse = 2, .model = 48},
    {.index = 4, .storedId = 104, .armyFamily = 0, .minRange = 20.0f, .maxRange = 500.0f, .weightKg = 7.7f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .ammo = {{228, 220.0f}, {229, 220.0f}}, .model = 50},
    {.index = 5, .storedId = 105},
    {.index = 6, .storedId = 106, .armyFamily = 0, .minRange = 10.0f, .maxRange = 300.0f, .weightKg = 3.5f, .reloadClass = 0, .reusable = 0, .ratingClass = 8, .openGroundUse = 2, .model = 47},
    {.index = 7, .storedId = 107, .armyFamily = 0, .minRange = 10.0f, .maxRange = 300.0f, .weightKg = 6.7f, .reloadClass = 0, .reusable = 0, .ratingClass = 8, .openGroundUse = 2, .model = 48},
    {.index = 8, .storedId = 108, .armyFamily = 0, .minRange = 20.0f, .maxRange = 300.0f, .weightKg = 0.5f, .reloadClass = 3, .reusable = 1, .ratingClass = 7, .openGroundUse = 1, .ammo = {{219, 60.0f}, {220, 60.0f}}},
    {.index = 9, .storedId = 2, .armyFamily = 2, .minRange = 500.0f, .maxRange = 3000.0f, .weightKg = 30.5f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .ammo = {{237, 60.0f}, {238, 60.0f}, {239, 60.0f}}, .model = 39, .crewServed = 1, .crewSpotSet = 4, .setupSeconds = 300},
    {.index = 10, .storedId = 110, .armyFamily = 2, .minRange = 70.0f, .maxRange = 2000.0f, .weightKg = 22.5f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .model = 40, .crewServed = 1, .crewSpotSet = 4, .setupSeconds = 180},
    {.index = 11, .storedId = 111, .armyFamily = 2, .minRange = 70.0f, .maxRange = 2000.0f, .weightKg = 22.5f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .model = 41, .crewServed = 1, .crewSpotSet = 4, .setupSeconds = 180},
    {.index = 12, .storedId = 112},
    {.index = 13, .storedId = 113},
    {.index = 14, .storedId = 114},
    {.index = 15, .storedId = 115, .armyFamily = 2, .minRange = 100.0f, .maxRange = 5000.0f, .weightKg = 29.0f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .model = 44, .crewServed = 1, .crewSpotSet = 4, .setupSeconds = 300},
    {.index = 16, .storedId = 8, .armyFamily = 2, .minRange = 20.0f, .maxRange = 1000.0f, .weightKg = 6.9f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .ammo = {{210, 117.0f}, {211, 117.0f}, {212, 117.0f}, {213, 117.0f}, {214, 117.0f}}, .model = 52},
    {.index = 17, .storedId = 117, .armyFamily = 2, .minRange = 20.0f, .maxRange = 1000.0f, .weightKg = 6.9f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .ammo = {{210, 117.0f}, {211, 117.0f}, {212, 117.0f}, {213, 117.0f}, {214, 117.0f}}, .model = 52},
    {.index = 18, .storedId = 118, .armyFamily = 2, .minRange = 20.0f, .maxRange = 800.0f, .weightKg = 10.3f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .model = 53},
    {.index = 19, .storedId = 119, .armyFamily = 2, .minRange = 10.0f, .maxRange = 200.0f, .weightKg = 2.6f, .reloadClass = 0, .reusable = 0, .ratingClass = 8, .openGroundUse = 2, .model = 54},
    {.index = 20, .storedId = 120, .armyFamily = 2, .minRange = 20.0f, .maxRange = 500.0f, .weightKg = 11.5f, .reloadClass = 2, .reusable = 1, .ratingClass = 8, .openGroundUse = 1, .model = 55},
    {.index = 21, .storedId = 10, .armyFamily = 2, .minRange = 20.0f, .maxRange = 1300.0f, .weightKg = 47.5f, .reloadClass = 7, .reusable = 1, .ratingClass = 8, .openGroundUse = 0, .ammo = {{215, 435.0f}, {216, 435.0f}, {217, 400.0f}, {218, 316.0f}}, .model = 56, .crewServed = 1, .crewSpotSet = 6},
};

// Scans from row 0 and stops at the first match, so the ids must stay unique for a saved launcher
// to come back as the same row. Id 2 gives row 9, id 8 gives row 16 and id 0 gives the empty row
// 0.
std::int32_t LauncherTypeIndexFromId(std::int32_t storedId) {
    for (std::int32_t row = 0; row < kLauncherTypeCount; ++row) {
        if (kLauncherTypes[row].storedId == storedId) return row;
    }
    // The fallback has to be a real row, because Launcher::TakeRow indexes the table with the
    // result unchecked. The unknown id is not kept: a launcher read with id 1, which no row has,
    // becomes row 1 and is written back with id 6.
    return 1;
}

// The inverse of LauncherTypeIndexFromId for rows in the table: row 21 gives 10, which leads back
// to row 21. A row outside it, such as -1 or 22, gives 0, and that id reads back as row 0.
// Launcher::WriteBody narrows the result to 16 bits, so an id above 65535 would not survive
// saving.
std::int32_t LauncherTypeStoredId(std::int32_t row) {
    return IsLauncherTypeRow(row) ? kLauncherTypes[row].storedId : 0;
}

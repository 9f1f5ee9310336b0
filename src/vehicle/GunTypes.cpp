/*
 * Keeps the gun data in constant tables and turns the different kinds of gun number into rows of
 * them. An index that may name a weapon set goes through PickWeaponFromSet first and its result
 * through ResolveGunVariant, which yields a row and a variant row; in the other order index 78
 * would end as the empty row 0. Stored ids take a separate path through GunTypeIndexFromId and
 * GunTypeStoredId. The tables are addressed by position, so a row moved or inserted changes what
 * the existing indices mean. None of the functions changes a table.
 */
#include "vehicle/GunTypes.h"

#include "battle/WeightedChoice.h"

// Rows 1, 3, 15, 20, 22 and 56 hold the figures the type notes give; every
// other figure is the project's own, and so are the ammunition lists (rows
// of vehicle/AmmoTypes.h with their muzzle speeds), rating classes (5
// rifles, 6 machine guns, 7 grenade launchers, 1 the pistol), sights (view
// device 48 for the sniper rifles) and ready states of every row. The
// soldiers' weapons per side: blue the M4 rifle (3), the M240 (15) and
// M249 (18) machine guns and the M203 under the M4 (index 72: rows 3 and
// 13); red the AK-74 (45), the PKM (54) and RPK-74 (59) and the GP-30 under
// the AK-74 (index 75: rows 42 and 49). Their antitank weapons are
// launchers.
// The small arms spread their rounds by their class (radians): sniper
// rifles 0.0005, rifles 0.0015, light machine guns 0.003 and the
// general-purpose machine guns 0.0025; the grenade launchers and the
// vehicles' guns have no spread of their own.
constinit const GunType kGunTypes[kGunTypeCount] = {
    {.index = 0, .storedId = 0},
    {.index = 1, .storedId = 9, .armyFamily = 0, .gunClass = 6, .loadRounds = 110, .vehicleLoadRounds = 100, .ammo = {{18, 890.0f}, {19, 890.0f}}, .cyclicRate = 525, .sustainedRate = 40, .weightKg = 38.102f, .ratingClass = 6, .maxRange = 2000.0f, .dispersion = 0.0025f, .model = 6, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {2, 0}, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 2, .storedId = 102},
    {.index = 3, .storedId = 1, .armyFamily = 0, .gunClass = 3, .loadRounds = 30, .ammo = {{3, 910.0f}}, .cyclicRate = 825, .weightKg = 2.94f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 1, .variantModel = 2, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 4, .storedId = 104, .armyFamily = 0, .gunClass = 3, .loadRounds = 30, .ammo = {{3, 910.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 1, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 5, .storedId = 105},
    {.index = 6, .storedId = 106, .armyFamily = 0, .gunClass = 3, .loadRounds = 30, .ammo = {{3, 948.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 4, .variantModel = 5, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 7, .storedId = 107},
    {.index = 8, .storedId = 108, .armyFamily = 0, .gunClass = 0, .loadRounds = 1, .ammo = {{67, 76.0f}, {64, 76.0f}}, .weightKg = 1.4f, .ratingClass = 7, .maxRange = 350.0f, .model = 49, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 1},
    {.index = 9, .storedId = 109, .armyFamily = 0, .gunClass = 1, .loadRounds = 10, .ammo = {{9, 777.0f}}, .weightKg = 7.0f, .ratingClass = 5, .maxRange = 800.0f, .viewDevice = 48, .dispersion = 0.0005f, .model = 9, .readyStates = {{2, 1, 1}, {2, 1, 1}}, .burstRounds = 1},
    {.index = 10, .storedId = 110, .armyFamily = 0, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    {.index = 11, .storedId = 111},
    {.index = 12, .storedId = 112, .armyFamily = 0, .gunClass = 1, .loadRounds = 10, .ammo = {{9, 783.0f}}, .weightKg = 7.0f, .ratingClass = 5, .maxRange = 800.0f, .viewDevice = 48, .dispersion = 0.0005f, .model = 11, .readyStates = {{2, 1, 1}, {2, 1, 1}}, .burstRounds = 1},
    {.index = 13, .storedId = 113, .armyFamily = 0, .gunClass = 0, .loadRounds = 1, .ammo = {{67, 76.0f}, {64, 76.0f}}, .weightKg = 1.4f, .ratingClass = 7, .maxRange = 350.0f, .model = 12, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 1},
    {.index = 14, .storedId = 114, .armyFamily = 0, .gunClass = 0, .loadRounds = 1, .ammo = {{67, 76.0f}, {64, 76.0f}}, .weightKg = 1.4f, .ratingClass = 7, .maxRange = 350.0f, .model = 13, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 1},
    {.index = 15, .storedId = 7, .armyFamily = 0, .gunClass = 6, .loadRounds = 50, .vehicleLoadRounds = 250, .ammo = {{9, 853.0f}}, .cyclicRate = 800, .sustainedRate = 100, .weightKg = 12.5f, .ratingClass = 6, .maxRange = 1000.0f, .dispersion = 0.0025f, .model = 14, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {1, 0}, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 16, .storedId = 116, .armyFamily = 0, .gunClass = 6, .loadRounds = 50, .vehicleLoadRounds = 250, .ammo = {{9, 853.0f}}, .cyclicRate = 800, .sustainedRate = 100, .weightKg = 12.5f, .ratingClass = 6, .maxRange = 1000.0f, .dispersion = 0.0025f, .model = 14, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {1, 0}, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 17, .storedId = 117, .armyFamily = 0, .gunClass = 6, .loadRounds = 50, .vehicleLoadRounds = 250, .ammo = {{9, 853.0f}}, .cyclicRate = 800, .sustainedRate = 100, .weightKg = 12.5f, .ratingClass = 6, .maxRange = 1000.0f, .dispersion = 0.0025f, .model = 14, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {1, 0}, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 18, .storedId = 118, .armyFamily = 0, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{3, 915.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 15, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 19, .storedId = 119, .armyFamily = 0, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    {.index = 20, .storedId = 46, .armyFamily = 0, .gunClass = 4, .loadRounds = 210, .cyclicRate = 200, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 3000.0f, .burstRounds = 5},
    {.index = 21, .storedId = 121},
    {.index = 22, .storedId = 31, .armyFamily = 0, .gunClass = 4, .loadRounds = 48, .cyclicRate = 350, .sustainedRate = 50, .weightKg = 33.0f, .maxRange = 2200.0f, .model = 16, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {1, 0}, .burstRounds = 3},
    {.index = 23, .storedId = 123, .armyFamily = 0, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    // The blue tank's 120 mm main gun (our own): kinetic and shaped-charge rounds.
    {.index = 24, .storedId = 124, .armyFamily = 0, .gunClass = 4, .loadRounds = 1, .ammo = {{156, 1670.0f}, {158, 1140.0f}}, .cyclicRate = 8, .sustainedRate = 6, .weightKg = 9999.0f, .ratingClass = 9, .maxRange = 4000.0f, .burstRounds = 1},
    {.index = 25, .storedId = 125, .armyFamily = 1, .gunClass = 6, .loadRounds = 50, .vehicleLoadRounds = 250, .ammo = {{9, 838.0f}}, .cyclicRate = 800, .sustainedRate = 100, .weightKg = 12.5f, .ratingClass = 6, .maxRange = 1000.0f, .dispersion = 0.0025f, .model = 62, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {1, 0}, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 26, .storedId = 126, .armyFamily = 1, .gunClass = 0, .loadRounds = 1, .ammo = {{67, 76.0f}, {64, 76.0f}}, .weightKg = 1.4f, .ratingClass = 7, .maxRange = 350.0f, .model = 59, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 1},
    {.index = 27, .storedId = 127, .armyFamily = 1, .gunClass = 3, .loadRounds = 30, .ammo = {{3, 940.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 64, .variantModel = 2, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 28, .storedId = 128, .armyFamily = 1, .gunClass = 6, .loadRounds = 50, .vehicleLoadRounds = 250, .ammo = {{9, 838.0f}}, .cyclicRate = 800, .sustainedRate = 100, .weightKg = 12.5f, .ratingClass = 6, .maxRange = 1000.0f, .dispersion = 0.0025f, .model = 62, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {1, 0}, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 29, .storedId = 129, .armyFamily = 1, .gunClass = 3, .loadRounds = 30, .ammo = {{3, 940.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 57, .variantModel = 58, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 30, .storedId = 130, .armyFamily = 1, .gunClass = 3, .loadRounds = 30, .ammo = {{3, 940.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 57, .variantModel = 58, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 31, .storedId = 131, .armyFamily = 1, .gunClass = 3, .loadRounds = 30, .ammo = {{3, 940.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 60, .variantModel = 58, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 32, .storedId = 132, .armyFamily = 1, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{3, 970.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 65, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 33, .storedId = 133, .armyFamily = 1, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    {.index = 34, .storedId = 134, .armyFamily = 1, .gunClass = 1, .loadRounds = 10, .ammo = {{9, 838.0f}}, .weightKg = 7.0f, .ratingClass = 5, .maxRange = 800.0f, .viewDevice = 48, .dispersion = 0.0005f, .model = 66, .readyStates = {{2, 1, 1}, {2, 1, 1}}, .burstRounds = 1},
    {.index = 35, .storedId = 135, .armyFamily = 1, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    {.index = 36, .storedId = 136, .armyFamily = 1, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{3, 915.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 61, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 37, .storedId = 137, .armyFamily = 1, .gunClass = 1, .loadRounds = 10, .ammo = {{9, 838.0f}}, .weightKg = 7.0f, .ratingClass = 5, .maxRange = 800.0f, .viewDevice = 48, .dispersion = 0.0005f, .model = 63, .readyStates = {{2, 1, 1}, {2, 1, 1}}, .burstRounds = 1},
    {.index = 38, .storedId = 138, .armyFamily = 1, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    {.index = 39, .storedId = 139, .armyFamily = 1, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    {.index = 40, .storedId = 140, .armyFamily = 1, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    {.index = 41, .storedId = 141},
    {.index = 42, .storedId = 142, .armyFamily = 2, .gunClass = 3, .loadRounds = 30, .ammo = {{1, 900.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 19, .variantModel = 20, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 43, .storedId = 143, .armyFamily = 2, .gunClass = 3, .loadRounds = 30, .ammo = {{13, 715.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 21, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 44, .storedId = 144, .armyFamily = 2, .gunClass = 3, .loadRounds = 30, .ammo = {{13, 715.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 22, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 45, .storedId = 145, .armyFamily = 2, .gunClass = 3, .loadRounds = 30, .ammo = {{1, 900.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 18, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 46, .storedId = 146, .armyFamily = 2, .gunClass = 3, .loadRounds = 30, .ammo = {{1, 900.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 24, .variantModel = 25, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 47, .storedId = 147, .armyFamily = 2, .gunClass = 3, .loadRounds = 30, .ammo = {{1, 735.0f}}, .cyclicRate = 800, .weightKg = 3.6f, .ratingClass = 5, .maxRange = 500.0f, .dispersion = 0.0015f, .model = 26, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 3},
    {.index = 48, .storedId = 148, .armyFamily = 2, .gunClass = 6, .loadRounds = 100, .vehicleLoadRounds = 100, .ammo = {{20, 840.0f}}, .cyclicRate = 550, .sustainedRate = 40, .weightKg = 38.0f, .ratingClass = 6, .maxRange = 1800.0f, .dispersion = 0.0025f, .model = 27, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {2, 4}, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 49, .storedId = 149, .armyFamily = 2, .gunClass = 0, .loadRounds = 1, .ammo = {{68, 76.0f}}, .weightKg = 1.4f, .ratingClass = 7, .maxRange = 350.0f, .model = 28, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 1},
    {.index = 50, .storedId = 150, .armyFamily = 2, .gunClass = 0, .loadRounds = 1, .ammo = {{68, 76.0f}}, .weightKg = 1.4f, .ratingClass = 7, .maxRange = 350.0f, .model = 29, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 1},
    {.index = 51, .storedId = 151},
    {.index = 52, .storedId = 152, .armyFamily = 2, .gunClass = 6, .loadRounds = 100, .vehicleLoadRounds = 100, .ammo = {{20, 840.0f}}, .cyclicRate = 550, .sustainedRate = 40, .weightKg = 38.0f, .ratingClass = 6, .maxRange = 1800.0f, .dispersion = 0.0025f, .model = 27, .crewServed = 1, .crewSpotSet = 1, .requiredKinds = {2, 4}, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 53, .storedId = 153, .armyFamily = 2, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{11, 825.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 30, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 54, .storedId = 154, .armyFamily = 2, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{11, 825.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 31, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 55, .storedId = 155, .armyFamily = 2, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{11, 825.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 30, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 56, .storedId = 16, .armyFamily = 2, .gunClass = 2, .loadRounds = 8, .ammo = {{16, 375.0f}}, .weightKg = 0.658f, .ratingClass = 1, .maxRange = 75.0f, .model = 7, .readyStates = {{1, 1, 1}, {1, 1, 1}}, .burstRounds = 1},
    {.index = 57, .storedId = 157, .armyFamily = 2, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{13, 745.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 33, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 58, .storedId = 158},
    {.index = 59, .storedId = 159, .armyFamily = 2, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{1, 960.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 35, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 60, .storedId = 160, .armyFamily = 2, .gunClass = 5, .loadRounds = 100, .vehicleLoadRounds = 200, .ammo = {{13, 740.0f}}, .cyclicRate = 750, .sustainedRate = 60, .weightKg = 8.0f, .ratingClass = 6, .maxRange = 800.0f, .dispersion = 0.003f, .model = 32, .readyStates = {{2, 1, 1}, {0, 0, 0}}, .burstRounds = 5},
    {.index = 61, .storedId = 161},
    {.index = 62, .storedId = 162, .armyFamily = 2, .gunClass = 1, .loadRounds = 10, .ammo = {{11, 830.0f}}, .weightKg = 7.0f, .ratingClass = 5, .maxRange = 800.0f, .viewDevice = 48, .dispersion = 0.0005f, .model = 37, .readyStates = {{2, 1, 1}, {2, 1, 1}}, .burstRounds = 1},
    {.index = 63, .storedId = 163, .armyFamily = 2, .gunClass = 1, .loadRounds = 10, .ammo = {{11, 830.0f}}, .weightKg = 7.0f, .ratingClass = 5, .maxRange = 800.0f, .viewDevice = 48, .dispersion = 0.0005f, .model = 38, .readyStates = {{2, 1, 1}, {2, 1, 1}}, .burstRounds = 1},
    {.index = 64, .storedId = 164},
    {.index = 65, .storedId = 165, .armyFamily = 2, .gunClass = 4, .loadRounds = 200, .cyclicRate = 600, .sustainedRate = 30, .weightKg = 9999.0f, .maxRange = 2000.0f, .burstRounds = 5},
    {.index = 66, .storedId = 166},
    // The red carrier's 73 mm low-pressure gun (our own): shaped charge and high explosive.
    {.index = 67, .storedId = 167, .armyFamily = 2, .gunClass = 4, .loadRounds = 1, .ammo = {{164, 665.0f}, {165, 665.0f}}, .cyclicRate = 8, .sustainedRate = 7, .weightKg = 9999.0f, .ratingClass = 10, .maxRange = 1300.0f, .burstRounds = 1},
    {.index = 68, .storedId = 168},
    {.index = 69, .storedId = 169},
    // The red tank's 125 mm main gun with its automatic loader (our own): kinetic,
    // shaped-charge and high-explosive rounds.
    {.index = 70, .storedId = 170, .armyFamily = 2, .gunClass = 4, .loadRounds = 1, .ammo = {{160, 1750.0f}, {161, 905.0f}, {162, 850.0f}}, .cyclicRate = 8, .sustainedRate = 8, .weightKg = 9999.0f, .ratingClass = 9, .maxRange = 4000.0f, .burstRounds = 1},
};

// Column 1 is the soldiers' most bursts: 100, and 1 in row 5.
constinit const GunClass kGunClasses[kGunClassCount] = {
    {0, 100, 1, {0, 0, 0, 0}, 11.0f, 19.0f, 2000, 10},
    {1, 100, 1, {1, 0, 0, 0}, 11.0f, 19.0f, 1600, 8},
    {2, 100, 1, {0, 0, 0, 0}, 11.0f, 19.0f, 2400, 12},
    {3, 100, 3, {0, 0, 0, 0}, 39.0f, 39.0f, 2700, 17},
    {4, 100, 100, {0, 0, 0, 0}, 39.0f, 39.0f, 2900, 17},
    {5, 1, 100, {0, 0, 0, 0}, 39.0f, 39.0f, 2900, 17},
    {6, 100, 100, {0, 1, 0, 0}, 39.0f, 39.0f, 3000, 17},
    {7, 100, 100, {0, 1, 1, 0}, 39.0f, 39.0f, 3000, 17},
};

// ResolveGunVariant finds an entry by its position, 72 being entry 0 and 76 entry 4, and does not
// read the index column, so the entries have to stay in rising order without gaps. Each pair joins
// a class 3 row that has a variantModel with a class 0 row of the same armyFamily: 72 joins row 3
// (variantModel 2) with row 13, both of family 0. One more entry would take index 77; a second
// would reach 78, which PickWeaponFromSet already reads as a weapon set.
constinit const GunVariant kGunVariants[kGunVariantCount] = {
    {72, 3, 13}, {73, 6, 14}, {74, 29, 26}, {75, 42, 49}, {76, 46, 50},
};

// Entry 0 answers to index 78, again by position. Gun 31 has a fixed weight of 1 and gun 29 a
// scaled one, so the unit system shifts the balance by changing the weight of gun 29 alone. The
// closing entry of weight 0 ends the list, and a choice placed behind it would not be read. A set
// with all three choices filled needs no such entry, as the loop over the array stops by itself.
// The gun numbers are handed out as they stand, without a second pass through the sets.
constinit const WeaponSet kWeaponSets[kWeaponSetCount] = {
    {78, {{31, 1, 0}, {29, 1, 1}, {0, 0, 0}}},
};

// The result is the position in kGunTypes, not the index column, though the two agree in each row.
// The stored ids follow no single formula that could be inverted: most rows use 100 plus the row,
// such as 145 for row 45, but rows 0, 1, 3, 15, 20, 22 and 56 have ids of their own, such as 46
// for row 20. Hence the search.
std::int32_t GunTypeIndexFromId(std::int32_t storedId) {
    for (std::int32_t row = 0; row < kGunTypeCount; ++row) {
        // The first match wins, so a stored id used twice would hide the later row. The ids in the
        // table are all different, and a new row needs one that no other row has. Id 0 matches row
        // 0 here and so gives the empty row, not the fallback below.
        if (kGunTypes[row].storedId == storedId) return row;
    }
    // Row 1 is a filled row with ammunition and a weight, so code that reads it next finds a gun
    // instead of an empty row. The caller cannot tell this from a real hit: id 9 gives row 1 by
    // the search, and id 3 gives it by this fallback.
    return 1;
}

// The bounds are checked before the table is read, so a negative number or an index past row 70 is
// harmless. A variant index has no stored id of its own: 72 gives 0, which GunTypeIndexFromId
// turns into row 0. The two rows behind it do survive the round trip: row 3 gives 1 and 1 gives
// row 3, row 13 gives 113 and 113 gives row 13.
std::int32_t GunTypeStoredId(std::int32_t row) { return IsGunTypeRow(row) ? kGunTypes[row].storedId : 0; }

// Each call builds a new choice and picks again, so a caller that needs one lasting weapon keeps
// the result instead of asking twice. Indices 72 to 76 come back unresolved and still need
// ResolveGunVariant before they can address kGunTypes.
std::int32_t PickWeaponFromSet(std::int32_t gunIndex, std::int32_t unitSystem) {
    // This test also keeps the subtraction below from going negative: whatever passes it is 78 or
    // more, so set starts at 0. Negative indices leave here unchanged too, and so does 71, which
    // is neither a row nor a variant.
    if (gunIndex <= kLastPlainGunIndex) return gunIndex;
    const std::int32_t set = gunIndex - kFirstWeaponSetIndex;
    WeightedChoice pick;
    // With one set, 78 gives set 0 and is read, while 79 gives set 1 and skips the table. Skipping
    // leaves pick empty, which leads to the fallback at the end.
    if (set < kWeaponSetCount) {
        for (const WeaponSetChoice& choice : kWeaponSets[set].choices) {
            // Unfilled slots at the end of a set have weight 0, so the first one ends the list.
            // Without this test the filler's gun 0, the empty row, would be added as a choice. It
            // looks at the integer weight before scaling, so a small scaled weight such as 1/19
            // cannot end the list.
            if (choice.weight <= 0) break;
            // The scaling is done in float because integer division would turn a weight of 1
            // divided by 3 or 19 into 0 and take away the gun's share.
            float weight = static_cast<float>(choice.weight);
            if (choice.scaled != 0) {
                // In set 78 gun 31 keeps weight 1, so the weight of gun 29 against it sets the
                // odds: 19 to 1 in system 0 (95 percent for gun 29), 3 to 1 in system 1 (75
                // percent), even in system 2, 1 to 3 in system 3 (25 percent) and 1 to 19 in
                // system 4 (5 percent).
                switch (unitSystem) {
                    case 0: weight *= 19.0f; break;
                    case 1: weight *= 3.0f; break;
                    case 3: weight /= 3.0f; break;
                    case 4: weight /= 19.0f; break;
                    // System 2 comes here, and so does a number outside 0 to 4, which therefore
                    // leaves the weight as it is instead of failing.
                    default: break;
                }
            }
            pick.Add(choice.gun, weight);
        }
    }
    // The test for an empty choice comes first because Pick would have nothing to choose from.
    // Empty means an index past the sets or a set whose first weight is 0 or less; both give gun
    // 1, the same row GunTypeIndexFromId falls back to.
    return pick.Empty() ? 1 : pick.Pick();
}

// The result is the row of the main weapon and, through variant, a second row for what is fitted
// to it. 75 gives row 42 and variant 49, while 45 gives row 45 and variant 0. A variant of 0 can
// stand for none because row 0 is an empty row and no entry of kGunVariants uses it.
std::int32_t ResolveGunVariant(std::int32_t gunIndex, std::int32_t& variant) {
    // Set before the first return, so variant holds a defined value on every path, whatever the
    // caller left in it. gunIndex is a copy, so passing one variable for both arguments does not
    // disturb the lookup.
    variant = 0;
    if (gunIndex < kFirstGunVariantIndex) return gunIndex;
    const std::int32_t i = gunIndex - kFirstGunVariantIndex;
    // 77 gives i = 5, the first position past the five entries, and 78 gives 6. Both end as row 0
    // without a variant, so a set index has to go through PickWeaponFromSet before it comes here.
    if (i >= kGunVariantCount) return 0;
    variant = kGunVariants[i].variantRow;
    return kGunVariants[i].row;
}

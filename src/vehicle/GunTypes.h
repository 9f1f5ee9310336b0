#pragma once
// The gun types: rifles, pistols, machine guns, grenade launchers, sniper
// rifles and the guns that exist only on vehicles, one row each of
// kGunTypes (row 0 and a few others are empty: their weight is 0). A gun index above the rows
// names either a row fitted with its variant (72 to 76: a rifle with its
// under-barrel grenade launcher) or, from 78 on, a weighted choice among
// guns (kWeaponSets). Saved battles name a row by its stored id, unrelated
// to the row; GunTypeIndexFromId turns one into the other.
//
// The rows hold the columns the weapons read; the figures of the rows not
// named in the type notes are the project's own game data, and so are the
// ammunition lists, rating classes, sights and ready states of every row
// (vehicle/GunTypes.cpp says which weapon each row is).
#include <cstdint>

// One entry of a weapon's ammunition list: a row of the ammunition table
// (0 ends the list) and the speed the round leaves with (m/s).
struct WeaponAmmoEntry {
    std::int32_t row = 0;
    float speed = 0.0f;
};
inline constexpr int kWeaponAmmoEntries = 18;

struct GunType {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    // Which armies field the row (0 to 2).
    std::int32_t armyFamily = 0;
    // Lines of the "name" string-table key and of the weapon panel.
    std::int32_t nameLine = 0;
    std::int32_t infoLine = 0;
    // Row of kGunClasses.
    std::int32_t gunClass = 0;
    // Rounds per load carried by a soldier, and on a vehicle (0: the same).
    std::int32_t loadRounds = 0;
    std::int32_t vehicleLoadRounds = 0;
    // The first entry is the default ammunition.
    WeaponAmmoEntry ammo[kWeaponAmmoEntries] = {};
    // Rounds per minute; a sustained rate of 0 takes the class's, 71 and
    // more count as 70.
    std::int32_t cyclicRate = 0;
    std::int32_t sustainedRate = 0;
    // Firing shows a muzzle flash or blast (0 a smoke puff); spent cases fly.
    std::uint8_t muzzleBlast = 0;
    std::uint8_t ejectsCasings = 0;
    std::int32_t fireCue = 0;
    std::int32_t secondCue = 0;
    // 9999 marks a gun that exists only on vehicles.
    float weightKg = 0.0f;
    std::int32_t ratingClass = 0;
    float maxRange = 0.0f;
    // Row of the view devices (the sight) and the sight kind off a vehicle.
    std::int32_t viewDevice = 47;
    std::int32_t sightKind = 0;
    float dispersion = 0.0f;
    std::uint8_t typeFlag = 0;
    // Rows of kWeaponModelNames: the gun's model and the model with its
    // variant fitted (0 for none).
    std::int32_t model = 0;
    std::int32_t variantModel = 0;
    std::uint8_t crewServed = 0;
    // Row of kCrewSpotSets (0 none, 1 tripod).
    std::int32_t crewSpotSet = 0;
    // Equipment kinds the weapon needs attached (0 for none).
    std::int32_t requiredKinds[2] = {0, 0};
    std::int32_t idleReadyKind = 3;
    // By holder situation (his posture): three for a weapon whose mount is
    // not set up, three for one that is.
    std::int32_t readyStates[2][3] = {};
    // Degrees; 0 means -15 for the lowest, 0 or less means 25 for the
    // highest and 20 for the half-arc.
    float minElevation = 0.0f;
    float maxElevation = 0.0f;
    float traverseHalfArc = 0.0f;
    std::int32_t exposureClass = 0;
    // Values below 1 count as 1.
    std::int32_t burstRounds = 1;
};

inline constexpr std::int32_t kGunTypeCount = 71;
extern const GunType kGunTypes[kGunTypeCount];

// The gun classes (the soldiers' weapon classes): burst limits, calibre
// limits and default rates.
struct GunClass {
    std::int32_t index = 0;
    // The most bursts a soldier plans with it (1 for class 5).
    std::int32_t maxBursts = 100;
    // The most rounds in one burst, also its handling rank (below 2 for the
    // single-shot classes).
    std::int32_t handlingRank = 0;
    // Byte 1 automatic fire, byte 2 heavy; byte 0 is set for class 1.
    std::uint8_t flags[4] = {};
    bool Automatic() const { return flags[1] != 0; }
    bool Heavy() const { return flags[2] != 0; }
    float calibreLimitOnFoot = 0.0f;
    float calibreLimitOnVehicle = 0.0f;
    std::int32_t rangeFigure = 0;
    std::int32_t defaultSustainedRate = 0;
};
inline constexpr std::int32_t kGunClassCount = 8;
extern const GunClass kGunClasses[kGunClassCount];

// Gun indices 72 to 76: a row with its variant row.
struct GunVariant {
    std::int32_t index = 0;
    std::int32_t row = 0;
    std::int32_t variantRow = 0;
};
inline constexpr std::int32_t kFirstGunVariantIndex = 72;
inline constexpr std::int32_t kGunVariantCount = 5;
inline constexpr std::int32_t kLastGunVariantIndex = kFirstGunVariantIndex + kGunVariantCount - 1;
extern const GunVariant kGunVariants[kGunVariantCount];

// Gun indices from 78: a weighted choice of up to three guns. A scaled
// choice's weight follows the force's unit system.
struct WeaponSetChoice {
    std::int32_t gun = 0;
    std::int32_t weight = 0;
    std::uint8_t scaled = 0;
};
struct WeaponSet {
    std::int32_t index = 0;
    WeaponSetChoice choices[3] = {};
};
inline constexpr std::int32_t kLastPlainGunIndex = 77;
inline constexpr std::int32_t kFirstWeaponSetIndex = 78;
inline constexpr std::int32_t kWeaponSetCount = 1;
extern const WeaponSet kWeaponSets[kWeaponSetCount];

// The row is one of kGunTypes.
inline bool IsGunTypeRow(std::int32_t row) { return row >= 0 && row < kGunTypeCount; }
// The row with the stored id, by a search in row order; row 1 when no row
// has it.
std::int32_t GunTypeIndexFromId(std::int32_t storedId);
// The stored id of a row; 0 outside the table.
std::int32_t GunTypeStoredId(std::int32_t row);

// A gun index of 77 or less unchanged; a set index the set's weighted
// choice under the unit system (0 multiplies a scaled weight by 19, 1 by
// 3, 2 leaves it, 3 divides by 3, 4 by 19); gun 1 for a set without
// choices or an index past the sets.
std::int32_t PickWeaponFromSet(std::int32_t gunIndex, std::int32_t unitSystem);
// Indices 72 and above become their named row with the variant row in
// variant (77 and above: row 0, no variant); lower indices stay, variant 0.
std::int32_t ResolveGunVariant(std::int32_t gunIndex, std::int32_t& variant);

#pragma once
// The ammunition table: every round a weapon, vehicle, soldier or support
// asset can fire is a row of kAmmoTypes (264 rows; row 0 is all zeros and
// stands for no ammunition). A row names its warhead (vehicle/WarheadTypes.h)
// and, for guided and self-propelled rounds, its round class
// (vehicle/RoundClasses.h). Weapons' ammunition lists, stocks and the
// soldiers' kits hold rows; saved records, events and messages hold a row's
// stored id, a number unrelated to the row, which AmmoTypeIndexFromId turns
// back into the row.
//
// The table holds the rows whose contents the program knows (the rows the
// weapons' lists, the mortars, the soldiers' kits and the battle's artillery
// name); every other row carries only its row number and stored id 0, so no
// record can name it and no table may (the start-up data check refuses one
// that does).
//
// Also here: kSupplyLevelFactors, the share of a full load a unit starts
// with at each supply level.
#include <array>
#include <cstdint>
#include <string>

struct Vector3;

struct AmmoType {
    std::int32_t index = 0;
    // Line of the "name" key that names the round (0: the label is built
    // from the calibre).
    std::int32_t nameLine = 0;
    // Written in records and messages; unique, 0 only for row 0 and the
    // rows the program does not know.
    std::int32_t storedId = 0;
    // Row of kWarheadTypes.
    std::int32_t warhead = 0;
    // Millimetres: the nominal calibre, the diameter the drag law reads, the
    // core (below the calibre for sub-calibre and tandem rounds) and, when
    // not 0, the calibre the label shows instead.
    float calibre = 0.0f;
    float projectileDiameter = 0.0f;
    float coreDiameter = 0.0f;
    float shownCalibre = 0.0f;
    // Kilograms per round, and of explosive filler (0 for solid rounds).
    float projectileMass = 0.0f;
    float fillerMass = 0.0f;
    // 0 to 12: 1 small-arms bullets, 2 shells, 6 and 7 rockets and mortar
    // bombs, 11 and 12 missiles.
    std::int32_t dragClass = 0;
    // 0 plain ball, 1 heavy or special bullets, 2 grenades and rockets from
    // hand-held launchers, 5 shells, bombs and missiles.
    std::int32_t roundKind = 0;
    // Row of kRoundClasses; 0 for an ordinary round.
    std::int32_t roundClass = 0;
    // The penetration value: for kinetic and blast rounds a fraction added
    // to 1 as a multiplier (-0.15 for the bullets), for shaped charges the
    // nominal penetration in mm.
    float ballisticValue = 0.0f;
    float dragAdjustment = 0.0f;
    // The rockets' motor, handed to the firing curves.
    float motorThrust = 0.0f;
    std::int32_t motorStartStep = 0;
    std::int32_t motorEndStep = 0;
    // Launching raises dust and a signature (rockets and missiles).
    std::int32_t launchBlast = 0;
    // Row of kProjectileModels (0 none).
    std::int32_t projectileModel = 0;
    // 0, or 15 to 27: the bucket the rounds are counted in by category.
    std::int32_t supplyCategory = 0;
    // The sectional drag factor of the drag law (diameter squared over
    // mass): 0 in the compiled table, filled once at start-up
    // (PrecomputeAmmoBallistics).
    float ballisticCoefficient = 0.0f;

    // The columns as the penetration and flight code read them: the
    // penetration value is the ballistic value column, the penetrator the
    // core, the drag law's diameter the projectile diameter and its modifier
    // the drag adjustment.
    float PenetrationValue() const { return ballisticValue; }
    float PenetratorDiameter() const { return coreDiameter; }
    float DragDiameter() const { return projectileDiameter; }
    float DragModifier() const { return dragAdjustment; }

    // Appends the round's label to text. Each mask selects its part (the
    // calibre, the round's name line, its warhead's suffix line) when it is
    // 1 or 3, or, for a round whose class's effect row has flag byte 4 set,
    // 2 or 3. The calibre (the shown calibre when set) is written with two
    // decimals below 10 mm, one from 10 mm and none from 19 mm, trailing
    // zeros trimmed, followed by line 1 of "metric units"; the name lines
    // come from "name", each after a blank when text was written before.
    void FormatName(std::int32_t calibreMask, std::int32_t nameMask, std::int32_t suffixMask, std::string& text) const;
    // The round is aimed to burst above the point: its warhead class is 12
    // and the point does not lie in a storey of a building (a roof is not
    // one). Without a battle map every point is in the open.
    bool BurstsAbove(const Vector3& point) const;
    // The speed (m/s) at which the round falls without speeding up:
    // sqrt(0.0098 / (d c)), d the drag term at 1 m/s of its drag class and
    // adjustment, c the ballistic coefficient; 0 for a round without drag
    // or a coefficient not filled.
    float TerminalSpeed() const;
};

inline constexpr std::int32_t kAmmoTypeCount = 264;
// Constant but for the ballistic coefficients, filled at start-up through
// AmmoTypesForPreparation (vehicle/TypeTables.h).
extern const std::array<AmmoType, kAmmoTypeCount>& kAmmoTypes;
std::array<AmmoType, kAmmoTypeCount>& AmmoTypesForPreparation();

// The row is one of the table's (0 included).
inline bool IsAmmoTypeRow(std::int32_t row) { return row >= 0 && row < kAmmoTypeCount; }
// The row's entry; row 0 (no ammunition) for a row outside the table, which
// is never used as an index.
const AmmoType& AmmoTypeAt(std::int32_t row);
// The row holds a round the program knows (row 0 and the unknown rows do
// not).
bool IsKnownAmmoType(std::int32_t row);
// The row whose stored id equals the id, by a search in row order; row 1
// (the 5.45 mm ball round) when no row has it. Id 0 is row 0.
std::int32_t AmmoTypeIndexFromId(std::int32_t storedId);
// The row's stored id; 0 for row 0 and for a row outside the table.
std::uint16_t AmmoTypeId(std::int32_t row);

// The share of a full load at supply levels 0 to 4.
inline constexpr std::int32_t kSupplyLevelCount = 5;
inline constexpr std::array<float, kSupplyLevelCount> kSupplyLevelFactors = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

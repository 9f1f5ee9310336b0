#pragma once
// The five nations (kNations) with the words of their per-nationality tables:
// what start-up, the force builder, the unit names and the attribute rolls
// read of a nation and of each service branch it can field.
//
// Every row holds one service record per row of kServiceBranches
// (battle/UnitIdentity.h), indexed by the branch; record 0 is the empty
// branch. A record's profiles are rows of the attribute weight tables
// (unit/AttributeRolls.h); the start-up data check refuses a profile that
// is no row of its table.
#include <cstdint>

#include "battle/UnitIdentity.h"

constexpr int kNationalityCount = 5;
constexpr int kServiceBranchCount = 15;  // branches 1 to 15

struct NationalityName {
    std::int32_t id;
    char word[16];  // lower case, at most 15 characters
};

// The words of the soldier-name tables, the speech cues and the insignia;
// row n is the word of nation n's soldiers.
extern const NationalityName kNationalityNames[kNationalityCount];

// What a nation's service branch is like.
struct ServiceRecord {
    // 1 or 2 while the nation can field the branch, 0 when it cannot;
    // start-up lowers it to what the formation types allow
    // (ReconcileBranchAvailability, unit/FormationTypes.h).
    std::int32_t availability = 0;
    // 1: the branch's squads may be split into their teams.
    std::int32_t squadsSplit = 0;
    // Rows of the attribute weight tables.
    std::int32_t leadershipProfile = 0;
    std::int32_t experienceProfile = 0;
    std::int32_t motivationProfile = 0;
    std::int32_t fitnessProfile = 0;
    std::int32_t supplyProfile = 0;
    // 1: formations of echelon class 5 (companies) are numbered by letters.
    std::uint8_t lettersForEchelon5 = 0;
    std::uint8_t flags[2] = {0, 0};
    // 1: unit numbers are written as digits instead of ordinal words.
    std::uint8_t digits = 0;
};

struct NationRow {
    std::int32_t index = 0;
    // Line of the "name" string-table key.
    std::int32_t nameText = 0;
    // The content module it belongs to (0 the game itself).
    std::int32_t contentModule = 0;
    // The side it fights on unless a scenario places it otherwise.
    std::int32_t defaultSide = 0;
    // Added to a team's spotting of the nation's units.
    std::int32_t spottingAdjustment = 0;
    // The least and greatest deduction from the leader's leadership that a
    // man of the nation who leads nothing himself can get.
    std::int32_t leastLeadershipDeduction = 0;
    std::int32_t greatestLeadershipDeduction = 0;
    // Row of kNationalityNames: the soldiers' name table and the variant
    // (0 to 4) of the speech cues they speak.
    std::int32_t nationality = 0;
    ServiceRecord services[kServiceBranchRows];
};

// The nation table. Start-up may lower availability values.
extern NationRow kNations[kNationalityCount];

// The row is one of kNations.
constexpr bool IsNationRow(std::int32_t nation) { return nation >= 0 && nation < kNationalityCount; }
// The service record of a nation's branch; the empty record for a nation or
// branch outside the tables.
const ServiceRecord& NationServiceRecord(std::int32_t nation, std::int32_t serviceBranch);
// The speech variant (0 to 4) of the nation's soldiers; 0 outside the table.
std::int32_t NationSpeechVariant(std::int32_t nation);

// Whether the nation may take part at the mission's region, month and year:
// every nation may at every date (the artillery batteries ask).
bool NationAllowsAtDate(std::int32_t nation, std::int32_t region, std::int32_t month, std::int32_t year);

// Puts every row back to its built-in values (tests).
void ResetNations();

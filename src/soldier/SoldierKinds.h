#pragma once
// The soldier kinds: rows 0 to 562 (row 0 is all zero), the row a soldier
// keeps. Files name a kind by its stored code (a u16 there), a number
// unrelated to the row; FindSoldierKindByCode turns one back into the other.
// A row with role 0 names no soldier kind.
//
// The table holds the kinds the program fields (rows 1 to 12, 15, 53, 59,
// 89, 158 and 550 to 562, the project's own rows named in SoldierKinds.cpp);
// every other row carries only its row number, so a code none of them has
// reads as row 1. Stored codes are unique among the filled rows.
#include <array>
#include <cstdint>

constexpr int kSoldierKindCount = 563;

struct SoldierKindInfo {
    std::int32_t id = 0;          // the row number
    std::int32_t storedCode = 0;  // stored in files
    std::int32_t role = 0;        // row of the soldier roles
    std::int32_t rank = 0;        // seniority, 0 to 16 (higher is senior)
    std::int32_t kit = 0;         // row of the soldier kits
    std::int32_t loadout = 0;     // row of the soldier loadouts
    std::int32_t model = 0;       // row of the soldier models
};

extern const std::array<SoldierKindInfo, kSoldierKindCount> kSoldierKinds;

// The first row whose stored code is `code` (row 0's code is 0); row 1 when
// no row has it.
std::int32_t FindSoldierKindByCode(std::int32_t code);
// The stored code of a row; 0 for a row outside the table.
std::int32_t SoldierKindCode(std::int32_t row);

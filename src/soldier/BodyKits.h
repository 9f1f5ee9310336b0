#pragma once
// The body kits a soldier wears (helmet, armour, webbing): rows 0 to 30 (row
// 0 is all zero). A kit's weight adds to his carried load, its protection
// class goes to the blast effects and its combatant class to his combatant
// part. Files name a kit by its stored code (a u16 there);
// FindBodyKitByCode turns it back into the row.
//
// The table holds the rows whose contents are known to the program so far
// (rows 1, 2, 3, 5 (ours), 12, 17, 23, 28, 29 and 30); every other row carries only
// its row number, so a code none of the known rows has reads as row 1.
#include <array>
#include <cstdint>

constexpr int kBodyKitCount = 31;

struct BodyKitInfo {
    std::int32_t id = 0;          // the row number
    std::int32_t storedCode = 0;  // stored in files
    float weightKg = 0.0f;
    std::int32_t protectionClass = 0;  // 0 to 4
    std::int32_t combatantClass = 0;   // 0 to 2
};

extern const std::array<BodyKitInfo, kBodyKitCount> kBodyKits;

// The first row whose stored code is `code` (row 0's code is 0); row 1 when
// no row has it.
std::int32_t FindBodyKitByCode(std::int32_t code);
// The stored code of a row; 0 for a row outside the table.
std::int32_t BodyKitCode(std::int32_t row);

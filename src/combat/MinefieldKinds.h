#pragma once
// The minefield tables: what each minefield kind holds when it is laid, the
// three mine classes (what one mine weighs and how readily a passing vehicle
// sets it off), and how likely a field with few mines left is spent after a
// detonation.
#include <array>
#include <cstdint>

struct MinefieldKindInfo {
    bool holdsMines = false;  // kind 0 holds none: it is cleared, not marked
    // Base counts of the anti-personnel, anti-tank and large mines; the
    // first two grow by up to 30 % when the field is laid.
    std::int32_t baseMines[3] = {0, 0, 0};
};
inline constexpr std::int32_t kMinefieldKindCount = 5;
extern const std::array<MinefieldKindInfo, kMinefieldKindCount> kMinefieldKinds;

struct MineClassInfo {
    const char* name;
    float totalWeight;  // kg
    float charge;       // kg
    // A vehicle moving at v m/s over n mines of the class sets one off with
    // chance (1 - base^(v / 53.333332)) x n per contact check.
    float vehicleContactBase;
};
inline constexpr std::int32_t kMineClassCount = 3;
extern const std::array<MineClassInfo, kMineClassCount> kMineClasses;
// The class's row; a class outside the table counts as anti-personnel.
const MineClassInfo& MineClassRow(std::int32_t mineClass);

// The chance that a detonation leaves the field spent with 0 to 3 mines left.
inline constexpr std::array<float, 4> kMinefieldSpentChances = {1.0f, 0.33f, 0.1f, 0.02f};

#pragma once
// kDischargerKinds (16 rows, by the index column of a discharger
// component's kind): what a bank of dischargers throws and how. A vehicle
// is built with salvos carried x charges per salvo of the charge type in
// each bank, taken from its carried charges.
#include <array>
#include <cstdint>

struct DischargerKind {
    std::int32_t index = 0;
    // Row of the explosive types.
    std::int32_t chargeType = 0;
    // m/s, and the spread of that speed (a RandomFactor argument).
    float launchSpeed = 0.0f;
    float speedSpread = 0.0f;
    std::int32_t salvosCarried = 0;
    std::int32_t chargesPerSalvo = 0;
    std::int32_t chargesPerCountedRound = 0;
    std::int32_t reloadMs = 0;
    // Fired along the unit's ordered direction.
    bool fixedDirection = false;
    // Degrees.
    float launchElevation = 0.0f;
    float sideSpread = 0.0f;
};
inline constexpr std::int32_t kDischargerKindCount = 16;
extern const std::array<DischargerKind, kDischargerKindCount> kDischargerKinds;
// The row, or null for an index outside the table.
const DischargerKind* DischargerKindAt(std::int32_t index);

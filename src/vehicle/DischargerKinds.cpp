/*
 * Holds the constant table of discharger banks and a lookup that checks its bounds. Rows 0 to 13
 * go through Bank, which fills the columns they share; the last two spell out every column.
 */
#include "vehicle/DischargerKinds.h"

namespace {

// The smoke and charge banks: one salvo each, one charge per counted round.
constexpr DischargerKind Bank(std::int32_t index, std::int32_t type, float speed, float spread, std::int32_t salvo) {
    // The shared columns include no reload time, 30 degrees of elevation and no side spread. Row 4
    // thus carries 1 x 6 = 6 charges of type 9.
    return DischargerKind{index, type, speed, spread, 1, salvo, 1, 0, false, 30.0f, 0.0f};
}

}  // namespace

constinit const std::array<DischargerKind, kDischargerKindCount> kDischargerKinds = {{
    Bank(0, 10, 17.5f, 0.05f, 4),
    Bank(1, 10, 17.5f, 0.05f, 8),
    Bank(2, 10, 17.5f, 0.05f, 16),
    Bank(3, 10, 17.5f, 0.05f, 24),
    Bank(4, 9, 26.25f, 0.05f, 6),
    Bank(5, 9, 26.25f, 0.05f, 8),
    Bank(6, 9, 26.25f, 0.05f, 4),
    Bank(7, 9, 13.125f, 0.05f, 10),
    Bank(8, 9, 13.125f, 0.05f, 8),
    Bank(9, 10, 13.125f, 0.05f, 6),
    Bank(10, 11, 36.0f, 0.32f, 6),
    Bank(11, 11, 36.0f, 0.32f, 4),
    Bank(12, 11, 36.0f, 0.32f, 3),
    Bank(13, 12, 30.0f, 0.265f, 6),
    // The repeating throwers: a practically endless supply, three a round.
    DischargerKind{14, 15, 9.0f, 0.1f, 10000, 1, 3, 4000, true, 51.0f, 35.0f},
    DischargerKind{15, 13, 17.25f, 0.05f, 10000, 1, 3, 3500, false, 35.0f, 20.0f},
}};

const DischargerKind* DischargerKindAt(std::int32_t index) {
    if (index < 0 || index >= kDischargerKindCount) return nullptr;
    // The lookup goes by position and does not read the index column, so a row must stand at its
    // own index.
    return &kDischargerKinds[static_cast<std::size_t>(index)];
}

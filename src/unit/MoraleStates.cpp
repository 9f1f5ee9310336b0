#include "unit/MoraleStates.h"

// id, stress threshold, aim, B, field of fire, evade class, can move, may
// panic, spare, fire penalty, combat value, scoring.
const std::array<MoraleStateRow, kMoraleStateCount> kMoraleStates = {{
    {0, 0, 1.0f, 1.0f, 1.0f, 0, 1, 0, 0, 0, 1.0f, 1.0f},
    {1, 300, 1.1f, 1.67f, 1.2f, 0, 1, 0, 0, 0, 0.95f, 0.9f},
    {2, 750, 1.3f, 2.33f, 1.5f, 0, 1, 0, 0, 1, 0.85f, 0.7f},
    {3, 1500, 1.6f, 3.0f, 2.0f, 1, 1, 0, 0, 2, 0.65f, 0.5f},
    {4, 3000, 2.0f, 9999.0f, 3.0f, 1, 0, 0, 0, 2, 0.15f, 0.2f},
    {5, 5000, 3.0f, 9999.0f, 9999.0f, 1, 0, 1, 0, 3, 0.0f, 0.0f},
    {6, 0, 1.3f, 5.0f, 2.0f, 1, 1, 0, 0, 1, 0.25f, 0.3f},
}};

const MoraleStateRow& MoraleStateAt(std::int32_t state) {
    if (state < 0 || state >= kMoraleStateCount) return kMoraleStates[0];
    return kMoraleStates[static_cast<std::size_t>(state)];
}

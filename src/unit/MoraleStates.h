#pragma once
// The seven morale states a unit's stress bands it into (kMoraleStates,
// indexed by state): 0 best to 5 worst by rising stress, and 6, the state of
// a unit that may not move while nothing presses it. Each state scales what
// the unit's soldiers do: their aim, the spread of their field of fire,
// their fire decisions, the unit's combat value and its score.
#include <array>
#include <cstdint>

inline constexpr std::int32_t kMoraleStateCount = 7;

struct MoraleStateRow {
    std::int32_t id = 0;
    // The lowest stress total that reaches the state (states 1 to 5; 0 for
    // states 0 and 6, which no threshold selects).
    std::int32_t stressThreshold = 0;
    // Multiplies the soldiers' aim error and grenade and shot spreads.
    float aimFactor = 1.0f;
    // Read by no rule of the units.
    float factorB = 1.0f;
    // Multiplies the random widening of the field-of-fire test.
    float fieldOfFireFactor = 1.0f;
    // 1 selects the faster evasion.
    std::uint8_t evadeClass = 0;
    // The unit takes movement orders.
    std::uint8_t canMove = 1;
    // Its team may make members panic.
    std::uint8_t mayPanic = 0;
    std::uint8_t spare = 0;
    // Subtracted in the soldiers' fire decision.
    std::int32_t firePenalty = 0;
    // Multiplies the unit's combat value, and its end-of-battle score.
    float combatValueFactor = 1.0f;
    float scoringFactor = 1.0f;
};

extern const std::array<MoraleStateRow, kMoraleStateCount> kMoraleStates;

// The state's row; a state outside 0 to 6 (never made by the units, but
// read from records) answers row 0.
const MoraleStateRow& MoraleStateAt(std::int32_t state);

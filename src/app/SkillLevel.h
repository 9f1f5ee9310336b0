#pragma once
// The four difficulty rows. The Application answers the row of the chosen
// skill level (Application::SkillSettings); the battle, soldiers, units,
// vehicles, support and the interface read their columns.
#include <cstdint>

struct SkillLevel {
    std::int32_t index;
    // flags[0] soldiers' fire decision; [1] pick candidates in targeting
    // modes; [2] contact markers; [3] orders may be given; [4] game view and
    // camera; [5] base markers, game view and camera; [6] vehicle drawing and
    // knowledge of knocked-out vehicles; [7] soldier sounds heard by both sides.
    std::uint8_t flags[8];
    float a;                  // the battle
    float b;                  // morale stress factor and hit effects
    std::int32_t seconds;     // soldiers' action timing
    float c;                  // artillery and air support response
    float hitFactors[3];      // hit effects by class 0 to 2 (d, e, f)
    std::int32_t g;           // what the opponent knows of objects, team membership
};

constexpr std::int32_t kSkillLevelCount = 4;
extern const SkillLevel kSkillLevels[kSkillLevelCount];

// The row of a level, clamped into 0 to 3.
const SkillLevel& SkillLevelRow(std::int32_t level);

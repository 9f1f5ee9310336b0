/*
 * Holds the fixed table of experience rows and the two lookups that read it. ExperienceValue
 * checks the column itself and leaves the level to ExperienceLevelAt, which clamps it, so neither
 * lookup indexes outside the table. Constant initialisation means that other static objects may
 * read the rows while they are being built.
 */
#include "soldier/ExperienceLevels.h"

#include <algorithm>

// The rows as the soldier notes give them, column 13 of level 5 holding
// 1.0001 rather than 1.
constinit const std::array<ExperienceLevel, kExperienceLevelCount> kExperienceLevels = {{
    {0, {3.0f, 2.5f, 2.0f, 1.4f, 1.0f, 0.6f},
     {80000.0f, 10000.0f, 6000.0f, 0.8f, 1.2f, 0.33f, 0.8f, 1.0f, 2.0f, 3.0f, 1.7f, 7500.0f, 1.0f, 0.55f, 0.2f, 3.0f, 0.2f, 0.85f, 2.0f, 45.0f, 4.0f, 1.0f, 2.0f, 0.4f, 0.9f, 1.02f, 0.8f}},
    {1, {2.5f, 2.0f, 1.4f, 1.0f, 0.8f, 0.4f},
     {45000.0f, 7500.0f, 4000.0f, 0.9f, 1.1f, 0.67f, 0.6f, 0.85f, 1.4f, 2.0f, 1.35f, 5000.0f, 1.5f, 0.7f, 0.55f, 2.25f, 0.6f, 0.5f, 1.0f, 30.0f, 2.0f, 0.6f, 1.4f, 0.6f, 0.93f, 1.04f, 0.85f}},
    {2, {2.0f, 1.4f, 1.0f, 0.8f, 0.6f, 0.3f},
     {30000.0f, 5000.0f, 2750.0f, 1.0f, 1.0f, 1.0f, 0.4f, 0.7f, 1.0f, 1.0f, 1.0f, 3000.0f, 1.9f, 0.8f, 1.0f, 1.75f, 1.0f, 0.25f, 0.0f, 20.0f, 1.0f, 0.4f, 1.0f, 0.8f, 0.96f, 1.06f, 0.89f}},
    {3, {1.4f, 1.0f, 0.8f, 0.6f, 0.4f, 0.2f},
     {22000.0f, 4000.0f, 2250.0f, 1.1f, 0.9f, 1.2f, 0.3f, 0.55f, 0.85f, 0.8f, 0.85f, 2500.0f, 1.97f, 0.88f, 1.1f, 1.35f, 1.3f, 0.18f, -0.1f, 15.0f, 0.9f, 0.3f, 0.7f, 0.85f, 0.97f, 1.08f, 0.92f}},
    {4, {1.0f, 0.8f, 0.6f, 0.4f, 0.3f, 0.2f},
     {16000.0f, 3000.0f, 2000.0f, 1.2f, 0.8f, 1.35f, 0.25f, 0.4f, 0.7f, 0.6f, 0.7f, 2000.0f, 1.97f, 0.95f, 1.2f, 1.15f, 1.5f, 0.15f, -0.2f, 12.0f, 0.8f, 0.2f, 0.5f, 0.9f, 0.98f, 1.1f, 0.94f}},
    {5, {0.8f, 0.6f, 0.4f, 0.3f, 0.2f, 0.2f},
     {12000.0f, 2000.0f, 1750.0f, 1.3f, 0.7f, 1.45f, 0.2f, 0.3f, 0.6f, 0.5f, 0.6f, 1700.0f, 1.97f, 1.0001f, 1.3f, 1.05f, 1.6f, 0.13f, -0.3f, 10.0f, 0.7f, 0.15f, 0.33f, 0.95f, 0.99f, 1.12f, 0.95f}},
}};

const ExperienceLevel& ExperienceLevelAt(std::int32_t level) {
    // The row is picked by its place in the table, not by its level field, so the rows must stay
    // in ascending order. Level 9 gives row 5 and level -1 gives row 0.
    return kExperienceLevels[std::clamp(level, 0, kExperienceLevelCount - 1)];
}

float ExperienceValue(std::int32_t level, std::int32_t column) {
    // A column has no nearest substitute, so it is refused, not clamped. Level 7 with column 9
    // reads row 5 and gives 0.5.
    if (column < 0 || column >= kExperienceColumns) return 0.0f;
    return ExperienceLevelAt(level).values[column];
}

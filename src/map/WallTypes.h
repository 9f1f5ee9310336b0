#pragma once
// The field walls and hedges a map's wall pieces are made of (kWallTypes,
// row 0 empty) and the five piece shapes (kWallShapes): straight, diagonal,
// right-angle corner, V of two diagonals and bend, each with the octants its
// two ends point to (0 along +x, counter-clockwise in 45 degree steps).
#include <cstdint>

struct WallTypeRow {
    std::int32_t id;
    float sightTransmission;  // 1 lets sight through untouched
    float catchChance[3];     // by projectile class
    std::int32_t drawingStyle;  // 0: procedural pieces
    float height;     // metres
    float thickness;  // metres
    std::int32_t armourKind;
    float strength;
    std::uint8_t raisesDust;
    std::uint8_t rubbleTerrain;  // a terrain type, 60 none
    char partNames[2][17];       // the side's, the top's
};

struct WallShapeRow {
    std::int32_t endCount;
    std::int32_t pointCount;
    std::int32_t endOctant[2];
};

constexpr std::int32_t kWallTypeCount = 7;
constexpr std::int32_t kWallShapeCount = 6;
extern const WallTypeRow kWallTypes[kWallTypeCount];
extern const WallShapeRow kWallShapes[kWallShapeCount];

// Rows 1 .. 6 and 1 .. 5: row 0 of each table is empty.
constexpr bool IsWallType(std::int32_t row) { return row >= 1 && row < kWallTypeCount; }
constexpr bool IsWallShape(std::int32_t row) { return row >= 1 && row < kWallShapeCount; }

#include "map/WallTypes.h"

// The stone wall, tall stone wall, brick wall, tall brick wall, rural stone
// wall and the bocage hedge.
const WallTypeRow kWallTypes[kWallTypeCount] = {
    {0, 1.0f, {0.0f, 0.0f, 0.0f}, 0, 0.0f, 0.0f, 0, 0.0f, 0, 60, {"", ""}},
    {1, 0.0f, {1.0f, 1.0f, 1.0f}, 0, 1.0f, 0.6f, 2, 500.0f, 1, 16, {"stone wall", "top"}},
    {2, 0.0f, {1.0f, 1.0f, 1.0f}, 0, 2.5f, 0.5f, 2, 660.0f, 1, 16, {"stone wall", "top"}},
    {3, 0.0f, {1.0f, 1.0f, 1.0f}, 0, 1.0f, 0.35f, 1, 225.0f, 1, 16, {"brick wall", "top"}},
    {4, 0.0f, {1.0f, 1.0f, 1.0f}, 0, 2.2f, 0.5f, 1, 480.0f, 1, 16, {"brick wall", "top"}},
    {5, 0.0f, {1.0f, 1.0f, 1.0f}, 0, 1.0f, 0.65f, 0, 290.0f, 1, 16, {"rural stone wall", "top"}},
    {6, 0.45f, {0.95f, 0.75f, 0.5f}, 0, 2.2f, 1.0f, 1, 1000.0f, 0, 36, {"bocage", "top"}},
};

const WallShapeRow kWallShapes[kWallShapeCount] = {
    {0, 0, {0, 0}}, {2, 6, {0, 4}}, {2, 6, {1, 5}}, {2, 9, {2, 4}}, {2, 9, {3, 5}}, {2, 9, {2, 5}},
};

#pragma once
// What one pointer event in the game view hit.
#include <cstdint>

#include "platform/Vector3.h"

class WorldObject;

struct ViewPick {
    // 0 move, 1 left the view, 2 left press, 3 left double-click, 4 left
    // release, 5 right press, 6 right release.
    std::int32_t code = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool shift = false;
    bool ctrl = false;
    bool insideMap = false;
    bool hasGround = false;
    Vector3 hitPoint{};
    Vector3 groundPoint{};
    WorldObject* picked = nullptr;
};

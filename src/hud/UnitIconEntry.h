#pragma once
// One force element's unit icon in this frame of the game view: where the
// icon floats in the world, the window x of that point in the view (kept
// inside it, for the icon strip along the view's top) and the icon's size.
#include <cstdint>

#include "platform/Vector3.h"

class ForceElement;

struct UnitIconEntry {
    ForceElement* element = nullptr;
    // World metres.
    Vector3 anchor{};
    // View pixels.
    std::int32_t windowX = 0;
    // 4 to 16 pixels.
    std::int32_t size = 16;
};

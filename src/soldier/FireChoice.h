#pragma once
// What a soldier's fire decision chose: the target, the ammunition that shot
// resolution named with it (0 for a grenade), the choice's score (larger is
// better) and the weapon (0 primary, 1 secondary, 2 hand grenade). The
// caller copies all but the valid byte into the soldier's fire target.
#include <cstdint>

#include "battle/TargetRef.h"

struct FireChoice {
    static constexpr std::int32_t kPrimary = 0;
    static constexpr std::int32_t kSecondary = 1;
    static constexpr std::int32_t kGrenade = 2;

    bool valid = false;
    TargetRef target;
    std::int32_t ammunition = 0;
    float score = 0.0f;
    std::int32_t weapon = kPrimary;
};

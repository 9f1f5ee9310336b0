#pragma once
// The two sides' rows: the side each fights, its name and its flag.
#include <cstdint>

struct SideRow {
    std::int32_t opposingSide;
    char name[8];
    std::int32_t flag;
};
constexpr std::int32_t kSideCount = 2;
extern const SideRow kSides[kSideCount];

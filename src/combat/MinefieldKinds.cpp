/*
 * Constant tables indexed by minefield kind and mine class, counts ordered anti-personnel,
 * anti-tank, large; the class lookup alone checks its index, so -1 or 3 yields row 0.
 */
#include "combat/MinefieldKinds.h"

constinit const std::array<MinefieldKindInfo, kMinefieldKindCount> kMinefieldKinds = {{
    {false, {0, 0, 0}},
    {true, {12, 0, 0}},
    {true, {0, 4, 0}},
    {true, {9, 3, 0}},
    {true, {0, 0, 1}},
}};

constinit const std::array<MineClassInfo, kMineClassCount> kMineClasses = {{
    {"anti-personnel", 0.222f, 0.2f, 0.8f},
    {"anti-tank", 6.06f, 5.45f, 0.8f},
    {"large", 30.0f, 20.0f, 0.5f},
}};

const MineClassInfo& MineClassRow(std::int32_t mineClass) {
    return kMineClasses[mineClass >= 0 && mineClass < kMineClassCount ? static_cast<std::size_t>(mineClass) : 0];
}

#include "battle/SideTable.h"

const SideRow kSides[kSideCount] = {
    {1, "blue", 1},
    {0, "red", 0},
};

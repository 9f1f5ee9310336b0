#pragma once
// The trailing flag of the ground-cover sets (the terrain types' cover set
// numbers): set for the sets of the rougher, rock-strewn covers. A cliff cut
// through ground of such a set gets the rocky cliff type.
#include <cstdint>

constexpr bool GroundCoverSetFlagged(std::int32_t set) {
    // The same sets as kGroundCoverSets' flags (GroundCover.h); kept here as a
    // constant expression for the cliff rule.
    return set == 2 || set == 4 || set == 6 || set == 8 || set == 12 || set == 13;
}

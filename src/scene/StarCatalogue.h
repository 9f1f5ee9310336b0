#pragma once
// The stars of the night sky, brightest first: each with its magnitude x 100,
// its direction group and its direction in the equatorial frame scaled so
// that its largest component is plus or minus 1 (a point on the cube around
// the origin). The group is a coarse direction cell, 9 (ix + 1) + 3 (iy + 1)
// + (iz + 1) with each of ix, iy, iz -1, 0 or +1 as the component is below
// -kStarGroupEdge, within it or above it, the centre cell left out and the
// cells after it numbered one lower (0 to 25).
//
// StarCatalogue.cpp is written by the data maker (datamaker --star-catalogue
// <file>) from a generator of its own with a fixed seed; a test writes it
// again and compares.
#include <cstdint>

struct StarEntry {
    std::int16_t magnitude;  // x 100
    std::uint8_t group;
    float x, y, z;
};

inline constexpr std::int32_t kStarCount = 8012;
// tan 22.5 degrees: a component this near zero counts as zero.
inline constexpr float kStarGroupEdge = 0.4142f;
extern const StarEntry kStarCatalogue[kStarCount];

// The direction group of a direction by the rule above.
std::int32_t StarDirectionGroup(float x, float y, float z);

// The star catalogue: its count, the order brightest first, its magnitude
// range with 626 stars brighter than 4.20, the fixed first and last entries,
// every direction on the cube with its group by the rule, and the checked-in
// table being what the data maker writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "scene/StarCatalogue.h"

#ifndef WARGAME_DATAMAKER
// Used only when the build does not name the tool itself. The two parts are joined as adjacent
// literals, so WARGAME_BINARY_DIR must be a quoted string.
#define WARGAME_DATAMAKER WARGAME_BINARY_DIR "/tools/datamaker/datamaker"
#endif

namespace {

// Binary mode keeps line ends as they are, since the results are compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StarCatalogue, TheStarsRunBrightestFirstWith626BrighterThan420) {
    int bright = 0;
    for (std::int32_t i = 0; i < kStarCount; ++i) {
        const StarEntry& s = kStarCatalogue[i];
        EXPECT_GE(s.magnitude, -144) << i;
        EXPECT_LE(s.magnitude, 641) << i;
        // Equal magnitudes may follow one another; magnitudes are in hundredths, and a smaller one
        // is brighter.
        if (i > 0) EXPECT_GE(s.magnitude, kStarCatalogue[i - 1].magnitude) << i;
        bright += s.magnitude < 420 ? 1 : 0;
    }
    EXPECT_EQ(bright, 626);
    EXPECT_EQ(kStarCatalogue[0].magnitude, -144);
    EXPECT_EQ(kStarCatalogue[kStarCount - 1].magnitude, 641);
}

TEST(StarCatalogue, TheFixedEntriesStandInPlace) {
    struct Fixed {
        std::int32_t index;
        StarEntry entry;
    } fixed[] = {{0, {-144, 15, -0.199612f, 1.0f, -0.306188f}},   {1, {-62, 14, -0.079481f, 0.757757f, -1.0f}},
                 {2, {-5, 2, -1.0f, -0.672431f, 0.419345f}},       {3, {-1, 3, -0.428009f, -0.35813f, -1.0f}},
                 {4, {3, 11, 0.162575f, -1.0f, 0.814082f}},        {kStarCount - 1, {641, 12, -0.320108f, 0.056344f, -1.0f}}};
    for (const Fixed& f : fixed) {
        SCOPED_TRACE(f.index);
        const StarEntry& s = kStarCatalogue[f.index];
        EXPECT_EQ(s.magnitude, f.entry.magnitude);
        EXPECT_EQ(s.group, f.entry.group);
        EXPECT_FLOAT_EQ(s.x, f.entry.x);
        EXPECT_FLOAT_EQ(s.y, f.entry.y);
        EXPECT_FLOAT_EQ(s.z, f.entry.z);
    }
}

TEST(StarCatalogue, EveryDirectionLiesOnTheCubeInItsGroup) {
    int perGroup[26] = {};
    int northern = 0;
    for (std::int32_t i = 0; i < kStarCount; ++i) {
        const StarEntry& s = kStarCatalogue[i];
        // Directions are scaled until their largest component is exactly 1 or -1, not to unit
        // length, hence the exact comparison.
        const float big = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        EXPECT_EQ(big, 1.0f) << i;
        // The group indexes perGroup below, so a value out of range must end the test here.
        ASSERT_LT(s.group, 26) << i;
        EXPECT_EQ(s.group, StarDirectionGroup(s.x, s.y, s.z)) << i;
        ++perGroup[s.group];
        northern += s.z > 0.0f ? 1 : 0;
    }
    // The directions cover the sphere: every group holds stars, the
    // hemispheres about as many.
    for (int g = 0; g < 26; ++g) EXPECT_GT(perGroup[g], 50) << g;
    EXPECT_NEAR(northern, kStarCount / 2, 300);
    // The rule's edge: tan 22.5 degrees counts as far from zero.
    EXPECT_EQ(StarDirectionGroup(0.4141f, 1.0f, 0.0f), 15);
    // The expected groups fit 9i + 3j + k, where x, y and z each give 0 for negative, 1 for near
    // zero and 2 for positive, less one past the unused centre. Here that is 18 + 6 + 1 - 1 = 24;
    // with x just under the edge it is 9 + 6 + 1 - 1 = 15.
    EXPECT_EQ(StarDirectionGroup(0.4143f, 1.0f, 0.0f), 24);
    EXPECT_EQ(StarDirectionGroup(0.0f, 0.0f, -1.0f), 12);
    EXPECT_EQ(StarDirectionGroup(0.0f, 0.0f, 1.0f), 13);
}

TEST(StarCatalogue, TheTableIsWhatTheDataMakerWrites) {
    // The random part of the name keeps test runs at the same time from writing to one file.
    const std::filesystem::path written =
        std::filesystem::temp_directory_path() / ("wargame_stars_" + std::to_string(std::random_device()()) + ".cpp");
    const std::string command = std::string("\"") + WARGAME_DATAMAKER + "\" --star-catalogue \"" + written.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string made = ReadAll(written);
    std::filesystem::remove(written);
    const std::string checkedIn = ReadAll(std::filesystem::path(WARGAME_SOURCE_DIR) / "src/scene/StarCatalogue.cpp");
    // Without this, two files that could not be read would both be empty and pass as equal.
    EXPECT_GT(made.size(), 100000u);
    // Compared inside EXPECT_TRUE so that a failure prints the hint and not both tables in full.
    EXPECT_TRUE(made == checkedIn) << "write it again: datamaker --star-catalogue src/scene/StarCatalogue.cpp";
}

}  // namespace

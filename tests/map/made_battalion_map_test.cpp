// The made 4 x 4 km map of the benchmarks is one map: its houses' draws do
// not follow whatever the program's generator held before (the environment
// seeds it from the clock), so two runs build, save and compare the same
// battle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "map/MapSection.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/MadeBattalionMap.h"

namespace {

struct MadeSection {
    std::vector<std::uint8_t> bytes;
    std::uint32_t buildSeed = 0;
};

// The map made with the generator at `seed`, rewritten as a section.
MadeSection MadeAfter(std::uint32_t seed) {
    SeedRandom(seed);
    const std::uint32_t before = RandomState();
    MapData data;
    EXPECT_TRUE(made_battalion_map::Read(data));
    EXPECT_EQ(RandomState(), before) << "the caller's sequence goes on as if no map had been made";
    MemoryStream s;
    WriteMapSection(s, data);
    return {std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size()), data.BuildSeed()};
}

class MadeBattalionMapTest : public ::testing::Test {
protected:
    void TearDown() override { ResetRandom(); }
};

TEST_F(MadeBattalionMapTest, IsTheSameSectionWhateverTheGeneratorHeld) {
    const MadeSection first = MadeAfter(1);
    ASSERT_FALSE(first.bytes.empty());
    const MadeSection again = MadeAfter(0x9e3779b9u);
    // The map's build draws follow the section's seed.
    EXPECT_EQ(again.buildSeed, first.buildSeed);
    EXPECT_TRUE(again.bytes == first.bytes) << "the sections differ";  // 7.6 MB: not printed
}

}  // namespace

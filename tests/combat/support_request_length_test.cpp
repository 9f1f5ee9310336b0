// A support request's length from the panel's commands, scaled by the rate
// of fire of the asset it goes to, and a line target's far end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/SupportRequest.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/ArtilleryWeapons.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "support/BattleTest.h"
#include "support/PlainSupportAsset.h"
#include "support/WalledMap.h"

namespace {

struct RatedAsset : PlainSupportAsset {
    float rate = 1.0f;
    float FireRate() const override { return rate; }
};

struct SupportRequestLengthTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ResetRandom();
    }
};

TEST_F(SupportRequestLengthTest, EachCommandGivesItsClassAndRange) {
    struct Case {
        std::int32_t command;
        std::int32_t lengthClass;
        std::int32_t low, high;
    };
    const Case cases[] = {
        {79, 0, 9999, 9999}, {80, 1, 22, 31}, {81, 2, 12, 18}, {82, 3, 6, 11},
        {83, 4, 2, 4},       {0, 2, 12, 18},  {78, 2, 12, 18}, {84, 2, 12, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::int32_t low = 1 << 30;
        std::int32_t high = -1;
        for (int i = 0; i < 400; ++i) {
            SupportRequest r;
            r.SetDuration(c.command, nullptr);
            EXPECT_EQ(r.lengthClass, c.lengthClass);
            low = std::min(low, r.length);
            high = std::max(high, r.length);
        }
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high) << "the whole range is reached";
    }
}

TEST_F(SupportRequestLengthTest, TheLengthFollowsTheRootOfTheAssetsRateOfFire) {
    RatedAsset asset;
    struct Case {
        float rate;
        std::int32_t length;  // of the 9999 rounds of command 79
    };
    // int(sqrt(rate) x 0.41 x 9999 + 0.5)
    const Case cases[] = {{1.0f, 4100}, {4.0f, 8199}, {16.0f, 16398}, {0.25f, 2050}, {0.0f, 0}};
    for (const Case& c : cases) {
        asset.rate = c.rate;
        SupportRequest r;
        r.SetDuration(79, &asset);
        EXPECT_EQ(r.length, c.length) << c.rate;
        EXPECT_EQ(r.lengthClass, 0);
    }
    // A drawn length is scaled after its draw: the same draws give
    // int(0.41 x 2 x n + 0.5) for rate 4.
    asset.rate = 4.0f;
    ResetRandom();
    SupportRequest plain;
    plain.SetDuration(80, nullptr);
    ResetRandom();
    SupportRequest scaled;
    scaled.SetDuration(80, &asset);
    EXPECT_EQ(scaled.length, static_cast<std::int32_t>(0.82 * plain.length + 0.5));
}

TEST_F(SupportRequestLengthTest, ABatteryFiresAtTwoThirdsSustainedAndAThirdBurstAnAircraftAtOne) {
    // The battle owns both.
    auto* battery = new ArtilleryBattery(4);
    const ArtilleryWeaponInfo& weapon = kArtilleryWeapons[battery->weaponRow];
    ASSERT_GT(weapon.sustainedRate, 0.0f);
    EXPECT_FLOAT_EQ(battery->FireRate(), 0.6666f * weapon.sustainedRate + 0.3334f * weapon.burstRate);
    auto* plane = new Aircraft(49);
    EXPECT_FLOAT_EQ(plane->FireRate(), 1.0f);
}

TEST_F(SupportRequestLengthTest, ALineEndsAtTheAimPointOfItsExtentTile) {
    WalledMap world({});
    SupportTarget line;
    line.shape = SupportTarget::kLine;
    line.extent = 8 * 3 + 5;  // tile (5, 3)
    Vector3 end{-1.0f, -1.0f, -1.0f};
    ASSERT_TRUE(line.LineEnd(end));
    // Within the tile's 8 m and 4 m of aim spot about it, on the ground.
    EXPECT_NEAR(end.x, 5 * 8.0f + 4.0f, 8.0f);
    EXPECT_NEAR(end.y, 3 * 8.0f + 4.0f, 8.0f);
    EXPECT_FLOAT_EQ(end.z, gBattleMap->HeightAt(end.x, end.y));

    const auto count = static_cast<std::int32_t>(gBattleMap->locationGrid.locations.size());
    for (const std::int32_t index : {-1, count}) {
        line.extent = index;
        Vector3 kept{7.0f, 7.0f, 7.0f};
        EXPECT_FALSE(line.LineEnd(kept)) << index;
        EXPECT_FLOAT_EQ(kept.x, 7.0f);
    }
}

}  // namespace

// Whether the fire a unit takes is too much for the cover it has: above
// (0.9 - 0.4 c) x 100, the cover c lowered (the limit raised) while a
// well-concealed goal lies close by.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "unit/Team.h"

namespace {

// Checks the team's cover test on a small map, with the suppression figure fed in by hand. The
// team type overrides the suppression query with a plain number, so a test can place the fire
// exactly on either side of a limit. The fixture puts one soldier on a tile, picks a second tile
// as goal and searches the terrain rows for the least and the most concealing. The tests then
// retype those tiles in place and ask the same team again.
struct SuppressedTeam : Team {
    float suppressionNow = 0.0f;
    float GetSuppression() override { return suppressionNow; }
};

struct SuppressionCoverTest : BattleTest {
    std::unique_ptr<BattleMap> map;
    SuppressedTeam* team = nullptr;
    MapLocation* here = nullptr;
    MapLocation* goal = nullptr;
    std::uint8_t open = 0, cover = 0;

    void SetUp() override {
        BattleTest::SetUp();
        map = std::make_unique<BattleMap>(4, 2, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        battle->map = map.get();
        team = new SuppressedTeam;
        team->SetActive(true);
        auto* soldier = new Soldier;
        soldier->SetActive(true);
        soldier->JoinTeam(team, true);
        soldier->position = Vector3(4.0f, 4.0f, 0.0f);
        here = map->LocationAt(soldier->position);
        goal = map->LocationAt(Vector3(12.0f, 4.0f, 0.0f));
        ASSERT_NE(here, goal);
        float least = 2.0f, most = -1.0f;
        // A loose location, so trying out the terrain rows leaves the map's own tiles alone.
        MapLocation probe;
        for (std::int32_t row = 0; row < kTerrainTypeCount; ++row) {
            if (row == kStoreyTerrainType) continue;
            probe.type = static_cast<std::uint8_t>(row);
            const float c = probe.Concealment();
            if (c < least) least = c, open = static_cast<std::uint8_t>(row);
            if (c > most) most = c, cover = static_cast<std::uint8_t>(row);
        }
        // A spread of 0.3 keeps the open and covered limits at least 0.4 x 0.3 x 100 = 12 points
        // apart.
        ASSERT_GE(most - least, 0.3f);
    }
    void TearDown() override {
        gBattleMap = nullptr;
        battle->map = nullptr;
        BattleTest::TearDown();
        map.reset();
    }
};

TEST_F(SuppressionCoverTest, TheFireMustPassALimitThatCoverRaises) {
    struct Case {
        const char* what;
        bool covered;
        float above;  // suppression less the limit
        bool answer;
    };
    const Case cases[] = {
        {"in the open, just under", false, -0.5f, false},
        {"in the open, just over", false, 0.5f, true},
        {"in cover, just under", true, -0.5f, false},
        {"in cover, just over", true, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        here->type = c.covered ? cover : open;
        // Worked out after the tile is retyped: a concealment of 0.5 gives 70, so the cases feed
        // 69.5 and 70.5.
        const float limit = (0.9f - 0.4f * here->Concealment()) * 100.0f;
        team->suppressionNow = limit + c.above;
        EXPECT_EQ(team->SuppressionExceedsCover(), c.answer);
    }
}

TEST_F(SuppressionCoverTest, AConcealedGoalCloseByLowersTheCover) {
    here->type = cover;
    goal->type = cover;
    const float c = here->Concealment();
    Vector3 point;
    goal->GroundPoint(point, nullptr);
    const float lowered = c - (goal->Concealment() - (point - team->members[0]->position).Length() / 40.0f);
    // A goal too far off for its concealment would leave no gap between the two limits to aim at.
    ASSERT_LT(lowered, c);
    // Between the two limits: too much to stay, not to make for the goal.
    team->suppressionNow = ((0.9f - 0.4f * c) + (0.9f - 0.4f * lowered)) * 50.0f;
    // No route yet, so the plain limit holds: c = 0.7 and lowered = 0.2 give limits of 62 and 82,
    // and the fire is 72.
    EXPECT_TRUE(team->SuppressionExceedsCover());
    Waypoint w;
    w.kind = 3;
    w.SetLocationDestination(static_cast<std::int32_t>(goal->index));
    team->waypoints = {w};
    EXPECT_FALSE(team->SuppressionExceedsCover());
    // The route stays, so the changed answer comes from the goal's terrain alone.
    goal->type = open;
    EXPECT_TRUE(team->SuppressionExceedsCover()) << "an open goal changes nothing";
}

}  // namespace

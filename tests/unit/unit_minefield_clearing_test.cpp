// A breaching unit's work through the minefield at its first waypoint: how
// much clearing each frame adds (its men, their suppression and experience),
// what happens once the field is marked or cleared, and when there is no
// field to clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/Waypoint.h"
#include "combat/Minefield.h"
#include "map/CellIndex.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "unit/Team.h"

namespace {

// A team whose suppression the test sets.
struct SuppressedTeam : Team {
    float suppression = 0.0f;
    float GetSuppression() override { return suppression; }
};

class MinefieldClearingTest : public BlastWorld {
protected:
    void SetUp() override {
        BlastWorld::SetUp();
        world.battle.SetWorldMode(2);
        environment.RestartFrameClock(100);
    }
    // A team of n men of the experience, breaching toward the location at
    // the point.
    SuppressedTeam* Breachers(std::int32_t n, std::int32_t experience, const Vector3& toward) {
        auto* team = new SuppressedTeam;
        team->identity.side = 0;
        team->SetActive(true);
        for (std::int32_t i = 0; i < n; ++i) {
            AddActiveSoldier(0, Vector3{4.0f + static_cast<float>(i), 4.0f, 0.0f}, team)->experience = experience;
        }
        Waypoint w;
        w.kind = 13;
        const MapLocation* location = world.map.locationGrid.At(CellOf(toward.x), CellOf(toward.y));
        w.SetLocationDestination(static_cast<std::int32_t>(location->index));
        team->waypoints.push_back(w);
        team->SetState(Team::kBreaching);
        return team;
    }
    Minefield* Field(std::int32_t kind, const Vector3& at) {
        auto* field = new Minefield(kind, 1, 0, 0, -1);
        field->MoveTo(at.x, at.y);
        return field;
    }
    const Vector3 fieldAt{28.0f, 28.0f, 0.0f};
};

TEST_F(MinefieldClearingTest, EachFrameAddsTheWorkOfTheLivingMenLessUnderSuppressionByExperience) {
    // 100 ms frames; the work factor is 1.0 at experience 2, 1.7 at 0.
    struct Case {
        const char* what;
        std::int32_t men;
        std::int32_t experience;
        float suppression;
        std::int32_t fallen;
        std::int32_t kind;
        std::int32_t effort;  // after one frame
    };
    const Case cases[] = {
        {"four regulars", 4, 2, 0.0f, 0, 1, 400},
        {"half suppressed", 4, 2, 50.0f, 0, 1, 200},
        {"green: 100 x 4 / 1.7, cut", 4, 0, 0.0f, 0, 1, 235},
        {"one man fallen", 4, 2, 0.0f, 1, 1, 300},
        {"suppressed past every limit", 4, 2, 150.0f, 0, 1, 0},
        {"a field without mines counts five times", 4, 2, 0.0f, 0, 0, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SuppressedTeam* team = Breachers(c.men, c.experience, fieldAt);
        team->suppression = c.suppression;
        for (std::int32_t i = 0; i < c.fallen; ++i) team->members[static_cast<std::size_t>(i)]->casualty = true;
        Minefield* field = Field(c.kind, fieldAt);
        EXPECT_FALSE(team->ClearMinefieldStep(Team::kReadyStatus));
        EXPECT_EQ(field->clearingEffort, c.effort);
        EXPECT_EQ(team->state, Team::kBreaching) << "still clearing";
        EXPECT_EQ(team->waypoints.front().kind, 13);
        field->MoveTo(60.0f, 4.0f);  // out of the next case's way
        team->waypoints.clear();
    }
}

TEST_F(MinefieldClearingTest, AMarkedFieldIsCrossedCarefully) {
    SuppressedTeam* team = Breachers(4, 2, fieldAt);
    Minefield* field = Field(1, fieldAt);
    field->clearingEffort = Minefield::kClearingEffortMs - 400;
    EXPECT_TRUE(team->ClearMinefieldStep(Team::kReadyStatus));
    EXPECT_EQ(field->state, Minefield::kMarked);
    EXPECT_EQ(team->waypoints.front().kind, 7) << "a careful move";
    EXPECT_EQ(team->state, Team::kReadyStatus);
}

TEST_F(MinefieldClearingTest, WithoutAFieldTheStatusIsTakenAtOnceAndAUnitThatCannotMoveWaits) {
    SuppressedTeam* clear = Breachers(4, 2, fieldAt);
    EXPECT_TRUE(clear->ClearMinefieldStep(Team::kReadyStatus)) << "no field at the waypoint";
    EXPECT_EQ(clear->state, Team::kReadyStatus);
    EXPECT_EQ(clear->waypoints.front().kind, 7) << "not a breach again at the next route step";
    // Its status machine moves on along the route instead of breaching
    // again.
    clear->SetState(Team::kBreaching);
    clear->waypoints.front().kind = 13;
    clear->Tick(100);
    EXPECT_NE(clear->state, Team::kBreaching);

    SuppressedTeam* none = Breachers(4, 2, fieldAt);
    none->waypoints.clear();
    EXPECT_TRUE(none->ClearMinefieldStep(Team::kReadyStatus)) << "no waypoints";
    EXPECT_EQ(none->state, Team::kReadyStatus);

    Minefield* field = Field(1, fieldAt);
    SuppressedTeam* stuck = Breachers(4, 2, fieldAt);
    stuck->SetActive(false);
    ASSERT_FALSE(stuck->CanMove(true));
    EXPECT_FALSE(stuck->ClearMinefieldStep(Team::kReadyStatus));
    EXPECT_EQ(field->clearingEffort, 0);
    EXPECT_EQ(stuck->state, Team::kBreaching);
}

}  // namespace

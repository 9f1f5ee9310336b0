// A soldier's posture choice: the memberships of suppression and
// concealment at their boundaries, the rule weights and the seeded draw,
// fitting a posture to what his weapon allows, and the firing limit of the
// ground ahead of and behind him.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/SoldierActions.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/SoldierFigureDouble.h"
#include "vehicle/Weapon.h"
#include "battle/Waypoint.h"
#include "unit/Team.h"

namespace {

TEST(SoldierPostureRulesTest, MembershipsAtTheirBoundaries) {
    const struct {
        float s;
        std::array<float, 3> m;
    } suppression[] = {
        {0.0f, {1.0f, 0.0f, 0.0f}},   {0.005f, {0.5f, 0.05f, 0.0f}}, {0.01f, {0.0f, 0.1f, 0.0f}},
        {0.1f, {0.0f, 1.0f, 0.0f}},   {0.3f, {0.0f, 0.5f, 0.5f}},    {0.5f, {0.0f, 0.0f, 1.0f}},
        {2.0f, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : suppression) {
        const auto m = SuppressionMemberships(c.s);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(m[i], c.m[i], 1e-5f) << "s " << c.s << " class " << i;
    }
    const struct {
        float c;
        std::array<float, 4> m;
    } concealment[] = {
        {0.1f, {1.0f, 0.0f, 0.0f, 0.0f}},  {0.2f, {0.5f, 1.0f, 0.1111111f, 0.0f}},
        {0.3f, {0.0f, 0.875f, 0.2222222f, 0.0f}}, {1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
        {98.0f, {0.0f, 0.0f, 1.0f, 0.0f}}, {98.5f, {0.0f, 0.0f, 1.0f, 0.5f}},
        {99.0f, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : concealment) {
        const auto m = ConcealmentMemberships(c.c);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(m[i], c.m[i], 1e-5f) << "c " << c.c << " class " << i;
    }
}

TEST(SoldierPostureRulesTest, SinglePairsGiveTheirTableWeightsAndNeverSumToZero) {
    // Inside a building with no suppression: stand 0.7, kneel 0.3, never prone.
    auto w = PostureWeights({0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(w[0], 0.0f, 1e-6f);
    EXPECT_NEAR(w[1], 0.3f, 1e-6f);
    EXPECT_NEAR(w[2], 0.7f, 1e-6f);
    // In the open: prone 0.8, kneel 0.2, never standing.
    w = PostureWeights({1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(w[0], 0.8f, 1e-6f);
    EXPECT_NEAR(w[1], 0.2f, 1e-6f);
    EXPECT_NEAR(w[2], 0.0f, 1e-6f);
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            std::array<float, 4> cm{};
            std::array<float, 3> sm{};
            cm[i] = 1.0f;
            sm[j] = 1.0f;
            const auto p = PostureWeights(cm, sm);
            const float sum = p[0] + p[1] + p[2];
            EXPECT_GE(sum, 0.75f - 1e-6f) << i << " " << j;
            EXPECT_LE(sum, 1.0f + 1e-6f) << i << " " << j;
        }
    }
    // In the open nobody stands, inside nobody lies down, whatever the seed.
    for (std::uint32_t h = 0; h < 2000; h += 7) {
        EXPECT_NE(DrawPosture(h, PostureWeights({1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f})), 0) << h;
        EXPECT_NE(DrawPosture(h, PostureWeights({0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f})), 2) << h;
    }
    EXPECT_EQ(DrawPosture(12345u, {0.0f, 0.0f, 0.0f}), 0) << "no weight at all: a draw over one value, standing";
}

// A weapon whose readiness by posture the test sets.
class ReadinessWeapon : public Weapon {
public:
    std::array<std::int32_t, 3> ready{0, 0, 0};
    std::int32_t ReadyState(std::int32_t situation, bool /*hurried*/) const override {
        return situation >= 0 && situation < 3 ? ready[static_cast<std::size_t>(situation)] : 0;
    }
};

class SoldierPostureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        map = std::make_unique<BattleMap>(4, 4, nullptr);
        map->AllocateCells(true);
        battle->map = map.get();
        soldier = new SoldierFigureDouble;
        soldier->SetActive(true);
        soldier->SetActionQuietly(kIdleAction);
        soldier->position = Vector3{10.2f, 10.3f, 0.0f};
        soldier->SetHeading(0.0f);
        weapon = new ReadinessWeapon;
        soldier->weapons[0] = weapon;
    }
    void TearDown() override {
        // The battle's item list owns the weapon.
        battle->map = nullptr;
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<BattleMap> map;
    SoldierFigureDouble* soldier = nullptr;
    ReadinessWeapon* weapon = nullptr;
};

TEST_F(SoldierPostureTest, TheFiringLimitIsKneelingBesideFlaggedGroundAheadOrBehind) {
    ASSERT_EQ(soldier->FiringPostureLimit(0.0f), 2) << "open ground";
    // Facing +x the cell ahead is (11, 10), the one behind (9, 10).
    const std::int32_t flagged = 17;
    const struct {
        const char* name;
        std::int32_t x, y;
        std::int32_t limit;
    } cases[] = {{"ahead", 11, 10, 1}, {"behind", 9, 10, 1}, {"beside", 10, 11, 2}};
    for (const auto& c : cases) {
        MapCell* cell = map->CellAt(c.x, c.y);
        ASSERT_NE(cell, nullptr);
        const std::uint8_t was = cell->terrain;
        cell->terrain = flagged;
        EXPECT_EQ(soldier->FiringPostureLimit(0.0f), c.limit) << c.name;
        cell->terrain = was;
    }
    // At the map's edge the cell behind is off the map: only the one ahead counts.
    soldier->position = Vector3{0.1f, 10.3f, 0.0f};
    EXPECT_EQ(soldier->FiringPostureLimit(0.0f), 2) << "off the map counts as open";
    map->CellAt(1, 10)->terrain = flagged;
    EXPECT_EQ(soldier->FiringPostureLimit(0.0f), 1);
    // Turned by the angle the facing looks along +y.
    soldier->position = Vector3{10.2f, 10.3f, 0.0f};
    map->CellAt(10, 11)->terrain = flagged;
    EXPECT_EQ(soldier->FiringPostureLimit(1.5707963f), 1);
}

TEST_F(SoldierPostureTest, FittingToTheWeaponPrefersReadyPosturesAndTiesKeepTheHigherNumber) {
    const struct {
        const char* name;
        std::int32_t posture;
        bool limit;
        std::array<std::int32_t, 3> ready;  // standing, kneeling, prone
        std::int32_t expected;
    } cases[] = {
        {"ready where he is", 0, false, {0, 2, 2}, 0},
        {"almost ready where he is", 1, false, {2, 1, 2}, 1},
        {"ready only kneeling", 0, false, {2, 0, 2}, 1},
        {"a tie keeps the higher number", 0, false, {2, 2, 2}, 2},
        {"almost ready beats ready", 2, false, {2, 1, 0}, 2},
        {"never ready anywhere: prone", 0, false, {3, 3, 3}, 2},
        {"never ready, prone allowed by the limit", 1, true, {3, 3, 3}, 2},
    };
    for (const auto& c : cases) {
        weapon->ready = c.ready;
        EXPECT_EQ(soldier->FitPostureToWeapon(c.posture, c.limit), c.expected) << c.name;
    }
    // With the limit at kneeling a weapon never ready stays kneeling.
    map->CellAt(11, 10)->terrain = 17;
    weapon->ready = {3, 3, 3};
    EXPECT_EQ(soldier->FitPostureToWeapon(2, true), 1);
    soldier->weapons[0] = nullptr;
    EXPECT_EQ(soldier->FitPostureToWeapon(2, true), 2) << "without a weapon nothing is fitted";
    soldier->weapons[0] = weapon;
}

TEST_F(SoldierPostureTest, CrewMembersTakeTheCrewPostureAndTheHolderChoosesHimself) {
    soldier->crewPosition = 2;
    soldier->crewPosture = 1;
    EXPECT_EQ(soldier->ChoosePosture(), 1);
    soldier->crewPosition = 0;
    soldier->crewPosture = 7;
    EXPECT_NE(soldier->ChoosePosture(), 7);
}

TEST_F(SoldierPostureTest, AFollowerTakesTheChoiceOfTheSoldierHeFollows) {
    auto* leader = new SoldierFigureDouble;
    leader->SetActive(true);
    leader->crewPosition = 3;
    leader->crewPosture = 1;
    soldier->followedSoldier = leader;
    EXPECT_EQ(soldier->ChoosePosture(), 1);
    soldier->followedSoldier = nullptr;
}

TEST_F(SoldierPostureTest, TheSeededDrawRepeatsWhereHeStands) {
    const std::int32_t first = soldier->ChoosePosture();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(soldier->ChoosePosture(), first);
    EXPECT_NE(first, 0) << "in the open with no suppression he never stands";
}

// A team under the fire the test sets.
struct FiredOnTeam : Team {
    float suppression = 0.0f;
    float GetSuppression() override { return suppression; }
};

TEST_F(SoldierPostureTest, AUnitUnderWayPutsItsMenInTheMovementModesPosture) {
    auto* team = new FiredOnTeam;
    team->SetActive(true);
    soldier->team = team;
    soldier->weapons[0] = nullptr;  // the answers of the movement modes are not fitted anyway
    const auto route = [&](std::int32_t kind, std::int32_t count) {
        team->waypoints.clear();
        for (std::int32_t i = 0; i < count; ++i) {
            Waypoint w;
            w.kind = kind;
            team->waypoints.push_back(w);
        }
    };
    const struct {
        const char* name;
        std::int32_t kind;  // an order kind of the movement mode
        float suppression;
        std::int32_t expected;
    } cases[] = {
        {"crawling, no fire", 7, 0.0f, 2},   {"crawling under fire", 7, 30.0f, 2},
        {"assault, no fire", 10, 0.0f, 1},   {"assault under fire", 10, 0.5f, 2},
        {"walking, no fire", 1, 0.0f, 0},    {"walking under fire", 1, 0.5f, 1},
    };
    for (const auto& c : cases) {
        route(c.kind, 2);
        team->suppression = c.suppression;
        EXPECT_EQ(soldier->ChoosePosture(), c.expected) << c.name;
    }
    // One waypoint counts only while he is busy.
    route(7, 1);
    team->suppression = 0.0f;
    soldier->pathPoints.clear();
    const std::int32_t idle = soldier->ChoosePosture();
    soldier->pathPoints.push_back(MapPoint{Vector3{11.0f, 10.0f, 0.0f}});
    EXPECT_EQ(soldier->ChoosePosture(), 2);
    soldier->pathPoints.clear();
    EXPECT_EQ(soldier->ChoosePosture(), idle);
    team->waypoints.clear();
    soldier->team = nullptr;
    soldier->weapons[0] = weapon;
}

}  // namespace

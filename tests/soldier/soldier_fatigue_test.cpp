// A soldier's fatigue over a frame step, the cost of sending him on a task,
// his stress figures, the height he is aimed at, what shelters a blast's
// point from him and digging in.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/OrderKinds.h"
#include "battle/Waypoint.h"
#include "map/Building.h"
#include "map/MapPosition.h"
#include "map/TerrainTypes.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/FlatMap.h"
#include "support/HeightFunctionGround.h"
#include "support/HouseOnSmallMap.h"
#include "support/PhaseRows.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "vehicle/Gun.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// A weapon whose crew-served and light answers the test sets.
struct TaskWeapon : Weapon {
    // The crew-served answer is a field of the base class and is set directly, while the light one
    // goes through the IsSecondary override.
    TaskWeapon(bool crew, bool light) : light_(light) { crewServed = crew; }
    bool IsSecondary() const override { return light_; }

private:
    bool light_;
};

class SoldierFatigueTest : public ::testing::Test {
protected:
    // Registries and random numbers are reset first so that each test starts from the same ids and
    // the same random sequence. The soldier is on side 0, the local side, which the fatigue rates
    // depend on, and starts idle at (20, 20), the point the distances below are measured from.
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        environment.SetGameTime(5000);
        host.localSide = 0;
        soldier = AddActiveSoldier(0, {20.0f, 20.0f, 0.0f});
        soldier->SetActionQuietly(kIdleAction);
    }
    // The weapon slots are emptied before the battle goes, because the battle owns the weapons and
    // he must not be left pointing at them.
    void TearDown() override {
        for (Weapon*& w : soldier->weapons) w = nullptr;
        battle.reset();
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
    // A team of his whose first waypoint moves in the mode.
    Team* JoinTeamMovingIn(std::int32_t mode) {
        // The movement mode is not set on the soldier. It reaches him through the order kind of
        // his team's first waypoint, so the waypoint is needed for a gait to count.
        Team* team = AddActiveTeam(0);
        Waypoint waypoint;
        waypoint.kind = FindOrderKind(mode, false);
        team->AppendWaypoint(waypoint);
        team->AddSoldier(soldier);
        return team;
    }
    // The mode whose soldiers walk at the gait.
    static std::int32_t ModeOfGait(std::int32_t gait) {
        // Modes whose order kind is 5 are passed over, and -1 means that no mode fits, which
        // callers must check before using the result.
        for (std::int32_t m = 0; m < kMovementModeCount; ++m) {
            if (kMovementModes[m].soldierGait == gait && FindOrderKind(m, false) != 5) return m;
        }
        return -1;
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    Soldier* soldier = nullptr;
};

TEST_F(SoldierFatigueTest, AFitSoldierWalkingGainsFivePerMsAndRestingLosesTen) {
    const std::int32_t mode = ModeOfGait(1);
    ASSERT_GE(mode, 0);
    JoinTeamMovingIn(mode);
    soldier->fitness = 2;
    soldier->SetActionQuietly(13);
    // Sets the length of the frame step that UpdateFatigue multiplies its rate by, here 40 ms.
    environment.RestartFrameClock(40);
    soldier->UpdateFatigue();
    EXPECT_EQ(soldier->exertion, 200) << "5 per ms over 40 ms";

    soldier->SetActionQuietly(kIdleAction);
    environment.RestartFrameClock(15);
    soldier->UpdateFatigue();
    // From 200, resting for 15 ms takes off 10 a millisecond, which leaves 50. The rate is cut to
    // a whole number before it is multiplied by the time. The next step of 1000 ms would take off
    // far more than is left and stops at 0.
    EXPECT_EQ(soldier->exertion, 50) << "trunc(-10 x 1.001) per ms";
    environment.RestartFrameClock(1000);
    soldier->UpdateFatigue();
    EXPECT_EQ(soldier->exertion, 0) << "never below 0";
}

TEST_F(SoldierFatigueTest, AnotherSidesSoldierTiresLessOutsideNetworkPlay) {
    const std::int32_t mode = ModeOfGait(3);
    ASSERT_GE(mode, 0);
    JoinTeamMovingIn(mode);
    soldier->fitness = 0;
    soldier->SetActionQuietly(13);
    environment.RestartFrameClock(10);
    soldier->UpdateFatigue();
    // At this gait a soldier of fitness 0 tires by 40 a millisecond, so 10 ms give 400.
    EXPECT_EQ(soldier->exertion, 400);
    soldier->exertion = 0;
    // His own side changes while his team stays on side 0, so the figures below follow the
    // soldier's side and not the team's.
    soldier->side = 1;
    soldier->UpdateFatigue();
    EXPECT_EQ(soldier->exertion, 400) << "hot-seat play: both sides are the player's";
    soldier->exertion = 0;
    // In this play mode the other side's rate is reduced: 40 x 0.7 is 28 a millisecond and 280
    // over the same 10 ms. Exertion is set back to 0 before each step so that the results compare
    // directly.
    host.playMode = 0;
    soldier->UpdateFatigue();
    EXPECT_EQ(soldier->exertion, 280) << "trunc(40 x 0.7) per ms";
}

TEST_F(SoldierFatigueTest, FullSuppressionLeavesAnUnfitSoldierNoRest) {
    struct SuppressedTeam : Team {
        float GetSuppression() override { return 100.0f; }
    };
    // This team is made by hand, because it needs the overridden suppression, so its side and
    // active state have to be set here as well.
    auto* team = new SuppressedTeam;
    team->identity.side = 0;
    team->SetActive(true);
    team->AddSoldier(soldier);
    soldier->fitness = 0;
    soldier->exertion = 77;
    environment.RestartFrameClock(50);
    soldier->UpdateFatigue();
    // Cutting to a whole number comes before multiplying by the time. The other way round, -0.004
    // over 50 ms would be no change either, but over a long enough step it would start to count.
    EXPECT_EQ(soldier->exertion, 77) << "trunc(-4 x 0.001) is 0";
}

TEST_F(SoldierFatigueTest, ATaskWithin25MetresIsRatedAndBeyondItIsNot) {
    Soldier::TaskResult result;
    // Exactly 25 m east of him, the last distance still rated. One centimetre more, at 45.01,
    // gives 99999, the cost that means he cannot be picked.
    const Vector3 at25{45.0f, 20.0f, 0.0f};
    soldier->RateForTask(nullptr, &at25, false, result);
    EXPECT_EQ(result.soldier, soldier);
    // 62 for the distance, -50 unarmed, +25 for a soldier of his role off
    // the crews unless his role is the plain soldier's.
    EXPECT_LT(result.cost, 99999);
    // The cost is kept because each call overwrites result. Comparing two costs also cancels the
    // part that depends on his role, so the test does not need to know it.
    const std::int32_t near = result.cost;
    const Vector3 beyond{45.01f, 20.0f, 0.0f};
    soldier->RateForTask(nullptr, &beyond, false, result);
    EXPECT_EQ(result.cost, 99999);
    const Vector3 at5{25.0f, 20.0f, 0.0f};
    soldier->RateForTask(nullptr, &at5, false, result);
    EXPECT_EQ(near - result.cost, 62 - 12) << "2.5 a metre, truncated";
    soldier->SetActionQuietly(13);
    soldier->RateForTask(nullptr, &at5, false, result);
    // near - 50 is what 5 m cost him while idle, as 62 and 12 are 50 apart. Walking there adds 30.
    EXPECT_EQ(result.cost - (near - 50), 30) << "moving costs 30 more";
}

TEST_F(SoldierFatigueTest, ASoldierWithACrewWeaponOrBothSlotsFullIsNeverPicked) {
    // The battle's item list owns them.
    auto& crew = *new TaskWeapon(true, false);
    auto& rifle = *new TaskWeapon(false, false);
    auto& pistol = *new TaskWeapon(false, true);
    Soldier::TaskResult result;
    soldier->weapons[0] = &crew;
    // With no position given, distance plays no part, so the costs in this test differ by his
    // weapons alone.
    soldier->RateForTask(nullptr, nullptr, false, result);
    EXPECT_EQ(result.cost, 99999) << "a crew-served weapon in his hands";
    soldier->weapons[0] = &rifle;
    soldier->weapons[1] = &pistol;
    soldier->RateForTask(nullptr, nullptr, false, result);
    EXPECT_EQ(result.cost, 99999) << "both slots full";
    soldier->weapons[1] = nullptr;
    soldier->RateForTask(nullptr, nullptr, false, result);
    // One ordinary weapon and a free slot is the baseline. The costs below are measured against
    // it: 30 less with a light weapon alone and 50 less with none.
    const std::int32_t armed = result.cost;
    soldier->weapons[0] = &pistol;
    soldier->RateForTask(nullptr, nullptr, false, result);
    EXPECT_EQ(armed - result.cost, 30) << "a light weapon only";
    soldier->weapons[0] = nullptr;
    soldier->RateForTask(nullptr, nullptr, false, result);
    EXPECT_EQ(armed - result.cost, 50) << "unarmed";
    soldier->casualty = true;
    soldier->RateForTask(nullptr, nullptr, false, result);
    EXPECT_EQ(result.cost, 99999);
}

TEST_F(SoldierFatigueTest, StressFiguresAndAimHeightsByPosture) {
    soldier->stress = 321;
    soldier->experience = 2;
    soldier->motivation = 3;
    std::int32_t stress = 0;
    float temperament = 0.0f;
    soldier->GetStressFigures(stress, temperament);
    EXPECT_EQ(stress, 321);
    EXPECT_FLOAT_EQ(temperament, 0.8f);
    // The index goes past the end of the table, so it must be held to the last entry before the
    // lookup.
    soldier->experience = 9;  // held to the table
    soldier->GetStressFigures(stress, temperament);
    EXPECT_FLOAT_EQ(temperament, 0.3f);

    soldier->posture = 0;
    EXPECT_FLOAT_EQ(soldier->AimHeight(), 1.2f);
    soldier->posture = 2;
    EXPECT_FLOAT_EQ(soldier->AimHeight(), 0.24f);
    soldier->posture = 1;
    EXPECT_FLOAT_EQ(soldier->AimHeight(), 0.8f) << "kneeling in the open without a map";
}

TEST_F(SoldierFatigueTest, TheSplitScoreWeighsHisWeaponsAndWhatHeDoesNotCarry) {
    soldier->experience = 0;
    soldier->motivation = 0;
    soldier->fitness = 0;
    soldier->leadership = 0;
    // Unarmed, without gear, unwounded: the room for gear (3300) and 800.
    EXPECT_EQ(soldier->SplitScore(false, nullptr), 4100);
    // Two grenades raise the score from 4100 to 7100 for a split. The same grenades leave a pair's
    // score at 4050, so the flag turns their effect round.
    soldier->gear.genericGrenades = 2;
    EXPECT_EQ(soldier->SplitScore(false, nullptr), 7100) << "grenades count for a team split off";
    EXPECT_EQ(soldier->SplitScore(true, nullptr), 4050) << "and against a pair (its missing piece 50)";
    soldier->gear.genericGrenades = 0;
    soldier->gearFlags.flags[0] = true;
    // A piece of gear he already carries lowers the score, here from 4100 to 2900, because part of
    // the room for gear is taken.
    EXPECT_EQ(soldier->SplitScore(false, nullptr), 2900);
    soldier->gearFlags.flags[0] = false;

    Gun* rifle = CreateGun(3, soldier->MountIdentityOf(), 0, nullptr);
    ASSERT_NE(rifle, nullptr);
    soldier->weapons[0] = rifle;
    // The expected value is read from the gun class table, so the test follows the table if its
    // figures change. For a pair half of it counts, by integer division.
    const std::int32_t split = kGunClasses[rifle->GunClassRow()].rangeFigure;
    EXPECT_EQ(soldier->SplitScore(false, nullptr), 4100 + split) << "a small arm's class value";
    EXPECT_EQ(soldier->SplitScore(true, nullptr), 4150 + split / 2) << "its worth for a pair";
    soldier->woundLevel = 1;
    // The 800 for being unwounded falls away at wound level 1: 4100 becomes 3300, with the
    // weapon's worth unchanged.
    EXPECT_EQ(soldier->SplitScore(false, nullptr), 3300 + split);
    Team* team = AddActiveTeam(0);
    team->AddSoldier(soldier);
    // Belonging to the team that is being formed adds 300 to the wounded score.
    EXPECT_EQ(soldier->SplitScore(false, team), 3600 + split) << "already of the new team";
}

struct DigCase {
    const char* ground;
    bool diggable;
};

// A blast 10 m east of him at 1.4 m, a vehicle's hull (1.2 m high) halfway
// between: the line reaches his head over it only while he stands.
TEST_F(SoldierFatigueTest, BlastCoverIsWhatCrossesTheLineFromThePointToHisHead) {
    const Vector3 blast{30.0f, 20.0f, 1.4f};
    Vehicle* between = AddBattleVehicle(*battle, 1, {25.0f, 20.0f, 0.0f});
    between->bounds.radius = 4.0f;
    between->UpdateBounds();
    // The vehicle he rides in, kept apart from the one that stands in the way, so the riding case
    // still tests the cover given by the latter.
    Vehicle elsewhere;
    struct Case {
        const char* what;
        std::int32_t posture;
        bool armoured;
        bool rides;
        std::int32_t cover;
    };
    // The result grades the cover: 0 when nothing crosses the line, 1 for a soft vehicle and 2 for
    // an armoured one. Posture matters because it sets the height of his head, the end of the
    // line.
    const Case cases[] = {
        {"standing behind an armoured vehicle", 0, true, false, 0},
        {"kneeling behind it", 1, true, false, 2},
        {"prone behind it", 2, true, false, 2},
        {"kneeling behind a soft vehicle", 1, false, false, 1},
        {"riding: from his seat, low behind it", 0, true, true, 2},
    };
    // A rider sits hidden in one of its positions.
    elsewhere.positions.emplace_back();
    // Both directions of the link are needed: the vehicle lists him as an occupant here, and the
    // loop points him at the vehicle for the riding case.
    elsewhere.positions.back().occupant = soldier;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        between->armoured = c.armoured;
        soldier->posture = c.posture;
        soldier->vehicle = c.rides ? &elsewhere : nullptr;
        soldier->crewsVehicle = false;
        EXPECT_EQ(soldier->BlastCover(blast), c.cover);
    }
    // He is taken off the vehicle, a local that ends with this test, and stood up again, so the
    // last check depends on the direction of the blast alone.
    soldier->vehicle = nullptr;
    soldier->posture = 0;
    EXPECT_EQ(soldier->BlastCover({20.0f, 35.0f, 1.4f}), 0) << "from the north nothing stands between";
}

TEST_F(SoldierFatigueTest, BlastCoverLeavesHimWhereHeStoodOnSlopingGround) {
    HeightFunctionGround slope;
    // The ground is at 0.3 x, so at x = 20 it is 6 m high, the z he is given below, and the blast
    // at x = 30 sits at ground level with z = 9.
    slope.height = [](float x, float) { return 0.3f * x; };
    // The ground is a global, and slope is a local of this test, so the earlier pointer is kept
    // here and put back at the end.
    FigureGround* const before = gFigureTerrain;
    gFigureTerrain = &slope;
    soldier->position = {20.0f, 20.0f, 6.0f};
    soldier->SetHeading(0.0f);
    soldier->UpdateBounds();
    soldier->BlendToGroundSlope(0, 0.8f);
    const Vector3 place = soldier->position;
    const Quaternion facing = soldier->orientation;
    // His drawn pose leans with the slope and lifts him; the cover test
    // poses him so, then puts him back.
    soldier->UpdatePose();
    // This part makes sure that the slope really changes his drawn pose. Otherwise the comparisons
    // after BlastCover would hold even if the pose were left behind.
    EXPECT_TRUE(soldier->motion.poseSaved);
    EXPECT_NE(std::memcmp(&soldier->orientation, &facing, sizeof(Quaternion)), 0);
    soldier->CommitPendingPose();

    EXPECT_EQ(soldier->BlastCover({30.0f, 20.0f, 9.0f}), 0);
    EXPECT_FALSE(soldier->motion.poseSaved) << "the pending pose is committed";
    // The bytes are compared, not rounded values, because he must get back the very numbers he
    // had. Otherwise repeated cover tests could slowly shift him.
    EXPECT_EQ(std::memcmp(&soldier->position, &place, sizeof(Vector3)), 0);
    EXPECT_EQ(std::memcmp(&soldier->orientation, &facing, sizeof(Quaternion)), 0);
    EXPECT_TRUE(soldier->bounds.IntersectsPoint(place)) << "his bounds follow him back";
    gFigureTerrain = before;
}

TEST_F(SoldierFatigueTest, DiggingInDigsDiggableGroundOnlyAndReseatsHim) {
    std::int32_t diggable = -1;
    std::int32_t plain = -1;
    for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
        // Type 7 is what dug ground turns into, so a test that began with it could not show that
        // digging had changed anything.
        if (t == 7) continue;
        if (kTerrainTypes[t].diggable != 0 && diggable < 0) diggable = t;
        if (kTerrainTypes[t].diggable == 0 && plain < 0) plain = t;
    }
    ASSERT_GE(diggable, 0);
    ASSERT_GE(plain, 0);
    for (const DigCase c : {DigCase{"diggable", true}, DigCase{"plain", false}}) {
        SCOPED_TRACE(c.ground);
        BattleMap map(4, 4, nullptr);
        PrepareFlatMap(map);
        const std::int32_t type = c.diggable ? diggable : plain;
        for (std::int32_t y = 0; y < map.cellGrid.height; ++y) {
            for (std::int32_t x = 0; x < map.cellGrid.width; ++x) map.CellAt(x, y)->terrain = static_cast<std::uint8_t>(type);
        }
        // The height of 0.7 is off the ground on purpose, so that the last check fails if he is
        // not set down again.
        soldier->position = {20.2f, 20.1f, 0.7f};  // heading 0: the cell east of his is dug too
        soldier->DigIn();
        EXPECT_EQ(map.CellAt(20, 20)->terrain, c.diggable ? 7 : type);
        EXPECT_EQ(map.CellAt(21, 20)->terrain, c.diggable ? 7 : type);
        EXPECT_EQ(map.CellAt(20, 21)->terrain, type) << "nor to the north";
        // Digging lowers the ground by 0.15 at his cell as well as changing its type, and ground
        // that cannot be dug keeps its height of 0.
        EXPECT_FLOAT_EQ(map.grid.At(20, 20), c.diggable ? -0.15f : 0.0f);
        EXPECT_FLOAT_EQ(soldier->position.z, map.HeightAt(20.2f, 20.1f)) << "he stands on the ground again";
        // The map is a local of the loop body, so the global pointer is cleared before the map
        // ends with this pass.
        gBattleMap = nullptr;
    }
}

TEST_F(SoldierFatigueTest, InsideABuildingNothingIsDug) {
    const HouseOnSmallMap made = MakeHouseOnSmallMap(*battle);
    ASSERT_NE(made.house, nullptr);
    BattleMap& map = *made.map;
    std::int32_t diggable = -1;
    for (std::int32_t t = 0; t < kTerrainTypeCount && diggable < 0; ++t) {
        // Type 7 is left out here too, since a cell that already had it would look the same
        // whether he dug or not.
        if (t != 7 && kTerrainTypes[t].diggable != 0) diggable = t;
    }
    ASSERT_GE(diggable, 0);
    // Diggable ground under the house too, so only where he stands keeps it.
    for (std::int32_t y = 0; y < map.cellGrid.height; ++y) {
        for (std::int32_t x = 0; x < map.cellGrid.width; ++x) map.SetGroundType(x, y, diggable);
    }
    const float floor = made.house->Base();
    soldier->position = {43.2f, 43.1f, floor};
    // The test rests on his being indoors. If the position were taken as outside, the ground would
    // be dug and the checks below would say nothing about buildings.
    ASSERT_TRUE(IsInteriorPosition(soldier->PackedPosition()));
    // The height is noted beforehand, since the ground under the house need not be at 0 as it is
    // on the flat map.
    const float ground = map.grid.At(43, 43);
    soldier->DigIn();
    EXPECT_EQ(map.CellAt(43, 43)->terrain, diggable);
    EXPECT_EQ(map.CellAt(44, 43)->terrain, diggable);
    EXPECT_FLOAT_EQ(map.grid.At(43, 43), ground);
    EXPECT_FLOAT_EQ(soldier->position.z, floor) << "he stays on the floor";
}

}  // namespace

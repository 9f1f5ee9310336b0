// Wall pieces under fire: which projectiles a piece catches and stops, the
// blasts that bring it down and those too weak to count, and what a fall
// changes (sight, neighbours, dust, the sight cache), also when it comes
// from an applied wall state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/BuildingDamageHooks.h"
#include "map/LineOfSight.h"
#include "map/WallDamage.h"
#include "map/WallDrawing.h"
#include "map/WallSegment.h"
#include "map/WallTypes.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "support/WalledMap.h"

namespace {

// These are wall types for the WallSegment constructor. The two piece numbers below are what
// WalledMap is built from, a separate numbering in which the stone wall is 4 and not 1.
constexpr std::int32_t kStone = 1, kBrick = 3, kBocage = 6;
constexpr std::int32_t kStraight = 1;
constexpr std::int32_t kStoneWallPiece = 4, kHedgePiece = 5;

// A straight piece along x centred at (50, 50), 0.6 m thick for stone.
WallSegment Piece(std::int32_t type, float x = 50.0f) {
    return WallSegment(0, 0, type, kStraight, false, 0, Vector3(x, 50.0f, 0.0f), nullptr);
}

// Northward through the piece at half a metre up.
const Segment kThrough(Vector3(50.0f, 45.0f, 0.5f), Vector3(0.0f, 10.0f, 0.0f));

// A projectile with settable properties. The answer to Penetration is fixed by the test, which
// makes the wall's own stopping threshold the only thing that varies.
struct TestRound final : WallProjectile {
    Vector3 velocity{0.0f, 800.0f, 0.0f};
    float mass = 0.004f;
    float filler = 0.0f;
    std::int32_t group = 3;
    float penetration = 100.0f;
    // Mutable because Penetration is const yet has to record its arguments; -1 means it has not
    // been asked.
    mutable float obliquity = -1.0f;
    mutable float thickness = -1.0f;
    mutable std::int32_t armour = -1;

    Vector3 Velocity() const override { return velocity; }
    float Mass() const override { return mass; }
    float FillerMass() const override { return filler; }
    std::int32_t WarheadGroup() const override { return group; }
    float Penetration(float o, float mm, std::int32_t kind) const override {
        obliquity = o;
        thickness = mm;
        armour = kind;
        return penetration;
    }
};

// Stands in for the effects side: it answers each blast with a preset overpressure and records
// what it was asked and which puffs were raised. It is registered only for its own lifetime, so
// two must not overlap.
struct TestEffects final : BuildingDamageHooks {
    TestEffects() { SetBuildingDamageHooks(this); }
    ~TestEffects() { SetBuildingDamageHooks(nullptr); }
    float BlastOverpressure(float charge, float range, float minimumRange) override {
        charges.push_back(charge);
        ranges.push_back(range);
        minimum = minimumRange;
        return overpressure;
    }
    void SpawnSmoke(const SmokePuff& d) override { dust.push_back(d); }

    float overpressure = 0.0f;
    float minimum = 0.0f;
    std::vector<float> charges;
    std::vector<float> ranges;
    std::vector<SmokePuff> dust;
};

class WallDamage : public ::testing::Test {
protected:
    // Hits, blast factors and dust draw on the shared random generator; resetting it makes each
    // test repeatable whatever ran before.
    void SetUp() override { ResetRandom(); }
    void TearDown() override {
        ResetRandom();
        ResetWallBatches();
    }
    TestEffects effects;
};

// ---- projectiles ----

TEST_F(WallDamage, ARifleRoundIsAlwaysCaughtByStoneAndStoppedByThreeTenthsOfItsThickness) {
    struct Case {
        float penetration;
        bool stopped;
    };
    // The stone piece is 600 mm thick and three tenths of that is 180 mm, so the cases 179 and 181
    // sit on either side of the limit.
    for (const Case c : {Case{150.0f, true}, Case{179.0f, true}, Case{181.0f, false}, Case{400.0f, false}}) {
        TestRound round;
        round.penetration = c.penetration;
        // Repeated because the effect code varies from shot to shot, while catching and stopping
        // must not.
        for (int shot = 0; shot < 40; ++shot) {
            WallSegment wall = Piece(kStone);
            Vector3 hit, deflection;
            std::int32_t sound = -1;
            // Starts at the wrong answer, so the test fails if the call leaves it unwritten.
            bool stopped = !c.stopped;
            ASSERT_TRUE(wall.ProjectileHit(kThrough, &hit, &sound, round, &stopped, &deflection));
            EXPECT_EQ(stopped, c.stopped) << c.penetration;
            // The hit is on the southern face, half the 0.6 m thickness before the centre line at
            // y = 50.
            EXPECT_NEAR(hit.y, 49.7f, 1e-3f);
            EXPECT_FLOAT_EQ(round.thickness, 600.0f);
            EXPECT_EQ(round.armour, 2);
            // Without neighbours the face is the reversed flight turned by
            // a quarter of pi.
            EXPECT_NEAR(round.obliquity, kPi / 4.0f, 1e-3f);
            EXPECT_NEAR(deflection.Length(), 1.0f, 1e-5f);
            EXPECT_NEAR(deflection.y, -std::cos(kPi / 4.0f), 1e-3f);
            // One of the four effect codes of the rubble ground (type 16).
            EXPECT_TRUE(sound == 93 || sound == 95) << sound;
        }
    }
}

TEST_F(WallDamage, TheFaceOfAPieceWithNeighboursIsTheNormalOfItsRun) {
    WallSegment west = Piece(kStone, 50.0f - 2.6667f);
    WallSegment wall = Piece(kStone);
    WallSegment east = Piece(kStone, 50.0f + 2.6667f);
    // The pieces are centred one piece length, 2.6667 m, apart, so their ends meet. The list
    // contains the piece itself, which must not become its own neighbour.
    wall.LinkNeighbours({&west, &wall, &east});
    // Without a link the face would be the turned one of the previous test, so this is made sure
    // of first.
    ASSERT_NE(wall.neighbours[0], nullptr);
    TestRound round;
    round.velocity = Vector3(0.0f, 800.0f, 0.0f);
    for (int shot = 0; shot < 20; ++shot) {
        Vector3 deflection;
        bool stopped = false;
        // The hit point and the sound may be null when the caller has no use for them.
        ASSERT_TRUE(wall.ProjectileHit(kThrough, nullptr, nullptr, round, &stopped, &deflection));
        // Only the axis matters here: the normal of a run along x points along y, with either sign
        // accepted.
        EXPECT_NEAR(std::fabs(deflection.y), 1.0f, 1e-4f);
        EXPECT_NEAR(deflection.z, 0.0f, 1e-6f);
        EXPECT_NEAR(round.obliquity, 0.0f, 1e-3f);  // square on, folded
    }
}

TEST_F(WallDamage, AnExplosiveShellIsCaughtByAHedgeAtNinetyFivePercentAndNeverStopped) {
    TestRound shell;
    shell.mass = 6.0f;
    shell.filler = 1.5f;
    shell.group = 0;
    shell.penetration = 0.0f;  // would be stopped if it counted
    WallSegment hedge = Piece(kBocage);
    int caught = 0;
    // At 4000 shots the standard deviation is about 0.0034 for a chance of 0.95 and 0.008 for 0.5,
    // so both tolerances below are nearly four deviations or more.
    constexpr int kShots = 4000;
    for (int shot = 0; shot < kShots; ++shot) {
        bool stopped = true;
        if (hedge.ProjectileHit(kThrough, nullptr, nullptr, shell, &stopped, nullptr)) {
            ++caught;
            EXPECT_FALSE(stopped);
        }
    }
    EXPECT_NEAR(double(caught) / kShots, 0.95, 0.015);
    // A heavy ball (class 2) against the hedge: 0.5.
    TestRound ball;
    ball.mass = 2.0f;
    caught = 0;
    for (int shot = 0; shot < kShots; ++shot) caught += hedge.ProjectileHit(kThrough, nullptr, nullptr, ball, nullptr, nullptr);
    EXPECT_NEAR(double(caught) / kShots, 0.5, 0.03);
}

TEST_F(WallDamage, AFallenPieceOrAMissedBoxCatchesNothing) {
    TestRound round;
    WallSegment wall = Piece(kStone);
    // At 1.5 m up the path goes over the piece that the path at 0.5 m runs into.
    const Segment over(Vector3(50.0f, 45.0f, 1.5f), Vector3(0.0f, 10.0f, 0.0f));
    for (int shot = 0; shot < 20; ++shot) EXPECT_FALSE(wall.ProjectileHit(over, nullptr, nullptr, round, nullptr, nullptr));
    // Sets the flag directly, so nothing but the flag can account for the miss.
    wall.destroyed = true;
    EXPECT_FALSE(wall.ProjectileHit(kThrough, nullptr, nullptr, round, nullptr, nullptr));
}

// ---- blasts ----

TEST_F(WallDamage, BlastsTooWeakToCountNeverAccumulate) {
    WallSegment wall = Piece(kStone);  // strength 500: 0.5 counts
    effects.overpressure = 0.03f;      // at most 0.39 a blast
    // Each blast adds at most 0.03 x 10 x 1.3 = 0.39. If these were summed, 2000 of them would
    // come to at least 460, so a damage of exactly zero shows each was dropped on its own.
    for (int blast = 0; blast < 2000; ++blast) wall.ApplyBlast(Vector3(50.0f, 53.0f, 0.5f), 0.2f, false);
    EXPECT_EQ(wall.damage, 0.0f);
    EXPECT_FALSE(wall.destroyed);
    EXPECT_FLOAT_EQ(effects.minimum, 3.1f);
    // The range is measured to the near face, not the centre: 53 - 50.3 = 2.7.
    EXPECT_NEAR(effects.ranges.front(), 2.7f, 1e-3f);
    EXPECT_FLOAT_EQ(effects.charges.front(), 0.2f);
}

TEST_F(WallDamage, ABrickWallAtTwoHundredFallsToABlastOfTwentyFiveOrMore) {
    struct Case {
        float overpressure;  // x 10 x a factor between 1 / 1.3 and 1.3
        bool falls;
    };
    // The cases hold for any random factor: 3.3 x 10 / 1.3 is still 25.4, above 25, and 1.8 x 10 x
    // 1.3 is only 23.4, below it.
    for (const Case c : {Case{3.3f, true}, Case{1.8f, false}}) {
        for (int trial = 0; trial < 20; ++trial) {
            WallSegment wall = Piece(kBrick);
            wall.damage = 200.0f;
            effects.overpressure = c.overpressure;
            wall.ApplyBlast(Vector3(50.0f, 52.0f, 0.5f), 1.0f, false);
            EXPECT_EQ(wall.destroyed, c.falls) << c.overpressure;
            // The bounds use 1.31 instead of 1.3 to leave room for float rounding at the ends of
            // the range.
            EXPECT_GT(wall.damage, 200.0f + c.overpressure * 10.0f / 1.31f);
            EXPECT_LT(wall.damage, 200.0f + c.overpressure * 10.0f * 1.31f);
        }
    }
    // Touching the wall counts a third more.
    WallSegment wall = Piece(kBrick);
    effects.overpressure = 1.0f;
    wall.ApplyBlast(Vector3(50.0f, 50.0f, 0.5f), 1.0f, false);
    EXPECT_GT(wall.damage, 13.3f / 1.31f);
}

TEST_F(WallDamage, AVehicleCrushesAPieceItTouches) {
    WallSegment near = Piece(kStone);
    near.ApplyBlast(Vector3(50.0f, 50.7f, 0.5f), 0.0f, true);  // 0.4 m off the face
    EXPECT_TRUE(near.destroyed);
    WallSegment far = Piece(kStone);
    // This one is 0.6 m off the face and out of reach: a vehicle either crushes a piece or leaves
    // it with no damage at all.
    far.ApplyBlast(Vector3(50.0f, 50.9f, 0.5f), 0.0f, true);
    EXPECT_FALSE(far.destroyed);
    EXPECT_EQ(far.damage, 0.0f);
    // Crushing never asks for a blast overpressure, so no charge was recorded.
    EXPECT_TRUE(effects.charges.empty());
}

// ---- falling ----

class FallingWalls : public WallDamage {
protected:
    FallingWalls() {
        // The desktop mode is filled in before the environment is created on top of the fake
        // backend.
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        SetTime(5000);
    }
    void SetTime(std::uint32_t ms) { environment->SetGameTime(ms); }
    // Declared before the environment, so it is destroyed after it.
    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
};

TEST_F(FallingWalls, AFallenWallStopsBlockingIsForgottenByItsNeighboursAndRaisesDustOnce) {
    WalledMap m({kStoneWallPiece});
    // Pins the clock after the map is built, so the fall is stamped with a known time.
    SetTime(5000);
    ASSERT_EQ(m.map.walls.size(), 3u);
    // The middle one of the three has a neighbour on either side, and both must let go of it.
    WallSegment& middle = *m.map.walls[1];
    ASSERT_TRUE(middle.blocksSight);
    middle.Destroy();
    EXPECT_TRUE(middle.destroyed);
    EXPECT_FALSE(middle.blocksSight);
    for (const WallSegment* other : {m.map.walls[0], m.map.walls[2]}) {
        EXPECT_NE(other->neighbours[0], &middle);
        EXPECT_NE(other->neighbours[1], &middle);
    }
    EXPECT_EQ(m.battle.losCache->wallsChangedAt, 5000);
    ASSERT_EQ(effects.dust.size(), 2u);
    for (const SmokePuff& d : effects.dust) {
        EXPECT_EQ(d.position, middle.position);
        EXPECT_TRUE(d.textureSlot == kSmokeDustSlot || d.textureSlot == kSmokeGraySlot);
        EXPECT_TRUE(d.seenByBoth);
        EXPECT_GE(d.lifeMs, 30000u);
        EXPECT_LT(d.lifeMs, 40000u);
        EXPECT_EQ(d.drift, 1);
        // The size is 7 times the 0.6 m thickness, varied by a factor of up to 1.2 either way:
        // about 3.5 to 5.04.
        EXPECT_GE(d.size, 7.0f * 0.6f / 1.2f - 1e-4f);
        EXPECT_LE(d.size, 7.0f * 0.6f * 1.2f + 1e-4f);
        EXPECT_LE(d.growth, 1.0f);
        EXPECT_LE(std::fabs(d.velocity.x), 0.4f);
        EXPECT_GE(d.velocity.z, 0.0f);
        EXPECT_LE(d.velocity.z, 0.12f);
    }
    EXPECT_EQ(effects.dust[0].velocity, effects.dust[1].velocity);
    // Moving the clock on makes a repeated fall visible: a second run of its effects would stamp
    // the cache with 6000 and add more dust.
    SetTime(6000);
    middle.Destroy();
    EXPECT_EQ(effects.dust.size(), 2u);
    EXPECT_EQ(m.battle.losCache->wallsChangedAt, 5000);
}

TEST_F(FallingWalls, AFallenHedgeRaisesNoDust) {
    WalledMap m({kHedgePiece});
    ASSERT_FALSE(m.map.walls.empty());
    m.map.walls[0]->Destroy();
    EXPECT_TRUE(m.map.walls[0]->destroyed);
    EXPECT_TRUE(effects.dust.empty());
}

TEST_F(FallingWalls, AFallenWallChangesACachedSightAnswerAlsoWhenItFallsByAnAppliedState) {
    const Vector3 west{1.0f, 4.0f, 0.0f}, east{8.0f, 4.0f, 0.0f};
    for (const bool applied : {false, true}) {
        SCOPED_TRACE(applied ? "applied state" : "destroyed");
        WalledMap m({kStoneWallPiece});
        SetTime(5000);
        // This first question also puts the blocked answer in the cache, which the fall then has
        // to override.
        ASSERT_EQ(m.battle.losCache->VisibleFraction(west, 0, east, 0, false, 0), 0.0f);
        // The walls change at a later time than the cached answer was made.
        SetTime(5100);
        for (WallSegment* w : m.map.walls) {
            if (applied) {
                w->ApplyWallState(true);
            } else {
                w->Destroy();
            }
        }
        EXPECT_GT(m.battle.losCache->VisibleFraction(west, 0, east, 0, false, 0), 0.0f);
        if (applied) {
            // Standing again: sight blocked again, the pieces block sight.
            SetTime(5200);
            for (WallSegment* w : m.map.walls) w->ApplyWallState(false);
            EXPECT_TRUE(m.map.walls[0]->blocksSight);
            EXPECT_EQ(m.battle.losCache->VisibleFraction(west, 0, east, 0, false, 0), 0.0f);
        }
    }
}

TEST_F(FallingWalls, AFallenWallLaysRubbleThatOpensAGridRouteThroughItsCells) {
    WalledMap m({kStoneWallPiece});
    SetTime(5000);
    // The wall stands on wall ground (dear on foot, closed to vehicles).
    for (std::int32_t y = 0; y < 9; ++y) {
        for (std::int32_t x = 3; x <= 5; ++x) m.map.CellAt(x, y)->terrain = 11;
    }
    // The route's cost, or no cost at all without a route.
    const auto cost = [&m](std::int32_t movementClass) {
        std::int32_t c = 0;
        // Start and goal pack x above bit 15 and y below it: from cell (1, 4) to (7, 4), straight
        // across the wall's columns 3 to 5.
        const std::int32_t found = m.map.StartGridRoute((1 << 15) | 4, (7 << 15) | 4, nullptr, false, -1.0f, -1.0f,
                                                        nullptr, 0.0f, false, &c, nullptr, nullptr, movementClass, 0,
                                                        nullptr);
        // A result other than 2 counts as no route and gives the largest 32-bit value, so the
        // comparison below also works if the standing wall lets no route through.
        return found == 2 ? c : 2147483647;
    };
    const std::int32_t before = cost(0);
    for (WallSegment* w : m.map.walls) w->Destroy();
    // Type 16 is the rubble ground, which must replace the wall ground laid above for the route to
    // become cheaper.
    EXPECT_EQ(m.map.CellAt(4, 4)->terrain, 16);
    EXPECT_LT(cost(0), before);
}

}  // namespace

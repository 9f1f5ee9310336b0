// Projectiles: the tracer width, what a new projectile holds, and the launch
// from a weapon's shot on a small map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/IdRegistry.h"
#include "combat/PenetrationModel.h"
#include "combat/Projectile.h"
#include "combat/ProjectileLaunch.h"
#include "map/BattleMap.h"
#include "model/ModelNode.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "vehicle/AmmoTypes.h"
#include "support/FakeClock.h"
#include "support/TestWeapon.h"
#include "vehicle/Weapon.h"

namespace {

// Checks a round from its streak's size to the plate it strikes. TracerWidth is tried alone first:
// it returns a width and also writes a start point and a tail. The fixture then supplies a map, a
// weapon and a clock at 4000 ms, and the launch tests fill a ProjectileLaunch, hand it to a
// Projectile and read back what was derived. The flight and penetration tests skip the launch and
// set velocity, times or positions by hand, so their expected numbers follow from a few plain
// inputs.
TEST(TracerWidth, FollowsTheCalibreAndNarrowsBelow500MetresASecond) {
    const float rifle = std::pow(7.62f, 0.6763f) * 0.02f;
    struct Case {
        float speed;
        float calibre;
        float width;
    };
    // Below 500 m/s the width falls in a straight line to a fifth: the factor is 0.2 + 0.8 * speed
    // / 500, so 250 m/s gives 0.6 and a standing round 0.2. At 500 and above it stays 1. A calibre
    // of zero gives no width at any speed.
    const Case cases[] = {
        {850.0f, 7.62f, rifle},  // about 0.0790 m
        {500.0f, 7.62f, rifle},
        {250.0f, 7.62f, rifle * 0.6f},
        {0.0f, 7.62f, rifle * 0.2f},
        {850.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Both are outputs as well: the call moves the point and fills the tail, so each case
        // starts with fresh ones.
        Vector3 point(1.0f, 2.0f, 3.0f);
        Vector3 tail;
        EXPECT_NEAR(TracerWidth(false, Vector3(c.speed, 0.0f, 0.0f), c.calibre, point, tail), c.width, 1e-6f)
            << c.speed << " m/s, " << c.calibre << " mm";
    }
    EXPECT_NEAR(rifle, 0.0790f, 5e-5f);
}

// The streak lies along the unit velocity, here (0, 0.6, 0.8), so a millimetre adds 0.0006 to y
// and 0.0008 to z. The flag picks which end moves: without a model the point goes ahead and the
// tail takes the old point; with one the point stays and the tail drops back.
TEST(TracerWidth, ATracerStartsAMillimetreAheadAndAModelOnItsPoint) {
    const Vector3 velocity(0.0f, 300.0f, 400.0f);  // 500 m/s
    const Vector3 start(10.0f, 20.0f, 5.0f);
    Vector3 point = start;
    Vector3 tail;
    TracerWidth(false, velocity, 5.56f, point, tail);
    EXPECT_EQ(tail, start);
    EXPECT_NEAR(point.y, 20.0006f, 1e-6f);
    EXPECT_NEAR(point.z, 5.0008f, 1e-6f);

    // The first call moved the point, so it is put back before the other flag is tried.
    point = start;
    TracerWidth(true, velocity, 5.56f, point, tail);
    EXPECT_EQ(point, start);
    EXPECT_NEAR(tail.y, 19.9994f, 1e-6f);
    EXPECT_NEAR(tail.z, 4.9992f, 1e-6f);

    // Standing still it stays where it is.
    point = start;
    // A zero velocity has no unit vector; neither end may move or turn into NaN.
    TracerWidth(false, Vector3(0.0f, 0.0f, 0.0f), 5.56f, point, tail);
    EXPECT_EQ(point, start);
    EXPECT_EQ(tail, start);
}

// Shared ground for the projectile tests. The registries, the random generator and gBattleMap are
// global, so they are reset on both sides of a test; otherwise ids and draws would depend on which
// test ran before.
struct ProjectileTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    // 2 x 2 blocks: 32 m square, its tile locations made.
    BattleMap map{2, 2, nullptr};
    TestWeapon weapon;

    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        // Without the tile locations a launch would have no target location to find.
        map.BuildTileLocations({});
        gBattleMap = &map;
        weapon.speed = 300.0f;
        weapon.defaultCalibreMm = 12.7f;
        environment.SetGameTime(4000);
    }
    void TearDown() override {
        // The map is a member of the fixture and dies after TearDown, so the global pointer is
        // dropped while it still lives.
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
};

// Each uniform costs two draws, so three components make six. The first uniform goes to z and the
// last to x, and 1.8 u - 0.9 spreads u from [0, 1) over [-0.9, 0.9). Changing the order or number
// of draws would shift every later result from the same seed.
TEST_F(ProjectileTest, ANewProjectileIsRegisteredWithItsWobbleFromSixDraws) {
    SeedRandom(77);
    const float u1 = RandomUniform();
    const float u2 = RandomUniform();
    const float u3 = RandomUniform();
    SeedRandom(77);
    auto first = std::make_unique<Projectile>();
    // Taken before the second projectile is made, as that one draws from the generator too.
    const std::uint32_t after = RandomState();
    auto second = std::make_unique<Projectile>();

    EXPECT_EQ(first->Id(), 1);
    EXPECT_EQ(second->Id(), 2);
    EXPECT_EQ(gProjectileRegistry.Find(1), first.get());
    EXPECT_EQ(first->aimWobble, Vector3(1.8f * u3 - 0.9f, 1.8f * u2 - 0.9f, 1.8f * u1 - 0.9f));
    SeedRandom(77);
    for (int i = 0; i < 6; ++i) RandomDraw();
    EXPECT_EQ(after, RandomState()) << "exactly six draws";
    for (const float w : {first->aimWobble.x, first->aimWobble.y, first->aimWobble.z}) {
        EXPECT_GE(w, -0.9f);
        EXPECT_LT(w, 0.9f);
    }
    EXPECT_EQ(first->Kind(), 2);
    EXPECT_FLOAT_EQ(first->halfWidth, 0.0234f);
    EXPECT_FLOAT_EQ(first->streakTime, 1.0f / 70.0f);
    EXPECT_EQ(first->state, Projectile::kFlying);
    EXPECT_FALSE(first->finished);

    // Destruction takes the projectile out of the registry; the second one stays as the single
    // entry.
    first.reset();
    EXPECT_EQ(gProjectileRegistry.Find(1), nullptr);
    EXPECT_EQ(gProjectileRegistry.Size(), 1u);
}

// The heading is made unit length before the muzzle speed is applied. The target is (24, 7, 0)
// away, length 25, so the speed splits into 288 and 84 m/s. The shot's own direction wins over the
// target point, and its length of 2 must not double the speed.
TEST_F(ProjectileTest, ALaunchSendsTheRoundAlongTheShotAtTheMuzzleSpeed) {
    const Vector3 up(0.0f, 0.0f, 2.0f);
    struct Case {
        const char* what;
        Vector3 origin;
        Vector3 target;
        const Vector3* direction;
        Vector3 launchedFrom;
        Vector3 heading;  // unit
    };
    // An origin off the map is pulled to a millimetre inside its edge, -5 to 0.001 and 40 to
    // 31.999, and the heading is taken from there. That is why the last case flies straight along
    // -y; measured from the raw origin it would slant in x.
    const Case cases[] = {
        {"toward the target point", {4.0f, 4.0f, 1.0f}, {28.0f, 11.0f, 1.0f}, nullptr, {4.0f, 4.0f, 1.0f},
         {24.0f / 25.0f, 7.0f / 25.0f, 0.0f}},
        {"along its own direction", {4.0f, 4.0f, 1.0f}, {28.0f, 11.0f, 1.0f}, &up, {4.0f, 4.0f, 1.0f},
         {0.0f, 0.0f, 1.0f}},
        {"from outside the map", {-5.0f, 40.0f, 3.0f}, {0.001f, 10.0f, 3.0f}, nullptr, {0.001f, 31.999f, 3.0f},
         {0.0f, -1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Projectile projectile;
        ProjectileLaunch shot;
        shot.origin = c.origin;
        shot.targetPoint = c.target;
        shot.aimPoint = c.target;
        shot.direction = c.direction;
        shot.weapon = &weapon;
        shot.ammunition = 18;  // the 12.7 mm round
        projectile.LaunchFromWeapon(shot);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(projectile.origin, c.launchedFrom);
        EXPECT_NEAR(projectile.velocity.x, c.heading.x * 300.0f, 1e-3f);
        EXPECT_NEAR(projectile.velocity.y, c.heading.y * 300.0f, 1e-3f);
        EXPECT_NEAR(projectile.velocity.z, c.heading.z * 300.0f, 1e-3f);
        // A tracer starts 1 mm ahead with its tail on the origin.
        EXPECT_NEAR((projectile.position - c.launchedFrom).Length(), 0.001f, 1e-5f);
        EXPECT_NEAR((projectile.StreakTail() - c.launchedFrom).Length(), 0.0f, 1e-4f);
        Vector3 point = c.launchedFrom;
        Vector3 tail;
        // At 300 m/s the narrowing factor is 0.68, so a 12.7 mm round is about 0.076 m wide and
        // keeps half of that.
        EXPECT_FLOAT_EQ(projectile.halfWidth, 0.5f * TracerWidth(false, projectile.velocity, 12.7f, point, tail));
        EXPECT_EQ(projectile.previousPosition, projectile.position);
        EXPECT_EQ(projectile.createdTime, 4000);
        EXPECT_EQ(projectile.ammunition, 18);
        EXPECT_EQ(projectile.state, Projectile::kFlying);
        EXPECT_FALSE(projectile.finished);
        EXPECT_FALSE(projectile.inert);
    }
}

TEST_F(ProjectileTest, ALaunchNotesTheTargetLocationAndTheMortarFlags) {
    Projectile projectile;
    ProjectileLaunch shot;
    shot.origin = Vector3(4.0f, 4.0f, 1.0f);
    shot.targetPoint = Vector3(20.0f, 12.0f, 0.0f);  // tile (2, 1)
    shot.weapon = &weapon;
    MapLocation* from = &map.locationGrid.locations[0];
    shot.shooterLocation = from;
    weapon.family = CrewWeapon::kMortar;
    projectile.LaunchFromWeapon(shot);
    ASSERT_NE(projectile.targetLocation, nullptr);
    // Locations are numbered row by row, so tile (2, 1) lies one full row plus two further on.
    EXPECT_EQ(projectile.targetLocation->index, 2u + 1u * static_cast<std::uint32_t>(map.locationGrid.tilesPerRow));
    EXPECT_EQ(projectile.shooterLocation, from);
    EXPECT_TRUE(projectile.mortarRound);

    Projectile rifleRound;
    // The shot holds a pointer to the weapon, so changing the family here changes what the next
    // launch reads; the first round has been checked by then.
    weapon.family = CrewWeapon::kGun;
    rifleRound.LaunchFromWeapon(shot);
    EXPECT_FALSE(rifleRound.mortarRound);
}

// Both ways of starting a round must take the same facts from the ammunition table. A negative row
// falls back to row 0, and its calibre is then 0, not the weapon's default of 12.7.
TEST_F(ProjectileTest, ALaunchTakesTheCalibreAndFlightFactsOfItsAmmunitionRow) {
    struct Case {
        std::int32_t row;
        float calibreMm;
        std::uint32_t gravityFreeMs;  // of the row's round class
        bool guided;
        bool homing;
    };
    const Case cases[] = {
        {18, 12.7f, 0, false, false},    // a bullet: no round class
        {235, 127.0f, 30, false, false},  // class 13: 30 ms before gravity acts
        {237, 125.0f, 0, true, false},    // class 5: wire-guided
        {263, 149.0f, 99999, false, true},  // class 4: homes without gravity
        {-4, 0.0f, 0, false, false},     // no row: row 0's nothing
    };
    for (const Case& c : cases) {
        ProjectileLaunch shot;
        shot.origin = Vector3(4.0f, 4.0f, 1.0f);
        shot.targetPoint = Vector3(28.0f, 4.0f, 1.0f);
        shot.weapon = &weapon;
        shot.ammunition = c.row;
        Projectile launched;
        launched.LaunchFromWeapon(shot);
        Projectile fired;
        fired.FireAt(c.row, shot.origin, Vector3(100.0f, 0.0f, 0.0f), 0.0f, 0.0f, nullptr, false);
        for (const Projectile* round : {&launched, &fired}) {
            SCOPED_TRACE(c.row);
            EXPECT_FLOAT_EQ(round->calibreMm, c.calibreMm);
            EXPECT_EQ(round->gravityFreeMs, c.gravityFreeMs);
            EXPECT_EQ(round->guided, c.guided);
            EXPECT_EQ(round->homing, c.homing);
        }
    }
}

// With the target on the origin and no direction of its own, the shot has a zero vector to
// normalise. Dividing by that length would put NaN in the position and width, hence the finite
// checks.
TEST_F(ProjectileTest, AShotWithoutADirectionIsSpentAtOnce) {
    Projectile projectile;
    ProjectileLaunch shot;
    shot.origin = Vector3(4.0f, 4.0f, 1.0f);
    shot.targetPoint = shot.origin;
    shot.weapon = &weapon;
    projectile.LaunchFromWeapon(shot);
    EXPECT_TRUE(projectile.finished);
    EXPECT_EQ(projectile.state, Projectile::kSpent);
    EXPECT_EQ(projectile.velocity, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(projectile.position.x));
    EXPECT_TRUE(std::isfinite(projectile.halfWidth));
}

TEST_F(ProjectileTest, TheProjectileOwnsTheRoundsModel) {
    int deletions = 0;
    struct CountedModel : ModelNode {
        explicit CountedModel(int& n) : n_(n) {}
        ~CountedModel() override { ++n_; }
        int& n_;
    };
    {
        Projectile projectile;
        ProjectileLaunch shot;
        shot.origin = Vector3(4.0f, 4.0f, 1.0f);
        shot.targetPoint = Vector3(14.0f, 4.0f, 1.0f);
        shot.weapon = &weapon;
        // Ownership passes through the shot to the projectile. The shot is destroyed first, being
        // declared later, so a count of 1 at the end also shows that it doesn't delete the model
        // as well.
        shot.model = new CountedModel(deletions);
        projectile.LaunchFromWeapon(shot);
        // A round with a model stays on its origin, the tail 1 mm behind.
        EXPECT_EQ(projectile.position, shot.origin);
        EXPECT_NEAR(projectile.StreakTail().x, 3.999f, 1e-4f);
        EXPECT_EQ(deletions, 0);
    }
    EXPECT_EQ(deletions, 1);
}

}  // namespace

namespace {

// Gravity acts for the part of the step that lies after both the launch and the gravity-free time,
// at 9.8 m/s². With 30 ms free and an age of 40, 10 ms count: 0.098 m/s. An age still inside the
// free time must count as zero, not as negative time.
TEST_F(ProjectileTest, TheFlightStepPullsTheRoundDownOnceItsGravityFreeTimeIsOver) {
    struct Case {
        std::uint32_t gravityFreeMs;
        std::int32_t age;   // ms since the launch at the step's time
        float climbLost;    // m/s over a 50 ms step
    };
    const Case cases[] = {
        {0, 0, 0.0f},       // the launch's own step: no time flown yet
        {0, 25, 0.245f},    // the 25 ms since the launch
        {0, 500, 0.49f},
        {30, 0, 0.0f},      // still inside its gravity-free time
        {30, 40, 0.098f},   // the last 10 ms of the step
        {99999, 5000, 0.0f},
    };
    for (const Case& c : cases) {
        Projectile round;
        round.velocity = Vector3(100.0f, 0.0f, 5.0f);
        round.gravityFreeMs = c.gravityFreeMs;
        // The fixture's clock stands at 4000 ms, so this gives the round the wanted age.
        round.createdTime = 4000 - c.age;
        EXPECT_TRUE(round.StepMotion(50)) << "the motion pass moves it";
        EXPECT_NEAR(round.velocity.z, 5.0f - c.climbLost, 1e-4f) << c.gravityFreeMs << " " << c.age;
        EXPECT_EQ(round.velocity.x, 100.0f);
    }
}

TEST_F(ProjectileTest, TheNoseTurnsTowardTheVelocityByAtMostFourTenthsOfADegreeAMetre) {
    Projectile round;
    round.orientation = Quaternion::Identity();
    // 100 m/s straight up over 50 ms: 5 m flown, so 2 degrees of the 90.
    round.velocity = Vector3(0.0f, 0.0f, 100.0f);
    round.TurnTowardVelocity(50);
    Vector3 nose(1.0f, 0.0f, 0.0f);
    nose.Rotate(round.orientation);
    // The nose is the model's +x axis, so after rotation its z is the sine of the climb. The clamp
    // keeps rounding from pushing asin out of its domain.
    EXPECT_NEAR(std::asin(std::clamp(nose.z, -1.0f, 1.0f)), 2.0f * 3.14159265f / 180.0f, 1e-3f);
    // A small turn is made whole.
    round.orientation = Quaternion::Identity();
    // About 0.57 degrees off, under the 2 degrees that 5 m of flight allow.
    round.velocity = Vector3(100.0f, 0.0f, 1.0f);
    round.TurnTowardVelocity(50);
    nose = Vector3(1.0f, 0.0f, 0.0f);
    nose.Rotate(round.orientation);
    EXPECT_NEAR(nose.z, 0.01f, 1e-3f);
}

TEST_F(ProjectileTest, ItsPenetrationIsTheModelsAtItsSpeedRangeAndInertFlag) {
    Projectile round;
    round.origin = Vector3(1.0f, 2.0f, 3.0f);
    round.position = Vector3(31.0f, 42.0f, 3.0f);  // 50 m flown
    round.velocity = Vector3(0.0f, -600.0f, 800.0f);
    struct Case {
        std::int32_t row;
        bool inert;
    };
    // A kinetic tank round (its speed counts), a shaped charge (inert: 0),
    // a bullet, and no round at all.
    const Case cases[] = {{156, false}, {212, false}, {212, true}, {9, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        round.ammunition = c.row;
        round.inert = c.inert;
        // The round must derive the last figures itself: 1000 m/s from (-600, 800) and 50 m from
        // (30, 40) between origin and position.
        const float expected = ComputePenetration(false, 0.3f, 40.0f, 8, 350, kAmmoTypes[c.row], 1000.0f, 50.0f, c.inert);
        EXPECT_FLOAT_EQ(round.Penetration(false, 0.3f, 40.0f, 8, 350), expected);
    }
    // The loop ended on row 0, so the tank round is put back. Only the speed changes between the
    // next two readings; the range stays 50 m.
    round.ammunition = 156;
    round.inert = false;
    const float fast = round.Penetration(false, 0.0f, 40.0f, 7, 300);
    round.velocity = Vector3(500.0f, 0.0f, 0.0f);
    EXPECT_LT(round.Penetration(false, 0.0f, 40.0f, 7, 300), fast);
    EXPECT_EQ(round.Penetration(false, 0.3f, 0.0f, 8, 350), round.Penetration(false, 0.3f, 0.1f, 8, 350))
        << "a plate thinner than 0.1 mm counts as 0.1 mm";
}

}  // namespace

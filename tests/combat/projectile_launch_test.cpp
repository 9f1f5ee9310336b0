// The launch of a round: from a weapon's shot (the air-burst fuse by the
// time of flight, the shooter's wind error, the arming distance, the draws
// each step makes, the real rifle's and machine gun's rounds on their
// curves) and from the timed launch queue (its origin kept off the map, its
// spread).
#include "combat/ProjectileLaunch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/GameTimer.h"
#include "combat/FiringCurve.h"
#include "combat/Projectile.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FlatMap.h"
#include "support/TestWeapon.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/WarheadTypes.h"

namespace {

constexpr std::int32_t kBullet = 18;      // 12.7 mm, no filler
constexpr std::int32_t kShell = 46;       // 164 mm, with a filler
constexpr std::int32_t kAirBurst = 189;   // 155 mm air-burst shell
constexpr float kFlightSpeed = 100.0f;    // so a round flies 1 s per 100 m

// The angle (radians) from a to b about the vertical, counter-clockwise.
float TurnBetween(const Vector3& a, const Vector3& b) {
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

// The angle (radians) between a and b, good for small angles too.
float AngleBetween(const Vector3& a, const Vector3& b) { return std::atan2(a.Cross(b).Length(), a.Dot(b)); }

// A battle on a flat 64 m map; a weapon of the test's own whose rounds fly
// straight at 100 m/s (their time of flight is 10 ms per metre) and leave at
// 300 m/s.
struct ProjectileLaunchTest : BattleTest {
    BattleMap map{4, 4, nullptr};
    FlatFireCurve curve{300.0f, kFlightSpeed, true};
    DirectFireCurve unsolvable;  // no trajectories: no solution anywhere
    TestWeapon weapon;
    Soldier* shooter = nullptr;
    std::vector<std::unique_ptr<Projectile>> rounds;

    void SetUp() override {
        BattleTest::SetUp();
        PrepareFlatMap(map);
        battle->map = &map;
        weapon.speed = 300.0f;
        weapon.curve = &curve;
        shooter = AddActiveSoldier(0, Vector3{10.0f, 32.0f, 0.0f});
        environment.SetGameTime(5000);
    }
    void TearDown() override {
        rounds.clear();
        battle->map = nullptr;
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // A shot of the row from (10, 32, 1) along +x at an aim point reach
    // metres away.
    ProjectileLaunch Shot(std::int32_t row, float reach) {
        ProjectileLaunch shot;
        shot.owner = shooter;
        shot.origin = Vector3{10.0f, 32.0f, 1.0f};
        shot.aimPoint = shot.origin + Vector3{reach, 0.0f, 0.0f};
        shot.targetPoint = shot.aimPoint;
        shot.weapon = &weapon;
        shot.ammunition = row;
        return shot;
    }
    Projectile& Launch(const ProjectileLaunch& shot) {
        rounds.push_back(std::make_unique<Projectile>());
        rounds.back()->LaunchFromWeapon(shot);
        return *rounds.back();
    }
    // Draws of the generator one uniform value takes, and Vector3::Deviate.
    static std::uint64_t DrawsOf(void (*make)()) {
        SeedRandom(1);
        const std::uint32_t start = RandomState();
        make();
        const std::uint32_t end = RandomState();
        for (std::uint64_t n = 0; n < 16; ++n) {
            SeedRandom(1);
            SkipRandomDraws(n);
            if (RandomState() == end) return n;
        }
        return start == end ? 0 : 99;
    }
};

TEST_F(ProjectileLaunchTest, AnAirBurstRoundsFuseFallsWithin20MsOfItsFlightAndNeverBefore50OrItsFlight) {
    ASSERT_EQ(WarheadTypeAt(AmmoTypeAt(kAirBurst).warhead).WarheadClass(), 12);
    struct Case {
        float reach;  // m: 10 ms of flight each
        std::uint32_t least;
        std::uint32_t most;
    };
    const Case cases[] = {
        {100.0f, 980, 1020},  // T = 1000
        {3.0f, 30, 50},       // T = 30: never before its flight
        {6.0f, 50, 80},       // T = 60: never before 50 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reach);
        std::uint32_t lowest = 0xFFFFFFFF, highest = 0;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            SeedRandom(seed);
            const Projectile& round = Launch(Shot(kAirBurst, c.reach));
            ASSERT_NE(round.fuseTime, 0u);
            const std::uint32_t fuse = round.fuseTime - GameTimeNow();
            lowest = std::min(lowest, fuse);
            highest = std::max(highest, fuse);
        }
        EXPECT_GE(lowest, c.least);
        EXPECT_LE(highest, c.most);
        EXPECT_GT(highest, lowest) << "drawn";
    }
    // Other warheads, and an air burst without a solution (its time of
    // flight 0), set no fuse.
    EXPECT_EQ(Launch(Shot(kShell, 100.0f)).fuseTime, 0u);
    weapon.curve = &unsolvable;
    EXPECT_EQ(Launch(Shot(kAirBurst, 100.0f)).fuseTime, 0u);
}

TEST_F(ProjectileLaunchTest, OnlyALaunchersRoundsTakeAWindErrorMostWithTheWindAcrossAndLessForVeterans) {
    shooter->experience = 2;  // the wind-error factor 1
    struct Case {
        const char* what;
        float base;          // the weapon's wind-error coefficient
        float strength;      // the wind, m/s
        float windHeading;   // where the wind blows to
        bool solvable;
        bool turned;
    };
    const float across = 1.5707964f;
    const Case cases[] = {
        {"a gun", 0.0f, 10.0f, across, true, false},
        {"calm air", 0.02f, 0.0f, across, true, false},
        {"the wind behind the shot", 0.02f, 10.0f, 0.0f, true, false},
        {"the wind against it", 0.02f, 10.0f, 3.1415927f, true, false},
        {"no solution: no time of flight", 0.02f, 10.0f, across, false, false},
        {"the wind across", 0.02f, 10.0f, across, true, true},
        {"a rocket, the wind across", -0.02f, 10.0f, across, true, true},
    };
    const Vector3 along(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weapon.dispersionBase = c.base;
        weapon.curve = c.solvable ? static_cast<const FiringCurve*>(&curve) : &unsolvable;
        battle->wind.strength = c.strength;
        battle->wind.directionX = std::cos(c.windHeading);
        battle->wind.directionY = std::sin(c.windHeading);
        bool turned = false;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SeedRandom(seed);
            const float turn = TurnBetween(along, Launch(Shot(kBullet, 100.0f)).velocity);
            // At most 1.3 x the full error: T 1 s x |c| x W x 1.0 (experience 2).
            EXPECT_LE(std::fabs(turn), 1.3f * 1.0f * 0.02f * 10.0f * 1.0f + 1e-5f);
            if (std::fabs(turn) > 1e-5f) turned = true;
        }
        EXPECT_EQ(turned, c.turned);
    }

    // The same draws with the wind across and at 45 degrees, and for the
    // greenest shooter and the most experienced one.
    weapon.dispersionBase = 0.02f;
    weapon.curve = &curve;
    const auto turnFor = [&](float windHeading, std::int32_t experience) {
        battle->wind.directionX = std::cos(windHeading);
        battle->wind.directionY = std::sin(windHeading);
        shooter->experience = experience;
        SeedRandom(9);
        return TurnBetween(along, Launch(Shot(kBullet, 100.0f)).velocity);
    };
    EXPECT_GT(std::fabs(turnFor(across, 2)), std::fabs(turnFor(across / 2.0f, 2)));
    EXPECT_NEAR(turnFor(across, 0) / turnFor(across, 5), 6.0f, 1e-3f) << "3.0 against 0.5";
}

TEST_F(ProjectileLaunchTest, TheArmingDistanceIsTheFillersLimitOrFourTenthsOfTheWayToTheTarget) {
    Soldier* enemy = AddActiveSoldier(1, Vector3{10.0f, 32.0f, 0.0f});
    struct Case {
        const char* what;
        std::int32_t row;
        float distance;  // to the target soldier; 0: no target
        float arming;
    };
    const Case cases[] = {
        {"an explosive round at a soldier 200 m away", kShell, 200.0f, 40.0f},
        {"at 50 m", kShell, 50.0f, 20.0f},
        {"at nothing in particular", kShell, 0.0f, 40.0f},
        {"a bullet at 200 m", kBullet, 200.0f, 10.0f},
        {"a bullet at 20 m", kBullet, 20.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectileLaunch shot = Shot(c.row, 30.0f);
        shot.origin.z = 0.0f;
        if (c.distance > 0.0f) {
            enemy->position = shot.origin + Vector3{0.0f, c.distance, 0.0f};
            shot.target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
        }
        EXPECT_NEAR(Launch(shot).armingDistance, c.arming, 1e-4f);
    }
}

TEST_F(ProjectileLaunchTest, EachStepDrawsOnlyWhenItIsReached) {
    const std::uint64_t uniform = DrawsOf([] { RandomUniform(); });
    const std::uint64_t deviate = DrawsOf([] {
        Vector3 v(1.0f, 0.0f, 0.0f);
        v.Deviate(0.01f);
    });
    battle->wind.strength = 10.0f;
    battle->wind.directionX = 0.0f;
    battle->wind.directionY = 1.0f;
    struct Case {
        const char* what;
        std::int32_t row;
        float base;
        float jitter;
        bool solvable;
        std::uint64_t draws;
    };
    const Case cases[] = {
        {"a rifle's bullet: the dispersion only", kBullet, 0.0f, 0.0f, true, uniform + deviate},
        {"an air burst from a launcher with jitter: all", kAirBurst, 0.02f, 0.01f, true,
         uniform + 2 * uniform + uniform + deviate + 2 * uniform},
        {"the same without a solution: no fuse, no wind error", kAirBurst, 0.02f, 0.01f, false,
         uniform + deviate + 2 * uniform},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weapon.dispersionBase = c.base;
        weapon.curve = c.solvable ? static_cast<const FiringCurve*>(&curve) : &unsolvable;
        rounds.push_back(std::make_unique<Projectile>());  // its wobble drawn first
        ProjectileLaunch shot = Shot(c.row, 100.0f);
        shot.jitter = c.jitter;
        SeedRandom(5);
        rounds.back()->LaunchFromWeapon(shot);
        const std::uint32_t after = RandomState();
        SeedRandom(5);
        SkipRandomDraws(c.draws);
        EXPECT_EQ(after, RandomState());
    }
    // A shot with no direction draws nothing after the fuse and is spent.
    ProjectileLaunch still = Shot(kBullet, 100.0f);
    still.targetPoint = still.origin;
    rounds.push_back(std::make_unique<Projectile>());
    SeedRandom(5);
    const std::uint32_t before = RandomState();
    rounds.back()->LaunchFromWeapon(still);
    EXPECT_EQ(RandomState(), before);
    EXPECT_TRUE(rounds.back()->finished);
}

TEST_F(ProjectileLaunchTest, JitterPitchesTheShotUpToItsAngleAndTurnsItAFifthOfThat) {
    const float j = 0.02f;
    float highest = 0.0f, widest = 0.0f;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        SeedRandom(seed);
        ProjectileLaunch shot = Shot(kBullet, 100.0f);
        shot.jitter = j;
        const Vector3 v = Launch(shot).velocity;
        const float pitch = v.Elevation();
        const float turn = TurnBetween(Vector3(1.0f, 0.0f, 0.0f), v);
        EXPECT_LE(std::fabs(pitch), j + 1e-5f);
        EXPECT_LE(std::fabs(turn), 0.2f * j + 1e-5f);
        highest = std::max(highest, std::fabs(pitch));
        widest = std::max(widest, std::fabs(turn));
    }
    EXPECT_GT(highest, 0.5f * j);
    EXPECT_GT(widest, 0.1f * j);
}

TEST_F(ProjectileLaunchTest, ARifleAndAMachineGunSendTheirRoundsOnTheirCurvesWithTheirDispersion) {
    struct Case {
        const char* what;
        std::int32_t gunRow;
        std::int32_t ammoRow;
        float speed;
        bool spreads;
    };
    const Case cases[] = {
        {"the M4", 3, 3, 910.0f, true},
        {"the M240", 15, 9, 853.0f, true},
        {"the tank's 120 mm gun: no spread of its own", 24, 156, 1670.0f, false},
    };
    const Vector3 muzzle = shooter->position + Vector3{0.0f, 0.0f, 1.5f};
    const Vector3 aimedAt = muzzle + Vector3{300.0f, 100.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gun* gun = CreateGun(c.gunRow, MountIdentity{}, 2, nullptr);
        ASSERT_NE(gun, nullptr);
        shooter->weapons[0] = nullptr;
        shooter->IssueItemWeapon(gun);
        const std::int32_t magazine = c.spreads ? 40 : 3;
        ASSERT_TRUE(gun->LoadAmmo(c.ammoRow, magazine));
        std::uint32_t flightMs = 0;
        Vector3 raised;
        ASSERT_TRUE(gun->SolveAimElevation(muzzle, aimedAt, flightMs, raised, c.ammoRow));
        const Vector3 line = raised - muzzle;
        EXPECT_GT(line.Elevation(), 0.0f) << "aimed above the target by its curve";
        const float slope = gun->DispersionSlope(line.Length());
        EXPECT_EQ(slope > 0.0f, c.spreads);
        const std::size_t first = battle->projectiles.Size();
        for (std::int32_t i = 0; i < magazine; ++i) {
            ProjectileLaunch shot;
            shot.owner = shooter;
            shot.origin = muzzle;
            shot.aimPoint = aimedAt;
            shot.targetPoint = raised;
            gun->LaunchRound(shot);
        }
        ASSERT_EQ(battle->projectiles.Size(), first + magazine);
        float widest = 0.0f;
        std::int32_t index = 0;
        for (const Projectile* round : battle->projectiles) {
            if (index++ < static_cast<std::int32_t>(first)) continue;
            // Every round leaves at its listed speed (the last one of the
            // magazine too) within the dispersion of the aimed line.
            EXPECT_NEAR(round->velocity.Length(), c.speed, 0.01f);
            const float off = AngleBetween(round->velocity, line);
            EXPECT_LE(off, slope + 1e-4f);
            widest = std::max(widest, off);
        }
        if (c.spreads) {
            EXPECT_GT(widest, 0.3f * slope) << "spread";
        }
    }
}

TEST_F(ProjectileLaunchTest, ALaunchedTracerIsAsWideAsItsCalibreAndSpeedMakeIt) {
    const float full = std::pow(7.62f, 0.6763f) * 0.02f;  // about 0.0790 m
    struct Case {
        float speed;
        float width;
    };
    for (const Case& c : {Case{850.0f, full}, Case{250.0f, full * 0.6f}}) {
        SCOPED_TRACE(c.speed);
        weapon.speed = c.speed;
        const Projectile& round = Launch(Shot(9, 100.0f));  // 7.62 mm
        EXPECT_NEAR(round.halfWidth, 0.5f * c.width, 1e-6f);
    }
    EXPECT_NEAR(full, 0.0790f, 5e-5f);
}

TEST_F(ProjectileLaunchTest, ATimedLaunchKeepsItsOriginOffTheMapAndSpreadsWithinItsCone) {
    const Vector3 from(-400.0f, 80.0f, 300.0f);
    const Vector3 v(200.0f, 0.0f, -50.0f);
    const float spread = 0.05f;
    float widest = 0.0f;
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        SeedRandom(seed);
        Projectile* round = battle->LaunchProjectile(kAirBurst, from, v, spread, 12.0f, nullptr, seed == 1);
        EXPECT_EQ(round->origin, from) << "not held inside the map";
        EXPECT_TRUE(round->offMapRound);
        EXPECT_FLOAT_EQ(round->burstHeight, 12.0f);
        EXPECT_EQ(round->fuseTime, 0u);
        EXPECT_EQ(round->armingDistance, 0.0f);
        EXPECT_EQ(round->owner, nullptr);
        EXPECT_EQ(round->targetLocation, nullptr);
        EXPECT_EQ(round->guidancePhase, seed == 1 ? Projectile::kGuidanceOff : 0);
        EXPECT_NEAR(round->velocity.Length(), v.Length(), 1e-3f);
        const float off = AngleBetween(round->velocity, v);
        EXPECT_LE(off, spread + 1e-5f);
        widest = std::max(widest, off);
    }
    EXPECT_GT(widest, 0.3f * spread);
    // The queue's own launch: no spread.
    Projectile* straight = battle->LaunchProjectile(kAirBurst, from, v, 0.0f, 0.0f, nullptr, false);
    EXPECT_NEAR(AngleBetween(straight->velocity, v), 0.0f, 1e-5f);
}

}  // namespace

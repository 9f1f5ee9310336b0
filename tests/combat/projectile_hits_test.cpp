// What a round strikes in its step: the nearer-hit rule between contacts and
// the world tests, the arming distance, the timed fuse, air bursts over
// sloping ground, building walls that stop or pass a round, walls that a
// high-explosive round never glances off, and the blast groups of the
// warhead kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "combat/Projectile.h"
#include "combat/WarheadKindGroups.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BoxVehicleModel.h"
#include "support/FlatMap.h"
#include "support/HouseOnSmallMap.h"
#include "support/SlopedMap.h"
#include "support/WalledMap.h"
#include "map/MapLocation.h"
#include "map/WallSegment.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WarheadTypes.h"

namespace {

constexpr std::int32_t kStoneWallPiece = 4;

// Finds rows by their facts, so the tests do not hang on fixed row numbers. Row 0, unknown rows
// and massless rows are passed over. The answer is -1 when nothing fits, which callers rule out
// with a check for a row above 0.
std::int32_t FirstRow(const std::function<bool(const AmmoType&, const WarheadType&)>& wanted) {
    for (std::int32_t r = 1; r < kAmmoTypeCount; ++r) {
        const AmmoType& ammo = kAmmoTypes[r];
        if (IsKnownAmmoType(r) && ammo.projectileMass > 0.0f && wanted(ammo, WarheadTypeAt(ammo.warhead))) return r;
    }
    return -1;
}

// A rifle bullet of 7.62 mm without filler.
std::int32_t RifleRow() {
    return FirstRow([](const AmmoType& a, const WarheadType&) {
        // The calibre is compared with a tolerance because it is a float. Asking for no filler
        // keeps out explosive rounds of the same calibre.
        return std::fabs(a.calibre - 7.62f) < 0.01f && a.fillerMass <= 0.0f;
    });
}

// A high-explosive round: filler in an explosive blast group.
std::int32_t HighExplosiveRow() {
    return FirstRow([](const AmmoType& a, const WarheadType& w) {
        // Groups 0 and 1 are those of warhead kinds 0 and 1. Filler alone is not enough, since a
        // round of another kind may carry some too.
        return a.fillerMass > 0.0f && BlastGroupOfWarheadKind(w.kind) < 2;
    });
}

// A round from `from` to `to` in one step, launched at origin.
void Fly(Projectile& round, const Vector3& origin, const Vector3& from, const Vector3& to, float speed) {
    // origin is where the round was launched and may lie well behind from; arming distance and
    // nearest-hit choices are measured from it, not from the step's start. The two ends must
    // differ, or the division by the path's length fails. Speed need not match the path: the hit
    // tests read the stored ends. Bounds are updated last, once the positions are in place.
    round.origin = origin;
    round.previousPosition = from;
    round.position = to;
    const Vector3 d = to - from;
    round.velocity = d * (speed / d.Length());
    round.UpdateBounds();
}

struct ProjectileHitsTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        // Well above zero, so that a fuse time of now - 150 does not wrap round in its unsigned
        // type.
        environment.SetGameTime(70000);
    }
    void TearDown() override {
        // Several tests point this global at a map of their own that dies with the test body. It
        // is cleared before the base fixture's teardown, so nothing there can follow it to a
        // destroyed map.
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
};

TEST(WarheadKindGroupsTest, EveryKindOfTheWarheadTableReadsAGroupAndTheSpecialKindsReadSix) {
    // Indexed by kind. Group 2 is given to no kind; kinds 5 to 11 share group 6, and so does the
    // out-of-range kind -1 below.
    const std::int32_t expected[] = {0, 1, 3, 4, 5, 6, 6, 6, 6, 6, 6, 6};
    for (std::int32_t kind = 0; kind < 12; ++kind) EXPECT_EQ(BlastGroupOfWarheadKind(kind), expected[kind]) << kind;
    EXPECT_EQ(BlastGroupOfWarheadKind(-1), 6);
    // Goes through the real table as well, so that a row with a kind the list above does not cover
    // cannot yield a negative group.
    for (const WarheadType& w : kWarheadTypes) EXPECT_GE(BlastGroupOfWarheadKind(w.kind), 0) << w.index;
}

TEST_F(ProjectileHitsTest, AContactFartherThanTheStepsImpactIsIgnoredANearerOneWins) {
    struct Case {
        float soldierAt;  // metres from the origin along the path
        bool replaces;
    };
    // The impact already recorded is 20 m from the origin. A man at 30 m lies behind it and must
    // change nothing; one at 10 m is met first and takes the hit over.
    for (const Case c : {Case{30.0f, false}, Case{10.0f, true}}) {
        Projectile round;
        Fly(round, Vector3(0.0f, 10.0f, 1.2f), Vector3(5.0f, 10.0f, 1.2f), Vector3(35.0f, 10.0f, 1.2f), 800.0f);
        // A wall 20 m from the origin already stopped it this step.
        round.state = Projectile::kImpact;
        round.hitKind = Projectile::kHitWall;
        round.impactPoint = Vector3(20.0f, 10.0f, 1.2f);
        Soldier* enemy = AddActiveSoldier(1, Vector3(c.soldierAt, 10.0f, 0.0f));
        // Called directly, with the earlier impact set by hand, so that the nearer-hit rule is
        // tested without a wall or a map.
        round.OnContact(*enemy, 50, false, nullptr);
        if (c.replaces) {
            // A contact that wins puts the impact at the round's own position, so this differs
            // from the wall's point at x = 20.
            EXPECT_EQ(round.impactPoint, round.position) << c.soldierAt;
        } else {
            EXPECT_EQ(round.impactPoint, Vector3(20.0f, 10.0f, 1.2f)) << c.soldierAt;
            EXPECT_EQ(round.hitKind, Projectile::kHitWall);
            // The man behind the wall must not be hurt either: the contact has to be dropped
            // before any wound is dealt.
            EXPECT_EQ(enemy->woundLevel, 0);
        }
    }
}

TEST_F(ProjectileHitsTest, InsideItsArmingDistanceARoundIgnoresTheGroundButNotTheMen) {
    // Level eastward at 10 m along y = 10 from an origin at x = 1, into the
    // ground that rises 0.5 m per metre (10 m high at x = 20).
    const std::unique_ptr<BattleMap> map = MakeEastwardSlopeMap();
    map->BuildPatches();
    gBattleMap = map.get();
    struct Case {
        float arming;
        bool strikes;
        float impactX;
    };
    // The step covers 14 to 24 m from the origin. Arming at 16 m happens at x = 17, where the
    // ground is 8.5 m high and still below the round, so it flies on to x = 20. Arming at 21 m
    // happens at x = 22, where the ground is already 11 m high, so it bursts right there.
    const Case cases[] = {
        {30.0f, false, 0.0f},  // the step ends 24 m out: not armed
        {5.0f, true, 20.0f},   // armed before the step: where it meets the ground
        {16.0f, true, 20.0f},  // arms in the step, meets the ground beyond
        {21.0f, true, 22.0f},  // already under the ground where it arms
    };
    for (const Case& c : cases) {
        Projectile round;
        Fly(round, Vector3(1.0f, 10.0f, 10.0f), Vector3(15.0f, 10.0f, 10.0f), Vector3(25.0f, 10.0f, 10.0f), 300.0f);
        round.armingDistance = c.arming;
        round.Update(50);
        if (!c.strikes) {
            EXPECT_EQ(round.state, Projectile::kFlying) << c.arming;
            continue;
        }
        EXPECT_EQ(round.state, Projectile::kImpact) << c.arming;
        EXPECT_EQ(round.hitKind, Projectile::kHitGround) << c.arming;
        EXPECT_NEAR(round.impactPoint.x, c.impactX, 0.01f) << c.arming;
        // The impact lies on the surface even when the round arms beneath it: at x = 22 the height
        // is 11 m, although the path runs at 10 m.
        EXPECT_NEAR(round.impactPoint.z, 0.5f * c.impactX, 0.01f) << c.arming;
        EXPECT_EQ(round.position, round.impactPoint) << "the collision pass tests the path up to the impact";
    }

    // A man 10 m out is struck all the same.
    Soldier* shooter = AddActiveSoldier(0, Vector3(1.0f, 10.0f, 18.8f));
    Soldier* enemy = AddActiveSoldier(1, Vector3(11.0f, 10.0f, 18.8f));
    Projectile round;
    round.owner = shooter;
    // The path ends 15 m out, far short of the 40 m arming distance, and runs 12 m or more above
    // the slope. Only the man can stop this round.
    Fly(round, Vector3(1.0f, 10.0f, 20.0f), Vector3(6.0f, 10.0f, 20.0f), Vector3(16.0f, 10.0f, 20.0f), 800.0f);
    round.armingDistance = 40.0f;
    round.Update(50);
    // The world tests in Update leave the round flying. The contact is then asked for and
    // delivered separately, and it does not look at the arming distance.
    EXPECT_EQ(round.state, Projectile::kFlying);
    ASSERT_TRUE(round.CollidesWith(*enemy));
    round.OnContact(*enemy, 50, false, nullptr);
    EXPECT_EQ(round.state, Projectile::kImpact);
    // The contact only marks the impact as pending; its effects are left to a later pass.
    EXPECT_TRUE(round.pendingImpact);
}

TEST_F(ProjectileHitsTest, ATimedFuseBurstsAtTheShareOfThePathItsTimeFallsOn) {
    BattleMap map(4, 4, nullptr);
    // Flat ground far below a path at 100 m, so nothing but the fuse can end these flights.
    PrepareFlatMap(map);
    const std::uint32_t now = GameTimeNow();
    struct Case {
        std::uint32_t fuse;
        bool bursts;
        float share;
    };
    // The 100 ms step spans now - 100 to now. A fuse at now - 25 falls 75 ms into it, so the burst
    // is at 10 + 40 x 0.75 = 40 m. One due before the step is held to share 0 and not placed
    // behind the path's start.
    const Case cases[] = {
        {now - 25, true, 0.75f},   // 75 ms into a 100 ms step
        {now - 150, true, 0.0f},   // due before the step: at its start
        {now + 10, false, 0.0f},   // still to come
    };
    for (const Case& c : cases) {
        Projectile round;
        Fly(round, Vector3(2.0f, 30.0f, 100.0f), Vector3(10.0f, 30.0f, 100.0f), Vector3(50.0f, 30.0f, 100.0f), 400.0f);
        round.fuseTime = c.fuse;
        round.Update(100);
        if (!c.bursts) {
            EXPECT_EQ(round.state, Projectile::kFlying);
            continue;
        }
        EXPECT_EQ(round.state, Projectile::kImpact);
        EXPECT_EQ(round.hitKind, Projectile::kHitAir);
        EXPECT_NEAR(round.impactPoint.x, 10.0f + 40.0f * c.share, 0.01f);
        // A burst in the air leaves no impact sound waiting.
        EXPECT_EQ(round.pendingCue, 0);
    }
}

TEST_F(ProjectileHitsTest, AnAirBurstRoundBurstsItsHeightAboveTheSlopeOrOnTheGroundWhenItStartsTooLow) {
    const std::unique_ptr<BattleMap> map = MakeEastwardSlopeMap();
    map->BuildPatches();
    gBattleMap = map.get();
    struct Case {
        Vector3 from, to;
        std::int32_t kind;
        float aboveGround;
    };
    // On the first path the round is at height 34 - x over ground at 0.5x, so its clearance is 34
    // - 1.5x. That is 10 m at x = 16, with the round at 18 m and the ground at 8 m. The second
    // path starts at 8 m over ground at 2 m, already under the burst height.
    const Case cases[] = {
        // Down across the hill that rises eastward.
        {Vector3(4.0f, 10.0f, 30.0f), Vector3(24.0f, 10.0f, 10.0f), Projectile::kHitAir, 10.0f},
        // Starting 6 m above the ground: below its start.
        {Vector3(4.0f, 10.0f, 8.0f), Vector3(24.0f, 10.0f, 10.0f), Projectile::kHitGround, 0.0f},
    };
    for (const Case& c : cases) {
        Projectile round;
        Fly(round, Vector3(1.0f, 10.0f, 40.0f), c.from, c.to, 300.0f);
        round.burstHeight = 10.0f;
        round.Update(50);
        ASSERT_EQ(round.state, Projectile::kImpact);
        EXPECT_EQ(round.hitKind, c.kind);
        // Measured against the ground under the impact itself, since on a slope the height above
        // the start or the end would differ.
        const float ground = map->HeightAt(round.impactPoint.x, round.impactPoint.y);
        EXPECT_NEAR(round.impactPoint.z - ground, c.aboveGround, 0.05f);
        // Too low from the start, the round goes off at once: directly below its starting point,
        // not where the path would later meet the hill.
        if (c.kind == Projectile::kHitGround) EXPECT_FLOAT_EQ(round.impactPoint.x, c.from.x);
    }
}

TEST_F(ProjectileHitsTest, ABuildingWallStopsARifleBulletUnlessItsScatteredPenetrationExceedsTheThickness) {
    const std::int32_t row = RifleRow();
    ASSERT_GT(row, 0);
    Building house;
    house.constructionClass = 0;
    // Pins the outer wall's thickness for this construction class. The 42 and the tenth of it,
    // 4.2, used for inner walls below rest on this.
    ASSERT_FLOAT_EQ(house.WallArmour(false), 42.0f);
    int passed = 0;
    int stopped = 0;
    for (const bool inside : {false, true}) {
        const float a = inside ? 4.2f : 42.0f;
        // Three speeds and 20 seeds on both kinds of wall are meant to give passes as well as
        // stops; the counts at the end check that they did.
        for (const float speed : {150.0f, 400.0f, 850.0f}) {
            for (std::uint32_t seed = 1; seed <= 20; ++seed) {
                Projectile round;
                round.ammunition = row;
                Fly(round, Vector3(0.0f, 0.0f, 1.0f), Vector3(20.0f, 0.0f, 1.0f), Vector3(40.0f, 0.0f, 1.0f), speed);
                const float p = round.Penetration(false, 0.0f, a, 0, 200);
                // The test draws the scatter factor itself, then seeds again so that
                // WallPenetrates draws the same one. This holds only while that factor is the
                // first number the method takes from the generator; an earlier draw there would
                // break the match.
                SeedRandom(seed);
                const float scattered = p * RandomFactor(1.0f);
                SeedRandom(seed);
                // Both outputs start at values a pass must overwrite: ricochet has to be cleared,
                // and the factor cannot be -1.
                bool ricochet = true;
                float factor = -1.0f;
                const bool passes = round.WallPenetrates(house, inside, ricochet, factor);
                EXPECT_EQ(passes, scattered > a) << speed << " " << seed << " " << inside;
                if (passes) {
                    ++passed;
                    // The thicker the wall against the scattered penetration, the less is left: 84
                    // against 42 gives sqrt(1 - 0.5) = 0.707. A pass means scattered is above a,
                    // so the root is never taken of a negative number.
                    EXPECT_NEAR(factor, std::sqrt(1.0f - a / scattered), 1e-5f);
                    EXPECT_FALSE(ricochet);
                } else {
                    ++stopped;
                }
            }
        }
    }
    // Without both outcomes the comparison above would have tried only one side of the limit.
    EXPECT_GT(passed, 0);
    EXPECT_GT(stopped, 0);
}

TEST_F(ProjectileHitsTest, AHighExplosiveRoundNeverGlancesOffAWallWhereABulletMay) {
    WalledMap walled({kStoneWallPiece});
    const std::int32_t shell = HighExplosiveRow();
    const std::int32_t bullet = RifleRow();
    ASSERT_GT(shell, 0);
    ASSERT_GT(bullet, 0);
    int bulletRicochets = 0;
    int shellHits = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        for (const std::int32_t row : {shell, bullet}) {
            // Seeded anew for each row, so shell and bullet start from the same random numbers and
            // differ only in their ammunition.
            SeedRandom(seed);
            Projectile round;
            round.ammunition = row;
            // Eastward through the piece at x = 4, half a metre up.
            Fly(round, Vector3(-20.0f, 4.0f, 0.5f), Vector3(1.0f, 4.0f, 0.5f), Vector3(7.0f, 4.0f, 0.5f), 300.0f);
            Vector3 point;
            Vector3 normal;
            std::int32_t cue = 0;
            bool ricochet = false;
            const bool hit = round.TestWallSegments(round.StepPath(), point, cue, ricochet, normal);
            if (row == shell) {
                // Asked whether or not the shell hit, since a miss must not report a ricochet
                // either.
                EXPECT_FALSE(ricochet) << seed;
                shellHits += hit ? 1 : 0;
            } else {
                // Counts only a hit that also glances off; the condition groups as (hit &&
                // ricochet).
                bulletRicochets += hit && ricochet ? 1 : 0;
            }
        }
    }
    // Guards the test against passing emptily: if no shell met the wall, never glancing off would
    // prove nothing.
    EXPECT_GT(shellHits, 0);
    EXPECT_GT(bulletRicochets, 0) << "a stone wall turns rifle bullets";
}

TEST_F(ProjectileHitsTest, AHighExplosiveShellEnteringAHouseBurstsOnItsWallAndNeverGlancesOff) {
    const HouseOnSmallMap made = MakeHouseOnFlatMap(*battle, 4, 6, 6);
    ASSERT_NE(made.house, nullptr);
    const std::int32_t shell = HighExplosiveRow();
    ASSERT_GT(shell, 0);
    // Corners 0 and 2 lie opposite each other, so halfway between them is the middle of the house.
    const Vector3 centre = (made.house->corners[0] + made.house->corners[2]) * 0.5f;
    const float z = made.house->Base() + 1.0f;
    int walls = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SeedRandom(seed);
        Projectile round;
        round.ammunition = shell;
        // The step starts 12 m west of the middle and ends at it, so it can cross only the walls
        // of the western half. Hence an impact must have a smaller x than the centre.
        Fly(round, Vector3(centre.x - 30.0f, centre.y, z), Vector3(centre.x - 12.0f, centre.y, z),
            Vector3(centre.x, centre.y, z), 300.0f);
        Vector3 normal;
        round.TestBuildings(round.StepPath(), normal);
        // Required of every seed, whereas an impact is not: the count after the loop asks only
        // that some seeds end on the wall.
        EXPECT_NE(round.state, Projectile::kRicochet) << seed;
        if (round.state == Projectile::kImpact) {
            ++walls;
            EXPECT_EQ(round.hitKind, Projectile::kHitWall);
            EXPECT_LT(round.impactPoint.x, centre.x);
        }
    }
    EXPECT_GT(walls, 0);
}

TEST_F(ProjectileHitsTest, ARoundPassesItsOwnSidesVehiclesAndTheWrecksItsSideKnowsWhenAimedElsewhere) {
    Soldier* shooter = AddActiveSoldier(0, Vector3(0.0f, 10.0f, 0.0f));
    // All four vehicles stand on the same spot with the same box, so a different answer can come
    // only from side, wreck knowledge or aim.
    Vehicle* own = AddBattleVehicle(*battle, 0, Vector3(20.0f, 10.0f, 1.0f));
    Vehicle* enemy = AddBattleVehicle(*battle, 1, Vector3(20.0f, 10.0f, 1.0f));
    Vehicle* wreck = AddBattleVehicle(*battle, 1, Vector3(20.0f, 10.0f, 1.0f));
    Vehicle* aimedAt = AddBattleVehicle(*battle, 1, Vector3(20.0f, 10.0f, 1.0f));
    const Vector3 half(2.0f, 1.5f, 1.0f);
    for (Vehicle* v : {own, enemy, wreck, aimedAt}) {
        GiveBoxModel(*v, &half);
        // The radius has to enclose the box, whose corner is sqrt(4 + 2.25 + 1) = 2.69 m from the
        // middle. A smaller one could rule the vehicle out before its box is tried.
        v->bounds.radius = 3.0f;
        v->UpdateBounds();
    }
    // Indexed by the side that knows, here the shooter's side 0. It is not the wreck's own side,
    // which is 1.
    wreck->knownOutOfAction[0] = true;
    struct Case {
        Vehicle* vehicle;
        bool aimedAtAnother;
        bool struck;
    };
    const Case cases[] = {
        {own, false, false},
        {enemy, false, true},
        {wreck, true, false},   // rounds aimed at another fly through a known wreck
        {wreck, false, true},   // not aimed at a vehicle: struck
        {aimedAt, true, true},
    };
    for (const Case& c : cases) {
        Projectile round;
        round.owner = shooter;
        if (c.aimedAtAnother) {
            round.target.kind = TargetRef::kVehicle;
            // In the aimedAt row the round's target is that vehicle itself, despite the flag's
            // name; in the wreck row it is the enemy. So the wreck is flown through because the
            // aim is at a different vehicle.
            round.target.object = c.vehicle == aimedAt ? static_cast<const Combatant*>(aimedAt)
                                                       : static_cast<const Combatant*>(enemy);
        }
        Fly(round, Vector3(0.0f, 10.0f, 1.0f), Vector3(10.0f, 10.0f, 1.0f), Vector3(30.0f, 10.0f, 1.0f), 800.0f);
        EXPECT_EQ(round.CollidesWith(*c.vehicle), c.struck) << c.vehicle->Id() << " " << c.aimedAtAnother;
    }
    // Beside the path: not met at all.
    Projectile round;
    round.owner = shooter;
    // This path runs along y = 20, 10 m to the side of a box that reaches 1.5 m from its middle.
    Fly(round, Vector3(0.0f, 20.0f, 1.0f), Vector3(10.0f, 20.0f, 1.0f), Vector3(30.0f, 20.0f, 1.0f), 800.0f);
    EXPECT_FALSE(round.CollidesWith(*enemy));
    // A vehicle struck without its own resolution ends the round at its
    // position as an object hit.
    Fly(round, Vector3(0.0f, 10.0f, 1.0f), Vector3(10.0f, 10.0f, 1.0f), Vector3(30.0f, 10.0f, 1.0f), 800.0f);
    // The same round is used again; Fly puts it back on the line through the vehicle, and the miss
    // before left its state untouched.
    round.OnContact(*enemy, 50, false, nullptr);
    EXPECT_EQ(round.state, Projectile::kImpact);
    EXPECT_EQ(round.hitKind, Projectile::kHitObject);
    EXPECT_EQ(round.impactPoint, round.position);
}

TEST_F(ProjectileHitsTest, ARifleBulletThroughAHouseWallFliesOnSlowerGlancesOffOrStops) {
    const HouseOnSmallMap made = MakeHouseOnFlatMap(*battle, 4, 6, 6);
    ASSERT_NE(made.house, nullptr);
    const std::int32_t bullet = RifleRow();
    ASSERT_GT(bullet, 0);
    const Vector3 centre = (made.house->corners[0] + made.house->corners[2]) * 0.5f;
    const float z = made.house->Base() + 1.0f;
    int passed = 0;
    int struck = 0;
    // Whether the bullet passes, glances off or stops depends on random draws, so 40 seeds are
    // sorted by outcome. A seed that shows none of the three is counted in neither total.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        Projectile round;
        round.ammunition = bullet;
        Fly(round, Vector3(centre.x - 14.0f, centre.y, z), Vector3(centre.x - 12.0f, centre.y, z),
            Vector3(centre.x, centre.y, z), 900.0f);
        // Kept from before the walk, because the walk itself must not change the round's velocity;
        // a slower one is only noted for later.
        const float speed = round.velocity.Length();
        Vector3 normal;
        round.TestBuildings(round.StepPath(), normal);
        EXPECT_FLOAT_EQ(round.velocity.Length(), speed) << "the walk gives its velocity back";
        // Asked first because a bullet that passes is still flying: the pending velocity is what
        // shows that it went through a wall.
        if (round.pendingVelocity) {
            ++passed;
            EXPECT_EQ(round.state, Projectile::kFlying);
            EXPECT_EQ(round.pendingCue, Projectile::kBuildingPassCue);
            EXPECT_LT(round.nextVelocity.Length(), speed);
            // The slowing takes two stages. TestBuildings stores nextVelocity and sets the flag,
            // and ProcessImpact makes it the round's velocity. Until that call the round keeps its
            // old speed, and after it the round lives on.
            round.ProcessImpact();
            EXPECT_LT(round.velocity.Length(), speed) << "the impact pass slows it";
            EXPECT_FALSE(round.finished);
        } else if (round.state == Projectile::kRicochet) {
            ++struck;
            EXPECT_EQ(round.pendingCue, Projectile::kBuildingCue);
        } else if (round.state == Projectile::kImpact) {
            ++struck;
            EXPECT_EQ(round.hitKind, Projectile::kHitWall);
        }
    }
    // Both totals must be above zero, or one of the branches above was never checked.
    EXPECT_GT(passed, 0);
    EXPECT_GT(struck, 0);
}

TEST_F(ProjectileHitsTest, ARoundFiredFromOutsideAtAManInAHouseEntersItWithoutAWallTest) {
    const HouseOnSmallMap made = MakeHouseOnFlatMap(*battle, 4, 6, 6);
    ASSERT_NE(made.house, nullptr);
    const std::int32_t bullet = RifleRow();
    const Vector3 centre = (made.house->corners[0] + made.house->corners[2]) * 0.5f;
    const float z = made.house->Base() + 1.0f;
    // Looked up at the bullet's height, which falls within a storey of the house; the place
    // outside is looked up at height 0.
    MapLocation* inside = gBattleMap->LocationAt(Vector3(centre.x, centre.y, z));
    MapLocation* outside = gBattleMap->LocationAt(Vector3(centre.x - 14.0f, centre.y, 0.0f));
    // The premise of the test: the target's place is a storey of the building and the shooter's is
    // none. Were either otherwise, the free entry would not be what is being tried.
    ASSERT_TRUE(inside != nullptr && inside->IsBuildingStorey());
    ASSERT_TRUE(outside != nullptr && !outside->IsStorey());
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        Projectile round;
        round.ammunition = bullet;
        // These two places are the only difference in set-up from the bullets of the test before,
        // which fly the same path at the same speed and are slowed or stopped by the wall.
        round.targetLocation = inside;
        round.shooterLocation = outside;
        Fly(round, Vector3(centre.x - 14.0f, centre.y, z), Vector3(centre.x - 12.0f, centre.y, z),
            Vector3(centre.x, centre.y, z), 900.0f);
        const std::uint32_t before = RandomState();
        Vector3 normal;
        round.TestBuildings(round.StepPath(), normal);
        EXPECT_EQ(round.state, Projectile::kFlying);
        EXPECT_FALSE(round.pendingVelocity);
        // A round that got in by luck would also be flying here. An unchanged generator shows that
        // the wall was not put to chance at all.
        EXPECT_EQ(RandomState(), before) << "no entry chance was drawn";
    }
}

TEST_F(ProjectileHitsTest, TheWallTestAnswersAndDrawsAsAskingEveryPieceInTurnWould) {
    constexpr std::int32_t kHedgePiece = 5;
    WalledMap walled({kStoneWallPiece, kStoneWallPiece, kHedgePiece, 0, kStoneWallPiece, kStoneWallPiece, kHedgePiece,
                      kStoneWallPiece});
    // Makes sure the pieces were built before one is reached by index on the next line.
    ASSERT_GE(walled.map.walls.size(), 6u);
    // A destroyed piece stays in the list, so both walks have to deal with it in the same way.
    walled.map.walls[1]->destroyed = true;
    struct Path {
        Vector3 from, to;
    };
    // Chosen to vary how many pieces lie near the path: one, the whole row, none, and one met from
    // the side. A search that skips distant pieces must still answer as the full walk does.
    const Path paths[] = {
        {Vector3(1.0f, 4.0f, 0.5f), Vector3(7.0f, 4.0f, 0.5f)},     // across the first piece
        {Vector3(2.0f, 4.0f, 0.5f), Vector3(60.0f, 4.0f, 0.5f)},    // along the row, near them all
        {Vector3(10.0f, 40.0f, 0.5f), Vector3(50.0f, 40.0f, 0.5f)}, // far from every piece
        {Vector3(36.0f, 20.0f, 0.5f), Vector3(36.0f, 1.0f, 0.5f)},  // down onto one piece
    };
    for (const std::int32_t row : {RifleRow(), HighExplosiveRow()}) {
        ASSERT_GT(row, 0);
        for (const Path& p : paths) {
            for (std::uint32_t seed = 1; seed <= 10; ++seed) {
                Projectile round;
                round.ammunition = row;
                // The origin is 5 m west of the step's start even for the path that runs down
                // along y. Distances from the origin and from the start therefore differ there.
                Fly(round, p.from - Vector3(5.0f, 0.0f, 0.0f), p.from, p.to, 400.0f);
                const Segment path = round.StepPath();
                // Every piece asked in turn, the nearest hit kept.
                SeedRandom(seed);
                bool expectedHit = false;
                Vector3 expectedPoint;
                // Larger than any squared distance on this map, so the first hit found is always
                // taken.
                float nearest = 1.0e24f;
                for (WallSegment* wall : walled.map.walls) {
                    Vector3 hit, face;
                    std::int32_t sound = 0;
                    bool stopped = false;
                    // The walk goes on after a hit, as a nearer one may follow. Each piece asked
                    // may also draw random numbers, so stopping early would leave the generator in
                    // another state.
                    if (!wall->ProjectileHit(path, &hit, &sound, round, &stopped, &face)) continue;
                    const float d = (round.origin - hit).LengthSquared();
                    // At equal distance the earlier piece in the list keeps the hit.
                    if (d >= nearest) continue;
                    nearest = d;
                    expectedHit = true;
                    expectedPoint = hit;
                }
                const std::uint32_t expectedState = RandomState();
                // Back to the same seed, so the method under test starts from the numbers the
                // reference walk started from.
                SeedRandom(seed);
                Vector3 point, normal;
                std::int32_t cue = 0;
                bool ricochet = false;
                const bool hit = round.TestWallSegments(path, point, cue, ricochet, normal);
                EXPECT_EQ(hit, expectedHit) << row << " " << seed;
                // The points are compared only when both found a hit; a disagreement about that is
                // already reported by the line above.
                if (hit && expectedHit) EXPECT_EQ(point, expectedPoint);
                // The generator must end in the same state too. One draw more or fewer would leave
                // this hit unchanged but shift every random result that comes after it.
                EXPECT_EQ(RandomState(), expectedState) << "the same draws, row " << row << " seed " << seed;
            }
        }
    }
}

}  // namespace

// Thrown and placed charges: the throw's angle and speed, what a start
// leaves set, and the flight: gravity, the fuse armed near the ground,
// landing, going off, leaving the map and the logged flight.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/ExplosiveCharge.h"
#include "combat/ProjectileEvents.h"
#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "map/TerrainTypes.h"
#include "model/WorldObjectMotion.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/ReplayCopies.h"
#include "vehicle/Vehicle.h"
#include "vehicle/ExplosiveTypes.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

// Charges take their ids from a registry that outlives a test, and a throw draws from the shared
// generator. Both are reset before and after each test, so ids start at 1 here and nothing leaks
// into the next test.
struct ExplosiveChargeTest : ::testing::Test {
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
    }
    void TearDown() override {
        ClearIdRegistries();
        ResetRandom();
    }
};

// The height of the arc where it has covered the horizontal distance.
float ArcHeightAt(const Vector3& velocity, float across) {
    // Time is distance over flat speed, so the velocity must have a horizontal part; the
    // straight-up and dropped throws never come here. 4.9 is half of 9.8 m/s^2. A 30 degree throw
    // at 15.04 m/s has 13.03 m/s flat and 7.52 up: 20 m take 1.535 s, and 7.52 * 1.535 - 4.9 *
    // 1.535^2 is about 0, level ground again.
    const float flat = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    const float t = across / flat;
    return velocity.z * t - 4.9f * t * t;
}

TEST_F(ExplosiveChargeTest, AThrowTakesTheLowestArcThatReachesTheTarget) {
    // The range is what a 45 degree throw covers on level ground, v^2 / g, so 30 m stand for about
    // 17.15 m/s. No case may throw faster than that.
    const float range = 30.0f;  // full speed sqrt(294)
    const float fullSpeed = std::sqrt(range * 9.8f);
    enum Reach { kOnTarget, kFullSpeed, kStraightUp, kDropped };
    struct Case {
        const char* what;
        Vector3 target;
        float angleDegrees;  // of the arcs thrown at a distance
        Reach reach;
        float upSpeed;  // straight up
    };
    // 30 degrees is the lowest angle expected for a target at a distance. At (20, 0, 5) it would
    // need a squared speed of about 399, over the 294 allowed, while 40 degrees needs about 284.
    // At (25, 0, 20) even 45 degrees needs 1225, so the throw is made at full speed and falls
    // short. Straight up, 3 m take sqrt(58.8), about 7.67 m/s; 40 m would take 28 m/s, so the
    // speed stops at full.
    const Case cases[] = {
        {"level ground 20 m away", {20.0f, 0.0f, 0.0f}, 30.0f, kOnTarget, 0.0f},
        {"across the diagonal", {12.0f, 16.0f, 0.0f}, 30.0f, kOnTarget, 0.0f},
        {"a little uphill", {15.0f, 0.0f, 2.0f}, 30.0f, kOnTarget, 0.0f},
        {"steeply uphill", {20.0f, 0.0f, 5.0f}, 40.0f, kOnTarget, 0.0f},
        {"out of reach uphill", {25.0f, 0.0f, 20.0f}, 45.0f, kFullSpeed, 0.0f},
        {"downhill", {10.0f, 0.0f, -5.0f}, 30.0f, kOnTarget, 0.0f},
        {"the floor above", {0.0f, 0.0f, 3.0f}, 90.0f, kStraightUp, std::sqrt(2.0f * 9.8f * 3.0f)},
        {"far above, out of reach", {0.0f, 0.0f, 40.0f}, 90.0f, kStraightUp, fullSpeed},
        {"the floor below", {0.0f, 0.0f, -3.0f}, 0.0f, kDropped, 0.0f},
        {"at his feet", {0.0f, 0.0f, 0.0f}, 0.0f, kDropped, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExplosiveCharge charge;
        charge.Throw(nullptr, range, Vector3(0.0f, 0.0f, 0.0f), c.target, 17, false);
        const Vector3& v = charge.velocity;
        switch (c.reach) {
            // These two outcomes have no horizontal part, so the angle and arc checks below would
            // divide by zero or compare meaningless directions. The continue leaves the switch and
            // goes on with the next case.
            case kStraightUp:
                EXPECT_EQ(v.x, 0.0f);
                EXPECT_EQ(v.y, 0.0f);
                EXPECT_NEAR(v.z, c.upSpeed, 1e-4f);
                continue;
            case kDropped:
                EXPECT_EQ(v, Vector3(0.0f, 0.0f, 0.0f));
                continue;
            default:
                break;
        }
        const float flat = std::sqrt(v.x * v.x + v.y * v.y);
        EXPECT_NEAR(std::atan2(v.z, flat), c.angleDegrees * kDegree, 1e-4f);
        // The heading is compared apart from the climb, so a throw along the diagonal has to split
        // its flat speed 12 to 16 between x and y.
        EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(c.target.y, c.target.x), 1e-5f);
        const float across = std::sqrt(c.target.x * c.target.x + c.target.y * c.target.y);
        // An arc that reaches its target is checked by its height there, which ties speed and
        // angle together. One out of reach can only be checked by its speed.
        if (c.reach == kOnTarget) {
            EXPECT_NEAR(ArcHeightAt(v, across), c.target.z, 0.01f);
        } else {
            EXPECT_NEAR(v.Length(), fullSpeed, 1e-3f);
        }
    }
}

TEST_F(ExplosiveChargeTest, AThrowTumblesAndStartsTheCharge) {
    Soldier thrower;
    ExplosiveCharge charge;
    const std::uint32_t before = RandomState();
    charge.Throw(&thrower, 25.0f, Vector3(3.0f, 4.0f, 1.2f), Vector3(18.0f, 4.0f, 0.0f), 17, true);
    EXPECT_NE(RandomState(), before) << "the tumble draws";
    // A unit quaternion's w is the cosine of half the turn, hence twice the arc cosine. The
    // absolute value is taken because q and -q are the same turn, and the minimum keeps a w
    // rounded just above 1 from giving NaN.
    const float tumble = 2.0f * std::acos(std::min(1.0f, std::fabs(charge.spin.w)));
    EXPECT_GT(tumble, 0.0f);
    EXPECT_EQ(charge.position, Vector3(3.0f, 4.0f, 1.2f));
    EXPECT_EQ(charge.owner, &thrower);
    EXPECT_TRUE(charge.ownerFit);
    EXPECT_TRUE(charge.inBuildingThrow);
    EXPECT_EQ(charge.type, 17);
}

TEST_F(ExplosiveChargeTest, APlacedChargeKeepsItsVelocityAndStartsUnarmed) {
    Soldier fit;
    Soldier down;
    down.casualty = true;
    struct Case {
        Soldier* owner;
        bool ownerFit;
    };
    // The owner counts as fit only if there is one and he is no casualty when the charge is
    // placed; a charge without an owner is marked unfit.
    const Case cases[] = {{&fit, true}, {&down, false}, {nullptr, false}};
    for (const Case& c : cases) {
        ExplosiveCharge charge;
        // Stale values go in first, as if the charge had been used before. On a fresh object the
        // checks below could pass without Place clearing anything.
        charge.inBuildingThrow = true;
        charge.goOff = true;
        charge.fuseDue = 99;
        charge.Place(c.owner, Vector3(7.0f, 8.0f, 2.0f), Vector3(0.0f, 15.0f, 4.0f), 9);
        EXPECT_EQ(charge.velocity, Vector3(0.0f, 15.0f, 4.0f));
        EXPECT_EQ(charge.position, Vector3(7.0f, 8.0f, 2.0f));
        EXPECT_EQ(charge.bounds.centre, charge.position);
        EXPECT_FLOAT_EQ(charge.bounds.radius, 0.75f);
        EXPECT_EQ(charge.fuseDue, 0u);
        EXPECT_FALSE(charge.goOff);
        EXPECT_FALSE(charge.inBuildingThrow);
        EXPECT_EQ(charge.owner, c.owner);
        EXPECT_EQ(charge.ownerFit, c.ownerFit);
        EXPECT_EQ(charge.type, 9);
        EXPECT_EQ(charge.Kind(), 3);
    }
}

TEST_F(ExplosiveChargeTest, ChargesAreNumberedInTheirRegistry) {
    auto* first = new ExplosiveCharge;
    auto* second = new ExplosiveCharge;
    EXPECT_EQ(first->Id(), 1);
    EXPECT_EQ(second->Id(), 2);
    EXPECT_EQ(gExplosiveChargeRegistry.Find(2), second);
    delete second;
    delete first;
    // Deleting a charge also takes it out of the registry, so no id is left pointing at freed
    // memory.
    EXPECT_TRUE(gExplosiveChargeRegistry.Empty());
}

}  // namespace

// ---- the flight ----
// A charge in a battle on a flat 64 x 64 m map: gravity, the fuse armed near
// the ground, landing, going off and leaving the map, and its flight logged
// every step while the battle records.

namespace {

constexpr std::int32_t kFragGrenade = 1;  // category 0, fuse 2500 ms
constexpr std::int32_t kSmokePot = 9;     // category 1, set off on the ground

// The flight needs a battle, a map and a clock. Tiles are 16 m wide, so 4 x 4 of them make the 64
// m square. Tests read a fuseDue of 0 as not armed, and the clock starts well above 0, which keeps
// due times apart from that mark.
struct ChargeFlightTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        map = std::make_unique<BattleMap>(4, 4, nullptr);
        gBattleMap = map.get();
        environment.SetGameTime(10000);
        // What making the battle leaves in the generator depends on what
        // ran before in the process; the fuse's draw must not.
        SeedRandom(1);
    }
    void TearDown() override {
        ClearEventLog();
        // The global pointer is cleared before the base class takes the battle down; the map
        // itself stays alive until the fixture is destroyed.
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // One 50 ms step of the motion pass: StepMotion, the move, Update.
    void Step(ExplosiveCharge& c) {
        // The clock moves first, so both halves of the step see the time at its end. Gravity acts
        // before the move: from rest at 10 m the first step gives -0.49 m/s and a height of 10 -
        // 0.0245 m. Update comes last because it judges the position reached.
        environment.SetGameTime(GameTimeNow() + 50);
        c.previousPosition = c.position;
        if (c.StepMotion(50)) c.position += c.velocity * 0.05f;
        c.Update(50);
    }
    std::unique_ptr<BattleMap> map;
};

TEST_F(ChargeFlightTest, AGrenadeFallsArmsNearTheGroundStopsAndGoesOffWhenItsFuseIsDue) {
    ExplosiveCharge* c = battle->PlaceCharge(kFragGrenade, nullptr, Vector3{20.0f, 20.0f, 10.0f}, Vector3{});
    Step(*c);
    EXPECT_NEAR(c->velocity.z, -0.49f, 1e-4f) << "9.8 m/s^2 over 50 ms";
    EXPECT_EQ(c->fuseDue, 0u) << "still high";
    while (c->position.z > 2.5f) Step(*c);
    // The loop ends as soon as the height is down to 2.5 m; one more step lets the charge act on
    // the height it has just reached.
    Step(*c);
    ASSERT_NE(c->fuseDue, 0u);
    // The fuse time is partly drawn, so only its upper end is fixed. The clock is by now at or
    // past the moment of arming, so the bound holds whatever was drawn.
    EXPECT_LE(c->fuseDue, GameTimeNow() + 2500u);
    const std::uint32_t due = c->fuseDue;
    while (c->position.z > 0.0f) Step(*c);
    Step(*c);
    EXPECT_EQ(c->position.z, 0.0f) << "on the ground";
    EXPECT_EQ(c->fuseDue, due) << "armed once";
    EXPECT_FALSE(c->goOff) << "a grenade lies until its fuse is due";
    while (TimeIsAfter(due, GameTimeNow())) Step(*c);
    // The loop ends with the step that brings the clock up to the due time. That step's own Update
    // must have set the flag, since no other follows.
    EXPECT_TRUE(c->goOff);
}

TEST_F(ChargeFlightTest, AnotherChargeGoesOffOnTheGroundAndOneOffTheMapIsFinishedWithout) {
    ExplosiveCharge* pot = battle->PlaceCharge(kSmokePot, nullptr, Vector3{20.0f, 20.0f, 0.2f}, Vector3{});
    // Falling from 0.2 m, the drops of 0.0245, 0.049, 0.0735 and 0.098 m add up to 0.245 m, so the
    // ground is met in the fourth step, well within the ten allowed.
    for (int i = 0; i < 10 && !pot->goOff; ++i) Step(*pot);
    EXPECT_TRUE(pot->goOff);
    EXPECT_EQ(pot->fuseDue, 0u) << "only grenades arm";
    // One step at 10 m/s covers 0.5 m, from 63.9 to 64.4, past the map's edge at 64. The charge is
    // then finished without the mark that would have it detonated.
    ExplosiveCharge* away = battle->PlaceCharge(kFragGrenade, nullptr, Vector3{63.9f, 20.0f, 5.0f}, Vector3{10, 0, 0});
    Step(*away);
    EXPECT_TRUE(away->finished);
    EXPECT_FALSE(away->goOff);
}

TEST_F(ChargeFlightTest, AGrenadeExplodesAndSparesOnlyTheSideOfAFitThrower) {
    struct Case {
        const char* what;
        bool throwerFit;
        bool friendHurt;
    };
    const Case cases[] = {{"a fit thrower", true, false}, {"a thrower who is a casualty", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New men for each case, because wounds stay. Friend and enemy lie 0.4 m to either side of
        // the grenade, so a difference in their wounds comes from their side and not from the
        // distance.
        Soldier* thrower = AddActiveSoldier(0, Vector3{5.0f, 5.0f, 0.0f});
        Soldier* friendly = AddActiveSoldier(0, Vector3{20.4f, 20.0f, 0.0f});
        Soldier* enemy = AddActiveSoldier(1, Vector3{19.6f, 20.0f, 0.0f});
        ExplosiveCharge* grenade = battle->PlaceCharge(kFragGrenade, thrower, Vector3{20.0f, 20.0f, 0.0f}, Vector3{});
        // Set by hand after placing: what counts in the blast is the fitness noted on the charge,
        // not the thrower's state at that moment.
        grenade->ownerFit = c.throwerFit;
        grenade->Detonate();
        EXPECT_TRUE(grenade->finished);
        EXPECT_GT(enemy->woundLevel, 0);
        EXPECT_EQ(friendly->woundLevel > 0, c.friendHurt);
        // The men of this case must not stand in the next one's blast, which goes off at the same
        // point.
        for (Soldier* s : {thrower, friendly, enemy}) s->SetActive(false);
    }
}

TEST_F(ChargeFlightTest, OtherChargesLaySmokeWithoutABlastAndRowsOutsideTheTableDoNothing) {
    Soldier* enemy = AddActiveSoldier(1, Vector3{30.4f, 30.0f, 0.0f});
    struct Case {
        const char* what;
        std::int32_t type;
        std::int32_t textureKind;  // 0: no screen
        std::int32_t driftKind;
        bool quick;
    };
    const Case cases[] = {
        {"a smoke charge", kSmokePot, 8, 2, false},
        {"a demolition charge of category 2", 11, 6, 4, false},
        {"of category 3", 12, 8, 4, true},
        {"of category 4", 10, 9, 4, true},
        {"the empty row", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the screens counted and inspected below are those of this
        // charge alone.
        battle->lists.smokeEffects.DeleteAll();
        ExplosiveCharge* charge = battle->PlaceCharge(c.type, nullptr, Vector3{30.0f, 30.0f, 0.0f}, Vector3{});
        // Set so that the check after Detonate shows the mark being taken back, even for the empty
        // row, which lays nothing.
        charge->goOff = true;
        charge->Detonate();
        EXPECT_TRUE(charge->finished);
        EXPECT_FALSE(charge->goOff);
        EXPECT_EQ(enemy->woundLevel, 0);
        if (c.textureKind == 0) {
            EXPECT_EQ(battle->lists.smokeEffects.Size(), 0u);
            continue;
        }
        ASSERT_GT(battle->lists.smokeEffects.Size(), 0u);
        for (PuffSprite* puff : battle->lists.smokeEffects) {
            auto* smoke = dynamic_cast<SmokeEffect*>(puff);
            ASSERT_NE(smoke, nullptr);
            EXPECT_EQ(smoke->textureKind, c.textureKind);
            EXPECT_EQ(smoke->driftKind, c.driftKind);
            EXPECT_EQ(smoke->sightKind != 0, c.quick);
            EXPECT_NEAR((smoke->position - Vector3{30.0f, 30.0f, 0.0f}).Length(), 0.0f, 1e-3f);
        }
    }
}

// Every cell of the map the given ground.
void PaveMap(BattleMap& map, std::uint8_t terrain) {
    for (std::int32_t y = 0; y < map.cellGrid.height; ++y) {
        for (std::int32_t x = 0; x < map.cellGrid.width; ++x) map.CellAt(x, y)->terrain = terrain;
    }
}

TEST_F(ChargeFlightTest, AGrenadeBouncesOffHardGroundAndStopsDeadOnSoftGround) {
    struct Case {
        const char* what;
        std::uint8_t terrain;
        bool hard;
    };
    const Case cases[] = {{"a paved road", 30, true}, {"rubble", kRubbleTerrainType, true},
                          {"open ground", kNewCellTerrainType, false}, {"woods", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsHardGround(c.terrain), c.hard);
        PaveMap(*map, c.terrain);
        // A fall from 6 m with 4 m/s sideways, so that a bounce has both parts of the velocity to
        // damp. The ground is met in about the 22nd step, at 22 * 0.49 = 10.78 m/s down; hard
        // ground should turn that into about 4.31 up and leave 1.6 sideways.
        ExplosiveCharge* g = battle->PlaceCharge(kFragGrenade, nullptr, Vector3{20.0f, 20.0f, 6.0f}, Vector3{4, 0, 0});
        // Down to the step that takes it under the ground.
        Vector3 landing;
        std::uint32_t armedAt = 0;
        std::uint32_t drawsAfterArming = 0;
        // Step written out, because two things must be caught inside it: the generator's state
        // once the fuse is armed, and the velocity before Update changes it on landing.
        for (int i = 0; i < 100; ++i) {
            environment.SetGameTime(GameTimeNow() + 50);
            g->previousPosition = g->position;
            g->StepMotion(50);
            if (armedAt == 0 && g->fuseDue != 0) {
                armedAt = g->fuseDue;
                drawsAfterArming = RandomState();
            }
            g->position += g->velocity * 0.05f;
            landing = g->velocity;
            // Noted before Update, which puts a charge under the ground back to height 0 and may
            // send it up again; afterwards the landing would be harder to tell.
            const bool under = g->position.z <= 0.0f;
            g->Update(50);
            if (under) break;
        }
        ASSERT_NE(armedAt, 0u) << "armed on the way down";
        EXPECT_EQ(g->position.z, 0.0f);
        if (c.hard) {
            EXPECT_NEAR(g->velocity.x, 0.4f * landing.x, 1e-5f);
            EXPECT_NEAR(g->velocity.z, -0.4f * landing.z, 1e-5f);
            EXPECT_GT(g->velocity.z, 0.0f) << "up again";
            // Up and down again: the fuse keeps its first arming, and
            // neither the bounce nor the second fall draws.
            for (int i = 0; i < 10; ++i) Step(*g);
            EXPECT_EQ(g->fuseDue, armedAt);
            EXPECT_EQ(RandomState(), drawsAfterArming);
        } else {
            EXPECT_EQ(g->velocity, Vector3(0.0f, 0.0f, 0.0f));
        }
        EXPECT_FALSE(g->goOff);
        g->finished = true;
    }
}

TEST_F(ChargeFlightTest, ASmokeGrenadeScreensWhereItTouchesTheGround) {
    constexpr std::int32_t kThrownSmoke = 7;  // category 1
    Soldier* thrower = AddActiveSoldier(0, Vector3{10.0f, 20.0f, 0.0f});
    ExplosiveCharge* g = battle->ThrowCharge(kThrownSmoke, thrower, 25.0f, Vector3{10.0f, 20.0f, 1.5f},
                                             Vector3{20.0f, 20.0f, 0.0f}, false);
    for (int i = 0; i < 200 && !g->goOff; ++i) Step(*g);
    ASSERT_TRUE(g->goOff);
    EXPECT_EQ(g->position.z, 0.0f);
    // Touching the ground only marks the charge. The smoke comes from Detonate, which this test
    // has to call itself as Step does not.
    EXPECT_EQ(battle->lists.smokeEffects.Size(), 0u) << "not before the detonation pass";
    g->Detonate();
    EXPECT_GT(battle->lists.smokeEffects.Size(), 0u);
    // A throw at 30 degrees to this target has about 8.2 m/s flat, or 0.41 m a step. The charge
    // can overrun the exact landing point by up to one step, hence the half metre.
    EXPECT_NEAR(g->position.x, 20.0f, 0.5f) << "on the target";
}

TEST_F(ChargeFlightTest, TouchingAnEnemySetsItOffButNeverTheThrowersSideOrHisVehicle) {
    Soldier* thrower = AddActiveSoldier(0, Vector3{5.0f, 5.0f, 0.0f});
    Vehicle* ride = AddBattleVehicle(*battle, 0, Vector3{5.0f, 8.0f, 0.0f});
    struct Case {
        const char* what;
        std::int32_t side;  // of the man in the charge's way
        bool riding;        // the thrower rides a vehicle
        bool setOff;
    };
    const Case cases[] = {
        {"an enemy soldier", 1, false, true},
        {"a soldier of the thrower's side", 0, false, false},
        {"an enemy, the thrower riding", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        thrower->vehicle = c.riding ? ride : nullptr;
        Soldier* man = AddActiveSoldier(c.side, Vector3{20.0f, 20.0f, 0.0f});
        man->UpdateBounds();
        ExplosiveCharge* g = battle->PlaceCharge(kFragGrenade, thrower, Vector3{18.5f, 20.0f, 1.0f}, Vector3{});
        // The man stands halfway along a 3 m move, with both ends 1.5 m from him, so the contact
        // must be found along the path and not just at its end. The bounds are brought up to date
        // once both positions are set.
        g->previousPosition = g->position;
        g->position = Vector3{21.5f, 20.0f, 1.0f};
        g->UpdateBounds();
        std::vector<WorldObject*> movers{g};
        std::vector<WorldObject*> others{man};
        CollideMovedObjects(movers, others, 50);
        EXPECT_EQ(g->goOff, c.setOff);
        if (c.riding) EXPECT_FALSE(g->CollidesWith(*ride)) << "his own vehicle";
        g->finished = true;
        man->SetActive(false);
    }
}

TEST_F(ChargeFlightTest, InTheBattlesStepAThrownGrenadeBouncesOnARoadAndGoesOffAmongTheEnemy) {
    PaveMap(*map, 30);
    Soldier* thrower = AddActiveSoldier(0, Vector3{10.0f, 20.0f, 0.0f});
    Soldier* enemy = AddActiveSoldier(1, Vector3{26.0f, 20.5f, 0.0f});
    ExplosiveCharge* g = battle->ThrowCharge(kFragGrenade, thrower, 40.0f, Vector3{10.0f, 20.0f, 1.6f},
                                             Vector3{24.0f, 20.0f, 0.0f}, false);
    bool bounced = false;
    bool wentOff = false;
    environment.RestartFrameClock(50);  // the step the motion pass takes
    for (int i = 0; i < 200 && !wentOff; ++i) {
        environment.SetGameTime(GameTimeNow() + 50);
        const float climbBefore = g->velocity.z;
        battle->SimulationStep(50);
        // The list being empty only says that the charge has left it, which leaving the map would
        // also cause. The enemy's wound at the end shows that it really exploded.
        wentOff = battle->charges.Empty();
        // The order of the conditions matters: once the list is empty the charge may be gone, so
        // it is read only after wentOff has been ruled out. A vertical speed going from down to up
        // within one step is a bounce.
        if (!wentOff && climbBefore < 0.0f && g->velocity.z > 0.0f) bounced = true;
    }
    EXPECT_TRUE(bounced);
    ASSERT_TRUE(wentOff);
    EXPECT_GT(enemy->woundLevel, 0);
    EXPECT_EQ(thrower->woundLevel, 0);
}

TEST_F(ChargeFlightTest, EachFlightStepIsLoggedWhileTheBattleRecords) {
    RegisterProjectileEventKinds();
    battle->SetPhaseRow(FindActionRow());
    ExplosiveCharge* c = battle->PlaceCharge(kFragGrenade, nullptr, Vector3{20.0f, 20.0f, 10.0f}, Vector3{1, 0, 0});
    // Emptied after the placing, so that the three entries expected are the three steps and
    // nothing the placing may have logged.
    ClearEventLog();
    for (int i = 0; i < 3; ++i) Step(*c);
    ASSERT_EQ(gEventLog.Size(), 3u);
    auto* last = dynamic_cast<ChargeFlightEvent*>(gEventLog[2]);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->id, c->Id());
    EXPECT_NEAR(last->velocity.z, -3 * 0.49f, 1e-4f) << "after gravity";
    ForgetEventReaders();
}

TEST_F(ChargeFlightTest, AReplayCopyMovesAndTumblesBetweenTheLoggedStepsAsTheChargeDid) {
    RegisterProjectileEventKinds();
    battle->SetPhaseRow(FindActionRow());
    Soldier* thrower = AddActiveSoldier(0, Vector3{10.0f, 20.0f, 0.0f});
    // Emptied before the throw this time, because the charge's appearance is wanted as the first
    // entry. With eight steps behind it the log holds nine.
    ClearEventLog();
    ExplosiveCharge* g = battle->ThrowCharge(kFragGrenade, thrower, 30.0f, Vector3{10.0f, 20.0f, 1.5f},
                                             Vector3{25.0f, 20.0f, 0.0f}, false);
    ASSERT_NE(g->spin, Quaternion::Identity());
    // The battle's motion loop: the move and the spin in 100 ms steps.
    const std::vector<WorldObject*> list{g};
    for (int i = 0; i < 8; ++i) {
        environment.SetGameTime(GameTimeNow() + 50);
        MoveObjects(list, 50);
        UpdateObjects(list, 50);
    }
    ASSERT_EQ(gEventLog.Size(), 9u);
    auto* appear = dynamic_cast<ChargeAppearEvent*>(gEventLog[0]);
    ASSERT_NE(appear, nullptr);
    std::vector<ChargeFlightEvent*> steps;
    for (std::size_t i = 1; i < gEventLog.Size(); ++i) {
        steps.push_back(dynamic_cast<ChargeFlightEvent*>(gEventLog[i]));
        ASSERT_NE(steps.back(), nullptr);
    }
    ReplayCopyStart start;
    start.id = appear->id;
    start.position = appear->position;
    start.velocity = appear->velocity;
    start.orientation = appear->orientation;
    start.time = appear->time;
    start.chargeType = appear->type;
    start.shooter = appear->thrower;
    ReplayCharge copy(start);
    // None of the values handed to the copy is a spin, so it has to find the turn from successive
    // orientations. The first step is therefore fed in ahead of the loop, and the comparison
    // starts at the second.
    copy.SetFlight(steps[0]->time, steps[0]->position, steps[0]->velocity, steps[0]->orientation);
    // Each round needs a following step to compare with, so of the eight steps k runs from 1 to 6.
    for (std::size_t k = 1; k + 1 < steps.size(); ++k) {
        SCOPED_TRACE(k);
        const ChargeFlightEvent& now = *steps[k];
        const ChargeFlightEvent& next = *steps[k + 1];
        copy.SetFlight(now.time, now.position, now.velocity, now.orientation);
        copy.AdvanceTo(next.time);
        EXPECT_NEAR((copy.position - next.position).Length(), 0.0f, 1e-4f);
        const Quaternion& a = copy.orientation;
        const Quaternion& b = next.orientation;
        // q and -q are the same orientation. A negative dot product means the two have opposite
        // signs, and one is flipped before they are compared part by part.
        const float sign = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(a.w, sign * b.w, 1e-4f);
        EXPECT_NEAR(a.x, sign * b.x, 1e-4f);
        EXPECT_NEAR(a.y, sign * b.y, 1e-4f);
        EXPECT_NEAR(a.z, sign * b.z, 1e-4f);
        // The charge really turned in the step.
        const Quaternion& o = now.orientation;
        // The absolute dot product is the cosine of half the turn between the two steps. Under
        // 0.9999 means more than about 1.6 degrees; without this a copy that never turned could
        // pass on a charge that did not either.
        EXPECT_LT(std::fabs(o.w * b.w + o.x * b.x + o.y * b.y + o.z * b.z), 0.9999f);
    }
    ForgetEventReaders();
}

}  // namespace

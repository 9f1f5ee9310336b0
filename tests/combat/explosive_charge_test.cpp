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
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "vehicle/ExplosiveTypes.h"

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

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
    const float flat = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    const float t = across / flat;
    return velocity.z * t - 4.9f * t * t;
}

TEST_F(ExplosiveChargeTest, AThrowTakesTheLowestArcThatReachesTheTarget) {
    const float range = 30.0f;  // full speed sqrt(294)
    struct Case {
        const char* what;
        Vector3 target;
        float angleDegrees;
        bool reachesTarget;  // else thrown at full speed
    };
    const Case cases[] = {
        {"level ground 20 m away", {20.0f, 0.0f, 0.0f}, 30.0f, true},
        {"across the diagonal", {12.0f, 16.0f, 0.0f}, 30.0f, true},
        {"a little uphill", {15.0f, 0.0f, 2.0f}, 30.0f, true},
        {"steeply uphill", {20.0f, 0.0f, 5.0f}, 40.0f, true},
        {"out of reach uphill", {25.0f, 0.0f, 20.0f}, 45.0f, false},
        {"downhill", {10.0f, 0.0f, -5.0f}, 30.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExplosiveCharge charge;
        charge.Throw(nullptr, range, Vector3(0.0f, 0.0f, 0.0f), c.target, 17, false);
        const Vector3& v = charge.velocity;
        const float flat = std::sqrt(v.x * v.x + v.y * v.y);
        EXPECT_NEAR(std::atan2(v.z, flat), c.angleDegrees * kDegree, 1e-4f);
        EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(c.target.y, c.target.x), 1e-5f);
        const float across = std::sqrt(c.target.x * c.target.x + c.target.y * c.target.y);
        if (c.reachesTarget) {
            EXPECT_NEAR(ArcHeightAt(v, across), c.target.z, 0.01f);
        } else {
            EXPECT_NEAR(v.Length(), std::sqrt(range * 9.8f), 1e-3f);
        }
    }
}

TEST_F(ExplosiveChargeTest, AThrowTumblesAndStartsTheCharge) {
    Soldier thrower;
    ExplosiveCharge charge;
    const std::uint32_t before = RandomState();
    charge.Throw(&thrower, 25.0f, Vector3(3.0f, 4.0f, 1.2f), Vector3(18.0f, 4.0f, 0.0f), 17, true);
    EXPECT_NE(RandomState(), before) << "the tumble draws";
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
    const Case cases[] = {{&fit, true}, {&down, false}, {nullptr, false}};
    for (const Case& c : cases) {
        ExplosiveCharge charge;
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
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // One 50 ms step of the motion pass: StepMotion, the move, Update.
    void Step(ExplosiveCharge& c) {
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
    Step(*c);
    ASSERT_NE(c->fuseDue, 0u);
    EXPECT_LE(c->fuseDue, GameTimeNow() + 2500u);
    const std::uint32_t due = c->fuseDue;
    while (c->position.z > 0.0f) Step(*c);
    Step(*c);
    EXPECT_EQ(c->position.z, 0.0f) << "on the ground";
    EXPECT_EQ(c->fuseDue, due) << "armed once";
    EXPECT_FALSE(c->goOff) << "a grenade lies until its fuse is due";
    while (TimeIsAfter(due, GameTimeNow())) Step(*c);
    EXPECT_TRUE(c->goOff);
}

TEST_F(ChargeFlightTest, AnotherChargeGoesOffOnTheGroundAndOneOffTheMapIsFinishedWithout) {
    ExplosiveCharge* pot = battle->PlaceCharge(kSmokePot, nullptr, Vector3{20.0f, 20.0f, 0.2f}, Vector3{});
    for (int i = 0; i < 10 && !pot->goOff; ++i) Step(*pot);
    EXPECT_TRUE(pot->goOff);
    EXPECT_EQ(pot->fuseDue, 0u) << "only grenades arm";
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
        Soldier* thrower = AddActiveSoldier(0, Vector3{5.0f, 5.0f, 0.0f});
        Soldier* friendly = AddActiveSoldier(0, Vector3{20.4f, 20.0f, 0.0f});
        Soldier* enemy = AddActiveSoldier(1, Vector3{19.6f, 20.0f, 0.0f});
        ExplosiveCharge* grenade = battle->PlaceCharge(kFragGrenade, thrower, Vector3{20.0f, 20.0f, 0.0f}, Vector3{});
        grenade->ownerFit = c.throwerFit;
        grenade->Detonate();
        EXPECT_TRUE(grenade->finished);
        EXPECT_GT(enemy->woundLevel, 0);
        EXPECT_EQ(friendly->woundLevel > 0, c.friendHurt);
        for (Soldier* s : {thrower, friendly, enemy}) s->SetActive(false);
    }
}

TEST_F(ChargeFlightTest, OtherChargesAndRowsOutsideTheTableGoOffWithoutABlast) {
    Soldier* enemy = AddActiveSoldier(1, Vector3{30.4f, 30.0f, 0.0f});
    for (const std::int32_t type : {kSmokePot, 0}) {
        SCOPED_TRACE(type);
        ExplosiveCharge* charge = battle->PlaceCharge(type, nullptr, Vector3{30.0f, 30.0f, 0.0f}, Vector3{});
        charge->goOff = true;
        charge->Detonate();
        EXPECT_TRUE(charge->finished);
        EXPECT_FALSE(charge->goOff);
        EXPECT_EQ(enemy->woundLevel, 0);
    }
}

TEST_F(ChargeFlightTest, EachFlightStepIsLoggedWhileTheBattleRecords) {
    RegisterProjectileEventKinds();
    battle->SetPhaseRow(FindActionRow());
    ExplosiveCharge* c = battle->PlaceCharge(kFragGrenade, nullptr, Vector3{20.0f, 20.0f, 10.0f}, Vector3{1, 0, 0});
    ClearEventLog();
    for (int i = 0; i < 3; ++i) Step(*c);
    ASSERT_EQ(gEventLog.Size(), 3u);
    auto* last = dynamic_cast<ChargeFlightEvent*>(gEventLog[2]);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->id, c->Id());
    EXPECT_NEAR(last->velocity.z, -3 * 0.49f, 1e-4f) << "after gravity";
    ForgetEventReaders();
}

}  // namespace

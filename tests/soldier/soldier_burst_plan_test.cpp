// A soldier's burst plan: the range sets, the burst rules by weapon class,
// target class and range against plans worked out by hand, the rate curve,
// and the queue a plan fills for single-shot weapons, a team weapon without
// its loader, a vehicle's weapon and a weapon with one round left.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/TargetRef.h"
#include "platform/Random.h"
#include "soldier/BurstRules.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "unit/Team.h"
#include "vehicle/Gun.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Vehicle.h"

namespace {

// Seeds far apart (near seeds begin with near draws).
std::uint32_t SpreadSeed(std::uint32_t k) { return k * 2654435761u; }

// Gun rows: a rifle of class 3 (bursts of up to 3, 30 rounds, 500 m), a
// marksman's rifle (sight, one round a burst), a machine gun served by a
// team (automatic, 50 rounds, 1000 m, 800 rounds a minute) and a vehicle
// machine gun (class 4, 200 rounds).
constexpr std::int32_t kRifle = 3;
constexpr std::int32_t kMarksmanRifle = 9;
constexpr std::int32_t kTeamMachineGun = 15;
constexpr std::int32_t kVehicleMachineGun = 10;

TEST(BurstRules, RangeSetsMeetAtTheirPoints) {
    struct Case {
        float r;
        std::array<float, kBurstRangeSets> m;
    };
    const Case cases[] = {
        {0.0f, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {30.0f, {1.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
        {80.0f, {0.5f, 1.0f, 20.0f / 140.0f, 0.0f, 0.0f}},
        {130.0f, {0.0f, 1.0f - 50.0f / 140.0f, 0.5f, 0.0f, 0.0f}},
        {200.0f, {0.0f, 1.0f - 120.0f / 140.0f, 1.0f, 0.2f, 0.0f}},
        {600.0f, {0.0f, 0.0f, 0.0f, 1.0f / 3.0f, 1.0f}},
        {1000.0f, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const auto m = BurstRangeMemberships(c.r);
        for (std::size_t i = 0; i < m.size(); ++i) EXPECT_NEAR(m[i], c.m[i], 1e-6f) << c.r << " m, set " << i;
    }
}

// Plans by hand: the output sets the rule rows name at the range, weighted
// by the range memberships.
TEST(BurstRules, OutputsMatchHandWorkedPlans) {
    struct Case {
        const char* what;
        std::int32_t weaponClass;
        std::int32_t targetClass;
        float r;
        float least;
        float most;
        float bursts;
    };
    // At 130 m close 0.642857 and medium 0.5 (sum 1.142857); at 200 m close
    // 0.142857, medium 1, far 0.2 (sum 1.342857); at 600 m far 1/3 and very
    // far 1.
    const Case cases[] = {
        {"automatic rifle, infantry, 30 m: set 4", 1, 1, 30.0f, 2.0f, 7.0f, 3.5f},
        {"automatic rifle, infantry, 130 m: sets 3 and 2", 1, 1, 130.0f, 1.0f, (4.5f * 0.642857f + 1.5f) / 1.142857f,
         (3.0f * 0.642857f + 1.0f) / 1.142857f},
        {"automatic rifle, infantry, 200 m: sets 3, 2 and 1", 1, 1, 200.0f, 1.0f,
         (4.5f * 0.142857f + 3.0f + 0.2f) / 1.342857f, (3.0f * 0.142857f + 2.0f + 0.3f) / 1.342857f},
        {"automatic rifle, infantry, 600 m: sets 1 and 0", 1, 1, 600.0f, 1.0f, 1.0f, 1.5f / (4.0f / 3.0f)},
        {"automatic rifle, infantry, 1000 m: set 0", 1, 1, 1000.0f, 1.0f, 1.0f, 1.0f},
        {"rifle, infantry, 1000 m: set 1", 0, 1, 1000.0f, 1.0f, 1.0f, 1.5f},
        {"marksman, infantry, 1000 m: set 0", 2, 1, 1000.0f, 1.0f, 1.0f, 1.0f},
        {"marksman, vehicle, 30 m: set 5", 2, 2, 30.0f, 3.0f, 10.0f, 4.0f},
        {"machine gun (half 1, half 3), infantry, 30 m: sets 4 and 5", kBurstSplitClass, 1, 30.0f, 2.5f, 8.5f, 3.75f},
        {"machine gun, infantry, 1000 m: sets 0 and 2", kBurstSplitClass, 1, 1000.0f, 1.0f, 2.0f, 1.5f},
        {"mounted heavy, vehicle, 600 m: set 4", 5, 2, 600.0f, 2.0f, 7.0f, 3.5f},
        {"mounted short load, other, 200 m", 4, 0, 200.0f, 1.0f, (4.5f * 0.142857f + 3.0f + 3.0f * 0.2f) / 1.342857f,
         (3.0f * 0.142857f + 2.0f + 2.0f * 0.2f) / 1.342857f},
    };
    for (const Case& c : cases) {
        const BurstRuleResult r = ApplyBurstRules(c.weaponClass, c.targetClass, c.r);
        EXPECT_NEAR(r.leastRounds, c.least, 1e-4f) << c.what;
        EXPECT_NEAR(r.mostRounds, c.most, 1e-4f) << c.what;
        EXPECT_NEAR(r.bursts, c.bursts, 1e-4f) << c.what;
    }
}

TEST(BurstRules, RateCurveRisesToTwoPointEightAt850) {
    EXPECT_NEAR(BurstRateFactor(0.0f), 0.9994134f, 1e-6f);
    EXPECT_NEAR(BurstRateFactor(500.0f), 1.968f, 1e-3f);
    EXPECT_NEAR(BurstRateFactor(849.9f), 2.8f, 1e-3f);
    EXPECT_FLOAT_EQ(BurstRateFactor(850.0f), 2.8f);
    EXPECT_FLOAT_EQ(BurstRateFactor(1700.0f), 5.6f);
}

struct BurstPlan : BlastWorld {
    void SetUp() override {
        BlastWorld::SetUp();
        team = AddActiveTeam(0);
        shooter = AddActiveSoldier(0, {10.0f, 10.0f, 0.0f}, team);
        target = AddActiveSoldier(1, {10.0f, 10.0f, 0.0f});
    }
    Gun& Arm(std::int32_t row, std::int32_t rounds, Vehicle* carrier = nullptr) {
        // The battle's item list owns it.
        Gun& gun = *new Gun(row, carrier, 0);
        gun.ammoRow = gun.DefaultAmmo();
        gun.rounds = rounds;
        shooter->weapons[0] = &gun;
        return gun;
    }
    // The target soldier r metres east of the shooter.
    void TargetAt(float r) {
        target->position = shooter->position + Vector3(r, 0.0f, 0.0f);
        shooter->fireTarget.target = TargetRef::ForCombatant(target, TargetRef::kSoldier);
    }
    std::vector<std::int32_t> Plan(std::uint32_t seed) {
        SeedRandom(seed);
        shooter->PlanBursts();
        return shooter->burstQueue;
    }
    Team* team = nullptr;
    Soldier* shooter = nullptr;
    Soldier* target = nullptr;
};

TEST_F(BurstPlan, WeaponClassesFollowMountingSightAndLoad) {
    EXPECT_EQ(BurstWeaponClass(*shooter, Arm(kRifle, 30)), 1) << "500 m, 30 rounds";
    EXPECT_EQ(BurstWeaponClass(*shooter, Arm(kMarksmanRifle, 10)), 2) << "a sight";
    EXPECT_EQ(BurstWeaponClass(*shooter, Arm(kTeamMachineGun, 50)), kBurstSplitClass) << "1000 m, 50 rounds";
    Vehicle* carrier = AddBattleVehicle(world.battle, 0, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(BurstWeaponClass(*shooter, Arm(kVehicleMachineGun, 200, carrier)), 3) << "mounted, long load";
}

TEST_F(BurstPlan, OneRoundPerBurstWeaponsFireSingleShots) {
    Arm(kMarksmanRifle, 10);
    TargetAt(30.0f);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        const std::vector<std::int32_t> queue = Plan(SpreadSeed(seed));
        ASSERT_FALSE(queue.empty());
        EXPECT_LE(queue.size(), 4u) << "at most 3.5 bursts planned at 30 m";
        for (std::int32_t entry : queue) EXPECT_EQ(entry, 0);
    }
    shooter->weapons[0]->rounds = 2;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        EXPECT_LE(Plan(SpreadSeed(seed)).size(), 2u) << "no more shots than rounds";
    }
}

TEST_F(BurstPlan, OneRoundLoadedGivesOneEntry) {
    Arm(kTeamMachineGun, 1);
    TargetAt(30.0f);
    for (std::uint32_t seed = 1; seed <= 10; ++seed) EXPECT_EQ(Plan(SpreadSeed(seed)), std::vector<std::int32_t>{0});
}

// A rifle of class 3 at 30 m: bursts of trunc((2 + u (7.01 - 2)) + 0.5)
// capped at 3 rounds, trunc((3.5 - 0.001) u + 1) of them.
TEST_F(BurstPlan, RiflePlanAt30MetresFollowsTheDraws) {
    Arm(kRifle, 30);
    TargetAt(30.0f);
    const std::uint32_t seed = 77;
    SeedRandom(seed);
    const float countDraw = RandomUniform();
    const auto count = static_cast<std::int32_t>((3.5f - 0.001f) * countDraw + 1.0f);
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 0; i < count; ++i) {
        const float u = RandomUniform();
        const auto rounds = static_cast<std::int32_t>((2.0f + u * (7.01f - 2.0f)) + 0.5f);
        const std::int32_t entry = std::min(rounds, 3);
        expected.push_back(entry == 1 ? 0 : entry);
    }
    EXPECT_EQ(Plan(seed), expected);
}

// The machine gun without a loader at hand: one burst, with the discipline
// cut (least 2.5 - 1, most 8.5 - 2) under the rate's least burst (800 a
// minute: t + u).
TEST_F(BurstPlan, TeamWeaponWithoutLoaderFiresOneBurst) {
    Arm(kTeamMachineGun, 50);
    TargetAt(30.0f);
    const std::uint32_t seed = 5;
    SeedRandom(seed);
    const float rateDraw = RandomUniform();
    RandomUniform();  // the count's draw: one burst whatever it gives
    const float lengthDraw = RandomUniform();
    const float least = std::max(1.5f, BurstRateFactor(800.0f) + rateDraw);
    const float most = std::max(6.5f, least);
    const auto rounds = static_cast<std::int32_t>((least + lengthDraw * (most + 0.01f - least)) + 0.5f);
    EXPECT_EQ(Plan(seed), std::vector<std::int32_t>{rounds});

    // His loader beside him at rest lets him plan several bursts.
    Soldier* loader = AddActiveSoldier(0, shooter->position + Vector3(1.0f, 0.0f, 0.0f), team);
    loader->followedSoldier = shooter;
    loader->SetActionQuietly(1);
    ASSERT_TRUE(shooter->HasLoaderNearby());
    bool several = false;
    for (std::uint32_t s = 1; s <= 20 && !several; ++s) several = Plan(s).size() > 1;
    EXPECT_TRUE(several);
}

// A vehicle's gun fires one long burst: with N planned, the burst grows by
// N x 0.5 when that exceeds 1 (0.7 against a vehicle).
TEST_F(BurstPlan, VehicleWeaponFiresOneBurstThatGrowsWithThePlan) {
    Vehicle* carrier = AddBattleVehicle(world.battle, 0, {0.0f, 0.0f, 0.0f});
    Arm(kVehicleMachineGun, 200, carrier);
    TargetAt(30.0f);
    // Class 3 mounted against infantry at 30 m: set 5 (least 3, most 10, 4
    // bursts); its gun class allows 100 rounds a burst.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(SpreadSeed(seed));
        const float countDraw = RandomUniform();
        const float lengthDraw = RandomUniform();
        const auto n = static_cast<std::int32_t>((4.0f - 0.001f) * countDraw + 1.0f);
        const float x = static_cast<float>(n) * 0.5f;
        const float scale = x > 1.0f ? x : 1.0f;
        const float least = 3.0f * scale;
        const float most = 10.0f * scale;
        const auto rounds = static_cast<std::int32_t>((least + lengthDraw * (most + 0.01f - least)) + 0.5f);
        EXPECT_EQ(Plan(SpreadSeed(seed)), std::vector<std::int32_t>{rounds}) << "seed " << seed;
    }
}

TEST_F(BurstPlan, WorseMoraleLengthensBurstsAndRaisesSingleShots) {
    Arm(kMarksmanRifle, 10);
    TargetAt(30.0f);
    std::size_t calm = 0;
    std::size_t shaken = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) calm += Plan(SpreadSeed(seed)).size();
    team->morale = 5;  // aim factor 3.0
    for (std::uint32_t seed = 1; seed <= 40; ++seed) shaken += Plan(SpreadSeed(seed)).size();
    EXPECT_GT(shaken, calm);

    team->morale = 0;
    Arm(kRifle, 30);
    TargetAt(200.0f);
    std::int32_t calmRounds = 0;
    std::int32_t shakenRounds = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        for (std::int32_t e : Plan(SpreadSeed(seed))) calmRounds += e;
    }
    team->morale = 4;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        for (std::int32_t e : Plan(SpreadSeed(seed))) shakenRounds += e;
    }
    EXPECT_GT(shakenRounds, calmRounds);
}

TEST_F(BurstPlan, SameSeedGivesTheSameQueue) {
    Arm(kTeamMachineGun, 50);
    TargetAt(130.0f);
    EXPECT_EQ(Plan(99), Plan(99));
    EXPECT_EQ(shooter->burstStartTime, 0u);
}

}  // namespace

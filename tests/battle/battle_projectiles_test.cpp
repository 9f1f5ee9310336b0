// The battle's pooled projectiles and charges: the pools a battle makes, the
// order slots are handed out and taken back, the recycling of finished
// objects, a battle deleted with objects still in flight, and the guided and
// homing rounds found in flight.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePools.h"
#include "battle/IdRegistry.h"
#include "battle/StatusIcon.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Projectile.h"
#include "combat/ProjectileLaunch.h"
#include "model/ModelNode.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TestWeapon.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// A round's model that counts its deletions: a projectile deletes its model
// exactly when the projectile itself is destroyed.
struct CountedModel : ModelNode {
    // The counter is held by reference, so it has to outlive the model. It is a fixture member,
    // and TearDown deletes the battle before the fixture's members go, so the last models
    // destroyed still have somewhere to count.
    explicit CountedModel(int& deletions) : deletions_(deletions) {}
    ~CountedModel() override { ++deletions_; }
    int& deletions_;
};

// TearDown deletes the battle explicitly instead of leaving it to member destruction, so the
// environment, the host and the rifle its rounds point to are all still there while it goes down.
struct BattleProjectilesTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    TestWeapon rifle;
    int modelDeletions = 0;

    // The registries are emptied and the generator reset before the battle is made, so each test
    // starts from the same draws and from projectile ids that count from 1, which the id checks
    // rely on.
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        rifle.speed = 850.0f;
        rifle.defaultCalibreMm = 7.62f;
    }
    void TearDown() override {
        // The battle goes first because its objects leave the registries as they are destroyed;
        // only then are the registries cleared for the next test.
        battle.reset();
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }

    // A shot toward +x with a counted model.
    Projectile* Fire() {
        ProjectileLaunch shot;
        shot.origin = Vector3(10.0f, 10.0f, 1.5f);
        shot.targetPoint = Vector3(110.0f, 10.0f, 1.5f);
        shot.aimPoint = shot.targetPoint;
        shot.weapon = &rifle;
        // A new model for each shot keeps the count one for one: modelDeletions rises by one for
        // each projectile destroyed.
        shot.model = new CountedModel(modelDeletions);
        return battle->SpawnProjectile(shot);
    }
    // Pages are indexed from 0 and the pool serves its last page first, so this is the address
    // that the first object of a fresh battle gets.
    std::uint8_t* FirstSlotOfLastPage(const ObjectPool& pool) { return pool.Page(pool.PageCount() - 1); }
};

// A page may hold more slots than were requested, so the count is compared with the arithmetic of
// PoolPages and only bounded below by the request. The four projectile pages, for example, hold at
// least 4 * 128 = 512 rounds.
TEST_F(BattleProjectilesTest, TheBattleMakesEachPoolWithItsInitialPages) {
    struct Case {
        const ObjectPool* pool;
        std::uint32_t size;
        std::uint32_t requested;
        std::size_t pages;
    };
    const Case cases[] = {
        {battle->projectilePool.get(), sizeof(Projectile), 128, 4},
        {battle->chargePool.get(), sizeof(ExplosiveCharge), 32, 1},
        {battle->statusIconPool.get(), sizeof(StatusIcon), 16, 2},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.pool, nullptr);
        EXPECT_EQ(c.pool->SlotSize(), c.size);
        EXPECT_EQ(c.pool->SlotsPerPage(), PoolPages::SlotsPerPage(c.size, c.requested));
        EXPECT_GE(c.pool->SlotsPerPage(), c.requested);
        EXPECT_EQ(c.pool->PageCount(), c.pages);
    }
}

TEST_F(BattleProjectilesTest, ProjectilesComeFromTheLastPageInAddressOrderAndAreListed) {
    const ObjectPool& pool = *battle->projectilePool;
    Projectile* first = Fire();
    Projectile* second = Fire();
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(first), FirstSlotOfLastPage(pool));
    // Slots lie SlotSize() bytes apart, so consecutive shots from a fresh page get rising
    // addresses with no gap.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(second), FirstSlotOfLastPage(pool) + pool.SlotSize());
    ASSERT_EQ(battle->projectiles.Size(), 2u);
    EXPECT_EQ(battle->projectiles[0], first);
    EXPECT_EQ(battle->projectiles[1], second);
    EXPECT_EQ(first->Id(), 1);
    EXPECT_EQ(second->Id(), 2);
    EXPECT_EQ(gProjectileRegistry.Find(1), first);
    EXPECT_EQ(pool.PageCount(), 4u) << "no page is allocated while the initial ones last";
}

TEST_F(BattleProjectilesTest, RecyclingTakesOutEachFinishedProjectileOnceAndReusesItsSlotNext) {
    std::vector<Projectile*> fired;
    for (int i = 0; i < 5; ++i) fired.push_back(Fire());
    // The last entry is finished too: moved into the first hole, it is
    // still visited, and so is the one moved in after it.
    for (int i : {1, 3, 4}) fired[i]->finished = true;
    // A removed entry is replaced by the last one, and the same index is looked at again. From 0 1
    // 2 3 4 with 1, 3 and 4 finished: 4 moves into place 1, giving 0 4 2 3; 4 goes and 3 moves in,
    // giving 0 3 2; 3 goes and 2 moves in, leaving 0 2. Stepping on after a removal would skip the
    // entry just moved.
    battle->RecycleProjectiles();

    ASSERT_EQ(battle->projectiles.Size(), 2u);
    EXPECT_EQ(battle->projectiles[0], fired[0]);
    EXPECT_EQ(battle->projectiles[1], fired[2]);
    EXPECT_EQ(modelDeletions, 3);
    EXPECT_EQ(gProjectileRegistry.Size(), 2u);

    // Returned in the order the pass found them (1, then 4 in 1's place,
    // then 3 in the same place); the last returned is handed out first.
    void* const expected[] = {fired[3], fired[4], fired[1]};
    // The old pointers serve only as addresses here, since the projectiles behind them are
    // destroyed. Free slots work as a stack, so the order 1, 4, 3 of the returns comes back as 3,
    // 4, 1.
    for (void* slot : expected) EXPECT_EQ(static_cast<void*>(Fire()), slot);
    EXPECT_EQ(battle->projectiles.Size(), 5u);
}

// Six rounds are fired and one is recycled, so a page holds both live objects and a slot whose
// object is already gone. Destroying that slot again would push the count past 6, and missing a
// live round would leave it below.
TEST_F(BattleProjectilesTest, DeletingTheBattleDestroysEveryLiveObjectOnceAndNoFreeSlot) {
    std::vector<Projectile*> fired;
    for (int i = 0; i < 6; ++i) fired.push_back(Fire());
    fired[2]->finished = true;
    battle->RecycleProjectiles();
    ASSERT_EQ(modelDeletions, 1);
    battle->PlaceCharge(9, nullptr, Vector3(5.0f, 5.0f, 2.0f), Vector3(0.0f, 0.0f, 1.0f));
    battle->ThrowCharge(17, nullptr, 30.0f, Vector3(5.0f, 5.0f, 1.0f), Vector3(20.0f, 5.0f, 0.0f), false);
    ASSERT_EQ(gExplosiveChargeRegistry.Size(), 2u);

    battle.reset();
    EXPECT_EQ(modelDeletions, 6) << "each of the five live rounds once, the recycled one not again";
    EXPECT_TRUE(gProjectileRegistry.Empty());
    EXPECT_TRUE(gExplosiveChargeRegistry.Empty());
    // The battle itself clears the global pointer, since TearDown, which also sets it to null, has
    // not run yet.
    EXPECT_EQ(gBattle, nullptr);
}

TEST_F(BattleProjectilesTest, ChargesArePlacedOrThrownFromTheChargePool) {
    const ObjectPool& pool = *battle->chargePool;
    ExplosiveCharge* placed =
        battle->PlaceCharge(9, nullptr, Vector3(5.0f, 6.0f, 2.0f), Vector3(1.0f, 2.0f, 3.0f));
    // Start and target are at the same height, 20 apart along x, so the charge has to leave with
    // an upward speed to come down there. A placed charge, by contrast, keeps exactly the velocity
    // it was given.
    ExplosiveCharge* thrown =
        battle->ThrowCharge(17, nullptr, 30.0f, Vector3(5.0f, 5.0f, 1.0f), Vector3(25.0f, 5.0f, 1.0f), false);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(placed), FirstSlotOfLastPage(pool));
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(thrown), FirstSlotOfLastPage(pool) + pool.SlotSize());
    ASSERT_EQ(battle->charges.Size(), 2u);
    EXPECT_EQ(battle->charges[0], placed);
    EXPECT_EQ(battle->charges[1], thrown);
    EXPECT_EQ(placed->type, 9);
    EXPECT_EQ(placed->velocity, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(thrown->type, 17);
    EXPECT_GT(thrown->velocity.z, 0.0f);

    placed->finished = true;
    battle->RecycleCharges();
    ASSERT_EQ(battle->charges.Size(), 1u);
    EXPECT_EQ(battle->charges[0], thrown);
    // The slot given back becomes the head of the free list, so the next charge would take it.
    // Only the address is compared, as the charge is already destroyed.
    EXPECT_EQ(pool.FreeHead(), static_cast<void*>(placed));
    EXPECT_EQ(gExplosiveChargeRegistry.Size(), 1u);
}

TEST_F(BattleProjectilesTest, GuidedAndHomingRoundsAreFoundByShooterAndTarget) {
    Soldier gunner, other;
    Vehicle target, elsewhere;
    Projectile* plain = Fire();
    Projectile* guided = Fire();
    Projectile* homing = Fire();
    // The plain round has the same owner and stands first in the list, so a search by owner alone
    // would return it instead of the guided one.
    plain->owner = &gunner;
    guided->owner = &gunner;
    guided->guided = true;
    homing->homing = true;
    homing->homingTarget = &target;

    EXPECT_EQ(battle->HasGuidedMissileInFlight(&gunner), guided);
    EXPECT_EQ(battle->HasGuidedMissileInFlight(&other), nullptr);
    EXPECT_FALSE(battle->IsMissileTrackingTarget(&target)) << "not locked on yet";
    // A target alone is not enough: the round counts as tracking only once its state is locked.
    homing->homingState = Projectile::kHomingLocked;
    EXPECT_TRUE(battle->IsMissileTrackingTarget(&target));
    EXPECT_FALSE(battle->IsMissileTrackingTarget(&elsewhere));
    // Finished rounds wait for recycling but are no longer in flight.
    guided->finished = true;
    // Both rounds are still in the battle's list at this point, so the searches have to check the
    // finished flag themselves.
    homing->finished = true;
    EXPECT_EQ(battle->HasGuidedMissileInFlight(&gunner), nullptr);
    EXPECT_FALSE(battle->IsMissileTrackingTarget(&target));
}

}  // namespace

// Id registries: every kind numbers its new objects, takes loaded objects
// under their stored ids, finds them again, forgets them when they go, keeps
// its ids inside the range they are written in, and refuses stored ids that
// are out of range or already taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"

namespace {

// One registered kind: its registry, its lookup, its largest id and whether
// a new battle resets its counter.
template <class O, IdRegistry<O>& kRegistry, O* (*kFind)(std::int32_t), std::uint32_t kLargest,
          bool kReset = true>
struct Kind {
    using Object = O;
    using Entry = IdEntry<O, kRegistry>;
    static IdRegistry<O>& Registry() { return kRegistry; }
    static O* Find(std::int32_t id) { return kFind(id); }
    static constexpr std::uint32_t kMaxId = kLargest;
    static constexpr bool kResetByBattle = kReset;
};

// The kinds without a lookup of their own are found through their registry.
template <class O, IdRegistry<O>& kRegistry>
O* FindIn(std::int32_t id) {
    return kRegistry.Find(id);
}

using AllKinds = ::testing::Types<
    Kind<Unit, gUnitRegistry, FindUnitById, 32767>,
    Kind<EquipmentItem, gEquipmentRegistry, FindEquipmentItemById, 32767>,
    Kind<FlavorObject, gFlavorObjectRegistry, FindIn<FlavorObject, gFlavorObjectRegistry>, 32767>,
    Kind<FormationNode, gFormationNodeRegistry, ResolveFormationNodeRef, 32767>,
    Kind<ExplosiveItem, gExplosiveRegistry, FindExplosiveItemById, 32767>,
    Kind<ExplosiveCharge, gExplosiveChargeRegistry, FindIn<ExplosiveCharge, gExplosiveChargeRegistry>, 32767>,
    Kind<Ied, gIedRegistry, FindIedById, 32767>,
    Kind<Minefield, gMinefieldRegistry, FindMinefieldById, 32767>,
    Kind<SupportAsset, gSupportAssetRegistry, FindSupportAssetById, 32767>,
    Kind<Projectile, gProjectileRegistry, FindIn<Projectile, gProjectileRegistry>, 16777215>,
    Kind<ReplayProjectile, gReplayProjectileRegistry, FindReplayProjectileById, 16777215>,
    Kind<RubblePile, gRubbleRegistry, FindRubbleById, 32767>,
    Kind<Soldier, gSoldierRegistry, FindSoldierById, 32767>,
    Kind<Vehicle, gVehicleRegistry, FindVehicleById, 16383>,
    Kind<Weapon, gWeaponRegistry, FindWeaponById, 32767>,
    Kind<ReplayCharge, gReplayChargeRegistry, FindReplayChargeById, 32767, false>>;

// An object as its registry sees it: an address and the id entry part. The
// registries never look through the address, so a byte of storage stands in
// for the object of the later subsystem.
template <class K>
struct Thing {
    char storage = 0;
    typename K::Entry entry;

    Thing() : entry(Self()) {}
    explicit Thing(std::int32_t storedId) : entry(Self(), storedId) {}
    typename K::Object* Self() { return reinterpret_cast<typename K::Object*>(&storage); }
    std::int32_t Id() const { return entry.Id(); }
};

template <class K>
struct IdKindTest : ::testing::Test {
    void SetUp() override { ClearIdRegistries(); }
    void TearDown() override { ClearIdRegistries(); }
};
TYPED_TEST_SUITE(IdKindTest, AllKinds);

TYPED_TEST(IdKindTest, NewObjectsAreNumberedAndFoundUntilDestroyed) {
    using K = TypeParam;
    auto first = std::make_unique<Thing<K>>();
    Thing<K> second;
    EXPECT_EQ(first->Id(), 1);
    EXPECT_EQ(second.Id(), 2);
    EXPECT_EQ(K::Find(1), first->Self());
    EXPECT_EQ(K::Find(2), second.Self());
    EXPECT_EQ(K::Find(3), nullptr);

    first.reset();
    EXPECT_EQ(K::Find(1), nullptr);
    EXPECT_EQ(K::Find(2), second.Self());
    // Early unregistering, then the destructor: the second does nothing.
    second.entry.Unregister();
    EXPECT_EQ(second.Id(), -1);
    EXPECT_EQ(K::Find(2), nullptr);
    second.entry.Unregister();
    EXPECT_TRUE(K::Registry().Empty());
}

TYPED_TEST(IdKindTest, ZeroAndMinusOneNameNothing) {
    using K = TypeParam;
    Thing<K> zero(0);
    Thing<K> unregistered(-1);
    EXPECT_FALSE(zero.entry.IsRegistered());
    EXPECT_FALSE(unregistered.entry.IsRegistered());
    Thing<K> registered;
    EXPECT_EQ(K::Find(0), nullptr);
    EXPECT_EQ(K::Find(-1), nullptr);
    EXPECT_EQ(K::Registry().Size(), 1u);
}

TYPED_TEST(IdKindTest, LoadedObjectsKeepTheirIdsAndNewOnesFollowThem) {
    using K = TypeParam;
    Thing<K> seven(7);
    Thing<K> three(3);
    EXPECT_EQ(seven.Id(), 7);
    EXPECT_EQ(three.Id(), 3);
    EXPECT_EQ(K::Registry().NextId(), 8u);
    Thing<K> fresh;
    EXPECT_EQ(fresh.Id(), 8);
    EXPECT_EQ(K::Find(7), seven.Self());
    EXPECT_EQ(K::Find(3), three.Self());
    EXPECT_EQ(K::Find(8), fresh.Self());
}

TYPED_TEST(IdKindTest, StoredIdsOutsideTheRangeOrTakenAreRefused) {
    using K = TypeParam;
    const auto largest = static_cast<std::int32_t>(K::kMaxId);
    auto taken = std::make_unique<Thing<K>>(5);
    for (const std::int32_t id : {-2, -32768, largest + 1, 2147483647, 5}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(K::Registry().AcceptsStoredId(id));
        Thing<K> refused(id);
        EXPECT_FALSE(refused.entry.IsRegistered());
        EXPECT_EQ(K::Find(id), id == 5 ? taken->Self() : nullptr);
    }
    // The refused duplicate's destruction left the first holder in place.
    EXPECT_EQ(K::Find(5), taken->Self());
    EXPECT_EQ(K::Registry().NextId(), 6u);

    Thing<K> top(largest);
    EXPECT_EQ(top.Id(), largest);
    EXPECT_EQ(K::Find(largest), top.Self());
    // An entry already registered takes no second id.
    EXPECT_FALSE(taken->entry.RegisterStored(taken->Self(), 9));
    EXPECT_EQ(taken->Id(), 5);
}

TYPED_TEST(IdKindTest, CounterAtTheLimitGoesOnWithTheLowestFreeId) {
    using K = TypeParam;
    const auto largest = static_cast<std::int32_t>(K::kMaxId);
    Thing<K> top(largest);
    Thing<K> one(1);
    Thing<K> two(2);
    Thing<K> four(4);
    Thing<K> six(6);
    EXPECT_EQ(K::Registry().NextId(), K::kMaxId + 1);
    Thing<K> a;
    Thing<K> b;
    Thing<K> c;
    // 3 is the lowest free id; then the counter meets 4 and 6 in use.
    EXPECT_EQ(a.Id(), 3);
    EXPECT_EQ(b.Id(), 5);
    EXPECT_EQ(c.Id(), 7);
    Thing<K> d;
    EXPECT_EQ(d.Id(), 8);
}

TYPED_TEST(IdKindTest, NewBattleNumbersFromOneOnlyWhenTheKindIsEmpty) {
    using K = TypeParam;
    {
        Thing<K> a;
        Thing<K> b;
        Thing<K> c;
    }
    {
        Battle battle(0);
        Thing<K> next;
        EXPECT_EQ(next.Id(), K::kResetByBattle ? 1 : 4);
    }
    // One object outlives the battle: the next battle keeps counting.
    Thing<K> survivor;
    EXPECT_EQ(survivor.Id(), K::kResetByBattle ? 2 : 5);
    Battle battle(0);
    Thing<K> next;
    EXPECT_EQ(next.Id(), survivor.Id() + 1);
}

struct IdRegistryTest : ::testing::Test {
    void SetUp() override { ClearIdRegistries(); }
    void TearDown() override { ClearIdRegistries(); }
};

using UnitKind = Kind<Unit, gUnitRegistry, FindUnitById, 32767>;
using VehicleKind = Kind<Vehicle, gVehicleRegistry, FindVehicleById, 16383>;

TEST_F(IdRegistryTest, AnUnregisteredUnitIdGivenToAnotherUnitStaysWithIt) {
    auto first = std::make_unique<Thing<UnitKind>>();
    ASSERT_EQ(first->Id(), 1);
    EXPECT_TRUE(UnregisterUnitId(1));
    EXPECT_FALSE(UnregisterUnitId(1));
    EXPECT_EQ(FindUnitById(1), nullptr);
    Thing<UnitKind> second(1);
    ASSERT_TRUE(second.entry.IsRegistered());
    first.reset();
    EXPECT_EQ(FindUnitById(1), second.Self());
}

TEST_F(IdRegistryTest, AFullKindLeavesANewObjectUnregistered) {
    std::vector<std::unique_ptr<Thing<VehicleKind>>> vehicles;
    for (std::uint32_t i = 0; i < kMaxVehicleId; ++i) vehicles.push_back(std::make_unique<Thing<VehicleKind>>());
    EXPECT_EQ(vehicles.back()->Id(), 16383);
    Thing<VehicleKind> extra;
    EXPECT_FALSE(extra.entry.IsRegistered());
    EXPECT_EQ(gVehicleRegistry.Size(), kMaxVehicleId);
    // A freed id is handed out again.
    vehicles[99].reset();
    Thing<VehicleKind> late;
    EXPECT_EQ(late.Id(), 100);
}

TEST_F(IdRegistryTest, KindsAreCountedApart) {
    Thing<UnitKind> unit;
    Thing<VehicleKind> vehicle;
    EXPECT_EQ(unit.Id(), 1);
    EXPECT_EQ(vehicle.Id(), 1);
    EXPECT_EQ(FindUnitById(1), unit.Self());
    EXPECT_EQ(FindVehicleById(1), vehicle.Self());
    EXPECT_EQ(FindSoldierById(1), nullptr);
}

}  // namespace

// What a weapon answers from its type and its attachments: whether it needs
// and has its equipment and may fire (a machine gun with its tripod attached
// fires only from its set-up mount), its ammunition list, its model and
// handling class; and a grenade's throw range by posture.
#include "vehicle/Weapon.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/Mortar.h"
#include "vehicle/Vehicle.h"

namespace {

using WeaponTest = BattleTest;

// The medium machine gun's row: crew-served, needs a tripod (kind 1).
constexpr std::int32_t kMachineGun = 15;
constexpr std::int32_t kTripod = 1;

TEST_F(WeaponTest, AMachineGunOnItsTripodFiresOnlyFromItsSetUpMount) {
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        bool tripod;
        bool setUp;
        bool onVehicle;
        std::int32_t mountState;
        bool assembled;
        bool canFire;
    };
    const Case cases[] = {
        {"without its tripod, as a light machine gun", false, false, false, 0, false, true},
        {"on its tripod, packed", true, false, false, 0, true, false},
        {"on its tripod, set up", true, true, false, 0, true, true},
        {"moved by its crew", true, true, false, WeaponMount::kMovingWithCrew, true, false},
        {"on a vehicle", false, false, true, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gun* gun = CreateGun(kMachineGun, MountIdentity{}, 2, c.onVehicle ? carrier : nullptr);
        ASSERT_EQ(gun->GetMount() != nullptr, !c.onVehicle);
        if (c.tripod) gun->Attach(new EquipmentItem(kTripod));
        if (gun->GetMount() != nullptr) {
            gun->GetMount()->deployed = c.setUp;
            gun->GetMount()->state = c.mountState;
        }
        EXPECT_EQ(gun->NeedsEquipment(), !c.onVehicle);
        EXPECT_EQ(gun->IsAssembled(), c.assembled);
        EXPECT_EQ(gun->CanFire(), c.canFire);
    }
}

TEST_F(WeaponTest, AMortarNeedsBothItsKindsAttached) {
    CrewServedMortar* mortar = CreateMortar(1, MountIdentity{});
    mortar->Attach(new EquipmentItem(6));
    EXPECT_FALSE(mortar->IsAssembled());
    mortar->Attach(new EquipmentItem(7));
    EXPECT_TRUE(mortar->IsAssembled());
    EXPECT_EQ(mortar->PopAttachment()->kind, 7);
    EXPECT_FALSE(mortar->IsAssembled());
}

TEST_F(WeaponTest, TheAmmunitionListGivesTheDefaultTheCurrentRowAndEachRowsPlace) {
    Launcher rockets(16, nullptr);
    EXPECT_EQ(rockets.DefaultAmmo(), 210);
    EXPECT_EQ(rockets.CurrentAmmo(), 210);
    rockets.ammoRow = 213;
    EXPECT_EQ(rockets.CurrentAmmo(), 213);
    EXPECT_EQ(rockets.AmmoIndex(212), 2);
    EXPECT_EQ(rockets.AmmoIndex(215), -1);
    EXPECT_EQ(rockets.AmmoIndex(0), -1);
    battle->lists.items.Remove(&rockets);
    // A plain weapon has no list.
    Weapon plain;
    EXPECT_EQ(plain.DefaultAmmo(), 0);
    EXPECT_EQ(plain.AmmoIndex(210), -1);
    battle->lists.items.Remove(&plain);
}

TEST_F(WeaponTest, ModelsAndHandlingComeFromTheTypeRowsAndAVariantReplacesTheModel) {
    struct Case {
        const char* what;
        std::function<Weapon*()> make;
        const char* model;
        std::int32_t handling;
    };
    const Case cases[] = {
        {"rifle", [] { return new Gun(3, nullptr, 2); }, "m4", 1},
        {"rifle with its grenade launcher", [] { return new Gun(72, nullptr, 2); }, "m203-m4", 1},
        {"tripod machine gun", [] { return new Gun(1, nullptr, 2); }, "m2-tripod", 2},
        {"vehicle gun", [] { return new Gun(20, nullptr, 2); }, "", 0},
        {"missile launcher", [] { return new Launcher(1, nullptr); }, "javelin", 3},
        {"recoilless gun", [] { return new Launcher(21, nullptr); }, "spg-9", 0},
        {"light mortar", [] { return new Mortar(2); }, "l9a1 mortar", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapon* weapon = c.make();
        EXPECT_EQ(weapon->ModelName(), c.model);
        EXPECT_EQ(weapon->HandlingClass(), c.handling);
    }
}

TEST_F(WeaponTest, RequiredKindsAreCollectedAndFoundUpToTheFirstZero) {
    CrewServedMortar* mortar = CreateMortar(1, MountIdentity{});
    std::set<std::int32_t> kinds;
    mortar->CollectRequiredKinds(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{6, 7}));
    EXPECT_TRUE(mortar->HasRequiredKinds({5, 6, 7}));
    EXPECT_FALSE(mortar->HasRequiredKinds({6}));
    Gun rifle(3, nullptr, 2);
    EXPECT_TRUE(rifle.HasRequiredKinds({}));
    battle->lists.items.Remove(&rifle);
    // Mounted: set up on its mount, or on a vehicle.
    EXPECT_EQ(mortar->MountedFactor(), 0.0f);
    mortar->GetMount()->deployed = true;
    EXPECT_EQ(mortar->MountedFactor(), 1.0f);
}

TEST(ExplosiveTypeTable, TheThrowRangeShortensKneelingAndLying) {
    const ExplosiveType& grenade = kExplosiveTypes[1];
    EXPECT_FLOAT_EQ(grenade.ThrowRange(0), 40.0f);
    EXPECT_FLOAT_EQ(grenade.ThrowRange(1), 32.0f);
    EXPECT_FLOAT_EQ(grenade.ThrowRange(2), 24.0f);
}

}  // namespace

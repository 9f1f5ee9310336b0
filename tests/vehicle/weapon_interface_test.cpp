// The item and weapon interface's own answers: the ammunition selectors, a
// weapon's weight with its loaded rounds, the base answers of a weapon of no
// type, the mount operations on a weapon without a mount and through a
// crew-served form's mount, holders resolved from records, and the names of
// equipment and weapons.
#include "vehicle/Weapon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/TestWeapon.h"
#include "unit/CommunicationLevel.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/Mortar.h"

namespace {

using WeaponInterfaceTest = BattleTest;

// The rifle (5.56 mm, row 3 its only round), the reusable rocket launcher
// (its first rocket row 210, 2 kg) and the medium machine gun on its tripod.
constexpr std::int32_t kRifle = 3;
// A row of the ammunition table. It equals kRifle, a row of the gun table, by coincidence; the two
// are not interchangeable.
constexpr std::int32_t kRifleRound = 3;
constexpr std::int32_t kRocketLauncher = 16;
constexpr std::int32_t kRocket = 210;
constexpr std::int32_t kMachineGun = 15;

// A row of the ammunition table that the program does not know (no stored
// id, no authored figures).
std::int32_t UnknownAmmoRow() {
    // The search starts at 1 because row 0 is what an unloaded weapon reports as its round. If all
    // rows are known the result is -1, which the caller has to check.
    for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
        if (!IsKnownAmmoType(row)) return row;
    }
    return -1;
}

TEST_F(WeaponInterfaceTest, TheSelectorsPickTheLoadedAndTheDefaultRows) {
    // Weapons in this file are made with new and not deleted by the tests, since the battle's
    // weapon list owns them.
    Launcher& launcher = *new Launcher(kRocketLauncher, nullptr);
    EXPECT_EQ(launcher.AmmoRowOf(Weapon::kLoadedAmmo), 0) << "unloaded";
    EXPECT_EQ(&launcher.AmmoTypeRecord(Weapon::kLoadedAmmo), &AmmoTypeAt(0));
    EXPECT_EQ(&launcher.AmmoTypeRecord(Weapon::kDefaultAmmo), &AmmoTypeAt(kRocket));
    // With nothing loaded the current round falls back to the default one, while the loaded
    // selector keeps answering row 0.
    EXPECT_EQ(launcher.CurrentAmmo(), kRocket);
    ASSERT_TRUE(launcher.LoadAmmo(212, 1));
    EXPECT_EQ(&launcher.AmmoTypeRecord(Weapon::kLoadedAmmo), &AmmoTypeAt(212));
    // Loading another rocket moves the loaded selector but leaves the default at the first row of
    // the launcher's list.
    EXPECT_EQ(&launcher.AmmoTypeRecord(Weapon::kDefaultAmmo), &AmmoTypeAt(kRocket));
    EXPECT_EQ(&launcher.AmmoTypeRecord(211), &AmmoTypeAt(211)) << "a row stands for itself";
    // A row of another weapon's list has no place in this one.
    EXPECT_EQ(launcher.AmmoIndex(kRifleRound), -1);
    // The list runs from 210 to 214, so 212 is its third entry, index 2. A row outside the list
    // gives -1, which must not be used as an index.
    EXPECT_EQ(launcher.AmmoIndex(212), 2);
    std::set<std::int32_t> rows;
    launcher.CollectAmmoTypes(rows);
    EXPECT_EQ(rows, (std::set<std::int32_t>{210, 211, 212, 213, 214}));
}

TEST_F(WeaponInterfaceTest, TheMuzzleSpeedIsTheListsForTheRound) {
    Gun& rifle = *new Gun(kRifle, nullptr, 0);
    const Vector3 at{100.0f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(rifle.MuzzleSpeed(Weapon::kDefaultAmmo, at), 910.0f);
    // A row missing from the rifle's list gives a fixed 100 and no error, so a wrong row shows up
    // as a slow round.
    EXPECT_FLOAT_EQ(rifle.MuzzleSpeed(kRocket, at), 100.0f) << "a round it cannot fire";
    Launcher& launcher = *new Launcher(kRocketLauncher, nullptr);
    // The launcher is empty here: the speed is looked up by the row asked for, not by what is
    // loaded.
    EXPECT_FLOAT_EQ(launcher.MuzzleSpeed(213, at), 117.0f);
}

TEST_F(WeaponInterfaceTest, TheWeightWithRoundsAddsTheLoadedRoundsMass) {
    Launcher& launcher = *new Launcher(kRocketLauncher, nullptr);
    EXPECT_FLOAT_EQ(launcher.Weight(false), 6.9f);
    // Asking for the rounds' weight with none loaded adds nothing.
    EXPECT_FLOAT_EQ(launcher.Weight(true), 6.9f) << "unloaded";
    ASSERT_TRUE(launcher.LoadAmmo(kRocket, 1));
    EXPECT_FLOAT_EQ(launcher.Weight(true), 6.9f + 2.0f);
    EXPECT_FLOAT_EQ(launcher.Weight(false), 6.9f);

    // A gun's small rounds count with their cases: 30 x 0.004 kg x 2.6.
    Gun& rifle = *new Gun(kRifle, nullptr, 0);
    ASSERT_TRUE(rifle.LoadAmmo(kRifleRound, 30));
    // 30 x 0.004 x 2.6 = 0.312 kg, so the loaded rifle weighs 3.252 kg. The rocket above was
    // counted at its bare mass, without the factor for cases.
    EXPECT_FLOAT_EQ(rifle.Weight(true), 2.94f + 30.0f * 0.004f * 2.6f);

    // A row whose mass nobody wrote weighs nothing.
    const std::int32_t unknown = UnknownAmmoRow();
    ASSERT_GT(unknown, 0);
    // These rounds replace the rocket loaded earlier. Had it stayed, the weight would be 8.9 and
    // not 6.9. LoadAmmo takes the row although it is not on the launcher's list.
    ASSERT_TRUE(launcher.LoadAmmo(unknown, 4));
    EXPECT_FLOAT_EQ(launcher.Weight(true), 6.9f);
    TestWeapon& plain = *new TestWeapon;
    plain.kg = 3.0f;
    ASSERT_TRUE(plain.LoadAmmo(kRocket, 2));
    // Two rockets of 2 kg on a 3 kg weapon make 7 kg, again without the factor for cases.
    EXPECT_FLOAT_EQ(plain.Weight(true), 3.0f + 4.0f);
}

TEST_F(WeaponInterfaceTest, AWeaponOfNoTypeGivesTheBaseAnswers) {
    TestWeapon& w = *new TestWeapon;
    EXPECT_EQ(w.PriorityClass(), 6) << "not secondary, so heavy";
    // The sort value is the class times a hundred here, 6 giving 600.
    EXPECT_EQ(w.SortValue(), 600);
    EXPECT_TRUE(w.IsHeavyWeapon());
    EXPECT_TRUE(w.IsLongRanged());
    EXPECT_FALSE(w.IsSmallCalibre());
    EXPECT_FALSE(w.IsReusableLauncher());
    EXPECT_EQ(w.IdleReadyKind(), 3);
    std::int32_t situation = -1;
    // The base answer hands the situation asked for straight back and accepts it.
    EXPECT_TRUE(w.FiringSituation(2, situation));
    EXPECT_EQ(situation, 2);
    // Starts at -1 so the check can tell a written 0 from a value left alone.
    std::int32_t fired = -1;
    EXPECT_EQ(w.BurstLength(fired), 1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(w.ViewDevice(), 47);
    EXPECT_EQ(w.GunClass(), 0);
    EXPECT_EQ(w.MountKind(), 0);
    EXPECT_TRUE(w.FiresOnTheMove());
    EXPECT_FALSE(w.EjectsCasings());
    EXPECT_FALSE(w.IsPersonalWeapon());
    // From 45 degrees down to about 89.9 degrees up, just short of the vertical.
    EXPECT_FLOAT_EQ(w.MinElevation(), -kPi / 4.0f);
    EXPECT_FLOAT_EQ(w.MaxElevation(), 1.569051f);
    float dust = 0.7f;
    w.FiringDustHeight(dust);
    // The base leaves the caller's height as it was, so the caller must set it beforehand.
    // FireSounds below is different: it overwrites both values with 0.
    EXPECT_FLOAT_EQ(dust, 0.7f);
    std::int32_t first = -1, second = -1;
    w.FireSounds(first, second);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(WeaponInterfaceTest, MountOperationsOnAWeaponWithoutAMountGiveTheBaseAnswers) {
    Gun& rifle = *new Gun(kRifle, nullptr, 0);
    ASSERT_EQ(rifle.GetMount(), nullptr);
    // These four calls have no mount to act on and must simply return. The answers after them show
    // that none left a mark on the rifle.
    rifle.MountSetUp();
    rifle.MountAimAt(1.0f, 0.2f);
    rifle.MountTurnTo(2.0f);
    rifle.MountReset(true);
    EXPECT_FALSE(rifle.MountIsSetUp());
    EXPECT_FALSE(rifle.MountIsTurning());
    EXPECT_FALSE(rifle.MountIsMoving());
    EXPECT_TRUE(rifle.MountIsPortable());
    EXPECT_TRUE(rifle.MountIsIntact());
    EXPECT_FALSE(rifle.MountIsKnockedOut());
    EXPECT_EQ(rifle.MountAimAtPoint(Vector3{10.0f, 0.0f, 0.0f}), 0);
    // With no mount there is no arc to keep within, so any point counts as covered and the rifle
    // can still fire by itself. MountFire answers false because there is nothing to fire through.
    EXPECT_TRUE(rifle.MountCovers(Vector3{10.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(rifle.MountFire(500, Vector3{10.0f, 0.0f, 0.0f}));
    Vector3 p, d;
    EXPECT_FALSE(rifle.MountModelPoint("weapon", p, d, true));
    EXPECT_FLOAT_EQ(rifle.MountedFactor(), 0.0f);
    EXPECT_TRUE(rifle.CanFire());
}

TEST_F(WeaponInterfaceTest, ACrewServedFormAnswersThroughItsMount) {
    // Made by CreateGun, which gives the gun its mount; the rifle made with a bare new in the
    // previous test has none.
    Gun& gun = *CreateGun(kMachineGun, MountIdentity{}, 2, nullptr);
    WeaponMount* mount = gun.GetMount();
    ASSERT_NE(mount, nullptr);
    // The mount is registered under its gun's id, so a lookup by id must lead to the same object.
    EXPECT_EQ(FindWeaponMount(gun.Id()), mount);
    EXPECT_FALSE(gun.MountIsSetUp());
    gun.MountSetUp();
    EXPECT_TRUE(mount->deployed);
    EXPECT_TRUE(gun.MountIsSetUp());
    // Set up, the factor is 1; a weapon without a mount gives 0.
    EXPECT_FLOAT_EQ(gun.MountedFactor(), 1.0f);
    gun.MountPackUp();
    EXPECT_FALSE(mount->deployed);
    // The state is written directly, so each answer can be checked without running a move or a
    // turn to its end.
    mount->state = WeaponMount::kMovingWithCrew;
    EXPECT_TRUE(gun.MountIsMoving());
    // A gun on the move with its crew cannot fire, whereas a weapon without a mount has no such
    // limit.
    EXPECT_FALSE(gun.CanFire());
    mount->state = WeaponMount::kTurning;
    EXPECT_TRUE(gun.MountIsTurning());
    mount->KnockOut();
    EXPECT_TRUE(gun.MountIsKnockedOut());
    EXPECT_FALSE(gun.MountIsIntact());
    // Being portable goes by weight and not by condition, so the answer holds for a mount already
    // knocked out.
    EXPECT_TRUE(gun.MountIsPortable()) << "below 100 kg its crew carries it";
}

TEST_F(WeaponInterfaceTest, AHolderIdOfZeroOrNoSoldierResolvesToNone) {
    Soldier* man = AddActiveSoldier(0, Vector3{0.0f, 0.0f, 0.0f});
    Gun& rifle = *new Gun(kRifle, nullptr, 0);
    for (std::int32_t id : {0, -1, 9999}) {
        // Set to a real man each time round, so a null afterwards proves that ResolveIds cleared
        // it and not that it began empty.
        rifle.holder = man;
        rifle.storedHolderId = id;
        rifle.ResolveIds();
        EXPECT_EQ(rifle.holder, nullptr) << id;
    }
    // The other half of the rule: an id that belongs to a soldier in the battle is turned back
    // into a pointer to him.
    rifle.storedHolderId = man->SoldierIdEntry::Id();
    rifle.ResolveIds();
    EXPECT_EQ(rifle.holder, man);
}

TEST_F(WeaponInterfaceTest, ANewHolderIsPosedAfresh) {
    Soldier* man = AddActiveSoldier(0, Vector3{0.0f, 0.0f, 0.0f});
    Gun& rifle = *new Gun(kRifle, nullptr, 0);
    // Set by hand as if a frame had been drawn. The pose was worked out for one man's hands, so
    // both taking and losing a holder must drop it.
    rifle.modelPosed = true;
    rifle.SetHolder(man);
    EXPECT_EQ(rifle.holder, man);
    EXPECT_FALSE(rifle.modelPosed);
    rifle.modelPosed = true;
    rifle.ClearHolder();
    EXPECT_EQ(rifle.holder, nullptr);
    EXPECT_FALSE(rifle.modelPosed);
}

TEST_F(WeaponInterfaceTest, EquipmentHasNoNamesAndExplosivesAreNamedByTheirModel) {
    EquipmentItem& tripod = *new EquipmentItem(8);
    EXPECT_EQ(tripod.DisplayName(), "");
    EXPECT_EQ(tripod.SecondName(), "");
    EXPECT_EQ(tripod.ModelName(), "");
    // Equipment holds no rounds, so asking for them changes nothing.
    EXPECT_FLOAT_EQ(tripod.Weight(true), 30.9f);
    EXPECT_EQ(tripod.model.CurrentMesh(), nullptr) << "equipment has no model";

    ExplosiveItem& grenade = *new ExplosiveItem(ExplosiveItem::kSpareGrenadeType);
    // Checked before the comparison below, which two empty names would also pass.
    EXPECT_FALSE(grenade.ModelName().empty());
    EXPECT_EQ(grenade.DisplayName(), grenade.ModelName());
    EXPECT_EQ(grenade.SecondName(), "");
}

TEST_F(WeaponInterfaceTest, ASpotTurnsIntoTheWorldByItsHolder) {
    Gun& rifle = *new Gun(kRifle, nullptr, 0);
    Vector3 spot{1.0f, 0.0f, 0.0f};
    float facing = 0.5f;
    // Both values are changed in place, so without a holder the caller gets back exactly what was
    // passed in.
    rifle.SpotToWorld(spot, facing);
    EXPECT_FLOAT_EQ(spot.x, 1.0f) << "without a holder it stays";
    EXPECT_FLOAT_EQ(facing, 0.5f);

    Soldier* man = AddActiveSoldier(0, Vector3{10.0f, 20.0f, 0.0f});
    man->SetHeading(kHalfPi);
    rifle.SetHolder(man);
    spot = Vector3{2.0f, 0.0f, 0.0f};
    facing = 0.25f;
    rifle.SpotToWorld(spot, facing);
    // The expected point is built in the order the method must keep: the offset is turned by the
    // man's orientation first and his position is added after. The other way round would swing his
    // position about the map's origin.
    Vector3 ahead{2.0f, 0.0f, 0.0f};
    ahead.Rotate(man->orientation);
    EXPECT_NEAR(spot.x, 10.0f + ahead.x, 1e-4f);
    EXPECT_NEAR(spot.y, 20.0f + ahead.y, 1e-4f);
    // The headings simply add: 1.5708 + 0.25 = 1.8208.
    EXPECT_NEAR(facing, kHalfPi + 0.25f, 1e-4f);
}

// Needs no battle, since the check works on a bare table row.
TEST(SpotterCommsCheckTest, EitherEquipmentColumnHoldingTheRadioCounts) {
    const struct {
        std::int32_t first, second;
        bool radio;
    } cases[] = {{0, 0, false}, {2, 0, true}, {0, 2, true}, {1, 3, false}, {2, 2, true}};
    for (const auto& c : cases) {
        CommunicationLevel row;
        row.equipment[0] = c.first;
        row.equipment[1] = c.second;
        EXPECT_EQ(SpotterCommsCheck(row), c.radio) << c.first << " " << c.second;
    }
}

}  // namespace

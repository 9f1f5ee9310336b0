// What a weapon answers from its type and its attachments: whether it needs
// and has its equipment and may fire (a machine gun with its tripod attached
// fires only from its set-up mount), its ammunition list, its model and
// handling class; what a soldier asks of it (magazine, reload time, rates,
// aim time and sight read by hand from the rows, the weapon tests, the ready
// states, loading and the choice of ammunition); the gun indices that make
// no gun; and a grenade's throw range by posture.
#include "vehicle/Weapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/Mortar.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/PhaseRows.h"
#include "support/TestWeapon.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "unit/Team.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponEvents.h"

namespace {

using WeaponTest = BattleTest;

// The medium machine gun's row: crew-served, needs a tripod (kind 1).
constexpr std::int32_t kMachineGun = 15;
constexpr std::int32_t kTripod = 1;

// Five setups of the same gun row. With no tripod attached the gun is not assembled and still
// fires; once the tripod is on, CanFire also depends on the mount being deployed and not being
// moved by its crew. On a vehicle the gun has no mount at all, needs no equipment and fires.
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
        // The mount exists only for a gun made without a vehicle, which is why the later steps
        // test it for null before they write its state.
        ASSERT_EQ(gun->GetMount() != nullptr, !c.onVehicle);
        // Attach comes before the mount is changed, so a row that is both set up and on its tripod
        // is complete by the time the three questions are asked.
        if (c.tripod) gun->Attach(new EquipmentItem(kTripod));
        if (gun->GetMount() != nullptr) {
            gun->GetMount()->deployed = c.setUp;
            gun->GetMount()->state = c.mountState;
        }
        // NeedsEquipment tells what the weapon calls for, not what it has: it holds for all the
        // guns on foot, including the one without a tripod, where IsAssembled is false.
        EXPECT_EQ(gun->NeedsEquipment(), !c.onVehicle);
        EXPECT_EQ(gun->IsAssembled(), c.assembled);
        EXPECT_EQ(gun->CanFire(), c.canFire);
    }
}

// One of two required kinds is not enough, and the answer follows the attachments both ways.
// PopAttachment gives back the item attached last, here kind 7, which leaves only kind 6 and makes
// the mortar incomplete again.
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
    // This launcher lives on the stack, yet the battle's item list knows it, so it has to be
    // removed from that list before the test returns; otherwise the list would keep a pointer to a
    // dead object. The same holds for the plain weapon below.
    Launcher rockets(16, nullptr);
    EXPECT_EQ(rockets.DefaultAmmo(), 210);
    EXPECT_EQ(rockets.CurrentAmmo(), 210);
    // With no row chosen CurrentAmmo falls back to the default, 210; a row set here takes
    // precedence. AmmoIndex does not depend on this choice: it looks a row up in the type's list
    // and gives -1 when the row is not there, for row 0 too.
    rockets.ammoRow = 213;
    EXPECT_EQ(rockets.CurrentAmmo(), 213);
    EXPECT_EQ(rockets.AmmoIndex(212), 2);
    EXPECT_EQ(rockets.AmmoIndex(215), -1);
    EXPECT_EQ(rockets.AmmoIndex(0), -1);
    battle->lists.items.Remove(&rockets);
    // A plain weapon has no list.
    Weapon plain;
    // Row 0 stands for no ammunition, so a weapon without a list answers 0 as its default and -1
    // for any place asked here.
    EXPECT_EQ(plain.DefaultAmmo(), 0);
    EXPECT_EQ(plain.AmmoIndex(210), -1);
    battle->lists.items.Remove(&plain);
}

// The weapons are built directly with their constructors instead of the Create functions. Gun 72
// is a variant: it answers with a model name of its own while its handling class stays that of the
// rifle, 1. An empty model name is a valid answer, as the vehicle gun shows.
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
    // Each weapon is made inside the loop, under its trace, so a failure while it is being built
    // is reported with the name of its case too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapon* weapon = c.make();
        EXPECT_EQ(weapon->ModelName(), c.model);
        EXPECT_EQ(weapon->HandlingClass(), c.handling);
    }
}

// CollectRequiredKinds adds to the caller's set, and HasRequiredKinds asks whether the given set
// covers what the weapon needs. Extra kinds do no harm: {5, 6, 7} covers {6, 7}, while {6} alone
// does not. A rifle needs nothing, so even an empty set is enough.
TEST_F(WeaponTest, RequiredKindsAreCollectedAndFoundUpToTheFirstZero) {
    CrewServedMortar* mortar = CreateMortar(1, MountIdentity{});
    std::set<std::int32_t> kinds;
    mortar->CollectRequiredKinds(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{6, 7}));
    EXPECT_TRUE(mortar->HasRequiredKinds({5, 6, 7}));
    EXPECT_FALSE(mortar->HasRequiredKinds({6}));
    Gun rifle(3, nullptr, 2);
    EXPECT_TRUE(rifle.HasRequiredKinds({}));
    // The rifle is a local object, so it leaves the battle's list before its scope ends.
    battle->lists.items.Remove(&rifle);
    // Mounted: set up on its mount, or on a vehicle.
    EXPECT_EQ(mortar->MountedFactor(), 0.0f);
    // Only the deployed flag changes between the two checks, and no equipment was attached, so the
    // factor goes from 0 to 1 on the mount's state alone.
    mortar->GetMount()->deployed = true;
    EXPECT_EQ(mortar->MountedFactor(), 1.0f);
}

// Figures read by hand from the rows: the M4 (gun 3), the M240 (gun 15, on
// foot and on a vehicle), the M40A3 sniper rifle (gun 9, view device 48),
// the RPG-7 (launcher 16), the Javelin (launcher 1, special rounds, view
// device 53), the AT-3 (launcher 9, crew-served, special rounds) and the
// M224 (mortar 1). Aim times at 300 m and experience 2 (factor 1): the law
// gives 2082 ms; special rounds take 8000 ms; the mortar adds 3000 ms of
// laying. Reload times: the RPG-7's from its 2.0 kg rocket, the Javelin's
// from its 11.8 kg missile, the AT-3's 60 s / 2 - 5 s.
TEST_F(WeaponTest, OneWeaponOfEachFamilyAnswersFromItsRows) {
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    // The rows below fill these fields by position. Several neighbours share the type
    // std::int32_t, so swapping two of them would still compile and would silently compare the
    // wrong figures.
    struct Case {
        const char* what;
        std::function<Weapon*()> make;
        std::int32_t magazine;
        std::int32_t reloadMs;
        std::int32_t rateOfFire;
        std::int32_t sustained;
        std::int32_t aimMs;
        std::int32_t sightType;
        std::int32_t category;
    };
    // The two machine gun rows use the same gun index and differ only in the vehicle: 250 rounds
    // in place of 50, with rates and aim time unchanged. A cyclic rate of 0 for the sniper rifle
    // and a reload time of 0 for guns and the mortar are expected answers, not gaps in the table.
    // The mortar's 5082 ms is 2082 + 3000.
    const Case cases[] = {
        {"rifle", [] { return CreateGun(3, MountIdentity{}, 2, nullptr); }, 30, 0, 825, 17, 2082, 0, 0},
        {"machine gun", [] { return CreateGun(15, MountIdentity{}, 2, nullptr); }, 50, 0, 800, 70, 2082, 0, 0},
        {"machine gun on a vehicle", [&] { return CreateGun(15, MountIdentity{}, 2, carrier); }, 250, 0, 800, 70,
         2082, 0, 0},
        {"sniper rifle", [] { return CreateGun(9, MountIdentity{}, 2, nullptr); }, 10, 0, 0, 8, 2082, 3, 0},
        {"rocket launcher", [] { return CreateLauncher(16, MountIdentity{}, nullptr); }, 1, 10261, 1, 2, 2082, 0, 1},
        {"missile launcher", [] { return CreateLauncher(1, MountIdentity{}, nullptr); }, 1, 16404, 1, 2, 8000, 17, 1},
        {"crew-served missile launcher", [] { return CreateLauncher(9, MountIdentity{}, nullptr); }, 1, 25000, 1, 2,
         8000, 0, 1},
        {"mortar", [] { return CreateMortar(1, MountIdentity{}); }, 1, 0, 1, 20, 5082, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapon* weapon = c.make();
        // A Create function can return null for an index that makes no weapon, so the test stops
        // here before the pointer is used.
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->Category(), c.category);
        EXPECT_EQ(weapon->MagazineSize(), c.magazine);
        EXPECT_EQ(weapon->ReloadTime(2), c.reloadMs);
        EXPECT_EQ(weapon->CyclicRate(), c.rateOfFire);
        EXPECT_EQ(weapon->SustainedRate(), c.sustained);
        // The last argument turns the random spread off; with it on, the result would vary with
        // the generator's state and could not be compared exactly.
        EXPECT_EQ(weapon->AimTime(300.0f, 2, false), c.aimMs);
        EXPECT_EQ(ViewDeviceAt(weapon->ViewDevice()).sightType, c.sightType);
        EXPECT_EQ(weapon->SightClass(), 0) << "no weapon row names a sight class";
        // The barrel index comes back through the reference. It starts at -1 so that the 0
        // expected below can only have been written by BarrelCount.
        std::int32_t barrel = -1;
        EXPECT_EQ(weapon->BarrelCount(barrel), 1);
        EXPECT_EQ(barrel, 0);
    }
}

// Expected reaches are worked out from the ammunition rows and compared with FiringSignature by
// day and at night. Only the flash shrinks with daylight; the ground term does not, which is why
// it is passed to the helper separately.
TEST_F(WeaponTest, ShotSignatureByFamilyRoundAndDaylight) {
    // (flash + ground) x speed x 1.7 m^0.3 + 200, the flash 1 - 0.82 L.
    auto reach = [](float flash, float ground, float speed, std::int32_t row) {
        // For a round of 1 kg the mass factor is 1, so a speed of 150 gives 1.0 x 150 x 1.7 + 200
        // = 455 m at night and 0.18 x 150 x 1.7 + 200 = 245.9 m in full daylight. The 200 is added
        // last and so is the floor for a round with neither flash nor ground term.
        return (flash + ground) * speed * 1.7f * std::pow(AmmoTypeAt(row).projectileMass, 0.3f) + 200.0f;
    };
    Weapon* rifle = CreateGun(3, MountIdentity{}, 2, nullptr);
    Weapon* mortar = CreateMortar(1, MountIdentity{});
    Weapon* missile = CreateLauncher(1, MountIdentity{}, nullptr);
    // Nothing is loaded and no row is chosen on these three weapons, so the expected values are
    // built from each one's default round.
    const std::int32_t rifleRow = rifle->DefaultAmmo();
    const std::int32_t mortarRow = mortar->DefaultAmmo();
    const std::int32_t missileRow = missile->DefaultAmmo();
    // The missile case below counts a ground term of 2.0, which applies only to a round with a
    // launch blast. If the row lost its blast, this line would say so before the sum failed.
    ASSERT_NE(AmmoTypeAt(missileRow).launchBlast, 0) << "a missile leaves with a blast";
    // The flash at night depends on the gun's own row: full with a muzzle blast, 0.15 without. By
    // day it is multiplied by 1 - 0.82 = 0.18. The mortar and the missile start from a full flash
    // and use the fixed speeds 150 and 400 in place of a speed from the rows.
    const float rifleFlash = kGunTypes[rifle->typeRow].muzzleBlast != 0 ? 1.0f : 0.15f;
    const float rifleSpeed = rifle->MuzzleSpeed(rifleRow, Vector3{0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        Weapon* weapon;
        float daylight;
        float expected;
    };
    const Case cases[] = {
        {"rifle by day", rifle, 1.0f, reach(rifleFlash * 0.18f, 0.0f, rifleSpeed, rifleRow)},
        {"rifle at night", rifle, 0.0f, reach(rifleFlash, 0.0f, rifleSpeed, rifleRow)},
        {"mortar by day", mortar, 1.0f, reach(0.18f, 0.0f, 150.0f, mortarRow)},
        {"mortar at night", mortar, 0.0f, reach(1.0f, 0.0f, 150.0f, mortarRow)},
        {"missile by day: its blast raises the ground", missile, 1.0f, reach(0.18f, 2.0f, 400.0f, missileRow)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Daylight belongs to the battle, not to the weapon, and is read when the signature is
        // asked for, so it must be set before the call.
        battle->daylightLevel = c.daylight;
        EXPECT_NEAR(c.weapon->FiringSignature(), c.expected, 1e-2f);
        EXPECT_GT(c.weapon->FiringSignature(), 200.0f);
    }
    // A launcher's round without a blast shows only the base distance.
    struct RoundlessLauncher : Weapon {
        // Setting the family is enough to make a bare weapon answer by the launcher's rule. Given
        // a rifle round, which has no launch blast, the flash and ground terms drop out and only
        // the 200 remains.
        RoundlessLauncher() { family = kLauncher; }
    };
    auto* plain = new RoundlessLauncher;  // the battle's item list owns it
    plain->ammoRow = rifleRow;
    EXPECT_FLOAT_EQ(plain->FiringSignature(), 200.0f);
}

// The selector is either an ammunition row or one of two special values, for the default and the
// loaded round. Whatever the weapon cannot resolve to a round of its own gives 100: a foreign row,
// a row outside the table, or the loaded round while nothing is loaded.
TEST_F(WeaponTest, GunsAndLaunchersGiveEachRoundTheSpeedTheirRowStoresWithIt) {
    Weapon* rifle = CreateGun(3, MountIdentity{}, 2, nullptr);
    Weapon* recoilless = CreateLauncher(21, MountIdentity{}, nullptr);
    ASSERT_NE(rifle, nullptr);
    ASSERT_NE(recoilless, nullptr);
    const Vector3 at{100.0f, 0.0f, 0.0f};
    struct Case {
        Weapon* weapon;
        std::int32_t selector;
        float speed;
    };
    // The default of the recoilless gun gives the same 435 as row 215, and 217 gives 400, so the
    // speed goes with the round and not just with the weapon.
    const Case cases[] = {
        {recoilless, 215, 435.0f},
        {recoilless, 217, 400.0f},
        {recoilless, Weapon::kDefaultAmmo, 435.0f},
        {recoilless, Weapon::kLoadedAmmo, 100.0f},  // nothing loaded
        {recoilless, 18, 100.0f},                   // a round it cannot fire
        {rifle, 3, 910.0f},
        {rifle, 212, 100.0f},
        {rifle, -1, 100.0f},
        {rifle, 9999, 100.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.weapon->MuzzleSpeed(c.selector, at), c.speed) << c.selector;
    }
    // The same selector that gave 100 above now resolves to row 217 and its 400. Loading has to
    // come after the loop, since one of its cases relies on an empty launcher.
    ASSERT_TRUE(recoilless->LoadAmmo(217, 1));
    EXPECT_FLOAT_EQ(recoilless->MuzzleSpeed(Weapon::kLoadedAmmo, at), 400.0f);
}

// Fixed results come first, then the random spread. The mortar's laying time has its own scale
// with experience: 3000 ms at experience 2 and 7500 ms at 0, a factor of 2.5, while the aiming
// part is tripled from 3705 to 11115.
TEST_F(WeaponTest, TheAimingLawFollowsRangeExperienceWeightAndItsTwoDraws) {
    // The battle's weapon-object list owns the weapons.
    Weapon& plain = *new Weapon;
    struct Case {
        float range;
        std::int32_t experience;
        std::int32_t ms;
    };
    // 50 m: 50 x 14 + 800; 100 m: 1900; 1000 m: 3705; from 3500 m on: 5202.
    // Experience 0 triples it, 5 halves it (the aiming factor's column).
    const Case cases[] = {{50.0f, 2, 1500}, {100.0f, 2, 1900}, {1000.0f, 2, 3705}, {3500.0f, 2, 5202},
                          {9000.0f, 2, 5202}, {1000.0f, 0, 11115}, {1000.0f, 5, 1852}};
    // The slope falls with range: 14 ms per metre holds at 50 m, but at 100 m it would give 2200,
    // not 1900. From 3500 m the time stays flat, so 9000 m gives the same 5202. Fractions are cut
    // off: 3705 / 2 = 1852.5 becomes 1852.
    for (const Case& c : cases) {
        EXPECT_EQ(plain.AimTime(c.range, c.experience, false), c.ms) << c.range << " m, experience " << c.experience;
    }
    // A crew-served weapon of 100 kg or more on its mount (which only its
    // crew moves) takes at least 1.5 s.
    TestWeapon& towed = *new TestWeapon(true);
    // Both the crew-served flag and the weight are set before the call. At range 0 the law alone
    // gives 800 ms, as the plain weapon shows, so the 1500 can only come from the minimum.
    towed.crewServed = true;
    towed.kg = 150.0f;
    EXPECT_EQ(towed.AimTime(0.0f, 2, false), 1500);
    EXPECT_EQ(plain.AimTime(0.0f, 2, false), 800);
    // The mortar's laying time at experience 0 comes on top: 11115 + 7500.
    EXPECT_EQ(CreateMortar(1, MountIdentity{})->AimTime(1000.0f, 0, false), 18615);

    // Randomised: within a factor of 1.2 either way, from exactly two draws.
    SeedRandom(77);
    // The bounds work out to 3087 and 4446 ms, both allowed. The state is saved right after this
    // one call: any other draw between the seeding and RandomState would break the comparison
    // below.
    const std::int32_t t = plain.AimTime(1000.0f, 2, true);
    EXPECT_GE(t, static_cast<std::int32_t>(3705 / 1.2f));
    EXPECT_LE(t, static_cast<std::int32_t>(3705 * 1.2f));
    const std::uint32_t after = RandomState();
    // Starting again from the same seed and drawing twice must lead to the same state. A change in
    // the number of draws would shift all later random results in a seeded run, even if the aim
    // time stayed within its bounds.
    SeedRandom(77);
    RandomDraw();
    RandomDraw();
    EXPECT_EQ(RandomState(), after);
}

// Each row checks the six yes-or-no tests and the priority class together, because they are not
// derived from one another: the rifle-grenade launcher is a heavy weapon usable indoors, and the
// machine gun on the vehicle is long ranged and a team weapon without counting as heavy.
TEST_F(WeaponTest, TheWeaponTestsRankASoldiersWeapons) {
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        std::function<Weapon*()> make;
        bool light;
        bool major;
        bool heavy;
        bool team;
        bool disposable;
        bool indoors;
        std::int32_t fireClass;
    };
    const Case cases[] = {
        {"pistol", [] { return CreateGun(56, MountIdentity{}, 2, nullptr); }, true, false, false, false, false, true,
         1},
        {"rifle", [] { return CreateGun(3, MountIdentity{}, 2, nullptr); }, false, false, false, false, false, true,
         2},
        {"rifle with its grenade launcher", [] { return CreateGun(72, MountIdentity{}, 2, nullptr); }, false, false,
         false, false, false, true, 3},
        {"sniper rifle with its sight", [] { return CreateGun(9, MountIdentity{}, 2, nullptr); }, false, false, false,
         false, false, true, 3},
        {"machine gun on foot", [] { return CreateGun(15, MountIdentity{}, 2, nullptr); }, false, true, true, true,
         false, true, 6},
        {"heavy machine gun on a vehicle", [&] { return CreateGun(1, MountIdentity{}, 2, carrier); }, false, false,
         true, true, false, true, 2},
        {"single-shot tube", [] { return CreateLauncher(2, MountIdentity{}, nullptr); }, true, false, false, false,
         true, false, 4},
        {"rocket launcher", [] { return CreateLauncher(16, MountIdentity{}, nullptr); }, false, true, true, false,
         false, false, 6},
        {"rifle-grenade launcher", [] { return CreateLauncher(8, MountIdentity{}, nullptr); }, false, true, true,
         false, false, true, 6},
        {"mortar", [] { return CreateMortar(1, MountIdentity{}); }, false, true, true, true, false, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapon* weapon = c.make();
        EXPECT_EQ(weapon->IsSecondary(), c.light);
        EXPECT_EQ(weapon->IsHeavyWeapon(), c.major);
        EXPECT_EQ(weapon->IsLongRanged(), c.heavy);
        EXPECT_EQ(weapon->IsTeamWeapon(), c.team);
        EXPECT_EQ(weapon->IsDisposable(), c.disposable);
        EXPECT_EQ(weapon->UsableIndoors(), c.indoors);
        EXPECT_EQ(weapon->PriorityClass(), c.fireClass);
        // It starts at -1, a value no case expects. Even for the disposable tube and the mortar,
        // where ReloadPosture returns false, the posture passed in has to be written back.
        std::int32_t posture = -1;
        EXPECT_EQ(weapon->ReloadPosture(1, posture), !c.disposable && weapon->Category() != 2);
        EXPECT_EQ(posture, 1) << "the posture is kept";
    }
}

// The situations 0, 1 and 2 are standing, kneeling and lying, as the case names tell. For a
// crew-served weapon the mount matters as well: the machine gun on its tripod, kneeling, gives 3
// when packed and 0 when set up.
TEST_F(WeaponTest, ReadyStatesComeFromTheRowsSituationAndMount) {
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    Soldier* gunner = AddActiveSoldier(0, Vector3{5.0f, 5.0f, 0.0f});
    struct Case {
        const char* what;
        std::function<Weapon*()> make;
        std::int32_t situation;
        bool hurried;
        std::int32_t state;
    };
    // The gunner is captured by value, so the helper keeps a valid pointer of its own. No vehicle
    // is passed, so the gun has a mount and GetMount can be used without a check.
    const auto machineGun = [gunner](bool tripod, bool setUp) {
        Gun* gun = CreateGun(15, MountIdentity{}, 2, nullptr);
        gun->SetHolder(gunner);
        if (tripod) gun->Attach(new EquipmentItem(kTripod));
        gun->GetMount()->deployed = setUp;
        return gun;
    };
    // Hurry changes only some results: standing, the light machine gun goes from 2 to 1. The rifle
    // shows the effect of a vehicle, 1 on foot and 3 on board, in the same situation. The
    // crew-served launcher gives 0 standing but 3 kneeling while it is packed.
    const Case cases[] = {
        {"rifle standing", [] { return CreateGun(3, MountIdentity{}, 2, nullptr); }, 0, false, 1},
        {"rifle on a vehicle", [&] { return CreateGun(3, MountIdentity{}, 2, carrier); }, 0, false, 3},
        {"machine gun on its tripod, packed", [&] { return machineGun(true, false); }, 1, false, 3},
        {"machine gun as a light one, standing", [&] { return machineGun(false, false); }, 0, false, 2},
        {"hurried, it takes the third value", [&] { return machineGun(false, false); }, 0, true, 1},
        {"hurried lying, it keeps the value", [&] { return machineGun(false, false); }, 2, true, 1},
        {"set up on its tripod", [&] { return machineGun(true, true); }, 1, false, 0},
        {"rocket launcher lying", [] { return CreateLauncher(16, MountIdentity{}, nullptr); }, 2, false, 3},
        {"rocket launcher kneeling", [] { return CreateLauncher(16, MountIdentity{}, nullptr); }, 1, false, 0},
        {"crew-served launcher packed, kneeling", [] { return CreateLauncher(9, MountIdentity{}, nullptr); }, 1,
         false, 3},
        {"crew-served launcher packed, standing", [] { return CreateLauncher(9, MountIdentity{}, nullptr); }, 0,
         false, 0},
        {"mortar in its situation", [] { return CreateMortar(1, MountIdentity{}); }, 0, false, 0},
        {"mortar in another", [] { return CreateMortar(1, MountIdentity{}); }, 1, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.make()->ReadyState(c.situation, c.hurried), c.state);
    }
}

// The rifle has no mount state to wait for. For the machine gun, one mount is taken through a list
// of states in turn.
TEST_F(WeaponTest, ACrewServedWeaponIsReadyToFireOnlyWhileItsMountIsFreeAndWhole) {
    EXPECT_TRUE(CreateGun(3, MountIdentity{}, 2, nullptr)->IsReadyToFire()) << "a hand weapon always is";
    Gun* gun = CreateGun(15, MountIdentity{}, 2, nullptr);
    const std::pair<std::int32_t, bool> states[] = {{0, true},
                                                    {WeaponMount::kTurning, false},
                                                    {WeaponMount::kSettingUp, false},
                                                    {3, true},
                                                    {WeaponMount::kMovingWithCrew, false},
                                                    {WeaponMount::kAbandoned, false},
                                                    {WeaponMount::kKnockedOut, false}};
    for (const auto& [state, ready] : states) {
        // The same gun is used throughout, so the answer must follow the present state and
        // remember nothing: state 3 is ready again straight after two states that are not.
        gun->GetMount()->state = state;
        EXPECT_EQ(gun->IsReadyToFire(), ready) << "mount state " << state;
    }
}

// The log is global, so the test empties it and drops its readers both before it counts events and
// once it has finished. Without the first step events left from elsewhere would be counted;
// without the last, this test's events would stay for the next one.
TEST_F(WeaponTest, LoadingRefusesRowsOutsideTheTableAndPostsWhatChanged) {
    battle->SetPhaseRow(FindActionRow());
    ClearEventLog();
    ForgetEventReaders();
    RegisterWeaponEventKinds();
    Launcher* rockets = CreateLauncher(16, MountIdentity{}, nullptr);
    // Three refusals: a row past the end of the table, a negative row, and a valid row with a
    // negative count. The launcher must stay empty after them, with LoadedRow still 0.
    for (const auto& [row, count] : {std::pair{264, 1}, std::pair{-1, 1}, std::pair{212, -1}}) {
        EXPECT_FALSE(rockets->LoadAmmo(row, count)) << row << " x " << count;
    }
    EXPECT_EQ(rockets->LoadedRow(), 0);
    EXPECT_EQ(gEventLog.Size(), 0u) << "a refused load posts nothing";

    ASSERT_TRUE(rockets->LoadAmmo(212, 1));
    EXPECT_EQ(rockets->LoadedRow(), 212);
    EXPECT_TRUE(rockets->projectileShown) << "its rocket's model shows while loaded";
    // Weight(true) includes the loaded round and Weight(false) leaves it out. The rocket counts
    // with its plain 2.2 kg, for 9.1 kg in all; the factor 2.6 applies to the gun's small rounds
    // further down.
    EXPECT_FLOAT_EQ(rockets->Weight(true), 6.9f + 2.2f);
    EXPECT_FLOAT_EQ(rockets->Weight(false), 6.9f);
    std::int32_t row = -1;
    std::int32_t count = -1;
    // UnloadAmmo hands back what was loaded, row and count, before it clears the launcher. Both
    // variables start at -1, so the values checked next must come from the call.
    rockets->UnloadAmmo(row, count);
    EXPECT_EQ(row, 212);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rockets->LoadedRow(), 0);
    EXPECT_FALSE(rockets->projectileShown);
    // Exactly two events, one for the load and one for the unload. This has to stop the test on
    // failure, because the next lines index the log.
    ASSERT_EQ(gEventLog.Size(), 2u);
    const auto* loaded = dynamic_cast<WeaponAmmoEvent*>(gEventLog[0]);
    const auto* unloaded = dynamic_cast<WeaponAmmoEvent*>(gEventLog[1]);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(unloaded, nullptr);
    EXPECT_EQ(loaded->row, 212);
    // An event carries the rounds left in the weapon after the change, not the number moved: 1
    // after loading, 0 after unloading.
    EXPECT_EQ(loaded->rounds, 1);
    EXPECT_EQ(unloaded->rounds, 0);

    // A gun's small rounds weigh 2.6 times their bullets (cases, links).
    Gun* rifle = CreateGun(3, MountIdentity{}, 2, nullptr);
    // Thirty rounds of 0.004 kg make 0.12 kg, times 2.6 gives 0.312 kg, so the loaded rifle weighs
    // 3.252 kg.
    ASSERT_TRUE(rifle->LoadAmmo(3, 30));
    EXPECT_FLOAT_EQ(rifle->Weight(true), 2.94f + 30 * 0.004f * 2.6f);
    ClearEventLog();
    ForgetEventReaders();
}

// The RPG-7 against a target in the open (it halves its value there): its
// shaped-charge rocket loaded, its fragmentation rocket carried by the team.
TEST_F(WeaponTest, TheBestAmmunitionIsTheMostValuableRoundAtHandThatReachesTheRange) {
    Launcher* rockets = CreateLauncher(16, MountIdentity{}, nullptr);
    ASSERT_TRUE(rockets->LoadAmmo(212, 1));
    Team* team = AddActiveTeam(0);
    // The loader joins the team here but carries nothing yet, so the first choice sees only the
    // loaded rocket. Rounds count as at hand when they are loaded or carried by a member of the
    // team passed in.
    Soldier* loader = AddActiveSoldier(0, Vector3{1.0f, 1.0f, 0.0f}, team);
    const Vector3 open{300.0f, 300.0f, 0.0f};

    EXPECT_TRUE(rockets->CanEngage(100.0f, nullptr, nullptr, false));
    EXPECT_FALSE(rockets->CanEngage(10.0f, nullptr, nullptr, false)) << "below its least range";
    EXPECT_FALSE(rockets->CanEngage(1100.0f, nullptr, nullptr, false)) << "past its greatest";
    EXPECT_FALSE(rockets->CanEngage(100.0f, nullptr, nullptr, true)) << "no smoke among its rounds";
    // Row 210 is on the launcher's own list and 100 m is within reach; the refusal is only about
    // supply. The same question is asked again after the loader gets his rounds, and then the
    // answer is yes.
    EXPECT_FALSE(rockets->CanEngageWith(100.0f, 210, team, nullptr, false)) << "not at hand yet";

    float value = 0.0f;
    // The chosen row is returned and its worth comes back through value. Here that is 0.93 x 0.3 x
    // 0.4 x 0.5 = 0.0558.
    EXPECT_EQ(rockets->ChooseAmmo(100.0f, open, team, nullptr, false, value), 212);
    // (0.73 + 0.2) x 0.3 open effect x 0.4 lethality, halved in the open.
    EXPECT_NEAR(value, 0.93f * 0.3f * 0.4f * 0.5f, 1e-5f);

    // The carried round is worth 0.41 x 0.9 x 0.5 = 0.1845 against 0.0558 for the loaded one, so
    // it wins although it would first have to be loaded.
    loader->AddAmmo(210, 2);
    EXPECT_TRUE(rockets->CanEngageWith(100.0f, 210, team, nullptr, false));
    EXPECT_EQ(rockets->ChooseAmmo(100.0f, open, team, nullptr, false, value), 210);
    EXPECT_NEAR(value, 0.41f * 0.9f * 0.5f, 1e-5f);

    // When no round reaches, the result is the special value for the loaded round and not an error
    // code. A caller has to look at value, which is then zero or less, to know that there is
    // nothing worth firing.
    EXPECT_EQ(rockets->ChooseAmmo(5.0f, open, team, nullptr, false, value), Weapon::kLoadedAmmo);
    EXPECT_LE(value, 0.0f) << "nothing reaches 5 m";
}

TEST_F(WeaponTest, IndicesThatAreNoRowVariantOrSetMakeNoGun) {
    // The indices that make a gun are not one unbroken run: 76 and 78 work while 77 and 79, right
    // beside them, give null. Callers must check the pointer instead of relying on an upper limit.
    for (std::int32_t index : {-1, 71, 77, 79, 200}) {
        EXPECT_EQ(CreateGun(index, MountIdentity{}, 2, nullptr), nullptr) << index;
    }
    EXPECT_NE(CreateGun(76, MountIdentity{}, 2, nullptr), nullptr);
    EXPECT_NE(CreateGun(78, MountIdentity{}, 2, nullptr), nullptr);
}

TEST_F(WeaponTest, RatingsComeFromTheRatingClassAndMortarsFromClass26) {
    // The buffer needs room for seven values, and it is reused by all the calls below, each of
    // which has to overwrite what the one before left.
    std::int32_t ratings[7] = {};
    CreateGun(3, MountIdentity{}, 2, nullptr)->GetRatings(0, ratings);
    EXPECT_EQ(std::vector<std::int32_t>(ratings, ratings + 7), (std::vector<std::int32_t>{3, 2, 2, 1, 0, 0, 0}));
    CreateGun(3, MountIdentity{}, 2, nullptr)->GetRatings(9, ratings);
    EXPECT_EQ(std::vector<std::int32_t>(ratings, ratings + 7), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0}));
    CreateMortar(1, MountIdentity{})->GetRatings(0, ratings);
    EXPECT_EQ(ratings[2], 2);
    // The mortar has just left a 2 in the third place, so seven zeros show that an unknown class
    // clears the buffer and does not leave it untouched.
    CreateGun(3, MountIdentity{}, 2, nullptr)->GetRatings(10, ratings);
    EXPECT_EQ(std::vector<std::int32_t>(ratings, ratings + 7), std::vector<std::int32_t>(7, 0)) << "no such class";
}

// The table is constant data, so no battle is set up. Kneeling keeps 0.8 of the standing range and
// lying 0.6: 40 m becomes 32 m and 24 m.
TEST(ExplosiveTypeTable, TheThrowRangeShortensKneelingAndLying) {
    const ExplosiveType& grenade = kExplosiveTypes[1];
    EXPECT_FLOAT_EQ(grenade.ThrowRange(0), 40.0f);
    EXPECT_FLOAT_EQ(grenade.ThrowRange(1), 32.0f);
    EXPECT_FLOAT_EQ(grenade.ThrowRange(2), 24.0f);
}

}  // namespace

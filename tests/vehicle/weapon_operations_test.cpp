// The weapon families' formulas, one table per formula: the aiming time (its
// law, the floor of a weapon that moves only with its crew, the random
// spread, a marksman's addition, a launcher's special rounds, a mortar's
// laying), the set-up and packing times with the holder's extra, a
// launcher's reload, the rates, the mount rate factor and limits, the
// readiness per family and the mortar's own firing rules.
#include "vehicle/Weapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/Mortar.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"

namespace {

using WeaponOperationsTest = BattleTest;

// Builds weapons from rows of the gun, launcher and mortar tables, or as bare test weapons, and
// compares the answers of their formulas with worked values or with the rows themselves. Times are
// compared as whole numbers, so a changed order of scaling, flooring and truncation shows up as a
// failure. Angles are written in degrees and turned into radians by this factor. The weapons are
// created on the heap and never deleted here, because the battle's weapon list owns them. Tests of
// random results seed the generator first, so they repeat exactly.
constexpr float kDegree = 0.017453292f;

// A weapon of no type: the aiming law alone. With crewOnly it is a
// crew-served weapon of 150 kg on its mount, which moves only with its
// crew.
TestWeapon& PlainWeapon(bool crewOnly) {
    // Each call makes a new weapon, so a test may compare against one without carrying state over
    // from an earlier call.
    TestWeapon& w = *new TestWeapon(crewOnly);
    w.crewServed = crewOnly;
    w.kg = crewOnly ? 150.0f : 10.0f;
    return w;
}

TEST_F(WeaponOperationsTest, TheAimingLawRunsBySingleStepsToItsCeilingAt3500Metres) {
    struct Case {
        float range;
        std::int32_t experience;
        bool crewOnly;
        std::int32_t ms;
    };
    // Level 2 is the neutral level, where the law's time stands unscaled; level 5 halves it, 1900
    // to 950. The time drops by 3 ms just past 100 m, and ranges beyond 3500 m count as 3500. The
    // floor comes before the experience: at 10 m the law gives 964 ms, raised to 1500 and then
    // tripled to 4500, where the other order would give 2892.
    const Case cases[] = {
        {0.0f, 2, false, 800},
        {50.0f, 2, false, 1500},
        {100.0f, 2, false, 1900},
        {101.0f, 2, false, 1897},
        {3500.0f, 2, false, 5202},
        {9999.0f, 2, false, 5202},
        // The least experienced take three times as long (after the law's
        // own truncation).
        {100.0f, 0, false, 5700},
        {100.0f, 5, false, 950},
        // A weapon that only its crew moves takes at least 1.5 s.
        {10.0f, 2, true, 1500},
        {3500.0f, 2, true, 5202},
        {10.0f, 0, true, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " m, level " << c.experience << ", crew only " << c.crewOnly);
        EXPECT_EQ(PlainWeapon(c.crewOnly).AimTime(c.range, c.experience, false), c.ms);
    }
    // A light crew-served weapon is carried: no floor.
    TestWeapon& light = *new TestWeapon(true);
    light.crewServed = true;
    light.kg = 38.0f;
    // This is the bare law at 10 m, well under the 1500 ms floor.
    EXPECT_EQ(light.AimTime(10.0f, 2, false), 964);
}

TEST_F(WeaponOperationsTest, TheRandomSpreadLengthensOnAnOddSecondDrawAndShortensOnAnEvenOne) {
    TestWeapon& w = PlainWeapon(false);
    bool sawOdd = false, sawEven = false;
    // Seeds are tried until both an odd and an even second draw have been seen, which is checked
    // after the loop so that neither branch can go untested.
    for (std::uint32_t seed = 1; seed < 40 && !(sawOdd && sawEven); ++seed) {
        SeedRandom(seed);
        const int r = RandomDraw();
        const bool odd = (RandomDraw() & 1) != 0;
        // The first draw sets the size of the spread: a draw of 32767 gives a factor of 1.2, a
        // draw of 0 leaves the time alone.
        const float f = 1.0f + static_cast<float>(r) * 6.1037e-06f;
        // The second draw's lowest bit chooses between multiplying and dividing, so the spread is
        // not symmetrical: 1900 ms reaches up to 2280 but down only to 1583.
        const auto expected = static_cast<std::int32_t>(odd ? 1900.0f * f : 1900.0f / f);
        const std::uint32_t afterTwo = RandomState();
        // Seeding again replays the same two draws inside AimTime.
        SeedRandom(seed);
        const std::int32_t t = w.AimTime(100.0f, 2, true);
        EXPECT_EQ(t, expected) << "seed " << seed;
        // An extra or a missing draw would shift every later random result, so the generator's
        // state is compared as well as the time.
        EXPECT_EQ(RandomState(), afterTwo) << "two draws";
        if (odd) {
            EXPECT_GE(t, 1900);
            EXPECT_LE(t, 2280);
        } else {
            EXPECT_LE(t, 1900);
            EXPECT_GE(t, 1583);
        }
        (odd ? sawOdd : sawEven) = true;
    }
    EXPECT_TRUE(sawOdd && sawEven);
}

TEST_F(WeaponOperationsTest, AMarksmanAddsTwelveSecondsPer500MetresPast100) {
    struct Case {
        float range;
        std::int32_t ms;
    };
    // That is 24 ms for each metre past 100: 350 m gives 250 * 24 = 6000. Nearer ranges give 0 and
    // not a negative time, and the range is held to 3500 m, 3400 * 24 = 81600.
    const Case cases[] = {{50.0f, 0}, {100.0f, 0}, {350.0f, 6000}, {600.0f, 12000}, {3500.0f, 81600},
                          {9999.0f, 81600}};
    for (const Case& c : cases) EXPECT_EQ(MarksmanAimAddition(c.range), c.ms) << c.range;
    // A rifleman's sniper rifle aims by the law alone.
    Soldier* rifleman = AddActiveSoldier(0, Vector3{0.0f, 0.0f, 0.0f});
    ASSERT_NE(rifleman, nullptr);
    // The comparison means something only while the holder's role is not a marksman's.
    ASSERT_FALSE(GetSoldierRole(rifleman->Role()).marksman);
    Gun& rifle = *CreateGun(9, MountIdentity{}, 2, nullptr);
    rifle.SetHolder(rifleman);
    // At 600 m the marksman's addition would be 12000 ms, so it could not pass unnoticed.
    EXPECT_EQ(rifle.AimTime(600.0f, 2, false), PlainWeapon(false).AimTime(600.0f, 2, false));
}

TEST_F(WeaponOperationsTest, ALauncherAimsSpecialRoundsForEightSecondsAndAMortarAddsItsLaying) {
    Launcher& missile = *CreateLauncher(1, MountIdentity{}, nullptr);
    Launcher& rockets = *CreateLauncher(16, MountIdentity{}, nullptr);
    Mortar& mortar = *CreateMortar(1, MountIdentity{});
    // The law's time at 300 m comes from a plain weapon, so the rocket and mortar cases test only
    // what their family adds to it.
    const std::int32_t law300 = PlainWeapon(false).AimTime(300.0f, 2, false);
    struct Case {
        const char* what;
        Weapon& weapon;
        std::int32_t experience;
        std::int32_t ms;
    };
    // The special rounds' 8000 ms replace the law but still scale with experience, three times at
    // level 0 and half at level 5. The mortar's laying is added after the law has been scaled and
    // has a scale of its own: 3000 ms at level 2 becomes 7500 at level 0, two and a half times and
    // not three.
    const Case cases[] = {
        {"missile at level 2", missile, 2, 8000},
        {"missile at level 0", missile, 0, 24000},
        {"missile at level 5", missile, 5, 4000},
        {"rockets by the law", rockets, 2, law300},
        {"mortar at level 2", mortar, 2, law300 + 3000},
        {"mortar at level 0", mortar, 0, PlainWeapon(false).AimTime(300.0f, 0, false) + 7500},
    };
    for (const Case& c : cases) EXPECT_EQ(c.weapon.AimTime(300.0f, c.experience, false), c.ms) << c.what;
    // The special rounds' time is spread like the law's.
    SeedRandom(7);
    const std::int32_t spread = missile.AimTime(300.0f, 2, true);
    // The bounds are 8000 / 1.2, truncated to 6666, and 8000 * 1.2 = 9600.
    EXPECT_GE(spread, 6666);
    EXPECT_LE(spread, 9600);
}

TEST_F(WeaponOperationsTest, SetUpAndPackingTimesFollowTheWeightsWithTheHoldersExtra) {
    // The tripod heavy machine gun of 38.102 kg.
    Gun& heavy = *CreateGun(1, MountIdentity{}, 2, nullptr);
    EXPECT_EQ(heavy.SetupTime(), 23);
    EXPECT_EQ(heavy.PackTime(), 21);
    // The crew-served missile launcher: 300 s to set up, an eighth to pack;
    // the rocket launcher packs in the least 20 s.
    EXPECT_EQ(CreateLauncher(9, MountIdentity{}, nullptr)->PackTime(), 37);
    EXPECT_EQ(CreateLauncher(16, MountIdentity{}, nullptr)->SetupTime(), 0);
    EXPECT_EQ(CreateLauncher(16, MountIdentity{}, nullptr)->PackTime(), 20);
    // The 8.2 kg mortar: 26 s, packed in three quarters of it.
    Mortar& mortar = *CreateMortar(1, MountIdentity{});
    EXPECT_EQ(mortar.SetupTime(), 26);
    // Three quarters of 26 s is 19.5, again truncated.
    EXPECT_EQ(mortar.PackTime(), 19);

    struct Case {
        float kg;
        bool crewOnly;
        std::int32_t extra;
    };
    // The extra is 15 for each kilogram past 40, so 50 kg gives 150, and it stops growing at 600,
    // reached at 80 kg. The 150 kg weapon moves with its crew and gets none, however heavy it is.
    const Case cases[] = {{10.0f, false, 0},  {40.0f, false, 0},   {50.0f, false, 150}, {60.0f, false, 300},
                          {80.0f, false, 600}, {95.0f, false, 600}, {150.0f, true, 0}};
    for (const Case& c : cases) {
        TestWeapon& w = *new TestWeapon(c.crewOnly);
        w.crewServed = c.crewOnly;
        w.kg = c.kg;
        EXPECT_EQ(w.HolderPackingExtra(), c.extra) << c.kg << " kg";
    }
}

TEST_F(WeaponOperationsTest, ATeamAboutToBoardAVehicleCloseByPacksWithoutTheExtra) {
    Team* team = AddActiveTeam(0);
    Soldier* carrier = AddActiveSoldier(0, Vector3{100.0f, 100.0f, 0.0f}, team);
    ASSERT_NE(carrier, nullptr);
    TestWeapon& w = *new TestWeapon;
    // At 60 kg the extra is 300 unless the boarding rule takes it away, so 0 and 300 tell the two
    // outcomes apart.
    w.kg = 60.0f;
    w.SetHolder(carrier);
    struct Case {
        const char* what;
        float distance;
        bool toVehicle;
        std::int32_t extra;
    };
    // A negative distance stands for no waypoint. The limit lies somewhere between 20 and 30 m.
    const Case cases[] = {
        {"no waypoint", -1.0f, false, 300},
        {"boarding a vehicle 10 m away", 10.0f, true, 0},
        {"boarding a vehicle 20 m away", 20.0f, true, 0},
        {"boarding a vehicle 30 m away", 30.0f, true, 300},
        {"moving to a place", 10.0f, false, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The team is shared by the cases, so the last case's waypoint has to go first.
        team->waypoints.clear();
        if (c.distance >= 0.0f) {
            // The vehicle is placed even when the waypoint is a mere location, so nearness alone
            // must not drop the extra. Vehicles of earlier cases also stay in the battle: at the
            // 30 m case others stand nearer, and still only the waypoint's own vehicle may count.
            Vehicle* vehicle = AddBattleVehicle(*battle, 0, Vector3{100.0f + c.distance, 100.0f, 0.0f});
            Waypoint waypoint;
            if (c.toVehicle) {
                waypoint.SetVehicleDestination(vehicle, 1);
            } else {
                waypoint.SetLocationDestination(1);
            }
            team->waypoints.push_back(waypoint);
        }
        EXPECT_EQ(w.HolderPackingExtra(), c.extra);
    }
}

TEST_F(WeaponOperationsTest, ACrewServedLauncherReloadsSpecialRoundsByItsClass) {
    struct Case {
        std::int32_t reloadClass;
        std::int32_t ms;
    };
    // Class 7 gives 3571 ms, raised to the least 5 s.
    const Case cases[] = {{2, 25000}, {3, 15000}, {7, 5000}, {10, 5000}, {0, 7000}};
    // Here the class's time is tested without experience; the loop below scales it.
    for (const Case& c : cases) EXPECT_EQ(SpecialRoundReloadMs(c.reloadClass), c.ms) << c.reloadClass;
    // The experience scales it by level 2's reload factor over the level's.
    Launcher& missile = *CreateLauncher(9, MountIdentity{}, nullptr);
    for (std::int32_t level = 0; level < 6; ++level) {
        // At level 2 the quotient is 1, which leaves the launcher's full 25000 ms.
        const float scale = ExperienceValue(2, kReloadFactorColumn) / ExperienceValue(level, kReloadFactorColumn);
        EXPECT_EQ(missile.ReloadTime(level), static_cast<std::int32_t>(25000.0f * scale)) << level;
    }
    // Guards the direction of the scale: the least experienced must be the slower.
    EXPECT_GT(missile.ReloadTime(0), missile.ReloadTime(5));
    // A gun takes no reload time from this formula.
    EXPECT_EQ(CreateGun(3, MountIdentity{}, 2, nullptr)->ReloadTime(2), 0);
}

TEST_F(WeaponOperationsTest, RatesBurstsAndTheMountsRateFactor) {
    // A row's sustained rate of 71 or more counts as 70; 0 takes the
    // class's.
    struct Rate {
        std::int32_t row;
        std::int32_t rate;
    };
    // The first number is the rate held in the row, not a row's index. 71 and 70 both give 70,
    // which pins the cap's edge, and 17 is a class rate that can come back only for a row rate of
    // 0.
    for (const Rate r : {Rate{500, 70}, Rate{71, 70}, Rate{70, 70}, Rate{40, 40}, Rate{0, 17}}) {
        EXPECT_EQ(GunSustainedRate(r.row, 17), r.rate) << r.row;
    }
    // The rows' sustained rates: 100 in the machine gun's row counts as 70.
    EXPECT_EQ(CreateGun(15, MountIdentity{}, 2, nullptr)->SustainedRate(), 70);
    EXPECT_EQ(CreateGun(1, MountIdentity{}, 2, nullptr)->SustainedRate(), 40);
    EXPECT_EQ(CreateMortar(1, MountIdentity{})->SustainedRate(), 20);
    EXPECT_EQ(CreateLauncher(2, MountIdentity{}, nullptr)->SustainedRate(), 5) << "a reload class of 0";
    EXPECT_EQ(CreateLauncher(21, MountIdentity{}, nullptr)->SustainedRate(), 7);
    EXPECT_EQ(CreateGun(3, MountIdentity{}, 2, nullptr)->CyclicRate(), 825);
    EXPECT_EQ(CreateMortar(1, MountIdentity{})->CyclicRate(), 1);

    Gun& gun = *CreateGun(1, MountIdentity{}, 2, nullptr);
    ASSERT_TRUE(gun.LoadAmmo(18, 107));
    // No burst gives -1, so a value left unwritten by the call would be noticed.
    std::int32_t fired = -1;
    EXPECT_EQ(gun.BurstLength(fired), 5);
    EXPECT_EQ(fired, 2);

    struct Case {
        float kg;
        float k;
    };
    // The 38.102 kg gun's factor is 0.6511 (not 0.652).
    const Case cases[] = {{0.0f, 1.0f}, {38.0f, 0.651689f}, {38.102f, 0.651083f}, {9999.0f, 0.0180609f}};
    // The tolerance is narrow on purpose: 38 and 38.102 kg differ by only 0.0006 in the factor,
    // about 300 times the tolerance, so a weight rounded to whole kilograms fails. No weight gives
    // exactly 1, and a huge one still leaves a small positive factor.
    for (const Case& c : cases) EXPECT_NEAR(GunMountRateFactor(c.kg), c.k, 2e-6f) << c.kg;
    // The gun's rates are fixed angles slowed by its weight: 0.651083 * 40 is about 26 degrees
    // here, and the 70 and 25 below become about 45.6 and 16.3.
    EXPECT_FLOAT_EQ(gun.ElevationRate(), GunMountRateFactor(38.102f) * 40.0f * kDegree);
    EXPECT_FLOAT_EQ(gun.TraverseRate(), GunMountRateFactor(38.102f) * 70.0f * kDegree);
    EXPECT_FLOAT_EQ(gun.MountTurnRate(), GunMountRateFactor(38.102f) * 25.0f * kDegree);
}

TEST_F(WeaponOperationsTest, MountLimitsAndExposureByFamily) {
    Gun& gun = *CreateGun(1, MountIdentity{}, 2, nullptr);
    Launcher& missile = *CreateLauncher(9, MountIdentity{}, nullptr);
    Launcher& recoilless = *CreateLauncher(21, MountIdentity{}, nullptr);
    Mortar& mortar = *CreateMortar(1, MountIdentity{});
    struct Case {
        const char* what;
        Weapon& weapon;
        float halfArc, low, high, highAngle;
        std::int32_t exposure;
    };
    // The arcs and elevations are in radians; 1.569051 is 89.9 degrees, just short of straight up.
    // The gun's row shows the limits used when its type brings none.
    const Case cases[] = {
        {"gun without limits of its own", gun, 20.0f * kDegree, -15.0f * kDegree, 25.0f * kDegree, 90.0f, 0},
        {"missile launcher", missile, 20.0f * kDegree, -30.0f * kDegree, 1.569051f, 0.5235988f, 1},
        {"recoilless gun below 75 kg", recoilless, 20.0f * kDegree, -30.0f * kDegree, 1.569051f, 0.5235988f, 1},
        {"mortar", mortar, 7.03f * kDegree, -45.0f * kDegree, 1.569051f, 86.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.weapon.TraverseHalfArc(), c.halfArc);
        EXPECT_FLOAT_EQ(c.weapon.MinElevation(), c.low);
        EXPECT_FLOAT_EQ(c.weapon.MaxElevation(), c.high);
        EXPECT_FLOAT_EQ(c.weapon.HighAngleLimit(), c.highAngle);
        EXPECT_EQ(c.weapon.ExposureClass(), c.exposure);
    }
    EXPECT_FLOAT_EQ(mortar.ElevationRate(), 3.0f * kDegree);
    EXPECT_FLOAT_EQ(missile.TraverseRate(), 25.0f * kDegree);
    // The crew-served mount is seen at its weapon's exposure.
    ASSERT_NE(missile.GetMount(), nullptr);
    EXPECT_EQ(missile.GetMount()->GetExposureClass(), 1);
}

TEST_F(WeaponOperationsTest, AMortarsSpreadGrowsWithRangeWeatherAndItsKind) {
    Mortar& light = *CreateMortar(1, MountIdentity{});  // kind 1
    Mortar& other = *CreateMortar(2, MountIdentity{});  // kind 3
    // The spread grows linearly with range: at 1000 m the bracket is 0.19 + 0.21 = 0.4, which
    // makes the slope 0.01859 and, with the factor 1.3, 0.02416.
    const float s1000 = (0.00019f * 1000.0f + 0.21f) * 0.046467762f;
    EXPECT_FLOAT_EQ(light.DispersionSlope(1000.0f), 1.3f * s1000);
    // Kind 3 adds one degree in radians after the scaling, giving about 0.0416.
    EXPECT_FLOAT_EQ(other.DispersionSlope(1000.0f), 1.3f * s1000 + 0.017453292f);
    // Set only now, so the two checks above ran in the battle's default weather. A value of 5
    // lengthens the light mortar's slope by a fifth, to about 0.0290.
    battle->weatherDispersion = 5.0f;
    EXPECT_FLOAT_EQ(light.DispersionSlope(1000.0f), 1.3f * s1000 * 1.2f);
    EXPECT_FLOAT_EQ(light.DispersionBase(), 0.0f);
    Launcher& rockets = *CreateLauncher(16, MountIdentity{}, nullptr);
    // The weather is still at 5 here, yet the launcher gives its row's slope unchanged: neither
    // weather nor range enters into it.
    EXPECT_FLOAT_EQ(rockets.DispersionSlope(500.0f), kLauncherTypes[16].dispersionSlope);
    EXPECT_FLOAT_EQ(rockets.DispersionBase(), kLauncherTypes[16].dispersionBase);
}

TEST_F(WeaponOperationsTest, ReadinessPerFamily) {
    // Idle kinds come from the rows.
    EXPECT_EQ(CreateGun(3, MountIdentity{}, 2, nullptr)->IdleReadyKind(), kGunTypes[3].idleReadyKind);
    EXPECT_EQ(CreateLauncher(16, MountIdentity{}, nullptr)->IdleReadyKind(), kLauncherTypes[16].idleReadyKind);
    EXPECT_EQ(CreateMortar(1, MountIdentity{})->IdleReadyKind(), kMortarTypes[1].readyKind);

    // A launcher fires from situation 0 only with its row's flag; otherwise
    // it gives situation 1 and answers false.
    Launcher& rockets = *CreateLauncher(16, MountIdentity{}, nullptr);
    // The table below holds only for a row without this flag, so a changed row stops the test
    // here.
    ASSERT_EQ(kLauncherTypes[16].firesFromAnySituation, 0);
    struct Case {
        std::int32_t situation;
        bool answer;
        std::int32_t out;
    };
    // Situation 0 is the one turned down, and the out value then names the situation to take
    // instead. Situations 1 and 2 come back as they were given.
    const Case cases[] = {{0, false, 1}, {1, true, 1}, {2, true, 2}};
    for (const Case& c : cases) {
        std::int32_t out = -1;
        EXPECT_EQ(rockets.FiringSituation(c.situation, out), c.answer) << c.situation;
        EXPECT_EQ(out, c.out) << c.situation;
    }
    std::int32_t out = -1;
    // A gun accepts situation 0 and hands it back.
    EXPECT_TRUE(CreateGun(3, MountIdentity{}, 2, nullptr)->FiringSituation(0, out));
    EXPECT_EQ(out, 0);

    // A mortar is ready only in its row's situation.
    Mortar& mortar = *CreateMortar(1, MountIdentity{});
    for (std::int32_t s = 0; s < 3; ++s) {
        // 0 means ready and 3 not ready; exactly one situation may give 0.
        EXPECT_EQ(mortar.ReadyState(s, false), s == kMortarTypes[1].readyComparison ? 0 : 3) << s;
    }
}

TEST_F(WeaponOperationsTest, AMortarNeverFiresFromAVehicleOrWithoutItsTeamsRounds) {
    Team* team = AddActiveTeam(0);
    Soldier* gunner = AddActiveSoldier(0, Vector3{0.0f, 0.0f, 0.0f}, team);
    Soldier* loner = AddActiveSoldier(0, Vector3{5.0f, 0.0f, 0.0f});
    ASSERT_NE(gunner, nullptr);
    ASSERT_NE(loner, nullptr);
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        bool setUp;
        Soldier* holder;
        std::int32_t teamRounds;
        bool onVehicle;
        bool canFire;
    };
    // The first case meets every condition and each of the others breaks one. With the loner, the
    // gunner's team still carries its 10 rounds, so the refusal comes from the holder having no
    // team and not from a lack of ammunition.
    const Case cases[] = {
        {"set up with its team's rounds", true, gunner, 10, false, true},
        {"packed", false, gunner, 10, false, false},
        {"its team carries no rounds", true, gunner, 0, false, false},
        {"held by a soldier of no team", true, loner, 10, false, false},
        {"held by no one", true, nullptr, 10, false, false},
        {"on a vehicle", true, gunner, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mortar& mortar = *CreateMortar(1, MountIdentity{});
        if (c.setUp) mortar.MountSetUp();
        if (!c.setUp) mortar.MountPackUp();
        mortar.SetHolder(c.holder);
        if (c.onVehicle) mortar.vehicle = carrier;
        // The gunner keeps his rounds from one case to the next, so only the difference is added
        // or taken: after the case with no rounds, the following one has to fill him up again.
        const std::int32_t carried = team->CountAmmunitionFor(mortar);
        if (carried < c.teamRounds) gunner->AddAmmo(kMortarTypes[1].ammo[0].row, c.teamRounds - carried);
        if (c.teamRounds == 0 && carried > 0) {
            std::int32_t n = carried;
            gunner->TakeAmmoForWeapon(kMortarTypes[1].ammo[0].row, &mortar, n);
        }
        // Confirms the rounds are as the case demands before the mortar's answer is judged.
        ASSERT_EQ(team->CountAmmunitionFor(mortar), c.teamRounds);
        // Nothing has been loaded into the mortar; what counts here is the ammunition its team
        // carries.
        EXPECT_EQ(mortar.CanFire(false), c.canFire);
        // The vehicle was set directly on the mortar, so it is cleared the same way before the
        // case ends.
        mortar.vehicle = nullptr;
    }
}

TEST_F(WeaponOperationsTest, ALauncherOnAMovingOrAimingVehicleFiresOnlyRoundsThatMayBeFiredSo) {
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    // The crew-served missile launcher (rounds of effect rows 1 and 2: flag
    // byte 7 clear) and the rocket launcher (ordinary rockets: set).
    struct Case {
        const char* what;
        std::int32_t row;
        bool onVehicle;
        bool moving;
        bool aiming;
        bool setUp;
        bool canFire;
    };
    // On a vehicle the crew-served launcher needs no setting up, while on foot it does. A route or
    // an aiming main gun each stops the missiles on its own, and the rockets fire in spite of a
    // route.
    const Case cases[] = {
        {"missiles on a vehicle at rest", 9, true, false, false, false, true},
        {"missiles on a vehicle with a route", 9, true, true, false, false, false},
        {"missiles while the main gun aims", 9, true, false, true, false, false},
        {"rockets on a moving vehicle", 16, true, true, false, false, true},
        {"a crew-served launcher on foot, packed", 9, false, false, false, false, false},
        {"a crew-served launcher on foot, set up", 9, false, false, false, true, true},
        {"a hand-held launcher on foot", 16, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One route point is enough to count as moving. The carrier is shared, so both its route
        // and its main gun's state are set anew for each case.
        carrier->routePoints.assign(c.moving ? 1u : 0u, Vector3(1.0f, 1.0f, 0.0f));
        SetMainGunBearing(*carrier, c.aiming);
        Launcher& launcher = *CreateLauncher(c.row, MountIdentity{}, c.onVehicle ? carrier : nullptr);
        if (c.setUp) launcher.MountSetUp();
        EXPECT_EQ(launcher.CanFire(false), c.canFire);
        // With true the call also demands a round in the weapon, which none of these launchers
        // has, so even the cases allowed above must refuse.
        EXPECT_FALSE(launcher.CanFire(true)) << "no round loaded";
    }
    // Puts the carrier back at rest before the rifle's checks.
    carrier->routePoints.clear();
    SetMainGunBearing(*carrier, false);
    Gun& rifle = *CreateGun(3, MountIdentity{}, 2, nullptr);
    // The empty rifle passes while no loaded round is demanded, fails once it is, and passes again
    // after loading.
    EXPECT_TRUE(rifle.CanFire(false));
    EXPECT_FALSE(rifle.CanFire(true));
    ASSERT_TRUE(rifle.LoadAmmo(3, 30));
    EXPECT_TRUE(rifle.CanFire(true));
}

TEST_F(WeaponOperationsTest, TheSoldiersPreferenceAmongHisWeapons) {
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        // A function and not a weapon, so each one is created only when its case runs.
        std::function<Weapon*()> make;
        std::int32_t priority;
        bool smallCalibre;
    };
    // Being mounted matters: the same heavy machine gun has priority 6 on foot and 2 on a vehicle.
    // Small calibre does not follow the priority, as the tank gun and the machine gun on foot
    // share 6 but differ in it.
    const Case cases[] = {
        {"pistol", [] { return CreateGun(56, MountIdentity{}, 2, nullptr); }, 1, true},
        {"rifle", [] { return CreateGun(3, MountIdentity{}, 2, nullptr); }, 2, true},
        {"machine gun on foot", [] { return CreateGun(15, MountIdentity{}, 2, nullptr); }, 6, true},
        {"heavy machine gun on foot", [] { return CreateGun(1, MountIdentity{}, 2, nullptr); }, 6, true},
        {"heavy machine gun on a vehicle", [&] { return CreateGun(1, MountIdentity{}, 2, carrier); }, 2, true},
        {"tank gun", [&] { return CreateGun(24, MountIdentity{}, 2, carrier); }, 6, false},
        {"single-shot tube", [] { return CreateLauncher(2, MountIdentity{}, nullptr); }, 4, false},
        {"rocket launcher", [] { return CreateLauncher(16, MountIdentity{}, nullptr); }, 6, false},
        {"mortar", [] { return CreateMortar(1, MountIdentity{}); }, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapon& w = *c.make();
        EXPECT_EQ(w.PriorityClass(), c.priority);
        EXPECT_EQ(w.IsSmallCalibre(), c.smallCalibre);
        // A secondary weapon sorts by its bare priority and so falls below the others, whose
        // priority counts a hundredfold.
        if (w.IsSecondary()) {
            EXPECT_EQ(w.SortValue(), c.priority);
        } else if (w.Family() != CrewWeapon::kGun) {
            EXPECT_EQ(w.SortValue(), 100 * c.priority);
        } else {
            // A gun adds its ratings against target classes 0 (twice) and 4
            // over the five nearest bands.
            std::int32_t soft[7], armoured[7];
            w.GetRatings(0, soft);
            w.GetRatings(4, armoured);
            std::int32_t sum = 0;
            // With ratings of 10 and 4 in every band, for example, each band adds 24 and the five
            // add 120, so a gun of priority 2 would sort at 320.
            for (std::int32_t band = 0; band < 5; ++band) sum += 2 * soft[band] + armoured[band];
            EXPECT_EQ(w.SortValue(), 100 * c.priority + sum);
        }
    }
}

TEST_F(WeaponOperationsTest, TheRestOfTheFamiliesAnswers) {
    Gun& rifle = *CreateGun(3, MountIdentity{}, 2, nullptr);
    Gun& grenades = *CreateGun(8, MountIdentity{}, 2, nullptr);
    Gun& tripodGun = *CreateGun(1, MountIdentity{}, 2, nullptr);
    Launcher& missile = *CreateLauncher(1, MountIdentity{}, nullptr);
    Launcher& crewMissile = *CreateLauncher(9, MountIdentity{}, nullptr);
    Mortar& mortar = *CreateMortar(1, MountIdentity{});

    EXPECT_TRUE(rifle.IsPersonalWeapon());
    EXPECT_FALSE(tripodGun.IsPersonalWeapon());
    EXPECT_TRUE(rifle.UsesClassRange());
    EXPECT_FALSE(grenades.UsesClassRange()) << "its grenades are of kind 2";
    EXPECT_FALSE(tripodGun.UsesClassRange());
    EXPECT_TRUE(tripodGun.CarriedPacked());
    EXPECT_FALSE(rifle.CarriedPacked());
    EXPECT_TRUE(rifle.UsesAimedPose());
    EXPECT_EQ(rifle.GunClass(), 3);
    EXPECT_FLOAT_EQ(rifle.MountedFactor(), 0.0f);
    EXPECT_FLOAT_EQ(grenades.MountedFactor(), 0.4f) << "its grenades have filler";
    EXPECT_FALSE(crewMissile.FiresOnTheMove());
    EXPECT_TRUE(missile.FiresOnTheMove());
    EXPECT_FALSE(mortar.FiresOnTheMove());
    EXPECT_EQ(mortar.InfoLine(), 499);
    EXPECT_EQ(rifle.CrewSpotCount(), 2) << "no gun row has a traverse column";
    EXPECT_EQ(crewMissile.CrewSpotCount(), 3);
    EXPECT_EQ(mortar.CrewSpotCount(), 3);
    // The set has spots 0 to 2: an index of 9 gives spot 2 and, below, -1 gives spot 0, so an
    // index out of range never reads outside the set.
    EXPECT_EQ(mortar.CrewSpot(9).kind, kCrewSpotSets[3].spots[2].kind) << "held to the last spot";
    EXPECT_FLOAT_EQ(mortar.CrewSpot(-1).forward, kCrewSpotSets[3].spots[0].forward);
    EXPECT_EQ(tripodGun.MountKind(), 1);
    // The height goes in and out: a launcher and a mortar overwrite it, while a gun leaves the
    // caller's value, which is why it is set to 0.5 again before the rifle is asked.
    float dust = 0.5f;
    crewMissile.FiringDustHeight(dust);
    EXPECT_FLOAT_EQ(dust, -1.0f);
    mortar.FiringDustHeight(dust);
    EXPECT_FLOAT_EQ(dust, 0.0f);
    dust = 0.5f;
    rifle.FiringDustHeight(dust);
    EXPECT_FLOAT_EQ(dust, 0.5f);

    // Tallies: the launcher's own, its loaded rounds by supply category,
    // and a night sight off a vehicle (the missile's thermal sight).
    EquipmentCounts tallies{};
    ASSERT_TRUE(missile.LoadAmmo(235, 1));
    missile.AddTallies(tallies);
    EXPECT_EQ(tallies[kLauncherTypes[1].tallyIndex], 1 + (kAmmoTypes[235].supplyCategory == 0 ? 1 : 0));
    EXPECT_EQ(tallies[kAmmoTypes[235].supplyCategory], 1);
    // The expected count follows the same tables, from view device to sight type to night vision
    // level, so it moves with the rows.
    const bool nightSight = SightTypeAt(ViewDeviceAt(missile.ViewDevice()).sightType).nightVisionLevel > 0;
    EXPECT_EQ(tallies[2], nightSight ? 1 : 0);
    // The same missile, still loaded, is tallied into an array of one count. An index not checked
    // against the array's length would write past its end.
    std::int32_t few[1] = {0};
    missile.AddTallies(few);
    EXPECT_EQ(few[0], 1) << "indices past the counts are not counted";

    // The mortar's curve gives its least range and its charges' speeds.
    EXPECT_GT(mortar.MinimumRange(Weapon::kDefaultAmmo), 25.0f);
    EXPECT_LT(mortar.MinimumRange(Weapon::kDefaultAmmo), 500.0f);
    // Without a target the speed is that of the strongest charge.
    const float strongest = mortar.MuzzleSpeed(Weapon::kDefaultAmmo, nullptr);
    EXPECT_GT(strongest, 0.0f);
    Soldier* gunner = AddActiveSoldier(0, Vector3{0.0f, 0.0f, 0.0f});
    // The gunner stands at the origin, which puts the target below 800 m from the mortar he holds.
    mortar.SetHolder(gunner);
    const float near = mortar.MuzzleSpeed(Weapon::kDefaultAmmo, Vector3{800.0f, 0.0f, 0.0f});
    EXPECT_GT(near, 0.0f);
    EXPECT_LT(near, strongest) << "a weaker charge carries 800 m";
}

TEST_F(WeaponOperationsTest, AGunsAimErrorIsSmallOnAVehicleAndGrowsWithItsKick) {
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3{0.0f, 0.0f, 0.0f});
    Soldier* rifleman = AddActiveSoldier(0, Vector3{0.0f, 0.0f, 0.0f});
    Gun& mounted = *CreateGun(1, MountIdentity{}, 2, carrier);
    Gun& rifle = *CreateGun(3, MountIdentity{}, 2, nullptr);
    rifle.SetHolder(rifleman);
    const Vector3 origin{0.0f, 0.0f, 1.0f};
    const Vector3 target{100.0f, 0.0f, 1.0f};
    // Gives the angle between the line to the target and the line to the disturbed aim point.
    // ApplyAimError changes the point passed to it, so each call starts from a fresh copy of the
    // target.
    const auto turned = [&](const Gun& gun) {
        Vector3 aim = target;
        gun.ApplyAimError(origin, aim, 0);
        const Vector3 a = target - origin;
        const Vector3 b = aim - origin;
        EXPECT_NEAR(b.Length(), a.Length(), 1e-3f) << "only turned";
        // Small angles by their sine: the cosine's rounding hides them.
        return std::atan2(a.Cross(b).Length(), a.Dot(b));
    };
    // This is 0.15 degrees in radians, the unit both bounds below are built from.
    const float a = 0.0026179939f;
    SeedRandom(3);
    const std::uint32_t start = RandomState();
    const float onVehicle = turned(mounted);
    const std::uint32_t after = RandomState();
    // Seeding again and drawing three times must end in the same state as the one call did.
    SeedRandom(3);
    RandomDraw();
    RandomDraw();
    RandomDraw();
    EXPECT_EQ(after, RandomState()) << "two draws for the pitch, one for the axis";
    EXPECT_NE(start, after);
    // The bound is about 0.00052 radians, some 5 cm at the target's 100 m; the small addition
    // allows for rounding.
    EXPECT_LE(onVehicle, 2.5f * a * 0.08f + 1e-5f);
    EXPECT_GT(onVehicle, 0.0f);
    // In a man's hands the rifle's kick: 910 m/s, 4 g.
    const float kick = 910.0f * 910.0f * AmmoTypeAt(3).projectileMass / 3500.0f;
    const float inHands = turned(rifle);
    // The bound comes to about 0.0031 radians, 31 cm at 100 m and nearly six times the mounted
    // gun's. The generator has moved on since the seeding, but the bound does not depend on which
    // draws come.
    EXPECT_LE(inHands, 2.5f * a * 0.5f * kick + 1e-4f);
}

}  // namespace

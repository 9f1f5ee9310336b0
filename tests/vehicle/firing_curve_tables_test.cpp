// The firing-curve tables and the aim elevation: a front-end frame builds a
// curve of each family and passes over rows without ammunition, the battle
// finishes the tables with slots integrated on first ask (the same curves as
// building them up front), ranges are held to 300 .. 6000 m, rounds that fly
// straight get flat curves (level for missiles whose effect row says so), a
// weapon asked for a round it cannot fire gets its first entry's curve, and
// the aim elevation falls back to nearer and farther distances and finally
// to the line.
#include "vehicle/FiringCurveTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>

#include "map/CrewWeapon.h"
#include "support/BattleTest.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/Mortar.h"
#include "vehicle/RoundClasses.h"

namespace {

std::size_t CurveCount(const FiringCurveTable& table) {
    std::size_t n = 0;
    for (const FiringCurveEntry& entry : table) n += entry.size();
    return n;
}

std::size_t ListLength(const WeaponAmmoEntry (&ammo)[kWeaponAmmoEntries]) {
    std::size_t n = 0;
    while (n < kWeaponAmmoEntries && ammo[n].row != 0) ++n;
    return n;
}

// The farthest range a direct curve's trajectories were sampled to.
float SampledReach(const FiringCurve& curve) {
    const auto* direct = dynamic_cast<const DirectFireCurve*>(&curve);
    if (direct == nullptr) return -1.0f;
    std::size_t most = 0;
    for (const Trajectory& t : direct->trajectories) most = std::max(most, t.size());
    return most > 0 ? static_cast<float>(most - 1) * kDirectFireSpacing : 0.0f;
}

class FiringCurveTablesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetBallisticTables(); }
    void TearDown() override { ResetBallisticTables(); }
};

TEST_F(FiringCurveTablesTest, EachFrontEndFrameBuildsOneCurveOfEachFamily) {
    BuildBallisticTables(false);
    EXPECT_EQ(CurveCount(gGunCurves), 1u);
    EXPECT_EQ(CurveCount(gLauncherCurves), 1u);
    EXPECT_EQ(CurveCount(gMortarCurves), 1u);
    // Row 0 of every table is empty: it has its entry and cost no curve.
    for (const FiringCurveTable* table : {&gGunCurves, &gLauncherCurves, &gMortarCurves}) {
        ASSERT_EQ(table->size(), 2u);
        EXPECT_TRUE((*table)[0].empty());
        EXPECT_EQ((*table)[1].size(), 1u);
    }
    EXPECT_EQ(gGunCurveCursor.type, 1);
    EXPECT_EQ(gGunCurveCursor.ammo, 1);

    // The heavy machine gun's second round next; the launchers' row 1 has
    // one round, so their next curve is row 2's.
    BuildBallisticTables(false);
    EXPECT_EQ(gGunCurves[1].size(), 2u);
    ASSERT_EQ(gLauncherCurves.size(), 3u);
    EXPECT_EQ(gLauncherCurves[2].size(), 1u);
    EXPECT_EQ(CurveCount(gMortarCurves), 2u);

    // Rows without ammunition never cost a frame: after as many frames as
    // the gun rows have rounds, the gun table is complete.
    std::size_t rounds = 0;
    for (const GunType& row : kGunTypes) rounds += ListLength(row.ammo);
    for (std::size_t frame = 2; frame < rounds; ++frame) BuildBallisticTables(false);
    EXPECT_EQ(CurveCount(gGunCurves), rounds);
    EXPECT_GE(gGunCurveCursor.type, kGunTypeCount - 1);
    EXPECT_FALSE(BallisticTablesComplete()) << "the last gun row is reached by the next frame";
}

TEST_F(FiringCurveTablesTest, BuildingAllGivesEveryRowItsCurvesInListOrder) {
    BuildBallisticTables(false);
    BuildBallisticTables(true);
    EXPECT_TRUE(BallisticTablesComplete());
    ASSERT_EQ(gGunCurves.size(), static_cast<std::size_t>(kGunTypeCount));
    ASSERT_EQ(gLauncherCurves.size(), static_cast<std::size_t>(kLauncherTypeCount));
    ASSERT_EQ(gMortarCurves.size(), static_cast<std::size_t>(kMortarTypeCount));
    for (std::int32_t row = 0; row < kGunTypeCount; ++row) {
        EXPECT_EQ(gGunCurves[row].size(), ListLength(kGunTypes[row].ammo)) << "gun row " << row;
    }
    for (std::int32_t row = 0; row < kLauncherTypeCount; ++row) {
        EXPECT_EQ(gLauncherCurves[row].size(), ListLength(kLauncherTypes[row].ammo)) << "launcher row " << row;
    }
    for (std::int32_t row = 0; row < kMortarTypeCount; ++row) {
        ASSERT_EQ(gMortarCurves[row].size(), ListLength(kMortarTypes[row].ammo)) << "mortar row " << row;
        for (std::size_t i = 0; i < gMortarCurves[row].size(); ++i) {
            EXPECT_NE(dynamic_cast<const MortarCurve*>(BuiltFiringCurve(CrewWeapon::kMortar, row, i)), nullptr);
        }
    }
    // Nothing more to build: another call changes nothing.
    const std::size_t guns = CurveCount(gGunCurves);
    BuildBallisticTables(true);
    BuildBallisticTables(false);
    EXPECT_EQ(CurveCount(gGunCurves), guns);
    // Rows of one weapon fielded twice own equal curves of their own.
    ASSERT_EQ(kGunTypes[16].ammo[0].row, kGunTypes[15].ammo[0].row);
    const FiringCurve* gun15 = BuiltFiringCurve(CrewWeapon::kGun, 15, 0);
    const FiringCurve* gun16 = BuiltFiringCurve(CrewWeapon::kGun, 16, 0);
    ASSERT_NE(gun15, nullptr);
    ASSERT_NE(gun15, gun16);
    EXPECT_EQ(gGunCurves[15][0].get(), gun15) << "an asked slot keeps its curve";
    EXPECT_EQ(BuiltFiringCurve(CrewWeapon::kGun, 15, 0), gun15);
    float e15 = 0.0f, e16 = 1.0f;
    std::uint32_t t15 = 0, t16 = 1;
    ASSERT_TRUE(gun15->Solve(800.0f, 5.0f, &e15, &t15, nullptr, nullptr));
    ASSERT_TRUE(gun16->Solve(800.0f, 5.0f, &e16, &t16, nullptr, nullptr));
    EXPECT_EQ(e15, e16);
    EXPECT_EQ(t15, t16);
    // A round that flies straight gets a flat curve, others direct ones.
    EXPECT_NE(dynamic_cast<const FlatFireCurve*>(BuiltFiringCurve(CrewWeapon::kLauncher, 1, 0)), nullptr);
    EXPECT_NE(dynamic_cast<const DirectFireCurve*>(BuiltFiringCurve(CrewWeapon::kLauncher, 16, 0)), nullptr);
    EXPECT_NE(dynamic_cast<const DirectFireCurve*>(BuiltFiringCurve(CrewWeapon::kGun, 3, 0)), nullptr);
    // Past the lists and the tables: nothing.
    EXPECT_EQ(BuiltFiringCurve(CrewWeapon::kGun, 3, static_cast<std::int32_t>(ListLength(kGunTypes[3].ammo))),
              nullptr);
    EXPECT_EQ(BuiltFiringCurve(CrewWeapon::kGun, kGunTypeCount, 0), nullptr);
    EXPECT_EQ(BuiltFiringCurve(CrewWeapon::kMortar, -1, 0), nullptr);
    EXPECT_EQ(BuiltFiringCurve(CrewWeapon::kGun, 3, -1), nullptr);
}

// Every number a curve holds, in order: two curves that give the same
// answers everywhere give the same bytes.
std::vector<std::uint32_t> CurveBits(const FiringCurve* curve) {
    std::vector<std::uint32_t> bits;
    const auto add = [&bits](float f) { bits.push_back(std::bit_cast<std::uint32_t>(f)); };
    const auto addTrajectory = [&](const Trajectory& t) {
        bits.push_back(static_cast<std::uint32_t>(t.size()));
        for (const TrajectorySample& sample : t) {
            add(sample.height);
            add(sample.speed);
            bits.push_back(sample.time);
        }
    };
    if (const auto* direct = dynamic_cast<const DirectFireCurve*>(curve)) {
        bits.push_back(1);
        add(direct->muzzleSpeed);
        for (const Trajectory& t : direct->trajectories) addTrajectory(t);
    } else if (const auto* flat = dynamic_cast<const FlatFireCurve*>(curve)) {
        bits.push_back(2);
        add(flat->muzzleSpeed);
        add(flat->flightSpeed);
        bits.push_back(flat->level);
    } else if (const auto* mortar = dynamic_cast<const MortarCurve*>(curve)) {
        bits.push_back(3);
        for (const float e : mortar->elevations) add(e);
        for (const MortarCurve::Charge& charge : mortar->charges) {
            add(charge.muzzleSpeed);
            for (const Trajectory& t : charge.trajectories) addTrajectory(t);
        }
    }
    return bits;
}

// The curves of every family, row and entry, as the tables answer them.
std::vector<std::vector<std::uint32_t>> EveryCurveBits(bool lastFirst) {
    struct Family {
        std::int32_t family;
        const FiringCurveTable* table;
    };
    std::vector<std::vector<std::uint32_t>> all;
    for (const Family f : {Family{CrewWeapon::kGun, &gGunCurves}, Family{CrewWeapon::kLauncher, &gLauncherCurves},
                           Family{CrewWeapon::kMortar, &gMortarCurves}}) {
        std::vector<std::pair<std::int32_t, std::int32_t>> slots;
        for (std::size_t row = 0; row < f.table->size(); ++row) {
            for (std::size_t i = 0; i < (*f.table)[row].size(); ++i) slots.emplace_back(row, i);
        }
        if (lastFirst) std::reverse(slots.begin(), slots.end());
        std::vector<std::vector<std::uint32_t>> family(slots.size());
        for (std::size_t k = 0; k < slots.size(); ++k) {
            const FiringCurve* curve = BuiltFiringCurve(f.family, slots[k].first, slots[k].second);
            EXPECT_NE(curve, nullptr) << f.family << " " << slots[k].first << " " << slots[k].second;
            family[lastFirst ? slots.size() - 1 - k : k] = CurveBits(curve);
        }
        all.insert(all.end(), family.begin(), family.end());
    }
    return all;
}

TEST_F(FiringCurveTablesTest, CurvesBuiltOnFirstAskEqualTheCurvesBuiltUpFront) {
    // Up front: a curve of each family per front-end frame until the tables
    // are complete, each twin copied from its earlier row.
    while (!BallisticTablesComplete()) BuildBallisticTables(false);
    const auto upFront = EveryCurveBits(false);
    // On first ask, the last slots first, so that twins are built before the
    // earlier rows they would have been copied from.
    ResetBallisticTables();
    BuildBallisticTables(false);
    BuildBallisticTables(true);
    const auto onAsk = EveryCurveBits(true);
    ASSERT_EQ(onAsk.size(), upFront.size());
    for (std::size_t k = 0; k < upFront.size(); ++k) EXPECT_EQ(onAsk[k], upFront[k]) << "slot " << k;
}

TEST_F(FiringCurveTablesTest, RangesAreHeldBetween300And6000Metres) {
    // The tank gun's kinetic round (it reaches far past 6 km), asked for
    // three ranges.
    struct Case {
        float range;
        float least;
        float most;
    };
    const Case cases[] = {{9999.0f, 6000.0f, 6100.0f}, {75.0f, 300.0f, 400.0f}, {2500.0f, 2500.0f, 2600.0f}};
    for (const Case& c : cases) {
        const auto curve = MakeFiringCurve(c.range, 156, 1670.0f, 0.0f, 0, 0);
        ASSERT_NE(curve, nullptr);
        const float reach = SampledReach(*curve);
        EXPECT_GE(reach, c.least) << c.range;
        EXPECT_LE(reach, c.most) << c.range;
    }
}

TEST_F(FiringCurveTablesTest, AMissileWhoseEffectRowLacksFlagByteFiveFliesLevel) {
    // The top-attack missile (round class 13, effect row 5: byte 4 set,
    // byte 5 clear) and a command-guided one (class 5, effect row 1: both
    // set).
    ASSERT_TRUE(EffectOfAmmo(235).Flag(4));
    ASSERT_FALSE(EffectOfAmmo(235).Flag(5));
    ASSERT_TRUE(EffectOfAmmo(237).Flag(5));
    const auto level = MakeFiringCurve(2500.0f, 235, 8.0f, 0.0f, 0, 0);
    const auto lifted = MakeFiringCurve(3000.0f, 237, 60.0f, 0.0f, 0, 0);
    const auto* levelFlat = dynamic_cast<const FlatFireCurve*>(level.get());
    ASSERT_NE(levelFlat, nullptr);
    EXPECT_EQ(levelFlat->level, 1);
    EXPECT_FLOAT_EQ(levelFlat->muzzleSpeed, 8.0f);
    EXPECT_FLOAT_EQ(levelFlat->flightSpeed, RoundClassAt(13).flightSpeed);
    float elevation = -1.0f;
    std::uint32_t time = 0;
    EXPECT_TRUE(level->Solve(1000.0f, 50.0f, &elevation, &time, nullptr, nullptr));
    EXPECT_FLOAT_EQ(elevation, 0.0f);
    EXPECT_EQ(time, static_cast<std::uint32_t>(1000.0f * 1000.0f / RoundClassAt(13).flightSpeed));
    EXPECT_TRUE(lifted->Solve(1000.0f, 50.0f, &elevation, nullptr, nullptr, nullptr));
    EXPECT_FLOAT_EQ(elevation, std::atan2(50.0f, 1000.0f) + 0.03490658f);
}

// With a battle every curve is there to ask for.
using AimElevationTest = BattleTest;

TEST_F(AimElevationTest, TheBattleBuildsEveryCurveAndAWeaponFindsItsOwn) {
    EXPECT_TRUE(BallisticTablesComplete());
    Gun& rifle = *CreateGun(3, MountIdentity{}, 2, nullptr);
    Launcher& rockets = *CreateLauncher(16, MountIdentity{}, nullptr);
    const FiringCurve* rifleCurve = rifle.FiringCurve(Weapon::kDefaultAmmo);
    ASSERT_NE(rifleCurve, nullptr);
    EXPECT_EQ(rifleCurve, gGunCurves[3][0].get());
    EXPECT_EQ(rockets.FiringCurve(212), BuiltFiringCurve(CrewWeapon::kLauncher, 16, 2));
    ASSERT_TRUE(rockets.LoadAmmo(213, 1));
    EXPECT_EQ(rockets.FiringCurve(Weapon::kLoadedAmmo), BuiltFiringCurve(CrewWeapon::kLauncher, 16, 3));
    // A round it cannot fire: its first entry's curve.
    EXPECT_EQ(rockets.FiringCurve(9), BuiltFiringCurve(CrewWeapon::kLauncher, 16, 0));
    EXPECT_NE(rockets.FiringCurve(9), nullptr);
    EXPECT_EQ(rifle.FiringCurve(212), rifleCurve);
}

TEST_F(AimElevationTest, ATargetInReachSolvesAtOnce) {
    Gun& rifle = *CreateGun(3, MountIdentity{}, 2, nullptr);
    const Vector3 from{10.0f, 20.0f, 1.5f};
    const Vector3 to{310.0f, 20.0f, 1.5f};
    std::uint32_t time = 0;
    Vector3 aim;
    EXPECT_TRUE(rifle.SolveAimElevation(from, to, time, aim));
    float elevation = 0.0f;
    std::uint32_t expectedTime = 0;
    ASSERT_TRUE(rifle.FiringCurve(Weapon::kDefaultAmmo)->Solve(300.0f, 0.0f, &elevation, &expectedTime, nullptr,
                                                                nullptr));
    EXPECT_EQ(time, expectedTime);
    EXPECT_GT(time, 300u);
    EXPECT_GT(elevation, 0.0f) << "a little above the line against the drop";
    EXPECT_FLOAT_EQ(aim.z, 1.5f + 300.0f * std::tan(elevation));
    EXPECT_FLOAT_EQ(aim.x, 310.0f);
}

TEST_F(AimElevationTest, ATargetJustBeyondAMortarsReachSolvesAtNinetyFivePercentAndAnswersFalse) {
    Mortar& mortar = *CreateMortar(1, MountIdentity{});
    const ::FiringCurve* curve = mortar.FiringCurve(Weapon::kDefaultAmmo);
    ASSERT_NE(curve, nullptr);
    const float reach = kMortarTypes[1].ammo[0].speed;  // 3490 m
    const float c = reach + 100.0f;
    ASSERT_FALSE(curve->Solve(c, 0.0f, nullptr, nullptr, nullptr, nullptr));
    float elevation = 0.0f;
    std::uint32_t expectedTime = 0;
    ASSERT_TRUE(curve->Solve(c * 0.95f, 0.0f, &elevation, &expectedTime, nullptr, nullptr));
    std::uint32_t time = 5;
    Vector3 aim;
    EXPECT_FALSE(mortar.SolveAimElevation(Vector3{0.0f, 0.0f, 0.0f}, Vector3{c, 0.0f, 0.0f}, time, aim));
    EXPECT_EQ(time, expectedTime);
    EXPECT_FLOAT_EQ(aim.z, c * std::tan(elevation));
    EXPECT_GT(elevation, 0.78f) << "a mortar fires above 45 degrees";
}

TEST_F(AimElevationTest, WhenNoDistanceSolvesTheAimIsHalfADegreeAboveTheLineAndTheTimeKept) {
    // The rifle's curve ends near 500 m; a target 5 km away is out of reach
    // at every fall-back distance.
    Gun& rifle = *CreateGun(3, MountIdentity{}, 2, nullptr);
    const Vector3 from{0.0f, 0.0f, 0.0f};
    const Vector3 to{5000.0f, 0.0f, 100.0f};
    std::uint32_t time = 1234;
    Vector3 aim;
    EXPECT_FALSE(rifle.SolveAimElevation(from, to, time, aim, Weapon::kDefaultAmmo));
    const float c = std::sqrt(5000.0f * 5000.0f + 100.0f * 100.0f);
    EXPECT_EQ(time, 1234u);
    EXPECT_FLOAT_EQ(aim.z, c * std::tan(std::atan2(100.0f, c + 1.0f) + 0.00872665f));
    // A target at 1000 m is out of reach down to three quarters of it and
    // solved at half the distance.
    const ::FiringCurve* curve = rifle.FiringCurve(Weapon::kDefaultAmmo);
    for (const float nearer : {1000.0f, 950.0f, 850.0f, 750.0f}) {
        ASSERT_FALSE(curve->Solve(nearer, 0.0f, nullptr, nullptr, nullptr, nullptr)) << nearer;
    }
    float elevation = 0.0f;
    std::uint32_t half = 0;
    ASSERT_TRUE(curve->Solve(500.0f, 0.0f, &elevation, &half, nullptr, nullptr));
    EXPECT_FALSE(rifle.SolveAimElevation(from, Vector3{1000.0f, 0.0f, 0.0f}, time, aim));
    EXPECT_EQ(time, half);
    EXPECT_FLOAT_EQ(aim.z, 1000.0f * std::tan(elevation));
}


TEST_F(AimElevationTest, WithoutItsCurvesAWeaponAimsHalfADegreeAboveTheLine) {
    ResetBallisticTables();
    Gun& rifle = *CreateGun(3, MountIdentity{}, 2, nullptr);
    EXPECT_EQ(rifle.FiringCurve(Weapon::kDefaultAmmo), nullptr);
    std::uint32_t time = 77;
    Vector3 aim;
    EXPECT_FALSE(rifle.SolveAimElevation(Vector3{0.0f, 0.0f, 0.0f}, Vector3{300.0f, 0.0f, 30.0f}, time, aim));
    const float c = std::sqrt(300.0f * 300.0f + 30.0f * 30.0f);
    const float e = std::atan2(30.0f, c + 1.0f) + 0.00872665f;
    EXPECT_EQ(time, 77u);
    EXPECT_FLOAT_EQ(aim.x, 300.0f);
    EXPECT_FLOAT_EQ(aim.y, 0.0f);
    EXPECT_FLOAT_EQ(aim.z, c * std::tan(e));
}

}  // namespace

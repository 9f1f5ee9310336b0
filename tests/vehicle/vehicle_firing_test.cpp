// A vehicle's weapons: reload times by calibre, magazine, autoloader and
// the loader's experience; each round's recoil and the ammunition
// selector it is reckoned with; readiness by class; and the replay's dead
// reckoning between close snapshots, kept for the draw only.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// Rows of the ammunition table, which the cases name as 5.56 mm and 120 mm rounds. The expected
// reload times hold only while these two rows keep those calibres.
constexpr std::int32_t kRound556 = 3;
constexpr std::int32_t kRound120 = 156;
// The autoloader code whose fixed reload is 7500 ms.
constexpr std::int32_t kAutoloader = 46;
// Row of the made vehicle types whose layout the tests count on: component 0 carries the main gun,
// component 4 holds charges, and some component carries a weapon whose default round is under 8
// mm.
constexpr std::int32_t kTankRow = 1;

// A gun of one ammunition row and a magazine size.
class FixedGun : public Weapon {
public:
    // Only entry 0 is filled. The other entries keep the zero values that list_{} gives them
    // before this body runs.
    FixedGun(std::int32_t row, std::int32_t magazine) : magazine_(magazine) { list_[0].row = row; }
    // The pointer leads into the gun itself, so it is good only as long as the gun lives.
    const WeaponAmmoEntry* AmmoList() const override { return list_.data(); }
    std::int32_t MagazineSize() const override { return magazine_; }

private:
    std::array<WeaponAmmoEntry, kWeaponAmmoEntries> list_{};
    std::int32_t magazine_;
};

// The vehicle built here points at the fixture's own row instead of a copy, so a test may still
// change row after Build and the vehicle sees the change. Each Build adds another vehicle to the
// battle and moves the pointer on to it.
struct VehicleFiringTest : BattleTest {
    VehicleType row{};
    Vehicle* vehicle = nullptr;

    // A gun component (0) with a loader position (0) and an autoloader (1).
    void Build() {
        row.mounts[0].part = {MountPartKind::kHull, 0};
        row.components[0].ref = {2, 0};
        // The link repeats the ref of component 1, and that match is what makes it this gun's
        // autoloader. Clearing the link leaves component 1 in place but no longer loading the gun.
        row.components[0].linked[0] = {kAutoloader, 0};
        row.components[1].ref = {kAutoloader, 0};
        row.positions[0].ref = {22, 0};
        vehicle = AddBattleVehicle(*battle, 0, Vector3{50.0f, 50.0f, 0.0f});
        vehicle->type = &row;
        // The live states are sized by hand to match the row: two components, one position and one
        // mount. Indexing them before this would run past empty vectors.
        vehicle->components.resize(2);
        vehicle->positions.resize(1);
        vehicle->mountStates.resize(1);
    }
};

// The expected times hang together by plain factors: with a 120 mm round the veteran takes 11040
// ms, which is 0.8 of the 13800 ms with nobody loading, and the broken autoloader's 33120 ms is
// three times the veteran's time.
TEST_F(VehicleFiringTest, ReloadTimesFollowCalibreMagazineAutoloaderAndLoader) {
    struct Case {
        const char* what;
        std::int32_t row;
        std::int32_t magazine;
        bool withAutoloader;
        bool autoloaderBroken;
        // Any value from 0 up seats a man, even one without experience. With -1 the seat stays
        // empty and ReloadTime gets position -1 as well.
        std::int32_t loaderExperience;  // -1 no loader
        std::int32_t ms;
        // Zero where the time is a fixed number, as with the floor and the working autoloader. The
        // computed times leave a few milliseconds for rounding.
        std::int32_t tolerance;
    };
    const Case cases[] = {
        {"5.56 mm, a veteran loader: the floor", kRound556, 1, false, false, 5, 2000, 0},
        {"120 mm, a veteran loader", kRound120, 1, false, false, 5, 11040, 2},
        {"120 mm, nobody loading: an average man", kRound120, 1, false, false, -1, 13800, 2},
        {"120 mm, two-round magazine: past 203.2 mm the linear law", kRound120, 2, false, false, 5, 65043, 10},
        {"120 mm, working autoloader", kRound120, 1, true, false, 0, 7500, 0},
        {"120 mm, broken autoloader", kRound120, 1, true, true, 5, 33120, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        row = VehicleType{};
        Build();
        // Done after Build, because Build sets the link again for every case.
        if (!c.withAutoloader) row.components[0].linked[0] = {};
        vehicle->components[1].damage = c.autoloaderBroken ? 1.0f : 0.0f;
        // The battle's item list owns it.
        auto& gun = *new FixedGun(c.row, c.magazine);
        vehicle->components[0].item = &gun;
        if (c.loaderExperience >= 0) {
            Soldier* loader = AddActiveSoldier(0, vehicle->position);
            loader->experience = c.loaderExperience;
            vehicle->positions[0].occupant = loader;
        }
        EXPECT_NEAR(vehicle->ReloadTime(gun, c.loaderExperience >= 0 ? 0 : -1), c.ms, c.tolerance);
        // The component does not own the gun, so it lets go of it here and no vehicle keeps a
        // pointer to an item that the battle's list will delete.
        vehicle->components[0].item = nullptr;
    }
}

// The same shot is fired with four selectors, and each must leave one record with the same kick.
// Then a light gun is fired from the same position and must leave none.
TEST_F(VehicleFiringTest, ARoundKicksItsMountNoHarderThanTenAndSelectorsOutsideTheTableUseTheDefault) {
    Vehicle* tank = AddTypedVehicle(0, kTankRow, Vector3{100.0f, 100.0f, 0.0f});
    tank->positions[0].task.weaponComponent = 0;  // the main gun
    const Weapon* main = tank->components[0].item;
    ASSERT_NE(main, nullptr);
    const Vector3 aim = tank->position + Vector3(500.0f, 0.0f, 0.0f);
    std::vector<float> kicks;
    for (std::int32_t selector : {0, 264, -3, Weapon::kDefaultAmmo}) {
        // Emptied before each shot, so that the size check counts this round alone and entry 0 is
        // its record.
        tank->recoilQueue.clear();
        tank->FireRound(0, aim, selector, 0);
        ASSERT_EQ(tank->recoilQueue.size(), 1u) << selector;
        kicks.push_back(tank->recoilQueue[0].kick);
        // The record names the mount that carries the gun's part, found through the type, and not
        // the component that fired.
        EXPECT_EQ(tank->recoilQueue[0].mount, tank->type->FindMountDef(tank->type->components[0].part));
    }
    for (float k : kicks) {
        // Exact equality is right here: the selectors come down to the same round, so the same
        // arithmetic runs each time. Kicks are negative, so "no harder than ten" reads as -10 or
        // above, and the upper bound of -0.1 shows that the shot was strong enough to count.
        EXPECT_EQ(k, kicks.back());
        EXPECT_GE(k, -10.0f);
        EXPECT_LT(k, -0.1f);
    }
    // A light machine gun's round is too weak to be recorded.
    std::int32_t light = -1;
    for (std::size_t c = 0; c < tank->components.size(); ++c) {
        // A component without an item gives null and is passed over. The loop does not stop at the
        // first match, so the last light gun found is the one used.
        const Weapon* w = tank->components[c].item;
        if (w != nullptr && AmmoTypeAt(w->DefaultAmmo()).calibre < 8.0f) light = static_cast<std::int32_t>(c);
    }
    // Stops the test while light is still -1, before it is used as a component index.
    ASSERT_GE(light, 0);
    // The position's task picks the gun. The call below has the same arguments as the last shot of
    // the loop, so only this line changes what is fired.
    tank->positions[0].task.weaponComponent = light;
    tank->recoilQueue.clear();
    tank->FireRound(0, aim, Weapon::kDefaultAmmo, 0);
    EXPECT_TRUE(tank->recoilQueue.empty());
}

// The steps build on each other: the gun starts loaded, is emptied halfway and stays empty to the
// end. A check moved across the unloading would change its answer.
TEST_F(VehicleFiringTest, ReadinessFollowsTheClassesReadinessKind) {
    Vehicle* tank = AddTypedVehicle(0, kTankRow, Vector3{100.0f, 100.0f, 0.0f});
    // The main gun: loaded, but nobody in the gunner's seat.
    EXPECT_TRUE(tank->IsComponentReady(0, 0, false, false, 1));
    EXPECT_FALSE(tank->IsComponentReady(0, 0, false, true, 1));
    // Loading is needed only once it is empty and the racks hold its rounds.
    EXPECT_FALSE(tank->IsComponentReady(0, 1, false, false, 1));
    std::int32_t row = 0;
    std::int32_t rounds = 0;
    // Row and rounds are filled by the call and not looked at. What counts is that the gun is now
    // empty, which turns the answer for loading from false to true.
    tank->components[0].item->UnloadAmmo(row, rounds);
    EXPECT_TRUE(tank->IsComponentReady(0, 1, false, false, 1));
    // A discharger bank holds charges.
    EXPECT_TRUE(tank->IsComponentReady(4, 0, false, false, 1));
    tank->components[4].charges = 0;
    EXPECT_FALSE(tank->IsComponentReady(4, 0, false, false, 1));
    // A destroyed component is never ready.
    tank->components[0].damage = 1.0f;
    // The same question was answered with true while the gun was whole, so the damage alone makes
    // the difference.
    EXPECT_FALSE(tank->IsComponentReady(0, 1, false, false, 1));
}

// The first case moves: its snapshots lie 200 ms apart and it is drawn 200 ms after the later one.
// The others each break one condition: a gap of 300 ms, a draw 300 ms late, an earlier sample at
// time 0, and no time passed since the later sample.
TEST_F(VehicleFiringTest, TheReplayExtrapolatesOnlyBetweenCloseSnapshots) {
    struct Case {
        std::uint32_t t0, t1, now;
        bool moves;
    };
    for (const Case c : {Case{1000, 1200, 1400, true}, Case{1000, 1300, 1400, false}, Case{1000, 1200, 1500, false},
                         Case{0, 200, 300, false}, Case{1000, 1200, 1200, false}}) {
        Vehicle* v = AddBattleVehicle(*battle, 0, Vector3{10.0f, 10.0f, 0.0f});
        v->earlierSample = {c.t0, Vector3{10.0f, 10.0f, 0.0f}};
        v->laterSample = {c.t1, Vector3{12.0f, 10.0f, 0.0f}};
        // Starts at the later sample, because a refused reckoning must leave the point as it was;
        // those cases expect x to stay at 12.
        Vector3 at = v->laterSample.position;
        EXPECT_EQ(v->ReplayDeadReckoning(c.now, at), c.moves);
        // The step between the samples is carried on at the same speed. In the first case 2 m in
        // 200 ms, drawn 200 ms later, gives 12 + 2 * 200 / 200 = 14.
        const float expected = c.moves ? 12.0f + 2.0f * static_cast<float>(c.now - c.t1) / static_cast<float>(c.t1 - c.t0)
                                       : 12.0f;
        EXPECT_NEAR(at.x, expected, 1e-4f) << c.t0 << " " << c.t1 << " " << c.now;
        // The replay's frame keeps the carried point for its draw only.
        v->position = v->laterSample.position;
        // Must come before the visuals are updated, since the draw is reckoned for the game time
        // and stamped with it.
        environment.SetGameTime(c.now);
        v->UpdateReplayVisuals();
        EXPECT_EQ(v->position, v->laterSample.position) << "the replayed state is left as the events set it";
        EXPECT_NEAR(v->replayDrawOffset.x, expected - 12.0f, 1e-4f) << c.t0 << " " << c.t1 << " " << c.now;
        // The stamp is set even when nothing moves and the offset is 0.
        EXPECT_EQ(v->replayDrawTime, c.now);
    }
}

}  // namespace

namespace {

// With two rounds in the magazine the same gun and man would need about 65 s by ReloadTime.
// StartReload then gives action 88 and a timer of 12000 ms, while the short reload gets action 66
// and its full 11040 ms.
TEST_F(VehicleFiringTest, ALongReloadWaitsForALoaderOrHandsTheWaitToTheCrew) {
    struct Case {
        const char* what;
        std::int32_t magazine;
        bool loaderRole;
        std::int32_t action;
        std::int32_t timerMs;
    };
    // The loader's role row, and the plain soldier's (no loader flag).
    const Case cases[] = {
        {"a short reload", 1, false, 66, 11040},
        {"a long reload by a man who is no loader", 2, false, 88, 12000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        row = VehicleType{};
        Build();
        row.components[0].linked[0] = {};
        auto& gun = *new FixedGun(kRound120, c.magazine);
        vehicle->components[0].item = &gun;
        Soldier* man = AddActiveSoldier(0, vehicle->position);
        man->experience = 5;
        vehicle->positions[0].occupant = man;
        // The second case holds only for a man whose role lacks the loader flag, so the test stops
        // if the helper hands out another role.
        ASSERT_FALSE(GetSoldierRole(man->Role()).loader);
        std::int32_t action = 0;
        vehicle->StartReload(gun, 0, action);
        EXPECT_EQ(action, c.action);
        EXPECT_NEAR(vehicle->positions[0].timer->period, c.timerMs, 2);
        vehicle->components[0].item = nullptr;
    }
}

// Three finishes in a row on one gun. The first finds the ready rack empty and takes the cargo
// from 5 to 4; the second finds 2 in the ready rack, leaves 1 and does not touch the cargo.
TEST_F(VehicleFiringTest, FinishingAReloadTaskLoadsFromTheReadyRackElseTheCargo) {
    Build();
    auto& gun = *new FixedGun(kRound120, 1);
    vehicle->components[0].item = &gun;
    VehiclePosition& p = vehicle->positions[0];
    p.task.weaponComponent = 0;
    // Kind 4 is the task that FinishReload acts on; with kind 3 below, the same call leaves the
    // gun empty.
    p.task.kind = 4;
    vehicle->cargoAmmo.Add(kRound120, 5);
    std::int32_t action = 0;
    vehicle->FinishReload(0, action);
    EXPECT_EQ(action, 51);
    EXPECT_EQ(gun.LoadedRow(), kRound120);
    EXPECT_EQ(vehicle->cargoAmmo.RoundsOf(kRound120), 4);
    std::int32_t r = 0;
    std::int32_t n = 0;
    // Empties the gun, so that the next finish has something to load and the racks show where the
    // round came from.
    gun.UnloadAmmo(r, n);
    vehicle->readyAmmo.Add(kRound120, 2);
    vehicle->FinishReload(0, action);
    EXPECT_EQ(vehicle->readyAmmo.RoundsOf(kRound120), 1);
    EXPECT_EQ(vehicle->cargoAmmo.RoundsOf(kRound120), 4);
    // Another task kind loads nothing.
    gun.UnloadAmmo(r, n);
    p.task.kind = 3;
    vehicle->FinishReload(0, action);
    // Both racks still hold 120 mm rounds at this point, so it is the task kind and not a lack of
    // ammunition that keeps the gun empty.
    EXPECT_EQ(gun.rounds, 0);
}

}  // namespace

// What stands in a mover's way: armoured vehicles before soft ones, and heavy
// set-up guns only where no vehicle is met.
#include <gtest/gtest.h>

#include <memory>

#include "battle/Battle.h"
#include "gfx/Quaternion.h"
#include "gfx/Segment.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "support/TestWeapon.h"

namespace {

// Each case puts obstacles on one fixed line and reads back the class that PathBlockerClass gives
// it. The segment is a start and an extent, not two end points: the z of 0 in the second vector
// means the line stays level at 1 m.
struct PathBlockerTest : ::testing::Test {
    std::unique_ptr<Battle> battle;
    // East along y = 0 at 1 m from x = 0 to 100.
    const Segment path{{0.0f, 0.0f, 1.0f}, {100.0f, 0.0f, 0.0f}};

    void SetUp() override { Fresh(); }
    // The old battle is destroyed before the new one is constructed. A plain assignment would
    // build the new one while the old one still existed.
    void Fresh() {
        battle.reset();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    }
    // Position and radius are set before UpdateBounds, and the vehicle joins the battle last, when
    // it is complete.
    Vehicle* AddVehicle(const Vector3& at, bool armoured) {
        auto* vehicle = new Vehicle;
        vehicle->position = at;
        vehicle->armoured = armoured;
        vehicle->bounds.radius = 4.0f;
        vehicle->UpdateBounds();
        battle->AddVehicle(vehicle);
        return vehicle;
    }
    // Family and weight sit on the weapon, place and bounds on its mount. Without setUp the mount
    // is never activated, which is the "not set up" case.
    WeaponMount* AddGun(const Vector3& at, float kg, std::int32_t family, bool setUp) {
        auto* weapon = new TestWeapon(true);
        weapon->family = family;
        weapon->kg = kg;
        WeaponMount* mount = weapon->GetMount();
        mount->position = at;
        mount->bounds.radius = 1.0f;
        mount->UpdateBounds();
        if (setUp) mount->SetActive(true);
        return mount;
    }
};

TEST_F(PathBlockerTest, TheHardestObstacleOnThePathGivesItsClass) {
    struct Case {
        const char* what;
        bool softVehicle, armouredVehicle, heavyGun;
        std::int32_t blocker;
    };
    // Distance does not decide: the soft vehicle at x = 20 is met first, yet the armoured one at x
    // = 40 gives 2. Classes are not summed either, as a soft vehicle and a gun together stay at 1.
    const Case cases[] = {
        {"an open path", false, false, false, 0},
        {"a soft vehicle", true, false, false, 1},
        {"an armoured vehicle behind a soft one", true, true, false, 2},
        {"a heavy gun", false, false, true, 1},
        {"a soft vehicle and a heavy gun", true, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        if (c.softVehicle) AddVehicle({20.0f, 0.0f, 1.0f}, false);
        if (c.armouredVehicle) AddVehicle({40.0f, 0.0f, 1.0f}, true);
        if (c.heavyGun) AddGun({60.0f, 0.0f, 1.0f}, 300.0f, CrewWeapon::kGun, true);
        EXPECT_EQ(battle->PathBlockerClass(path), c.blocker);
    }
}

TEST_F(PathBlockerTest, AVehicleCountsOnlyWhereItsHullMeetsThePath) {
    // Its bounds reach the path, its hull (1.5 m half width) does not.
    Vehicle* beside = AddVehicle({20.0f, 2.5f, 1.0f}, true);
    // The hull spans y = 1.0 to 4.0, a metre short of the path, though the 4 m bounds radius
    // reaches past it.
    EXPECT_EQ(battle->PathBlockerClass(path), 0);
    // Turned across the path, its 3 m half length reaches it.
    beside->orientation.FromAxisAngle(Vector3{0.0f, 0.0f, 1.0f}, 1.5707963f);
    // After the quarter turn about the vertical the hull spans y = -0.5 to 5.5, so it now cuts the
    // path.
    EXPECT_EQ(battle->PathBlockerClass(path), 2);
}

TEST_F(PathBlockerTest, OnlySetUpGunsOfTheHeavyClassBlock) {
    struct Case {
        const char* what;
        float kg;
        std::int32_t family;
        bool setUp;
        std::int32_t blocker;
    };
    // The weight limit is inclusive: 275 blocks and 274 does not. Each zero row fails a single
    // condition, be it weight, family or being set up.
    const Case cases[] = {
        {"a gun of 275 kg", 275.0f, CrewWeapon::kGun, true, 1},
        {"a lighter gun", 274.0f, CrewWeapon::kGun, true, 0},
        {"a heavy launcher", 400.0f, CrewWeapon::kLauncher, true, 0},
        {"a heavy gun not set up", 400.0f, CrewWeapon::kGun, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        AddGun({60.0f, 0.0f, 1.0f}, c.kg, c.family, c.setUp);
        // This gun meets every condition but place, in every case. With a 1 m radius at y = 5 it
        // ends 4 m from the path, so a zero result also shows that guns elsewhere are ignored.
        AddGun({60.0f, 5.0f, 1.0f}, 500.0f, CrewWeapon::kGun, true);  // off the path
        EXPECT_EQ(battle->PathBlockerClass(path), c.blocker);
    }
}

}  // namespace

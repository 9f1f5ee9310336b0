// Setting a crew-served weapon up and packing it: a light one goes on and
// off its mount (and the battle's active mounts), a heavy one stays set up
// and is moved by its crew.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/BattleTest.h"
#include "support/TestWeapon.h"
#include "vehicle/WeaponMount.h"

namespace {

struct MountSetUpTest : BattleTest {};

TEST_F(MountSetUpTest, ALightWeaponGoesOnItsMountAndAHeavyOneIsMovedAsItStands) {
    struct Case {
        const char* what;
        float kg;
        bool knockedOut;
        bool deployedPacked;
        std::int32_t statePacked;
        bool activePacked;
    };
    const Case cases[] = {
        {"a light weapon", 30.0f, false, false, 0, false},
        {"a heavy weapon", 150.0f, false, true, WeaponMount::kMovingWithCrew, true},
        {"a heavy weapon knocked out", 150.0f, true, true, WeaponMount::kKnockedOut, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* weapon = new TestWeapon(true);
        weapon->crewServed = true;
        weapon->kg = c.kg;
        WeaponMount& mount = *weapon->GetMount();
        mount.deployed = c.kg >= 100.0f;
        mount.SetActive(mount.deployed);
        weapon->MountSetUp();
        EXPECT_TRUE(mount.deployed);
        EXPECT_TRUE(mount.active);
        if (c.knockedOut) mount.state = WeaponMount::kKnockedOut;
        weapon->MountPackUp();
        EXPECT_EQ(mount.deployed, c.deployedPacked);
        EXPECT_EQ(mount.state, c.statePacked);
        EXPECT_EQ(mount.active, c.activePacked);
        weapon->MountSetUp();
        EXPECT_TRUE(mount.deployed);
        EXPECT_EQ(mount.state, c.knockedOut ? WeaponMount::kKnockedOut : 0) << "ready again unless knocked out";
    }
}

}  // namespace

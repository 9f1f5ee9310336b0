// Loading and unloading a weapon: what is handed out and left, the round's
// model dropped with the load it belongs to, the load posted (event 85) only
// while the battle records and never while an event is applied, a replayed
// event setting the load back and nothing else; what the loaded round and
// the ammunition list say of the weapon, and the special rounds taking the
// margin off a mount's knock-out roll.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "model/ModelNode.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "support/TestWeapon.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponEvents.h"
#include "vehicle/WeaponMount.h"

namespace {

// The heavy machine gun (rows 18 and 19), the RPG-7 (its rockets' models
// shown while loaded, 210 to 214), the M72 (its rocket 226 inside the tube)
// and the AT-3's crew-served launcher (its wire-guided missiles 237 to 239,
// shown on the rail, are special rounds).
constexpr std::int32_t kHeavyMachineGun = 1;
constexpr std::int32_t kRocketLauncher = 16;
constexpr std::int32_t kTube = 2;
constexpr std::int32_t kMissileLauncher = 9;

struct WeaponLoadingTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ClearEventLog();
        ForgetEventReaders();
        RegisterWeaponEventKinds();
    }
    void TearDown() override {
        ClearEventLog();
        ForgetEventReaders();
        BattleTest::TearDown();
    }
    void Record() {
        battle->SetPhaseRow(FindActionRow());
        ASSERT_TRUE(Battle::RecordsEvents());
    }
    WeaponAmmoEvent* Logged(std::size_t i) const {
        return i < gEventLog.Size() ? dynamic_cast<WeaponAmmoEvent*>(gEventLog[i]) : nullptr;
    }
};

TEST_F(WeaponLoadingTest, UnloadingHandsOutTheLoadAndAReplayedLoadSetsItBack) {
    Record();
    Gun* gun = CreateGun(kHeavyMachineGun, MountIdentity{}, 2, nullptr);
    ASSERT_TRUE(gun->LoadAmmo(18, 3));
    std::int32_t row = -1, count = -1;
    gun->UnloadAmmo(row, count);
    EXPECT_EQ(row, 18);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(gun->LoadedRow(), 0);
    EXPECT_EQ(gun->rounds, 0);
    gun->UnloadAmmo(row, count);
    EXPECT_EQ(row, 0) << "an empty weapon hands out nothing";
    EXPECT_EQ(count, 0);

    ASSERT_EQ(gEventLog.Size(), 3u);
    ASSERT_NE(Logged(0), nullptr);
    ASSERT_NE(Logged(1), nullptr);
    EXPECT_EQ(Logged(0)->weaponId, gun->Id());
    EXPECT_EQ(Logged(0)->row, 18);
    EXPECT_EQ(Logged(0)->rounds, 3);
    EXPECT_EQ(Logged(1)->row, -1) << "unloaded: no row";
    EXPECT_EQ(Logged(1)->rounds, 0);

    Logged(0)->Apply();
    EXPECT_EQ(gun->LoadedRow(), 18);
    EXPECT_EQ(gun->rounds, 3);
    EXPECT_EQ(gEventLog.Size(), 3u) << "applying posts nothing";
}

TEST_F(WeaponLoadingTest, TheRoundsModelGoesWithItsLoadAndAReplayMakesNone) {
    Record();
    Launcher* rpg = CreateLauncher(kRocketLauncher, MountIdentity{}, nullptr);
    ASSERT_TRUE(rpg->LoadAmmo(212, 1));
    EXPECT_TRUE(rpg->ShowsLoadedRound());
    EXPECT_TRUE(rpg->projectileShown);
    rpg->projectileModel = std::make_unique<ModelNode>();  // as its first show makes it
    ASSERT_TRUE(rpg->LoadAmmo(210, 1));
    EXPECT_EQ(rpg->projectileModel, nullptr) << "the other rocket's model went";

    rpg->projectileModel = std::make_unique<ModelNode>();
    std::int32_t row = 0, count = 0;
    rpg->UnloadAmmo(row, count);
    EXPECT_EQ(rpg->projectileModel, nullptr);
    EXPECT_FALSE(rpg->projectileShown);

    ASSERT_NE(Logged(1), nullptr);
    Logged(1)->Apply();
    EXPECT_EQ(rpg->LoadedRow(), 210);
    EXPECT_EQ(rpg->rounds, 1);
    EXPECT_EQ(rpg->projectileModel, nullptr) << "the event sets the load alone";
    EXPECT_FALSE(rpg->projectileShown);
}

TEST_F(WeaponLoadingTest, LoadsArePostedOnlyWhileTheBattleRecordsAndNotWhileApplying) {
    const struct {
        const char* what;
        std::int32_t phase;
        bool applying;
        std::size_t posted;  // by one load and one unload
    } cases[] = {
        {"recording", FindActionRow(), false, 2},
        {"a phase that records nothing", Battle::kNewGamePhase, false, 0},
        {"recording, while an event is applied", FindActionRow(), true, 0},
    };
    Gun* gun = CreateGun(kHeavyMachineGun, MountIdentity{}, 2, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearEventLog();
        battle->SetPhaseRow(c.phase);
        std::unique_ptr<ApplyingEventScope> applying;
        if (c.applying) applying = std::make_unique<ApplyingEventScope>();
        ASSERT_TRUE(gun->LoadAmmo(19, 5));
        std::int32_t row = 0, count = 0;
        gun->UnloadAmmo(row, count);
        EXPECT_EQ(count, 5);
        EXPECT_EQ(gEventLog.Size(), c.posted);
    }
}

TEST_F(WeaponLoadingTest, WhatTheLoadedRoundAndTheListSayOfTheWeapon) {
    Gun* gun = CreateGun(kHeavyMachineGun, MountIdentity{}, 2, nullptr);
    Launcher* rpg = CreateLauncher(kRocketLauncher, MountIdentity{}, nullptr);
    Launcher* tube = CreateLauncher(kTube, MountIdentity{}, nullptr);
    Launcher* missiles = CreateLauncher(kMissileLauncher, MountIdentity{}, nullptr);
    auto* plain = new TestWeapon;  // the battle's weapon list owns the weapons
    const struct {
        const char* what;
        Weapon* weapon;
        std::int32_t row;
        std::int32_t rounds;
        bool shows;       // ShowsLoadedRound
        bool guidedFlag;  // LoadedAmmoFlag
    } cases[] = {
        {"a rocket shown at the launcher's mouth", rpg, 212, 1, true, false},
        {"a rocket of no rounds", rpg, 212, 0, false, false},
        {"a rocket inside its tube", tube, 226, 1, false, false},
        {"a wire-guided missile on its rail", missiles, 237, 1, true, true},
        {"no missile loaded", missiles, 237, 0, false, false},
        {"bullets", gun, 18, 100, false, false},
        {"nothing", gun, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.weapon->LoadAmmo(c.row, c.rounds));
        EXPECT_EQ(c.weapon->ShowsLoadedRound(), c.shows);
        EXPECT_EQ(c.weapon->projectileShown, c.shows);
        EXPECT_EQ(c.weapon->LoadedAmmoFlag(), c.guidedFlag);
    }
    EXPECT_TRUE(missiles->HasSpecialRounds());
    EXPECT_FALSE(rpg->HasSpecialRounds());
    EXPECT_FALSE(gun->HasSpecialRounds());
    EXPECT_FALSE(plain->HasSpecialRounds()) << "no list";
}

// A 40 kg weapon whose list may hold a wire-guided missile.
struct MountedWeapon : TestWeapon {
    explicit MountedWeapon(bool special) : TestWeapon(true) {
        kg = 40.0f;
        list[0] = {special ? 237 : 18, 100.0f};
    }
    WeaponAmmoEntry list[kWeaponAmmoEntries] = {};
    const WeaponAmmoEntry* AmmoList() const override { return list; }
};

TEST_F(WeaponLoadingTest, SpecialRoundsTakeTheMarginOffAMountsKnockOutRoll) {
    // 1 damage against 40 + 60 kg: a chance of 0.01 less the margin.
    constexpr int kTrials = 3000;
    for (const bool special : {false, true}) {
        SCOPED_TRACE(special);
        int knocked = 0;
        for (int i = 0; i < kTrials; ++i) {
            auto* weapon = new MountedWeapon(special);
            WeaponMount& mount = *weapon->GetMount();
            mount.DamageRoll(1.0f);
            if (mount.state == WeaponMount::kKnockedOut) ++knocked;
        }
        if (special) {
            EXPECT_NEAR(static_cast<float>(knocked) / kTrials, 0.01f, 0.006f);
        } else {
            EXPECT_EQ(knocked, 0);
        }
    }
}

}  // namespace

#pragma once
// The fixture of tests that hand blasts to the battle's objects by hand: the
// fakes, a 64 m walled map with its battle, the game clock at 5 s, the
// objects' blast work installed, and made explosions that dig their crater
// and stop there (no hand-out of their own).
#include <gtest/gtest.h>

#include "battle/IdRegistry.h"
#include "combat/Explosion.h"
#include "combat/ObjectBlasts.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/FakeBattleHost.h"
#include "support/WalledMap.h"

struct BlastWorld : ::testing::Test {
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        BlastRadii::ClearCache();
        environment.SetGameTime(5000);
    }
    void TearDown() override {
        ClearIdRegistries();
        ResetRandom();
        BlastRadii::ClearCache();
    }
    static Explosion Blast(const Vector3& at, float totalWeight, float charge) {
        return Explosion(at, totalWeight, charge, false, false, Explosion::kCraterOnly, 2, 0, 0);
    }
    static Explosion Blast(const Vector3& at, float charge) { return Blast(at, charge, charge); }

    OsFakeBackend fake;
    Environment environment{nullptr};
    FakeBattleHost host;
    WalledMap world{{}};
};

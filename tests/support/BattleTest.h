#pragma once
// The fixture of tests that need one battle on the fakes: the null platform
// (OsFakeBackend), an injected clock, the Environment, a battle host, empty
// id registries and the generator in its start state, and a battle of the
// new-game row. Fixtures derive from it and call its SetUp and TearDown
// around their own.
#include <gtest/gtest.h>

#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"

struct BattleTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;

    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }
};

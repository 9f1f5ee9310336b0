#pragma once
// The fixture of the effect event kinds' tests: the null platform, the
// Environment at the records' time, a battle host, a battle of a real-time
// row that records, and a 32 x 32 m map whose ground rises 0.5 m per metre
// eastward (so a height read back from the ground shows the ground's share).
// The kinds are those Register registers, on empty event pools, registries
// and play-back target; all of it is forgotten again after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "support/SlopedMap.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

template <void (*Register)()>
class SlopedMapEventsTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kRealTimeRow = 6;

    void SetUp() override {
        ClearIdRegistries();
        ForgetEventReaders();
        ResetEventPools();
        Register();
        InitEventPools();
        battle = std::make_unique<Battle>(kRealTimeRow);
        environment.SetGameTime(event_records::kTime);  // after the battle, which sets the clock to 1
        map = MakeEastwardSlopeMap();
        gBattleMap = map.get();
        gPlaybackTargetTime = 0;
    }
    void TearDown() override {
        ClearEventLog();
        gBattleMap = nullptr;
        map.reset();
        battle.reset();
        gBattle = nullptr;
        ResetEventPools();
        ForgetEventReaders();
        ClearIdRegistries();
        gPlaybackTargetTime = 0;
    }
    // The ground's height at x on the line y = 10.
    float Ground(float x) const { return map->HeightAt(x, 10.0f); }

    OsFakeBackend fake;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<BattleMap> map;
};

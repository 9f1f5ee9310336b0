#pragma once
// Fixture for battle tests on the data maker's first map: a battle of the
// hot-seat action phase with its map built, the world running, the game
// clock at one minute and the generator seeded; everything it made goes at
// the end of each test.
#include <cstdint>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "support/FirstMap.h"
#include "support/MadeDataTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "unit/Unit.h"

class FirstMapBattleTest : public MadeDataTest {
protected:
    void SetUp() override {
        MadeDataTest::SetUp();
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
        ClearIdRegistries();
        ResetUnitSequence();
        battle = new Battle(FindPhaseRow(true, 2, 0));
        SeedRandom(4242);
        battle->SetWorldMode(2);
        map = BuildFirstBattleMap(*battle);
        gEnvironment->SetGameTime(60000);
    }
    void TearDown() override {
        delete gBattle;
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearEventLog();
        ClearIdRegistries();
        ResetRandom();
    }
    Vector3 Ground(float x, float y) const { return {x, y, map->HeightAt(x, y)}; }

    Battle* battle = nullptr;
    BattleMap* map = nullptr;
};

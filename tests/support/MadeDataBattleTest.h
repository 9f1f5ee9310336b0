#pragma once
// Fixture for battles the test makes itself on the made data, logging every
// event kind of the program as the program does: the test builds its battle
// and map into `battle` and `map`, and EndBattle (also at the end of each
// test) deletes the battle and clears the event log, the id registries and
// the generator.
#include "application/GameEventKinds.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "platform/Vector3.h"
#include "scene/MapObjects.h"
#include "support/MadeDataTest.h"
#include "turns/EventLog.h"

class MadeDataBattleTest : public MadeDataTest {
protected:
    static void SetUpTestSuite() {
        MadeDataTest::SetUpTestSuite();
        PrepareGameEvents();
    }
    void SetUp() override {
        MadeDataTest::SetUp();
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
    }
    void TearDown() override { EndBattle(); }

    virtual void EndBattle() {
        delete battle;
        battle = nullptr;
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

#pragma once
// Fixture for tests of one soldier of the program's own kinds on a flat
// 8 x 8 map in a battle of its own: his made figure, posed by his clips
// (MadeDataTest's made data), standing idle where the test puts him.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierKinds.h"
#include "support/FlatMap.h"
#include "support/MadeDataTest.h"
#include "support/PhaseRows.h"

class MadeSoldierTest : public MadeDataTest {
protected:
    void SetUp() override {
        MadeDataTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        PrepareFlatMap(map);
        battle->map = &map;  // the fixture's
        gEnvironment->SetGameTime(60000);
    }
    void TearDown() override {
        battle->map = nullptr;
        battle.reset();
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }

    static std::int32_t RiflemanKind() {
        for (std::int32_t row = 1; row < kSoldierKindCount; ++row) {
            if (kSoldierKinds[row].role == 1) return row;
        }
        return 0;
    }

    // A rifleman of side 1 standing idle at the point, his figure posed by
    // four steps of his clips; null when the kinds have no rifleman.
    Soldier* StandingRifleman(const Vector3& at) {
        SoldierSpawnParams params;
        Soldier* soldier = Soldier::Create(RiflemanKind(), 1, params, nullptr);
        if (soldier == nullptr) return nullptr;
        soldier->position = at;
        soldier->UpdateBounds();
        soldier->SetActive(true);
        soldier->SetActionQuietly(kIdleAction);
        for (std::int32_t i = 0; i < 4; ++i) Advance(*soldier, 50);
        return soldier;
    }

    // Game time moves on and the soldier ticks through it.
    static void Advance(Soldier& soldier, std::uint32_t ms) {
        gEnvironment->SetGameTime(gEnvironment->GameTime() + ms);
        soldier.Tick(ms);
    }

    std::unique_ptr<Battle> battle;
    BattleMap map{8, 8, nullptr};
};

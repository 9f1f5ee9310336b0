#pragma once
// The ground every battle benchmark stands on: the fake desktop, an
// environment on the made data folder (the vehicles' models and the
// walkers' clips), the soldiers' and vehicles' event kinds (their
// replication steps log with their real kinds) and a battle in an action
// phase of a computed turn, which records its events: a silent one, or one
// that shows its explosions (real-time play). The world runs and the
// generator is seeded; the map is the benchmark's to make. At the end the
// battle goes with its map, and the event log, pools and readers are
// cleared.
#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "os/OsFakeBackend.h"
#include "os/OsFiles.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"

struct BenchBattle {
    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;

    explicit BenchBattle(bool shown) {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        environment->SetFilesBaseFolder(FilePath(OsToProgramPath(WARGAME_BINARY_DIR "/game"), true));
        environment->Resources().BuildIndex();
        RegisterSoldierEventKinds();
        RegisterSoldierItemEventKinds();
        RegisterVehicleMotionEventKinds();
        RegisterVehicleStateEventKinds();
        InitEventPools();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
            const BattlePhase& row = kBattlePhases[i];
            if (row.isActionPhase != 0 && row.replayKind == 0 && (row.silent == 0) == shown) {
                battle->SetPhaseRow(i);
                break;
            }
        }
        battle->SetWorldMode(2);
        SeedRandom(4711);
        BuildTerrainMoveCosts();
    }
    ~BenchBattle() {
        battle.reset();
        gBattleMap = nullptr;
        ClearEventLog();
        ResetEventPools();
        ForgetEventReaders();
    }
    BenchBattle(const BenchBattle&) = delete;
    BenchBattle& operator=(const BenchBattle&) = delete;
};

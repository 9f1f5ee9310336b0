#pragma once
// Rows of the phase table picked by what they do, for tests that need a
// battle that records events, replays or runs its world.
#include <cstdint>

#include "battle/BattlePhases.h"

// The first row with the action flag, world mode and replay kind asked for,
// or -1.
inline std::int32_t FindPhaseRow(bool action, std::int32_t worldMode, std::int32_t replayKind) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        const BattlePhase& row = kBattlePhases[i];
        if ((row.isActionPhase != 0) == action && row.worldMode == worldMode && row.replayKind == replayKind) return i;
    }
    return -1;
}

// The first row that replays a turn, or -1.
inline std::int32_t FindReplayRow() {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].replayKind != 0) return i;
    }
    return -1;
}

// The first row that computes action (its events are recorded), or -1.
inline std::int32_t FindActionRow() {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].isActionPhase != 0) return i;
    }
    return -1;
}

// The first row of a running battle (world mode 2) whose phase shows
// nothing by itself (what a side sees follows its knowledge), or -1.
inline std::int32_t FindHiddenRunningRow() {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].worldMode == 2 && kBattlePhases[i].allVisible == 0) return i;
    }
    return -1;
}

// The first row of the stage (0 battle, 1 set-up, 2 editor preview) whose
// world mode is worldMode, any mode for -1; or -1.
inline std::int32_t FindStageRow(std::int32_t stage, std::int32_t worldMode = -1) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        const BattlePhase& row = kBattlePhases[i];
        if (row.stage == stage && (worldMode == -1 || row.worldMode == worldMode)) return i;
    }
    return -1;
}

#include "battle/BattlePhases.h"

// index, side, entry, exit, next, action, replay, briefing, stage, world,
// host clock, pause, orders, go, clock, spotting, all visible, support,
// silent, caption, defer, end to menu, quit
//
// Row 46 reveals intel when it is left, as its twin on the host (42) does, so
// that a joining machine whose side has intel sees the host's positions.
const BattlePhase kBattlePhases[kBattlePhaseCount] = {
    {0, 2, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 38},  // editor preview
    {1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 8, 0, 1, 39},  // idle (no battle world)
    {2, 0, 0, 1, 3, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, blue first
    {3, 1, 3, 2, 6, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, red second
    {4, 1, 0, 1, 5, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, red first
    {5, 0, 1, 2, 6, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, blue second
    {6, 2, 0, 0, 6, 0, 0, 0, 0, 2, 0, 1, 1, 0, 1, 1, 0, 1, 0, -1, 0, 1, 34},  // real-time battle
    {7, 0, 0, 1, 8, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, blue first
    {8, 1, 3, 2, 12, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, red second
    {9, 1, 0, 1, 10, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, red first
    {10, 0, 1, 2, 12, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, blue second
    {11, 2, 5, 0, 12, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 0, 1, 34},  // orders
    {12, 2, 6, 0, 13, 1, 0, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 1, 34},  // action computation
    {13, 2, 7, 0, 11, 0, 1, 0, 0, 2, 0, 1, 0, 1, 1, 0, 0, 0, 0, 11, 0, 1, 34},  // replay
    {14, 0, 8, 1, 15, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, blue first
    {15, 1, 4, 2, 18, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, red second
    {16, 0, 5, 0, 17, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 0, 1, 34},  // blue orders
    {17, 1, 10, 0, 18, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 0, 1, 34},  // red orders
    {18, 1, 6, 0, 19, 1, 0, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 1, 34},  // action computation
    {19, 1, 7, 3, 20, 0, 1, 0, 0, 2, 0, 1, 0, 1, 1, 0, 0, 0, 0, 11, 0, 1, 34},  // red replay
    {20, 0, 9, 0, 16, 0, 1, 0, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 11, 0, 1, 34},  // blue replay
    {21, 1, 8, 1, 22, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, red first
    {22, 0, 2, 2, 25, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, blue second
    {23, 1, 5, 0, 24, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 0, 1, 34},  // red orders
    {24, 0, 10, 0, 25, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 0, 1, 34},  // blue orders
    {25, 0, 6, 0, 26, 1, 0, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 1, 34},  // action computation
    {26, 0, 7, 3, 27, 0, 1, 0, 0, 2, 0, 1, 0, 1, 1, 0, 0, 0, 0, 11, 0, 1, 34},  // blue replay
    {27, 1, 9, 0, 23, 0, 1, 0, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 11, 0, 1, 34},  // red replay
    {28, 0, 0, 4, 29, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, blue first
    {29, 1, 0, 5, 30, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, red second
    {30, 0, 11, 0, 31, 0, 1, 0, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 11, 0, 1, 34},  // blue replay
    {31, 0, 13, 6, 32, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 1, 0, 34},  // blue orders
    {32, 1, 12, 0, 33, 0, 1, 0, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 11, 0, 1, 34},  // red replay
    {33, 1, 5, 7, 30, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 0, 1, 34},  // red orders
    {34, 1, 0, 4, 35, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, red first
    {35, 0, 0, 5, 36, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // set-up, blue second
    {36, 1, 11, 0, 37, 0, 1, 0, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 11, 0, 1, 34},  // red replay
    {37, 1, 13, 6, 38, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 1, 0, 34},  // red orders
    {38, 0, 12, 0, 39, 0, 1, 0, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 11, 0, 1, 34},  // blue replay
    {39, 0, 5, 7, 36, 0, 0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 1, 0, 10, 0, 1, 34},  // blue orders
    {40, 2, 0, 0, 40, 1, 0, 0, 0, 2, 0, 1, 0, 0, 1, 1, 0, 0, 1, -1, 0, 1, 34},  // action computed for a turn file
    {41, 2, 0, 9, 43, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // host set-up (peer has intel)
    {42, 2, 0, 11, 44, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 0, 18, 0, 1, 34},  // host set-up (host has intel)
    {43, 2, 0, 2, 50, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 18, 0, 1, 34},  // host waits for the peer
    {44, 2, 0, 10, 50, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 19, 0, 1, 34},  // host confirms the start
    {45, 2, 0, 8, 47, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // joiner set-up (host has intel)
    {46, 2, 0, 11, 48, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 0, 18, 0, 1, 34},  // joiner set-up (joiner has intel)
    {47, 2, 0, 2, 49, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 18, 0, 1, 34},  // joiner waits for the host
    {48, 2, 0, 8, 49, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 19, 0, 1, 34},  // joiner confirms the start
    {49, 2, 14, 0, 51, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 20, 0, 1, 34},  // joiner waits for go
    {50, 2, 0, 0, 50, 0, 0, 0, 0, 2, 1, 0, 1, 0, 1, 1, 0, 1, 0, -1, 0, 1, 34},  // host real-time battle
    {51, 2, 0, 0, 50, 0, 2, 0, 0, 2, 1, 0, 1, 0, 1, 1, 0, 1, 0, -1, 0, 1, 34},  // joiner real-time battle
    {52, 2, 0, 0, 52, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 9, 0, 1, 34},  // start placeholder
};

const BattlePhase& BattlePhaseRow(std::int32_t index) {
    if (index < 0 || index >= kBattlePhaseCount) index = kStartPlaceholderPhase;
    return kBattlePhases[index];
}

StartPhase ChooseStartPhase(const StartPhaseChoice& choice) {
    if (choice.playMode == PhasePlayMode::kNetwork) {
        const bool own = choice.intelSide == choice.localSide;
        if (choice.networkHost) return {own ? 42 : 41, true};
        return {own ? 46 : 45, false};
    }
    // The side that gets intel deploys second.
    const bool redFirst = choice.intelSide == 0 || (choice.intelSide == StartPhaseChoice::kNoIntelSide && choice.localSide == 1);
    switch (choice.playMode) {
        case PhasePlayMode::kTurns: return {redFirst ? 9 : 7, false};
        case PhasePlayMode::kHotSeat: return {redFirst ? 21 : 14, false};
        case PhasePlayMode::kTurnFiles: return {redFirst ? 34 : 28, false};
        default: return {redFirst ? 4 : 2, false};
    }
}

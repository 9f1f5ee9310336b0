#pragma once
// The phase table: a battle is always in one of its rows, which says whose
// turn it is, what happens on entering and leaving, which row follows, whether
// the world is simulated, replayed or frozen, and which parts of the
// interface are active.
#include <cstdint>

struct BattlePhase {
    std::int32_t index;
    std::int32_t side;          // 0 blue, 1 red, 2 both or neither
    std::int32_t entryAction;   // 0 to 14
    std::int32_t exitAction;    // 0 to 11
    std::int32_t nextPhase;
    std::uint8_t isActionPhase;
    std::int32_t replayKind;    // 0 simulated, 1 replayed, 2 follows the host's events
    std::uint8_t opensBriefing;
    std::int32_t stage;         // 0 battle, 1 set-up, 2 editor preview
    std::int32_t worldMode;     // 0 no battle world, 1 deployment, 2 battle under way
    std::uint8_t followsHostClock;
    std::uint8_t pauseAllowed;
    std::uint8_t ordersAllowed;
    std::uint8_t goEnabled;
    std::uint8_t clockRunsOnEntry;
    std::uint8_t spottingRuns;
    std::uint8_t allVisible;
    std::uint8_t showsSupportStatus;
    std::uint8_t silent;
    std::int16_t captionLine;   // line of "gamescreenplayermessages", -1 none
    std::uint8_t defersEndRequests;
    std::uint8_t endScreenToMenu;
    std::int32_t quitCommand;   // 34, 38 or 39
};

constexpr std::int32_t kBattlePhaseCount = 53;
// Row 52 stands until the start row of a new battle is chosen.
constexpr std::int32_t kStartPlaceholderPhase = 52;
extern const BattlePhase kBattlePhases[kBattlePhaseCount];

// The row of an index; an index outside the table gives the start placeholder.
const BattlePhase& BattlePhaseRow(std::int32_t index);

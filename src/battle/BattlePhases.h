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

// The stage of a row that previews the editor's battle (no orders count).
inline constexpr std::int32_t kEditorPreviewStage = 2;

constexpr std::int32_t kBattlePhaseCount = 53;
// Row 52 stands until the start row of a new battle is chosen.
constexpr std::int32_t kStartPlaceholderPhase = 52;
extern const BattlePhase kBattlePhases[kBattlePhaseCount];

// The row of an index; an index outside the table gives the start placeholder.
const BattlePhase& BattlePhaseRow(std::int32_t index);

// What a row does when it is entered (entryAction).
namespace PhaseEntry {
enum : std::int32_t {
    kNone = 0,
    kIntelForBlue = 1,             // intel when the mission's intel side is blue
    kSetPasswordIntelForBlue = 2,  // the side password is set, then as 1
    kIntelForRed = 3,
    kSetPasswordIntelForRed = 4,
    kNewTurn = 5,                  // the replay ends, log and snapshot are cleared
    kComputeAction = 6,            // the minute is computed, then the row is left
    kReplayFromTurnStart = 7,
    kSetPassword = 8,
    kEnterPassword = 9,
    kReinforcementsEnterPassword = 10,
    kNone11 = 11,
    kRecordOpponentStates = 12,    // only when entered by loading a saved file
    kEndReplayKeepLog = 13,
    kResetClock = 14,
    kLast = kResetClock,
};
}  // namespace PhaseEntry

// What a row does when it is left with Go (exitAction). "Save" opens the
// compulsory save dialog instead of entering the next row.
namespace PhaseExit {
enum : std::int32_t {
    kNone = 0,
    kStartBattle = 1,
    kEndDeploymentStartBattle = 2,
    kStopAndRewind = 3,
    kFirstSetupDoneSave = 4,
    kSecondSetupDoneComputeSave = 5,
    kSave = 6,
    kComputeSave = 7,
    kSendSideState = 8,            // message 7 with this side's objects
    kSendDoneOrSideState = 9,      // message 8 unless the peer has intel, then 7
    kSendDoneStartBattle = 10,     // message 8, then as 2
    kRevealIntel = 11,
    kLast = kRevealIntel,
};
}  // namespace PhaseExit

// The application's play modes that have a cycle of rows of their own.
namespace PhasePlayMode {
enum : std::int32_t { kRealTime = 0, kTurns = 1, kHotSeat = 2, kTurnFiles = 3, kNetwork = 4 };
}  // namespace PhasePlayMode

// What the first row of a new battle depends on.
struct StartPhaseChoice {
    static constexpr std::int32_t kNoIntelSide = 2;

    std::int32_t playMode = PhasePlayMode::kRealTime;
    std::int32_t intelSide = kNoIntelSide;  // 0, 1, or 2 for none
    std::int32_t localSide = 0;
    // This machine holds the host connection (network play).
    bool networkHost = false;
};

struct StartPhase {
    std::int32_t phase;
    // A network host sends the go message once its clock has run far enough.
    bool hostGoPending;
};

// The row that replaces the start placeholder: the chosen cycle's first
// set-up row, so that the side that gets intel deploys second (a play mode
// without a cycle of its own takes real time's).
StartPhase ChooseStartPhase(const StartPhaseChoice& choice);

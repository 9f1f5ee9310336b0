#pragma once
// The soldier's actions: everything a soldier does from moment to moment is
// one row of kSoldierActions, his current action (Soldier::action). A row
// names the behaviour run when he enters the action and the one run each
// step while he is in it, and carries the flags other code asks of what he
// is doing (moving, blocking the way, aiming, reloading, resting, seated in
// a vehicle ...).
//
// Action ids come in saved battles, turn files and the peer's events: a
// reader checks them with IsSoldierAction before using one as a row.
#include <cstdint>

struct SoldierActionRow {
    std::int32_t entryClass;   // entry behaviour 0 to 12
    std::int32_t updateClass;  // update behaviour 0 to 45 (others behave as 0)
    std::uint8_t moving;       // walking or jumping
    std::uint8_t planning;     // waiting for a route search
    std::uint8_t blocksPassage;
    std::uint8_t waitToMove;   // the waits before walking on (16 and 17)
    std::int32_t reloading;    // 0 or 1: a step of a reload
    std::int32_t stateText;    // line 0 to 21 of the "soldier state display" key
    std::uint8_t aiming;
    std::uint8_t guiding;      // guiding a missile
    std::uint8_t atRest;
    std::uint8_t ducking;
    std::uint8_t readyToBeFed;      // the gunner of a two-man reload waits for his feeder
    std::uint8_t turnsIntoReload;   // the posture change: the action after it may be a reload
    std::uint8_t seatPoseA;
    std::uint8_t seatPoseB;
    std::uint8_t seated;
    std::int32_t thinkClass;   // the route search his scheduled job runs (0 to 4)
    std::int32_t reloadPhase;  // 0 to 3, handed to the drawing of his weapon
};

inline constexpr std::int32_t kSoldierActionCount = 90;
extern const SoldierActionRow kSoldierActions[kSoldierActionCount];

// Action ids worth naming.
inline constexpr std::int32_t kIdleAction = 1;
inline constexpr std::int32_t kPostureTransitionAction = 39;
inline constexpr std::int32_t kCasualtyAction = 41;

// Whether the id is a row of the table.
inline bool IsSoldierAction(std::int32_t action) { return action >= 0 && action < kSoldierActionCount; }

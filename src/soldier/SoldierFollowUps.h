#pragma once
// The soldier's pending follow-up: a job run when he next reaches the idle
// update (take up the crew weapon, wait on his team, board a vehicle, tend a
// casualty ...). The id 8 is never stored: passed to Soldier::SetAction it
// keeps the pending follow-up.
#include <cstdint>

struct SoldierFollowUpRow {
    std::uint8_t moving;        // counts as moving (Soldier::IsMoving)
    std::uint8_t seated;        // counts as seated when pending boardings count
    std::uint8_t keepsPosture;  // going idle keeps the posture
};

inline constexpr std::int32_t kSoldierFollowUpCount = 9;
inline constexpr std::int32_t kNoFollowUp = 0;
inline constexpr std::int32_t kKeepFollowUp = 8;
extern const SoldierFollowUpRow kSoldierFollowUps[kSoldierFollowUpCount];

inline bool IsSoldierFollowUp(std::int32_t id) { return id >= 0 && id < kSoldierFollowUpCount; }

#include "soldier/SoldierFollowUps.h"

const SoldierFollowUpRow kSoldierFollowUps[kSoldierFollowUpCount] = {
    {0, 0, 0},  // 0 nothing
    {0, 0, 0},  // 1 turn toward the team's crew weapon and take it up
    {0, 0, 0},  // 2 wait on the team (action 43) in the chosen posture
    {0, 0, 0},  // 3 turn toward the team's crew weapon
    {1, 1, 0},  // 4 turn toward the assigned seat, then board
    {1, 1, 1},  // 5 board the assigned vehicle
    {0, 0, 1},  // 6 turn toward a casualty, then tend him
    {0, 0, 1},  // 7 kneel and tend the casualty
    {0, 0, 0},  // 8 the keep value, never stored
};

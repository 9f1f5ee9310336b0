#include "unit/TeamStatus.h"

// clang-format off
const TeamStatusRow kTeamStatus[kTeamStatusCount] = {
    // id entry handler moving spots canMove halt vehicle hold hiding clears kind
    {0,  0, 0,  false, false, false, false, false, false, false, false, 0},  // none
    {1,  0, 0,  false, false, true,  false, false, false, false, false, 0},  // ready
    {2,  1, 1,  true,  false, true,  false, false, false, false, true,  1},  // planning route
    {3,  1, 2,  true,  false, true,  false, false, false, false, true,  1},  // measuring route
    {4,  1, 3,  true,  false, true,  false, false, false, false, true,  2},  // planning bound
    {5,  2, 1,  true,  false, true,  false, false, false, false, true,  3},  // extending bound
    {6,  1, 4,  true,  false, true,  false, false, false, false, true,  1},  // planning route to vehicle
    {7,  0, 5,  true,  true,  true,  false, false, false, false, true,  0},  // moving
    {8,  3, 6,  false, false, true,  false, false, false, false, true,  0},  // setting up weapon
    {9,  4, 7,  false, false, true,  false, false, false, false, true,  0},  // packing weapon
    {10, 0, 8,  false, false, true,  true,  false, false, false, false, 0},  // halted
    {11, 0, 9,  true,  false, false, true,  true,  false, false, true,  0},  // boarding
    {12, 0, 10, false, false, false, true,  false, false, false, true,  0},  // mounted
    {13, 0, 11, true,  false, true,  true,  false, true,  false, true,  0},  // dismounting
    {14, 0, 12, false, false, false, false, false, false, false, true,  0},  // awaiting squad
    {15, 0, 13, true,  true,  true,  false, false, false, true,  true,  0},  // placing charge
    {16, 0, 14, true,  true,  true,  false, false, false, true,  true,  0},  // breaching
};
// clang-format on

const TeamStatusRow& TeamStatusRowOf(std::int32_t status) {
    return kTeamStatus[IsTeamStatus(status) ? status : 0];
}

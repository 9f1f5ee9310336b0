#include "unit/SquadStatus.h"

// clang-format off
const SquadStatusRow kSquadStatus[kSquadStatusCount] = {
    // id handler pause canMove halt   vehicle hold   hiding
    {0,  0,  0, false, false, false, false, false},  // none
    {1,  0,  0, true,  false, false, false, false},  // ready
    {2,  1,  2, true,  false, false, false, false},  // moving
    {3,  2,  2, true,  false, false, false, false},  // measuring routes
    {4,  3,  2, true,  false, false, false, false},  // bounding
    {5,  4,  0, true,  true,  false, false, false},  // halted
    {6,  6,  0, false, true,  true,  false, false},  // boarding
    {7,  7,  0, true,  true,  false, true,  false},  // dismounting
    {8,  5,  0, false, false, false, false, false},  // to be disbanded
    {9,  8,  1, true,  false, false, false, true},   // placing charge
    {10, 9,  1, true,  false, false, false, true},   // breaching
    {11, 10, 0, false, true,  false, false, false},  // to be disbanded, halted
};
// clang-format on

const SquadStatusRow& SquadStatusRowOf(std::int32_t status) {
    return kSquadStatus[IsSquadStatus(status) ? status : 0];
}

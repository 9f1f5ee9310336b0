#include "unit/MovementModes.h"

// clang-format off
const MovementModeRow kMovementModes[kMovementModeCount] = {
    {0, 5, 0, 9999.0f, 0, false, 0.4f, 1.0f, 9999.0f, 0.0f, 12,
     {false, false, false, true, true, false, true, false}, 0, 6, 7, 0},
    {1, 5, 0, 9999.0f, 0, false, 0.4f, 1.6f, 9999.0f, 0.0f, 12,
     {false, false, false, true, false, false, false, false}, 0, 1, 1, 0},
    {2, 5, 2, 9999.0f, 2, false, 0.3f, 1.2f, 1.5646f, 0.44704f, 11,
     {true, true, false, true, true, true, false, false}, 3, 0, 3, 0},
    {3, 3, kRestInstead, 9999.0f, 3, false, 0.45f, 1.4f, 4.4704f, 1.1176f, 11,
     {true, true, false, true, false, true, false, false}, 1, 2, 2, 201},
    {4, 5, 4, 2.0f, 5, true, 0.4f, 1.3f, 4.4704f, 1.1176f, 11,
     {true, true, false, true, true, false, true, false}, 0, 4, 3, 196},
    {5, 4, 4, 25.0f, 6, false, 0.3f, 1.6f, 8.9408f, 2.6822f, 12,
     {false, true, false, true, false, false, false, false}, 2, 1, 1, 191},
    {6, 2, 5, 9999.0f, 6, false, 0.25f, 1.7f, 9999.0f, 3.5763f, 13,
     {false, false, false, false, false, false, false, false}, 4, 0, 0, 186},
    {7, 3, 4, 9999.0f, 7, false, 0.3f, 1.4f, 9999.0f, 1.3411f, 13,
     {false, false, true, true, false, true, false, false}, 2, 0, 0, 181},
    {8, 5, 8, 9999.0f, 8, false, 0.35f, 1.3f, 3.5763f, 1.3411f, 12,
     {false, false, false, false, false, false, false, false}, 0, 1, 1, 0},
};
// clang-format on

#pragma once
// The 26 unit commands of the command panel: for each, which selections may
// give it (a team, a squad of several teams, a unit in a vehicle it
// commands, a minefield, an IED, a selected vehicle), how a passenger may
// give it, in which phase stages it is offered, the condition that may hide
// or disable it, whether its button is a toggle and whether it stays
// enabled while several objects are selected; the icon of its button and
// the order kind it gives a waypoint.
#include <cstdint>

struct CommandButtonRow {
    std::int32_t command;
    std::uint8_t team;
    std::uint8_t squad;
    std::uint8_t mounted;
    std::uint8_t minefield;
    std::uint8_t ied;
    std::int32_t passengerRule;  // 0 none, 1 disabled without a waypoint, 2 always disabled
    std::int32_t firstStage;     // phase stages: 0 battle, 1 set-up, 2 preview
    std::int32_t lastStage;
    std::int32_t condition;      // 0 to 18
    std::uint8_t vehicle;
    std::uint8_t toggle;
    std::uint8_t multi;
};

// Row n for command n; row 0 (no command) is all zero.
inline constexpr CommandButtonRow kCommandButtons[27] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 0, 0, 0, 0, 1, 2, 0, 0, 1},     {2, 1, 1, 1, 0, 0, 0, 0, 1, 2, 0, 0, 1},
    {3, 1, 1, 1, 1, 1, 0, 0, 2, 2, 1, 0, 1},     {4, 1, 1, 1, 0, 0, 0, 0, 1, 2, 0, 0, 1},
    {5, 1, 1, 1, 0, 0, 0, 0, 1, 2, 0, 0, 1},     {6, 0, 1, 0, 0, 0, 0, 0, 1, 2, 0, 0, 1},
    {7, 0, 0, 1, 0, 0, 0, 0, 1, 2, 0, 0, 1},     {8, 1, 1, 0, 0, 0, 0, 0, 1, 13, 0, 0, 0},
    {9, 1, 1, 0, 0, 0, 1, 0, 1, 14, 0, 0, 0},    {10, 1, 1, 1, 0, 1, 0, 0, 2, 17, 0, 0, 1},
    {11, 1, 1, 1, 0, 0, 0, 0, 1, 12, 0, 0, 1},   {12, 1, 1, 1, 0, 0, 0, 0, 1, 16, 0, 0, 1},
    {13, 1, 1, 1, 0, 0, 0, 0, 1, 3, 0, 0, 1},    {14, 1, 1, 1, 0, 0, 1, 0, 2, 1, 1, 0, 1},
    {15, 1, 1, 1, 0, 0, 1, 0, 1, 4, 0, 0, 0},    {16, 1, 0, 0, 0, 0, 1, 0, 2, 18, 0, 1, 1},
    {17, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1},    {18, 1, 1, 1, 0, 0, 0, 0, 2, 6, 0, 1, 1},
    {19, 1, 1, 1, 0, 0, 0, 0, 2, 9, 0, 0, 0},    {20, 0, 0, 1, 0, 0, 0, 0, 2, 10, 0, 0, 0},
    {21, 1, 1, 1, 0, 0, 0, 0, 2, 11, 0, 1, 1},   {22, 1, 1, 1, 0, 0, 1, 0, 1, 5, 0, 0, 1},
    {23, 1, 1, 1, 0, 0, 0, 0, 1, 15, 0, 0, 0},   {24, 0, 1, 0, 0, 0, 2, 0, 2, 8, 0, 0, 0},
    {25, 0, 1, 0, 0, 0, 2, 0, 2, 7, 0, 0, 0},    {26, 0, 1, 0, 0, 0, 2, 0, 2, 7, 0, 0, 0},
};

// The icon of each command's button (its image set is "command " and the
// number); index 0 unused.
inline constexpr std::int32_t kCommandIcons[27] = {0, 0, 2, 5, 6, 4, 3, 1, 7, 8, 3, 2, 0, 1,
                                                   8, 9, 4, 7, 2, 8, 3, 5, 6, 1, 6, 3, 0};

// The order kind a command gives a waypoint (0 none), by command.
inline constexpr std::int32_t kCommandOrderKinds[27] = {0, 1, 3, 5, 7, 9, 10, 11, 12, 13, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

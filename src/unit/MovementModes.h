#pragma once
// The movement modes (kMovementModes, 9 rows): how a unit moves toward a
// waypoint, how tired or suppressed it may be to go on so, and what it
// falls back to. Mode 3 is the contact mode; modes 3 to 7 are contact,
// normal, quick, fast and assault.
#include <cstdint>

struct MovementModeRow {
    std::int32_t id;
    std::int32_t maxFatigue;
    std::int32_t tiredFallback;  // kRestInstead: the unit rests 90 s instead
    float suppressionLimit;      // 9999 = none
    std::int32_t suppressedFallback;
    bool slowDown;
    float soldierFactorA;
    float soldierPace;
    float vehicleSpeedLimit;  // m/s, 9999 = none
    float infantryPace;       // m/s
    std::int32_t fireWhenMoving;
    // flags[2] marks a mode whose change on the waypoint in progress
    // restarts the route.
    bool flags[8];
    std::int32_t soldierGait;
    std::int32_t concealmentClass;
    std::int32_t vehicleSpeedClass;
    std::int32_t voiceCue;
};

inline constexpr std::int32_t kMovementModeCount = 9;
inline constexpr std::int32_t kRestInstead = 10;
extern const MovementModeRow kMovementModes[kMovementModeCount];

// Whether changing the kind of the waypoint in progress to or from this
// mode restarts the route.
inline bool RestartsRoute(std::int32_t mode) {
    return mode >= 0 && mode < kMovementModeCount && kMovementModes[mode].flags[2];
}

// Whether the mode moves carefully (flags[4]: modes 0, 2 and 4): in a marked
// minefield a careful man sets mines off far less often.
inline bool IsCarefulMode(std::int32_t mode) {
    return mode >= 0 && mode < kMovementModeCount && kMovementModes[mode].flags[4];
}

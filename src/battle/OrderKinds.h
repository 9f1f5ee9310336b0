#pragma once
// The order kinds (kOrderKinds, 24 rows): what each kind of order does with
// the object it is given to. Kinds 1 to 15 carry a Waypoint and serve as the
// movement kinds of a unit's waypoints (the pairs 1/2, 3/4, 5/6 and 7/8 are
// one movement toward a map location and toward a vehicle); 16 to 23 are
// the orders a team gives its own soldiers.
#include <cstdint>

struct OrderKindRow {
    std::int32_t id;
    std::int32_t movementMode;  // row of kMovementModes, 0 = no movement
    bool hasWaypoint;
    bool inPlace;
    bool needsBreach;
    bool vehicleOrder;
    bool toVehicle;             // the destination is a vehicle
    std::int32_t pairedKind;    // the same order toward the other destination, 0 none
    std::int32_t pathColour;
};

inline constexpr std::int32_t kOrderKindCount = 24;
extern const OrderKindRow kOrderKinds[kOrderKindCount];

bool IsOrderKind(std::int32_t kind);
// No bounds check: callers pass 0 to 23.
const OrderKindRow& GetOrderKindRow(std::int32_t kind);
// The first kind whose movement mode and destination variant are the given
// ones; 5 when none is.
std::int32_t FindOrderKind(std::int32_t movementMode, bool toVehicle);

#pragma once
// What a force node of a vehicle carries over between battles of a campaign:
// whether it holds a state at all, the vehicle's speed factor and component
// damage, its ammunition, charges, cargo and carried items, and the id of
// the vehicle built from it (written by the vehicle when it is made).
#include <cstdint>
#include <map>
#include <vector>

#include "vehicle/AmmoStock.h"

struct VehicleNodeState {
    bool holdsState = false;
    float speedFactor = 1.0f;
    // By component, in definition order (missing entries leave a
    // component intact).
    std::vector<float> componentDamage;
    // Ammunition row to rounds; explosive type row to charges.
    std::map<std::int32_t, std::int32_t> ammunition;
    std::map<std::int32_t, std::int32_t> carriedCharges;
    AmmoStock cargo;
    // Carried items: item type (2 and 3 guns, 4 and 5 launchers, 6 and 7
    // mortars) and the row of its type.
    struct CarriedItem {
        std::int32_t itemType = 0;
        std::int32_t row = 0;
    };
    std::vector<CarriedItem> carriedItems;
    // The id of the vehicle built from the node (0 none).
    std::int32_t vehicleId = 0;
};

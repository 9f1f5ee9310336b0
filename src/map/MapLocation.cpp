#include "map/MapLocation.h"

#include "map/Building.h"

std::int32_t MapLocation::StoreyIndex() const {
    if (!IsStorey() || building == nullptr) return 0;
    return static_cast<std::int32_t>(index) - building->firstLocation;
}

// Where on a vehicle a shooter aims: how high over its position, and the
// position a riding soldier holds.
#include "battle/Battle.h"
#include "map/LineOfSight.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Share of the aim height aimed at when nothing tells what can be seen.
constexpr float kBlindAimShare = 0.65f;
// The aim point stays this far under the top of the aim height.
constexpr float kTopMargin = 0.1f;
// The eye levels a vehicle is tested at, tallest first.
constexpr std::int32_t kTallestTestedLevel = 3;
// Sight through smoke of both kinds.
constexpr std::int32_t kPlainSight = 3;

}  // namespace

float Vehicle::AimHeightFrom(const Vector3* viewpoint, std::int32_t eyeLevel) {
    float aim = type != nullptr ? type->aimHeight : 0.0f;
    if (!(aim > 0.0f)) aim = 2.0f * hullHalfSize.z;
    if (viewpoint == nullptr) return aim * kBlindAimShare;
    const float top = aim - kTopMargin;
    // The lowest part hidden from the viewpoint: the eye height of the first
    // level, tallest first, that cannot be seen.
    float hidden = 0.0f;
    LineOfSight* sight = gBattle != nullptr ? gBattle->Sight() : nullptr;
    if (sight != nullptr) {
        const MapLocation* location = CachedLocation();
        for (std::int32_t level = kTallestTestedLevel; level >= 0; --level) {
            if (!sight->TestPoints(*viewpoint, eyeLevel, nullptr, position, level, location, false, kPlainSight,
                                   nullptr)) {
                hidden = kEyeHeights[level];
                break;
            }
        }
    }
    return hidden >= top ? top : hidden + (top - hidden) * 0.5f;
}

VehiclePosition* Vehicle::FindPositionOf(const Soldier* soldier) {
    if (soldier == nullptr) return nullptr;
    for (VehiclePosition& seat : positions) {
        if (seat.occupant == soldier) return &seat;
    }
    return nullptr;
}

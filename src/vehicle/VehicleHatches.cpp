// The vehicle's hatches: starting their movements and bringing them to rest.
#include "battle/GameTimer.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHatchKinds.h"

bool Vehicle::MoveHatch(std::int32_t index, bool open) {
    if (index < 0 || static_cast<std::size_t>(index) >= hatches.size()) return false;
    VehicleHatch& hatch = hatches[static_cast<std::size_t>(index)];
    if (HatchKindRow(hatch.kind).leaves == 0) return false;
    const bool isOpen = hatch.state == VehicleHatch::kOpen || hatch.state == VehicleHatch::kOpening;
    const bool isClosed = hatch.state == VehicleHatch::kClosing || hatch.state == VehicleHatch::kClosed;
    if ((open && isOpen) || (!open && isClosed)) return false;
    hatch.moveStart = static_cast<std::int32_t>(GameTimeNow());
    hatch.state = open ? VehicleHatch::kOpening : VehicleHatch::kClosing;
    return true;
}

void Vehicle::FinishHatchMotions() {
    for (VehicleHatch& hatch : hatches) {
        if (hatch.state == VehicleHatch::kOpening) {
            hatch.state = VehicleHatch::kOpen;
            hatch.angle = HatchOpenAngle(hatch.kind);
        } else if (hatch.state == VehicleHatch::kClosing) {
            hatch.state = VehicleHatch::kClosed;
            hatch.angle = 0.0f;
        }
    }
}

bool Vehicle::AllHatchesClosed() const {
    for (const VehicleHatch& hatch : hatches) {
        if (hatch.state != VehicleHatch::kClosed) return false;
    }
    return true;
}

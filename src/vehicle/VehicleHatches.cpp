// The vehicle's hatches: starting their movements, their motion each step
// and bringing them to rest.
#include <algorithm>
#include <vector>

#include "battle/GameTimer.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHatchKinds.h"
#include "vehicle/VehicleStateEvents.h"

// Returns true only when a movement starts; a hatch already at the wanted end, or on its way
// there, keeps its start time. Just the time and state are set here, and AnimateHatches derives
// the angle from them.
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

// Puts moving hatches at their end position at once, whatever time is left, and posts no hatch
// event, unlike AnimateHatches.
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

// A hatch still closing counts as not closed; a vehicle without hatches gives true.
bool Vehicle::AllHatchesClosed() const {
    for (const VehicleHatch& hatch : hatches) {
        if (hatch.state != VehicleHatch::kClosed) return false;
    }
    return true;
}

void Vehicle::AnimateHatches() {
    const std::uint32_t now = GameTimeNow();
    for (std::size_t i = 0; i < hatches.size(); ++i) {
        VehicleHatch& hatch = hatches[i];
        const bool opening = hatch.state == VehicleHatch::kOpening;
        if (!opening && hatch.state != VehicleHatch::kClosing) continue;
        const VehicleHatchKind& kind = HatchKindRow(hatch.kind);
        const std::int32_t duration = opening ? kind.openingMs : kind.closingMs;
        // Wrap-safe: the state time is a game time of this battle.
        const auto elapsed = static_cast<std::int32_t>(now - static_cast<std::uint32_t>(hatch.moveStart));
        // A duration of 0 ends the movement at once and avoids a division by zero. Kind 4 opens in
        // 400 ms, so after 100 ms d is 0.25 and the angle 43.75 degrees.
        float d = duration > 0 ? static_cast<float>(elapsed) / static_cast<float>(duration) : 1.0f;
        d = std::clamp(d, 0.0f, 1.0f);
        if (!opening) {
            // When closing, d becomes the share still open: kind 4 at 300 ms of its 1200 gives
            // 0.75.
            d = 1.0f - d;
            if (d <= 0.0f) {
                hatch.state = VehicleHatch::kClosed;
                d = 0.0f;
            }
        } else if (d >= 1.0f) {
            hatch.state = VehicleHatch::kOpen;
            d = 1.0f;
        }
        hatch.angle = d * HatchOpenAngle(hatch.kind);
        // Posted after state and angle are set, also on the step that brings the hatch to rest.
        PostVehicleHatchEvent(*this, static_cast<std::int32_t>(i));
    }
}

// The list of units done keeps a unit that commands several occupants from being handled twice;
// the given unit itself is skipped.
void Vehicle::CopyHatchesToOccupantUnits(Unit& unit) {
    std::vector<Unit*> done;
    for (const VehiclePosition& position : positions) {
        if (position.occupant == nullptr) continue;
        Unit* other = position.occupant->CommandingUnit();
        if (other == nullptr || other == &unit || std::find(done.begin(), done.end(), other) != done.end()) continue;
        done.push_back(other);
        other->CopyHatchesOpen(unit);
    }
}

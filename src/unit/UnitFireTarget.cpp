// What a unit's members fire at and face by its fire order: the order read
// as a target reference and as a facing.
#include "battle/FireOrder.h"
#include "battle/TargetRef.h"
#include "platform/NumericHelpers.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

void Unit::GetFireTarget(TargetRef& out) {
    out = TargetRef{};
    switch (fireOrder.type) {
        case FireOrder::kTargetUnit:
            out.kind = TargetRef::kUnit;
            out.unit = fireOrder.unit;
            return;
        case FireOrder::kTargetVehicle:
            if (fireOrder.vehicle == nullptr || !fireOrder.vehicle->IsKnownOutOfAction(identity.side)) {
                out = TargetRef::ForCombatant(fireOrder.vehicle, TargetRef::kVehicle);
                return;
            }
            // The order ends here and now, on the unit itself: asking for a
            // target changes no waypoint the interface has selected and
            // sends no order to the host.
            fireOrder = FireOrder{};
            fireOrder.type = FireOrder::kNone;
            break;
        case FireOrder::kTargetLocation:
        case FireOrder::kAreaFire:
            out.kind = fireOrder.type == FireOrder::kAreaFire ? TargetRef::kLocationInSight : TargetRef::kLocation;
            out.locationIndex = fireOrder.location;
            out.PickAimSpot(nullptr, nullptr);
            return;
        case FireOrder::kCoverArc:
            out.kind = TargetRef::kCoverArc;
            return;
        case FireOrder::kCountedFire:
            // Counted fire toward a direction is a face order.
            if (fireOrder.direction == -1.0f) {
                out.kind = TargetRef::kCountedFire;
                return;
            }
            break;
        default:
            break;
    }
    out.kind = IsHiding(false) ? TargetRef::kNone : TargetRef::kFireAtWill;
}

bool Unit::GetOrderFacing(float& out, bool coverArc, bool fromWaypoint) {
    const FireOrder& order = fromWaypoint && !waypoints.empty() && pause == 0 ? waypoints.front().fireOrder : fireOrder;
    float angle = -1.0f;
    if (order.type == FireOrder::kFace) angle = order.heading;
    if (order.type == FireOrder::kCountedFire) angle = order.direction;
    if (angle != -1.0f) {
        out = angle;
        return true;
    }
    if (coverArc && order.type == FireOrder::kCoverArc && order.arc.halfWidth <= kPi) {
        out = order.arc.centre;
        return true;
    }
    return false;
}

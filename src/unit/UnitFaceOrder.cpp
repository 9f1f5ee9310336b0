// A unit's face order: from the selected waypoint's point, which may be a
// vehicle's position.
#include <cmath>
#include <cstddef>

#include "battle/OrderMessage.h"
#include "platform/MemoryStream.h"
#include "platform/Vector3.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"

namespace {


}  // namespace

// The heading runs from where the order will be carried out: the unit's centre when no waypoint is
// selected (-1), otherwise the selected waypoint's point. The message goes out before the
// selection is checked, so an index beyond the list is still sent, although nothing changes here.
void Unit::OrderFace(const Vector3& point) {
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(32);
        WriteOrderId(payload, Id());
        payload.WriteFloat(point.x);
        payload.WriteFloat(point.y);
        payload.WriteFloat(point.z);
        payload.WriteI16(static_cast<std::int16_t>(SelectedWaypointIndex()));
        ForwardOrder(kFaceMessage, payload);
    }
    const std::int32_t index = SelectedWaypointIndex();
    FireOrder order;
    order.type = FireOrder::kFace;
    if (index == -1) {
        Vector3 centre = point;
        GetCentre(centre);
        order.heading = GroundBearing(centre, point);
        fireOrder = order;
    } else if (index >= 0 && index < WaypointCount()) {
        Waypoint& waypoint = waypoints[static_cast<std::size_t>(index)];
        Vector3 from = point;
        waypoint.GetPoint(true, from, false);
        order.heading = GroundBearing(from, point);
        waypoint.fireOrder = order;
    } else {
        return;
    }
    // Reached only once an order was stored, on the unit or on a waypoint; a selection beyond the
    // list returns before it.
    ResetMembersFacing();
}

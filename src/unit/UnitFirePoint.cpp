// The world point a unit's fire order aims at, for its target line and its
// soldiers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "battle/FireOrder.h"
#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "map/LineOfSight.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

// Counted fire aims this far along its direction.
constexpr float kCountedFireReach = 20.0f;

// Without a map the ground counts as height 0, so callers need no check of their own.
float GroundAt(float x, float y) { return gBattleMap != nullptr ? gBattleMap->HeightAt(x, y) : 0.0f; }

}  // namespace

// Waypoint -1 reads the unit's own order, and 0 to WaypointCount() - 1 read that waypoint's; other
// values return false before anything is indexed. Callers must go by the return value, since the
// last branch hands out on before it knows its answer.
bool Unit::GetFireOrderPoint(Vector3& out, std::int32_t waypoint) {
    const bool ofWaypoint = waypoint != -1;
    if (ofWaypoint && (waypoint < 0 || waypoint >= WaypointCount())) return false;
    const FireOrder& order = ofWaypoint ? waypoints[static_cast<std::size_t>(waypoint)].fireOrder : fireOrder;

    if (order.type == FireOrder::kCountedFire || order.type == FireOrder::kCountedFireAtObject) {
        const Vehicle* ride = GetVehicleOf(nullptr);
        Vector3 start(0.0f, 0.0f, 0.0f);
        if (ofWaypoint) {
            waypoints[static_cast<std::size_t>(waypoint)].GetPoint(false, start, false);
        } else if (ride != nullptr) {
            start = ride->position;
        } else {
            GetCentre(start);
        }
        float direction = order.direction;
        // A direction of -1 means none was ordered: the vehicle's present heading, or the unit's
        // facing without one, fills in, for a waypoint's order too.
        if (direction == -1.0f) direction = ride != nullptr ? ride->heading : GetFacing();
        // kCountedFireAtObject keeps the start point itself. For kCountedFire, direction 0 moves a
        // start at x 100 to x 120 and leaves y alone.
        if (order.type == FireOrder::kCountedFire) {
            start.x += std::cos(direction) * kCountedFireReach;
            start.y += std::sin(direction) * kCountedFireReach;
        }
        // The height is read after the shift, so z belongs to the spot aimed at.
        start.z = GroundAt(start.x, start.y);
        out = start;
        return true;
    }

    if (order.type == FireOrder::kTargetUnit) {
        Unit* target = order.unit;
        if (target == nullptr) return false;
        std::vector<Soldier*> members;
        target->GetSoldiers(members, false);
        Vector3 sum(0.0f, 0.0f, 0.0f);
        std::int32_t known = 0;
        std::int32_t tallest = 0;
        ContactMemory newest;
        for (Soldier* member : members) {
            ContactMemory memory;
            if (GetContact(member, &memory)) {
                sum += member->position;
                ++known;
                tallest = std::max(tallest, member->heightClass);
            } else if (memory.time > newest.time) {
                newest = memory;
            }
        }
        // The aim is the mean position of the members this unit has contact with: two at x 10 and
        // x 20 give 15. The eye height is that of the highest class among them, clamped to stay
        // inside the table.
        if (known > 0) {
            out = sum * (1.0f / static_cast<float>(known));
            out.z += kEyeHeights[std::clamp(tallest, 0, kEyeLevels - 1)];
            return true;
        }
        // Nobody in sight: where the one seen last was (none ever seen gives
        // no point to aim at).
        if (newest.time == 0) return false;
        out = newest.position;
        out.z += kRememberedTargetHeight;
        return true;
    }

    // The other orders aim where their target reference does; a waypoint's
    // order is read as the unit's own for the moment.
    TargetRef reference;
    if (ofWaypoint) {
        // GetFireTarget reads fireOrder and may empty it when a target vehicle is known to be out
        // of action. Putting the copy back drops that change here, while in the other branch it
        // stays on the unit.
        const FireOrder own = fireOrder;
        fireOrder = order;
        GetFireTarget(reference);
        fireOrder = own;
    } else {
        GetFireTarget(reference);
    }
    reference.GetAimPoint(out, false, false, true, nullptr, 0);
    return reference.kind == TargetRef::kLocationInSight || reference.kind == TargetRef::kCrewWeapon ||
           reference.kind == TargetRef::kCountedFire;
}

bool Unit::GetFireOrderPointFor(Unit* target, Vector3& out) {
    // GetFireOrderPoint reads the target from fireOrder, so the order is swapped for the call and
    // must be put back before returning. A null target gives false.
    const FireOrder own = fireOrder;
    fireOrder = FireOrder{};
    fireOrder.type = FireOrder::kTargetUnit;
    fireOrder.TargetUnit(target, target != nullptr ? target->Id() : 0);
    const bool found = GetFireOrderPoint(out, -1);
    fireOrder = own;
    return found;
}

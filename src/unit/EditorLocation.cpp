/*
 * Stores and reads an element's start location, turns it into a world point, and fills it back in
 * from a placed unit. The slot forms wrap the plain ones with a leading byte. Capturing a unit
 * takes its map location first and lets a vehicle override the result.
 */
#include "unit/EditorLocation.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/Stream.h"
#include "unit/ForceNode.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

void EditorLocation::Write(Stream& stream) const {
    stream.WriteBits(static_cast<std::uint32_t>(kind), 2);
    stream.WriteBits(hidden ? 1u : 0u, 1);
    stream.WriteBits(deployed ? 1u : 0u, 1);
    // Fills the bit group up to a whole byte before the floats follow.
    stream.WriteBits(0, 4);
    stream.FlushBits();
    stream.WriteFloat(facing);
    stream.WriteFloat(x);
    stream.WriteFloat(y);
    stream.WriteI32(storey);
}

bool EditorLocation::Read(Stream& stream) {
    if (!stream.LoadBits(1)) return false;
    // Reading into a copy leaves this location untouched on failure, and keeps its slot, which the
    // plain form does not store.
    EditorLocation read = *this;
    read.kind = static_cast<std::int32_t>(stream.ReadBits(2));
    read.hidden = stream.ReadBits(1) != 0;
    read.deployed = stream.ReadBits(1) != 0;
    if (!stream.ReadFloat(read.facing) || !stream.ReadFloat(read.x) || !stream.ReadFloat(read.y) ||
        !stream.ReadI32(read.storey)) {
        return false;
    }
    if (!std::isfinite(read.facing) || !std::isfinite(read.x) || !std::isfinite(read.y)) return false;
    *this = read;
    return true;
}

void EditorLocation::WriteWithSlot(Stream& stream) const {
    stream.WriteU8(slot);
    Write(stream);
}

bool EditorLocation::ReadWithSlot(Stream& stream) {
    std::uint8_t role = 0;
    if (!stream.ReadU8(role)) return false;
    EditorLocation read = *this;
    if (!read.Read(stream)) return false;
    // The slot is set only once the rest has been read, so a failed read changes neither.
    read.slot = role;
    *this = read;
    return true;
}

void EditorLocation::ToPoint(Vector3& point) const {
    point = Vector3(x, y, 0.0f);
    if (gBattle == nullptr) return;
    if (kind == 1) {
        if (const Building* building = gBattle->BuildingAtGroundPoint(x, y, false)) {
            // Held to 0 or more because std::clamp needs an upper bound no lower than its lower
            // one. With 3 storeys, a stored 5 becomes level 2; base 10 and storey height 3 then
            // give z = 16.
            const std::int32_t top = std::max(building->storeyCount - 1, 0);
            const std::int32_t level = std::clamp(storey, 0, top);
            point.z = building->Base() + static_cast<float>(level) * building->storeyHeight;
            return;
        }
    }
    // Ground, vehicle and surface locations alike stand on the terrain.
    if (gBattle->map != nullptr) gBattle->map->PlaceOnGround(point);
}

namespace {

// Tests a node before its children and returns the first match. The element must not be null,
// since a node that made nothing would match it.
const ForceNode* NodeThatMade(const ForceElement* element, const ForceNodeList& nodes) {
    for (const auto& node : nodes) {
        if (node->created == element) return node.get();
        if (const ForceNode* below = NodeThatMade(element, node->children)) return below;
    }
    return nullptr;
}

}  // namespace

void SetLocationFromUnit(Unit& unit, EditorLocation& location, const ForceNodeList& nodes) {
    location.facing = unit.facing;
    location.hidden = unit.hideToggle;
    location.deployed = unit.deployToggle;
    location.kind = 0;
    location.storey = 0;
    // A unit with no majority location keeps the x and y already in the record.
    if (const MapLocation* placed = unit.GetMajorityLocation()) {
        Vector3 ground;
        placed->GroundPoint(ground, nullptr);
        location.x = ground.x;
        location.y = ground.y;
        SetLocationFromMapLocation(*placed, location);
    }
    // Comes last so that kind 2 and the node id replace the ground or storey result; x and y stay
    // as set above.
    if (const Vehicle* vehicle = unit.GetVehicleOf()) {
        const ForceNode* node = NodeThatMade(vehicle, nodes);
        location.kind = 2;
        location.storey = node != nullptr && node->id > 0 ? node->id : 0;
    }
}

void SetLocationFromMapLocation(const MapLocation& mapLocation, EditorLocation& location) {
    if (mapLocation.IsStorey() && mapLocation.building != nullptr) {
        location.kind = 1;
        location.storey = mapLocation.StoreyIndex();
    } else {
        location.kind = 0;
        location.storey = 0;
    }
}

/*
 * Saves, loads and compares a fire order, with the type choosing which part of the payload counts.
 * Write and Read must keep the same field order and widths, or everything after the order in the
 * stream shifts. A loaded order holds only ids, so ResolveIds has to run before Equals or Write,
 * which both look at the object pointers.
 */
#include "battle/FireOrder.h"

#include <cmath>

#include "battle/IdRegistry.h"
#include "platform/Stream.h"

namespace {

// Exactly equal, and never for a value that is not a number.
bool Same(float a, float b) { return !std::isnan(a) && !std::isnan(b) && a == b; }

}  // namespace

void FireOrder::Write(Stream& stream) const {
    const auto t = static_cast<std::uint32_t>(type) & 0x7f;
    // Type 7 with the flag set becomes 0x87.
    stream.WriteU8(static_cast<std::uint8_t>((flag ? 0x80u : 0u) | t));
    switch (t) {
    case kFace:
        stream.WriteFloat(heading);
        break;
    case kTargetUnit: {
        // The pointer decides, not the id: an order read but not yet resolved would be written
        // with id 0 and lose its target.
        stream.WriteI16(unit != nullptr ? unitId : 0);
        stream.WriteI32(value);
        break;
    }
    case kTargetVehicle:
        stream.WriteI16(vehicle != nullptr ? vehicleId : 0);
        break;
    case kTargetLocation:
    case kAreaFire:
        stream.WriteI32(location);
        break;
    case kCoverArc:
        stream.WriteFloat(arc.centre);
        stream.WriteFloat(arc.halfWidth);
        stream.WriteFloat(arc.nearRange);
        stream.WriteFloat(arc.farRange);
        break;
    case kCountedFire:
    case kCountedFireAtObject:
        stream.WriteI16(count);
        stream.WriteFloat(direction);
        break;
    default:
        break;
    }
}

bool FireOrder::Read(Stream& stream, std::int32_t version) {
    // Filling a fresh order keeps this one intact on failure, and on success resets the fields the
    // new type doesn't use, including old target pointers.
    FireOrder read;
    std::uint8_t bits = 0;
    if (!stream.ReadU8(bits)) return false;
    read.flag = (bits & 0x80) != 0;
    read.type = bits & 0x7f;
    bool ok = true;
    switch (read.type) {
    case kFace:
        ok = stream.ReadFloat(read.heading);
        break;
    case kTargetUnit:
        // The version test comes first, so an older stream isn't read past its id and the value
        // stays 0.
        ok = stream.ReadI16(read.unitId) && (version < kTargetValueVersion || stream.ReadI32(read.value));
        break;
    case kTargetVehicle:
        ok = stream.ReadI16(read.vehicleId);
        break;
    case kTargetLocation:
    case kAreaFire:
        ok = stream.ReadI32(read.location);
        break;
    case kCoverArc:
        ok = stream.ReadFloat(read.arc.centre) && stream.ReadFloat(read.arc.halfWidth) &&
             stream.ReadFloat(read.arc.nearRange) && stream.ReadFloat(read.arc.farRange);
        break;
    case kCountedFire:
    case kCountedFireAtObject:
        ok = stream.ReadI16(read.count) && (version < kCountedDirectionVersion || stream.ReadFloat(read.direction));
        break;
    // An unknown type is accepted with no payload, matching what Write stores for it.
    default:
        break;
    }
    if (!ok) return false;
    *this = read;
    return true;
}

// Only the pointer that belongs to the type is looked up.
void FireOrder::ResolveIds() {
    if (type == kTargetUnit) unit = FindUnitById(unitId);
    if (type == kTargetVehicle) vehicle = FindVehicleById(vehicleId);
}

// The flag and the value of a unit target are left out, so orders differing only in these are
// equal. Targets compare by pointer: two unresolved orders at different units would both hold null
// and match.
bool FireOrder::Equals(const FireOrder& other) const {
    if (type != other.type) return false;
    switch (type) {
    case kTargetUnit:
        return unit == other.unit;
    case kTargetVehicle:
        return vehicle == other.vehicle;
    case kTargetLocation:
    case kAreaFire:
        return location == other.location;
    case kCoverArc:
        return Same(arc.centre, other.arc.centre) && Same(arc.halfWidth, other.arc.halfWidth) &&
               Same(arc.nearRange, other.arc.nearRange) && Same(arc.farRange, other.arc.farRange);
    case kCountedFire:
    case kCountedFireAtObject:
        return count == other.count && Same(direction, other.direction);
    case kFace:
        return Same(heading, other.heading);
    default:
        // Types without a payload are equal once their types match.
        return true;
    }
}

/*
 * Turns a route step into its stream record and back, and keeps its destination consistent: either
 * a location index or a vehicle with its id, told apart by destinationIsLocation. Read leaves a
 * vehicle destination as a bare id with a null pointer, so ResolveIds has to run, once the
 * vehicles can be found by id, before that pointer is used.
 */
#include "battle/Waypoint.h"

#include "battle/IdRegistry.h"
#include "battle/OrderKinds.h"
#include "platform/Stream.h"

namespace {
constexpr std::uint8_t kUserSetBit = 0x80;
constexpr std::uint8_t kExplicitBit = 0x40;
constexpr std::uint8_t kHideBit = 0x20;
constexpr std::uint8_t kDeployBit = 0x10;
constexpr std::uint8_t kLocationBit = 0x08;
constexpr std::uint8_t kPauseBit = 0x04;
constexpr std::uint8_t kEvasionBit = 0x02;
// Where a waypoint to a vehicle that is gone leads instead.
constexpr std::int32_t kFallbackLocation = 1;
}  // namespace

void Waypoint::Write(Stream& stream) const {
    // The bits tell Read which optional fields follow: an explicit point on a location destination
    // gives 0x40 | 0x08 = 0x48, and then no pause field is written.
    std::uint8_t bits = 0;
    if (userSet) bits |= kUserSetBit;
    if (hasExplicitPoint) bits |= kExplicitBit;
    if (hide) bits |= kHideBit;
    if (deploy) bits |= kDeployBit;
    if (destinationIsLocation) bits |= kLocationBit;
    if (pause != 0) bits |= kPauseBit;
    if (evasion) bits |= kEvasionBit;
    stream.WriteU8(bits);
    stream.WriteI8(static_cast<std::int8_t>(kind));
    if (destinationIsLocation) {
        stream.WriteI32(destination);
    } else {
        // The id counts only together with a vehicle pointer; a null vehicle writes 0 whatever
        // destination holds.
        stream.WriteI32(vehicle != nullptr && destination != -1 ? destination : 0);
    }
    if (pause != 0) stream.WriteI32(pause);
    if (hasExplicitPoint) {
        stream.WriteFloat(explicitX);
        stream.WriteFloat(explicitY);
    }
    fireOrder.Write(stream);
    stream.WriteFloat(facing);
}

bool Waypoint::Read(Stream& stream, std::int32_t version) {
    // Everything goes into a fresh local, so a refusal at any later field leaves this waypoint as
    // it was, and success also resets the old vehicle pointer to null.
    Waypoint read;
    std::uint8_t bits = 0;
    std::int8_t kindByte = 0;
    if (!stream.ReadU8(bits) || !stream.ReadI8(kindByte) || !stream.ReadI32(read.destination)) return false;
    read.kind = kindByte;
    if (!IsOrderKind(read.kind)) return false;
    read.userSet = (bits & kUserSetBit) != 0;
    read.hasExplicitPoint = (bits & kExplicitBit) != 0;
    read.hide = (bits & kHideBit) != 0;
    read.deploy = (bits & kDeployBit) != 0;
    read.destinationIsLocation = (bits & kLocationBit) != 0;
    read.evasion = (bits & kEvasionBit) != 0;
    if ((bits & kPauseBit) != 0 && !stream.ReadI32(read.pause)) return false;
    if (read.hasExplicitPoint && (!stream.ReadFloat(read.explicitX) || !stream.ReadFloat(read.explicitY))) {
        return false;
    }
    if (!read.fireOrder.Read(stream, version)) return false;
    if (version >= kFacingVersion && !stream.ReadFloat(read.facing)) return false;
    *this = read;
    return true;
}

void Waypoint::ResolveIds() {
    fireOrder.ResolveIds();
    // A location needs no lookup, and kind 0 keeps its destination as read.
    if (destinationIsLocation || kind == 0) return;
    vehicle = FindVehicleById(destination);
    if (vehicle == nullptr) SetLocationDestination(kFallbackLocation);
}

bool Waypoint::SameDestination(const Waypoint& other) const {
    if (destinationIsLocation != other.destinationIsLocation) return false;
    // Vehicles are compared by pointer, not by id.
    return destinationIsLocation ? destination == other.destination : vehicle == other.vehicle;
}

void Waypoint::SetVehicleDestination(Vehicle* target, std::int32_t id) {
    destinationIsLocation = false;
    vehicle = target;
    destination = target != nullptr && id != -1 ? id : 0;
}

void Waypoint::SetLocationDestination(std::int32_t locationIndex) {
    destinationIsLocation = true;
    vehicle = nullptr;
    destination = locationIndex;
}

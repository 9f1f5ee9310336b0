#pragma once
// One step of a unit's route, and the parameters of every order that moves
// its object: where to go (a map location, or a vehicle to board), how (the
// order kind, a row of kOrderKinds whose movement mode says how the unit
// moves there), what to do on arrival (hide, deploy, pause, facing) and the
// fire order that takes effect from it on (type 0 leaves the unit's own).
//
// Stream form (saved battles, snapshots, order messages), little-endian:
// one byte of bit fields, most significant first: user-set, explicit point,
// hide, deploy, destination is a location, pause present, evasion, 0; the
// kind as an i8; the destination as an i32 (the location index, or the
// vehicle's id, 0 for none); the i32 pause only when it is not 0; the
// explicit x and y (f32) only with an explicit point; the FireOrder record;
// the f32 facing (from format version 4 on; before it facing is -1).
//
// Records come from other players' files and from the network peer: Read
// refuses a record cut short or naming a kind outside the order-kind table,
// and changes nothing then. The ids stay ids until ResolveIds.
#include <cstdint>

#include "battle/FireOrder.h"

class Stream;
class Vehicle;
struct Vector3;

struct Waypoint {
    // The first file version that stores the facing.
    static constexpr std::int32_t kFacingVersion = 4;

    Waypoint() { fireOrder.type = 0; }

    void Write(Stream& stream) const;
    bool Read(Stream& stream, std::int32_t version);
    // The fire order's targets, then a vehicle destination, from ids to
    // objects; a vehicle that is gone turns the waypoint into one to map
    // location 1.
    void ResolveIds();
    // Where the waypoint lies: the explicit point on the ground (when asked
    // and the waypoint has one), else the location's ground point, else the
    // vehicle's position, raised by its aiming height (as seen from no
    // particular viewpoint) with addHeight. False
    // without a map for a location, or without the vehicle (out untouched).
    // (battle/WaypointPoint.cpp)
    bool GetPoint(bool useExplicit, Vector3& out, bool addHeight) const;
    // The same destination: both the same location index, or both the same
    // vehicle.
    bool SameDestination(const Waypoint& other) const;
    // Aims the waypoint at the vehicle (registered under id; null or id -1
    // give no vehicle, written as id 0).
    void SetVehicleDestination(Vehicle* target, std::int32_t id);
    void SetLocationDestination(std::int32_t locationIndex);

    std::int32_t kind = 0;
    bool userSet = false;
    bool evasion = false;
    bool hasExplicitPoint = false;
    bool hide = false;
    bool deploy = false;
    // ms; 0 no wait, -1 none (the pause cycle's first step).
    std::int32_t pause = 0;
    // Radians; negative for none.
    float facing = -1.0f;
    bool destinationIsLocation = true;
    // The location index, or the vehicle's id (kept for writing, since the
    // units cannot ask a vehicle its id).
    std::int32_t destination = 0;
    Vehicle* vehicle = nullptr;
    float explicitX = 0.0f;
    float explicitY = 0.0f;
    FireOrder fireOrder;
};

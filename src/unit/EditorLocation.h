#pragma once
// Where a scenario places an element of a side's forces: on the ground, on a
// building storey, aboard the vehicle of another force node or on the
// terrain surface, with its facing and its two start orders. Force nodes
// store their own location and their extra ones in this form.
//
// Stored form, 17 bytes: a 1-byte bit group (kind 2 bits, hidden 1,
// deployed 1, four zero bits, most significant first), then facing, x and y
// as f32 and the storey (or the vehicle node's id) as i32. An extra location
// is its slot byte followed by those 17 bytes.
//
// Locations come from scenario files other players made: a position or
// facing that is not a finite number refuses the record.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Vector3.h"

class Stream;
class Unit;
struct MapLocation;
class ForceNode;

struct EditorLocation {
    static constexpr std::uint32_t kStoredBytes = 17;

    std::int32_t kind = 0;  // 0 ground, 1 building storey, 2 aboard a vehicle, 3 terrain surface
    float facing = 0.0f;    // radians, counter-clockwise from +x
    float x = 0.0f;
    float y = 0.0f;
    // Kind 1: the storey (0 the ground floor); kind 2: the id of the force
    // node of the vehicle; else 0.
    std::int32_t storey = 0;
    bool hidden = false;    // starts with its hide order set
    bool deployed = false;  // starts with its deploy toggle set
    // The role of the unit an extra location belongs to.
    std::uint8_t slot = 0;

    void Write(Stream& stream) const;
    // False when the stream is short or a value is not finite; the location
    // is then unchanged.
    bool Read(Stream& stream);
    void WriteWithSlot(Stream& stream) const;
    bool ReadWithSlot(Stream& stream);

    // The world point of the location in the current battle: x and y as
    // stored; on a building storey (kind 1 over a building's footprint) the
    // storey, held to the building's storeys, times the storey height above
    // the building's base; everywhere else the terrain's surface (0 without
    // a battle map).
    void ToPoint(Vector3& point) const;

    bool operator==(const EditorLocation&) const = default;
};

// A placed unit's location: its facing, the ground point of the location
// most of its men stand in, its hide and deploy toggles; aboard a vehicle
// kind 2 with the id of the node of the list (searched depth first) that
// made the vehicle (0 when none did), else what its location is
// (SetLocationFromMapLocation). The slot byte is kept.
void SetLocationFromUnit(Unit& unit, EditorLocation& location, const std::vector<std::unique_ptr<ForceNode>>& nodes);
// Kind 1 with the storey for a building storey location, else kind 0 and
// storey 0; the position, facing and flags are left as they are.
void SetLocationFromMapLocation(const MapLocation& mapLocation, EditorLocation& location);

#pragma once
// What a soldier, unit, vehicle or support mission fires at: a unit, a
// soldier, a vehicle, a crew-served weapon or a map location, or one of the
// targetless fire modes. A small value; the objects it names are not owned.
//
// Kinds: 0 unit, 1 soldier, 2 vehicle, 3 map location, 4 map location fired
// at while in sight, 5 crew-served weapon, 6 fire at will, 7 cover arc, 8
// counted fire, 9 none.
//
// Stored form inside its owner's record: the kind byte (read sign-extended;
// files before version 38 numbered kinds 4 and above two lower), then for
// kinds 0, 1, 2 and 5 the u16 id of the unit, soldier, vehicle or the
// mount's weapon (-1 as 0), for kinds 3 and 4 the i32 location index and
// the i8 aim offsets east and north; nothing for the others. A kind outside
// 0 to 9 refuses the record. The id stays an id until ResolveIds.
#include <cstdint>

#include "platform/Vector3.h"

class Combatant;
class Stream;
class Unit;
struct MapLocation;

struct TargetRef {
    enum Kind : std::int32_t {
        kUnit = 0,
        kSoldier = 1,
        kVehicle = 2,
        kLocation = 3,
        kLocationInSight = 4,
        kCrewWeapon = 5,
        kFireAtWill = 6,
        kCoverArc = 7,
        kCountedFire = 8,
        kNone = 9,
    };

    std::int32_t kind = kNone;
    // Kind 0.
    Unit* unit = nullptr;
    // Kinds 1, 2 and 5: the soldier's, vehicle's or mount's combatant part.
    const Combatant* object = nullptr;
    // Kinds 3 and 4: the map location's index and the aim spot's offset
    // from the location's point, metres east and north.
    std::int32_t locationIndex = 0;
    std::int8_t dx = 0;
    std::int8_t dy = 0;
    // Kinds 0, 1, 2 and 5 read from a record: the object's id until
    // ResolveIds.
    std::int32_t storedId = 0;

    void Write(Stream& stream) const;
    // False, with the reference unchanged, when cut short or of a kind
    // outside 0 to 9.
    bool Read(Stream& stream, std::int32_t fileVersion);
    // The stored id to its object (null when none has it): a unit, soldier,
    // vehicle or crew-served weapon (unit/TargetRefIds.cpp).
    void ResolveIds();

    // The reference to a combatant (a soldier, a vehicle or a crew-served
    // weapon by its kind).
    static TargetRef ForCombatant(const Combatant* combatant, std::int32_t kind);
    // Whether this reference and other name the same target. A location
    // (kind 3) matches a unit on its majority location and a combatant on
    // the location it stands in, both ways; a unit matches its soldiers,
    // both ways; kind 4 matches only kind 4 of the same location; the fire
    // modes match their own kind.
    bool Matches(const TargetRef& other) const;
    // The location of the combatant's position on the battle's map (null
    // without a map).
    static const MapLocation* LocationOf(const Combatant* combatant);

    // ---- aim points and aim spots (unit/TargetRefAim.cpp) ----
    // The soldier's, vehicle's or mount's combatant part for kinds 1, 2 and
    // 5 (null for a gone object); null for the other kinds. The reference
    // names the object without owning it: the object answers as itself.
    Combatant* GetCombatant() const;
    // The map location a reference of kind 3 or 4 names: null for other
    // kinds, without a map, or for an index (read from a file) that names
    // no location of the map.
    MapLocation* GetLocationRecord() const;
    // The map location of the target: a unit's majority location, the one
    // cached at a soldier's, vehicle's or mount's position, a location
    // reference's own; location 0 for the fire modes, without a location and
    // for a gone object or an index that names no location (null without a
    // map or locations).
    MapLocation* GetLocation() const;
    // Whether the reference has something to aim at: a unit, soldier,
    // vehicle or mount that is there, or a location of the map; false for
    // the targetless kinds (6 to 9).
    bool HasTarget() const;
    // The target's velocity (m/s): a soldier's (taken afresh from his move
    // over the frame step) and a vehicle's; zero for the other kinds, and
    // with onlyIfMoving for one whose commanding unit has no waypoints.
    void GetVelocity(Vector3& out, bool onlyIfMoving) const;
    // The point to aim at goes to out and the target's height class (a
    // sight eye level, 0 to 5) is answered. unitCentre aims at a soldier's
    // unit's centre; raise lifts the point from the ground to the body (a
    // soldier's aim height, a vehicle's AimHeightFrom, a crew-served
    // weapon's sight height, 0.24 m over a location); offset adds a
    // location's aim spot. A soldier within 100 m of the viewpoint is aimed
    // at between pelvis and head; one riding a vehicle at his exposure, with
    // one draw of the generator. A targetless reference (or one whose
    // object is gone or whose location is not on the map) leaves out
    // unchanged and answers 0.
    std::int32_t GetAimPoint(Vector3& out, bool unitCentre, bool raise, bool offset, const Vector3* viewpoint,
                             std::int32_t viewerHeightClass) const;
    // Kinds 3 and 4 only: draws a new aim spot (dx, dy) about the location,
    // on a storey's face toward the viewpoint, beside a wall on ground that
    // takes one, or within 3 or 4 m; with a viewpoint and a viewer height
    // class, up to 12 spots are drawn until one can be seen from the
    // viewpoint (the last is kept). Nothing for other kinds or for a
    // location not on the map.
    void PickAimSpot(const Vector3* viewpoint, const std::int32_t* viewerHeightClass);
};

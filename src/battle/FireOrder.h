#pragma once
// What a unit does with its weapons and facing: its fire order, by type
// 0 and 1 none, 2 face a heading, 3 fire at a unit, 4 at a vehicle, 5 at a
// map location, 6 keep a cover arc, 7 counted fire, 8 area fire at a
// location, 9 counted fire at an object; each type uses its own part of the
// payload.
//
// Stream form (saved battles, snapshots, events, orders): one byte of bit
// fields, flag (1 bit) then type (7 bits), most significant first; then by
// type: 2 the f32 heading; 3 the i16 unit id and the i32 value (no value
// before format version 33); 4 the i16 vehicle id; 5 and 8 the i32 location
// index; 6 the four f32 of the cover arc; 7 and 9 the i16 count and the f32
// direction (no direction before version 38, read as -1); every other type
// nothing. A missing target is written as id 0. The reader keeps the ids
// until ResolveIds turns them into objects.
#include <cstdint>

class Stream;
class Unit;
class Vehicle;

// A centre direction (radians), a half width and the near and far ranges.
struct CoverArc {
    float centre = 0.0f;
    float halfWidth = 0.0f;
    float nearRange = 0.0f;
    float farRange = 0.0f;
};

struct FireOrder {
    static constexpr std::int32_t kNone = 1;
    static constexpr std::int32_t kFace = 2;
    static constexpr std::int32_t kTargetUnit = 3;
    static constexpr std::int32_t kTargetVehicle = 4;
    static constexpr std::int32_t kTargetLocation = 5;
    static constexpr std::int32_t kCoverArc = 6;
    static constexpr std::int32_t kCountedFire = 7;
    static constexpr std::int32_t kAreaFire = 8;
    static constexpr std::int32_t kCountedFireAtObject = 9;
    // Format versions from which type 3 carries its value and types 7 and 9
    // their direction.
    static constexpr std::int32_t kTargetValueVersion = 33;
    static constexpr std::int32_t kCountedDirectionVersion = 38;

    void Write(Stream& stream) const;
    // Reads the record (the ids stay ids); false when it is cut short, with
    // the order unchanged.
    bool Read(Stream& stream, std::int32_t version);
    // The stored unit and vehicle ids become the objects (null for ids that
    // find none).
    void ResolveIds();
    // The same type and target (floats compared exactly, never equal when
    // either is not a number).
    bool Equals(const FireOrder& other) const;

    std::int32_t type = kNone;
    bool flag = false;
    float heading = 0.0f;
    Unit* unit = nullptr;
    Vehicle* vehicle = nullptr;
    std::int32_t location = -1;
    CoverArc arc;
    // Counted fire: the shots and the direction (-1 none).
    std::int16_t count = 0;
    float direction = -1.0f;
    // Type 3: a game time kept with the target.
    std::int32_t value = 0;
    // The target's id: read, until ResolveIds, and written for the target
    // (the battle's records cannot ask a unit or a vehicle its id), so
    // whoever aims the order sets both through TargetUnit or TargetVehicle.
    std::int16_t unitId = 0;
    std::int16_t vehicleId = 0;
    void TargetUnit(Unit* target, std::int32_t id) {
        unit = target;
        unitId = static_cast<std::int16_t>(target != nullptr && id != -1 ? id : 0);
    }
    void TargetVehicle(Vehicle* target, std::int32_t id) {
        vehicle = target;
        vehicleId = static_cast<std::int16_t>(target != nullptr && id != -1 ? id : 0);
    }
};

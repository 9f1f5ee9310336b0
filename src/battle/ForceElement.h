#pragma once
// The selectable part of everything a side commands on the map: teams and
// squads (kind 0), vehicles (1), minefields (2) and IEDs (3). The selection,
// the icons over the map and the battle's keys reach those objects through
// this part without knowing their classes: they test the kind and take the
// matching conversion (kind 0 AsUnit, 1 AsVehicle, 2 AsMinefield, 3 AsIed).
//
// The part holds the element's identity (side, nation, service branch,
// reinforcement and computer groups); its record is the identity's, which
// begins the saved record of every force element. The kind is given by the
// concrete class and never saved.
#include <cstdint>

#include "battle/UnitIdentity.h"

class Ied;
struct MapLocation;
class Minefield;
class Soldier;
class Stream;
struct Vector3;
class Unit;
class Vehicle;

class ForceElement {
public:
    enum Kind : std::int32_t { kUnit = 0, kVehicle = 1, kMinefield = 2, kIed = 3 };

    explicit ForceElement(Kind elementKind) : kind_(elementKind) {}
    virtual ~ForceElement() = default;
    ForceElement(const ForceElement&) = delete;
    ForceElement& operator=(const ForceElement&) = delete;

    std::int32_t ElementKind() const { return kind_; }

    // The identity record.
    void Write(Stream& stream) const { identity.Write(stream); }
    // False, with the identity unchanged, for a record cut short, a side
    // other than 0 or 1 or a nation not below nationCount.
    bool Read(Stream& stream, std::int32_t fileVersion, std::int32_t nationCount) {
        return identity.Read(stream, fileVersion, nationCount);
    }

    // The map symbol of its type; 0 until its class names one (units give
    // their type's, the other kinds' symbols join with their icons).
    virtual std::int32_t IconSymbol() { return 0; }
    // How long ago its last stamp was, at game time now (ms); 0 by default.
    virtual std::uint32_t MsSinceStamp(std::uint32_t /*now*/) const { return 0; }
    // Whether it is the interface's selected element; a unit says so, the
    // other kinds answer false until their selection joins with them.
    virtual bool IsSelected() { return false; }
    // The vehicle the element rides or is; null by default.
    virtual Vehicle* GetVehicle() { return nullptr; }
    // Places it at the point at once, as in the set-up phase (check asks
    // for the ground and set-up zone tests); nothing by default (a
    // vehicle places itself as its motion joins).
    virtual void MoveTo(const Vector3& /*point*/, bool /*check*/) {}
    // Turns it toward the point; nothing by default.
    virtual void FaceTowards(const Vector3& /*point*/) {}
    // Whether the element takes part in play; true by default.
    virtual bool IsActive() { return true; }
    // It rides another's vehicle; false by default.
    virtual bool IsPassenger() { return false; }
    // It can take an order now; true by default.
    virtual bool IsReady() { return true; }
    // How exposed it stands (0 to 2); 0 by default.
    virtual std::int32_t ExposureClass() { return 0; }
    // Where it stands (ForceElement.cpp): a unit's mean position, a
    // vehicle's, a minefield's or an IED's position; false (out untouched)
    // for a unit without a soldier standing.
    bool GetPosition(Vector3& out);
    // The map location it stands on: by default the location at its
    // position (ForceElement.cpp), null without a map or a position; a unit
    // answers its majority location, a vehicle its cached one.
    virtual MapLocation* GetLocation();
    // The soldier who leads it: a unit's leader, a vehicle's commanding
    // unit's; null for a crewless vehicle, a minefield and an IED.
    Soldier* GetLeadSoldier();

    // The element as its own class; null for every other kind.
    virtual Unit* AsUnit() { return nullptr; }
    virtual Vehicle* AsVehicle() { return nullptr; }
    virtual Minefield* AsMinefield() { return nullptr; }
    virtual Ied* AsIed() { return nullptr; }

    UnitIdentity identity;

private:
    Kind kind_;
};

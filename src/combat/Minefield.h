#pragma once
// A minefield laid on the map: owned by the battle's minefield list from the
// moment it is made, with an id of the minefield registry. It holds what the
// location route search prices: its side, whether it is known to every
// side, and its state (active, marked, cleared).
#include <cstdint>

#include "battle/ForceElement.h"
#include "battle/IdRegistry.h"
#include "platform/Vector3.h"
#include "map/LocationMinefield.h"

class Explosion;
struct MapLocation;

class Minefield : public LocationMinefield, public ForceElement, public MinefieldIdEntry {
public:
    Minefield();
    ~Minefield() override = default;

    // On its timer, soldiers and vehicles inside may set off mines.
    virtual void CheckContacts();
    // An explosion nearby; what it does to the mines joins with their going
    // off.
    virtual void OnBlast(const Explosion& explosion);
    // Lays it at the point (check asks for its side's set-up zone); where a
    // minefield lies joins with its tiles.
    virtual void MoveTo(const Vector3& point, bool check);

    Minefield* AsMinefield() override { return this; }

    // The computer group it belongs to when the computer plays its side.
    std::int32_t aiGroup = 0;
    bool knownToEverySide = false;
    // The map location it lies on, or null before it is laid.
    MapLocation* location = nullptr;
    std::int32_t state = kActive;
    // Set once one of its mines has gone off; event 78 carries it with the
    // state.
    bool revealed = false;

    std::int32_t Side() const override { return side; }
    bool KnownToEverySide() const override { return knownToEverySide; }
    std::int32_t FieldState() const override { return state; }
};

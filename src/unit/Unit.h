#pragma once
// A commandable unit of the battle: a team or a squad. Units stand in the
// battle's unit lists as order-takers and carry an id of the unit registry.
//
// The destructor reaches no other object: the battle deletes its lists in a
// fixed order, and a unit's soldiers, squad or teams may be gone already.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "battle/OrderTaker.h"

class Squad;
class Team;

class Unit : public OrderTaker, public UnitIdEntry {
public:
    // A new unit under the next unit id.
    explicit Unit(bool isSquad) : UnitIdEntry(this), isSquad_(isSquad) {}
    ~Unit() override = default;

    bool IsSquad() const { return isSquad_; }
    Squad* AsSquad();
    Team* AsTeam();

    // Whether the unit can move now: active, and (as they join) morale,
    // leader and transport allow it. allowPassengers is the caller's flag.
    virtual bool CanMove(bool allowPassengers);
    // Plays a voice cue at the speaking soldier after delayMs.
    virtual void PlayVoiceCue(std::int32_t cue, std::int32_t delayMs);
    // Opens for view the buildings that hold its flagged waypoints below
    // their top storey when the camera is near.
    virtual void OpenWaypointBuildings();

    // 0 or 1.
    std::int32_t side = 0;

private:
    bool isSquad_;
};

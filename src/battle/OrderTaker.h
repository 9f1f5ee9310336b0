#pragma once
// The base of everything that takes orders and stands in the battle's unit
// lists: teams, squads and soldiers. The battle reaches these objects only
// through this base: it deletes them through it when the battle ends, and it
// tells every active one when a soldier, team or squad leaves play.
//
// A destructor of a derived class must not reach another listed object: the
// battle deletes its lists in a fixed order, and whatever it names may
// already be gone.
#include <cstdint>

class Soldier;
class Squad;
class Team;
struct Vector3;

class OrderTaker {
public:
    OrderTaker() = default;
    virtual ~OrderTaker() = default;
    OrderTaker(const OrderTaker&) = delete;
    OrderTaker& operator=(const OrderTaker&) = delete;

    // Puts the object into the battle's active unit list or moves it to the
    // removed one (Battle::SetUnitActive); teams, squads and soldiers also
    // move in the lists of their own kind. Nothing without a battle.
    virtual void SetActive(bool active);
    // The battle's notices to every active unit (a copy of the list is
    // walked, so a receiver may leave it meanwhile).
    virtual void OnSoldierRemoved(Soldier* soldier);
    virtual void OnTeamRemoved(Team* team);
    virtual void OnSquadRemoved(Squad* squad);
    // Map locations first .. last stopped existing (a building collapsed:
    // its storeys, with single false and flag true; a storey that fell or a
    // crushed wall's location: one, with single true and flag whether its
    // rubble went too). point is where the first stood on the ground. An
    // order or position that names one of them is cancelled or moved; a
    // soldier standing there dies and is set down.
    virtual void OnLocationsRemoved(const Vector3& point, std::int32_t first, std::int32_t last, bool single,
                                    bool flag);
    // The per-step update with the step's game ms (0 refreshes a paused
    // world). The base does nothing.
    virtual void Tick(std::uint32_t ms);
    // Leaves play: SetActive(false) (a team also leaves its squad).
    virtual void Deactivate();

    // Whether the object takes part in play (follows SetActive).
    bool active = false;
};

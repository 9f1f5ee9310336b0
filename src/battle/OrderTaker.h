#pragma once
// The base of everything that takes orders and stands in the battle's unit
// lists: teams, squads and soldiers. The battle reaches these objects only
// through this base: it deletes them through it when the battle ends, and it
// tells every active one when a soldier, team or squad leaves play.
//
// A destructor of a derived class must not reach another listed object: the
// battle deletes its lists in a fixed order, and whatever it names may
// already be gone.
class Soldier;
class Squad;
class Team;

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

    // Whether the object takes part in play (follows SetActive).
    bool active = false;
};

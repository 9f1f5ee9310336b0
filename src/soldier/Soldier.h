#pragma once
// A soldier of the battle. He stands in the battle's unit lists as an
// order-taker (they own him) and in its soldier lists (views), and carries
// an id of the soldier registry.
//
// The destructor reaches no other object: his team, vehicle and items may
// have been deleted before him.
#include <cstdint>

#include "battle/Combatant.h"
#include "battle/IdRegistry.h"
#include "battle/OrderTaker.h"
#include "gfx/Vector3.h"
#include "model/WorldObject.h"

class Team;
class Unit;
class Vehicle;
class Weapon;

class Soldier : public OrderTaker, public WorldObject, public Combatant, public SoldierIdEntry {
public:
    // A new soldier under the next soldier id.
    Soldier() : SoldierIdEntry(this) {}
    ~Soldier() override = default;

    // Also moves him in the battle's soldier lists; the units hear of it when
    // he leaves play.
    void SetActive(bool active) override;
    // The replication step: posts his changed state as game events.
    virtual void RecordState();
    // Marks the storey he stands in (and opens a building for view for a
    // soldier of the local side when the camera is near).
    virtual void MarkBuildingOccupancy();
    // A replay step's update of what he shows between his events; nothing
    // until soldiers have figures.
    virtual void ReplayUpdate();
    // His team's squad when his team belongs to one, else his team; null
    // without a team (defined with the units, unit/Unit.cpp).
    Unit* CommandingUnit() const;
    // Digs in where he stands (at the end of the set-up of a defending side).
    virtual void DigIn();
    void FollowCarrier() override;

    std::int32_t Side() const override { return side; }
    Vector3 Position() const override { return position; }
    // Names the team and joins its member list (quiet: no event; defined
    // with the teams, unit/Team.cpp).
    void JoinTeam(Team* joined, bool quiet);

    std::int32_t side = 0;
    Team* team = nullptr;
    // Put out of action (wounded past fighting or killed).
    bool casualty = false;
    // The vehicle he rides in, or null on foot.
    Vehicle* vehicle = nullptr;
    // 0 present from the start, else the reinforcement group he arrives with.
    std::int32_t reinforcementGroup = 0;
    // His three weapon slots (primary, secondary, third), null when empty.
    Weapon* weapons[3] = {nullptr, nullptr, nullptr};
    // His current action (a row of the soldier actions).
    std::int32_t action = 0;
    // The voice he speaks in: his nation's speech variant (0 to 4), the
    // row of his speech cues within their group.
    std::int32_t speechVariant = 0;
};

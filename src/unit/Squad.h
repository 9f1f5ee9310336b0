#pragma once
// A squad: a unit of teams under one command.
#include <vector>

#include "unit/Unit.h"

class Team;

class Squad : public Unit {
public:
    Squad() : Unit(true) {}
    ~Squad() override = default;

    // Also moves the squad in the battle's squad lists, and posts its active
    // flag (event 1) while the battle records events.
    void SetActive(bool active) override;

    // Lists the team once (its squad reference is the team's own); a new
    // team posts the team list (event 7) while the battle records events.
    void AddTeam(Team* team);
    bool IsOrContains(const Unit* unit) const override;
    bool HasSoldier(const Soldier* soldier) const override;

    // Its teams, in order (views).
    std::vector<Team*> teams;
};

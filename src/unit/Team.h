#pragma once
// A team: the smallest commandable unit, made of soldiers. A team split from
// a squad remembers the squad, so that orders and missions aimed at the squad
// can pass to it (Battle::FindSuccessorTeam).
#include "unit/Unit.h"

class Squad;

class Team : public Unit {
public:
    Team() : Unit(false) {}
    ~Team() override = default;

    // Also moves the team in the battle's team lists.
    void SetActive(bool active) override;

    // The squad this team was split from, or null.
    Squad* originSquad = nullptr;
};

#pragma once
// A squad: a unit of teams under one command.
#include "unit/Unit.h"

class Squad : public Unit {
public:
    Squad() : Unit(true) {}
    ~Squad() override = default;

    // Also moves the squad in the battle's squad lists.
    void SetActive(bool active) override;
};

#pragma once
// A soldier of the battle. He stands in the battle's unit lists as an
// order-taker (they own him) and in its soldier lists (views), and carries
// an id of the soldier registry.
//
// The destructor reaches no other object: his team, vehicle and items may
// have been deleted before him.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "battle/OrderTaker.h"

class Team;

class Soldier : public OrderTaker, public SoldierIdEntry {
public:
    // A new soldier under the next soldier id.
    Soldier() : SoldierIdEntry(this) {}
    ~Soldier() override = default;

    // Also moves him in the battle's soldier lists; the units hear of it when
    // he leaves play.
    void SetActive(bool active) override;

    std::int32_t side = 0;
    Team* team = nullptr;
    // Put out of action (wounded past fighting or killed).
    bool casualty = false;
};

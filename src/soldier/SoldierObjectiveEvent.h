#pragma once
// The soldier event of a terrain objective reached (27): the objective's
// index as an i8 after the soldier's id (soldier/SoldierEvents.h). Applying
// it shows the player the objective message when the soldier is of the
// local side, so it lives with the game view.
//
// Records come from saved battles, turn files and the network peer: an
// index outside the side's eight objectives refuses the record, and a
// record naming no soldier does nothing.
#include <cstdint>

#include "soldier/SoldierEvents.h"

class SoldierObjectiveEvent final : public SoldierEvent {
public:
    static constexpr int kType = 27;
    SoldierObjectiveEvent(std::uint32_t time, std::int32_t soldierId, std::int32_t objective)
        : SoldierEvent(time, soldierId), objective(objective) {}
    explicit SoldierObjectiveEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The message for a soldier of the local side; nothing for the other's.
    void Apply() override;

    std::int32_t objective = 0;
};

bool RegisterSoldierObjectiveEventKind();
// What PostObjectiveReached (turns/EventPosting.h) logs once the kind is
// registered.
void LogSoldierObjectiveEvent(std::int32_t soldierId, std::int32_t objective, std::uint32_t time);

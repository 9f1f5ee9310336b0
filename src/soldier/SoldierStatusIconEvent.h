#pragma once
// The game event of a soldier's status icon (79), the icon that rises over
// a soldier who falls or routs: after the time header the soldier's u16 id
// (resolved when the record is read; an id of no soldier reads as none),
// then the icon kind as an i8, 0 "casualty" or 1 "rout". Posted by
// Battle::ShowSoldierStatusIcon; applying it shows the icon again (for the
// player who sees him).
//
// Records come from saved battles, turn files and the network peer: a kind
// other than 0 or 1 refuses the record, and so the list.
#include <cstdint>

#include "turns/GameEvent.h"

class Soldier;

class SoldierStatusIconEvent final : public GameEvent {
public:
    static constexpr int kType = 79;
    SoldierStatusIconEvent(std::uint32_t time, Soldier* soldier, std::int32_t kind)
        : GameEvent(time), soldier(soldier), kind(kind) {}
    explicit SoldierStatusIconEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;

    Soldier* soldier = nullptr;
    std::int32_t kind = 0;
};

bool RegisterSoldierStatusIconEventKind();
// What PostSoldierStatusIcon (turns/EventPosting.h) logs once the kind is
// registered: the icon of the soldier the id names (none: the record names
// none), nothing for a kind other than 0 or 1.
void LogSoldierStatusIconEvent(std::int32_t soldierId, std::int32_t kind, std::uint32_t time);

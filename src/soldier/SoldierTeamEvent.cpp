/*
 * Carries a change of a soldier's team through the event log, as a team id after the soldier's own
 * fields.
 */
#include "soldier/SoldierTeamEvent.h"

#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/EventKinds.h"
#include "unit/Team.h"
#include "unit/Unit.h"

SoldierTeamEvent::SoldierTeamEvent(EventSource& source) : SoldierEvent(source) {
    std::uint16_t id = 0;
    ReadEventField(source, id);
    if (!source.ok) return;
    Unit* unit = FindUnitById(static_cast<std::int16_t>(id));
    team = unit != nullptr ? unit->AsTeam() : nullptr;
}

void SoldierTeamEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    const std::int32_t id = team != nullptr ? team->Id() : 0;
    // An id of -1 would become 65535 as a u16, so it is written as 0.
    stream.WriteU16(static_cast<std::uint16_t>(id == -1 ? 0 : id));
}

void SoldierTeamEvent::Apply() {
    // A null team is assigned too: that is how he leaves one.
    if (Soldier* s = Target()) s->team = team;
}

bool RegisterSoldierTeamEventKind() { return RegisterEventKind<SoldierTeamEvent>(); }

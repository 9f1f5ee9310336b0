/*
 * Takes a reached objective from the event log to the player's screen. LogSoldierObjectiveEvent
 * posts the event, Write stores the kind byte, the base fields and the index, and the EventSource
 * constructor reads the index back after the base part. Apply needs a battle, a host and a found
 * soldier, and otherwise does nothing.
 */
#include "soldier/SoldierObjectiveEvent.h"

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/MissionParameters.h"

SoldierObjectiveEvent::SoldierObjectiveEvent(EventSource& source) : SoldierEvent(source) {
    std::uint8_t stored = 0;
    ReadEventField(source, stored);
    objective = static_cast<std::int8_t>(stored);
    // The byte is taken as signed, so a stored 0xFF becomes -1 and is refused just like an index
    // past the last objective.
    if (objective < 0 || objective >= MissionParameters::kTerrainObjectives) source.ok = false;
}

void SoldierObjectiveEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteI8(static_cast<std::int8_t>(objective));
}

void SoldierObjectiveEvent::Apply() {
    Soldier* s = Target();
    BattleHost* host = GetBattleHost();
    if (s == nullptr || gBattle == nullptr || host == nullptr || s->side != host->LocalSide()) return;
    gBattle->ShowObjectiveMessage(s, objective);
}

void LogSoldierObjectiveEvent(std::int32_t soldierId, std::int32_t objective, std::uint32_t time) {
    PostEvent(new SoldierObjectiveEvent(time, soldierId, objective));
}

bool RegisterSoldierObjectiveEventKind() { return RegisterEventKind<SoldierObjectiveEvent>(); }

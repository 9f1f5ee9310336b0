/*
 * Carries a soldier's status icon through the event log as an id and a kind byte, turning the id
 * back into a soldier on reading and showing the icon on applying.
 */
#include "soldier/SoldierStatusIconEvent.h"

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/StatusIcon.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"

SoldierStatusIconEvent::SoldierStatusIconEvent(EventSource& source) : GameEvent(source) {
    std::uint16_t id = 0;
    std::uint8_t stored = 0;
    ReadEventField(source, id);
    ReadEventField(source, stored);
    if (!source.ok) return;
    kind = static_cast<std::int8_t>(stored);
    // The byte was cast to signed, so a stored 255 arrives here as -1 and is refused by the lower
    // bound.
    if (kind < 0 || kind >= kStatusIconKindCount) {
        source.ok = false;
        return;
    }
    soldier = FindSoldierById(static_cast<std::int16_t>(id));
}

void SoldierStatusIconEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    const std::int32_t id = soldier != nullptr ? soldier->SoldierIdEntry::Id() : 0;
    // An id of -1 would become 65535 as a u16, so it is written as 0, the same as no soldier.
    stream.WriteU16(static_cast<std::uint16_t>(id == -1 ? 0 : id));
    stream.WriteI8(static_cast<std::int8_t>(kind));
}

void SoldierStatusIconEvent::Apply() {
    if (gBattle == nullptr || soldier == nullptr) return;
    // Held for the whole call, since ShowSoldierStatusIcon is also what posts this event.
    const ApplyingEventScope applying;
    gBattle->ShowSoldierStatusIcon(soldier, kind);
}

void LogSoldierStatusIconEvent(std::int32_t soldierId, std::int32_t kind, std::uint32_t time) {
    if (kind < 0 || kind >= kStatusIconKindCount) return;
    PostEvent(new SoldierStatusIconEvent(time, FindSoldierById(soldierId), kind));
}

bool RegisterSoldierStatusIconEventKind() { return RegisterEventKind<SoldierStatusIconEvent>(); }

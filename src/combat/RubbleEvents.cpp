/*
 * Carries the making and removal of rubble piles through the event log. The Log functions post
 * events, Write and the source constructors turn them into records and back, and Apply repeats the
 * change on the battle. Piles are named by id alone, looked up afresh each time, so no event holds
 * a pointer to one.
 */
#include "combat/RubbleEvents.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/RubblePile.h"
#include "platform/Stream.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"

// ---- 71 ----

RubbleAddEvent::RubbleAddEvent(EventSource& source) : GameEvent(source) {
    // The flag travels as a byte, and any non-zero value reads as settle.
    std::uint8_t flag = 0;
    ReadEventField(source, flag);
    ReadEventField(source, id);
    ReadEventField(source, heading);
    ReadEventField(source, position.x);
    ReadEventField(source, position.y);
    ReadEventField(source, position.z);
    settle = flag != 0;
    if (source.ok && !(std::isfinite(heading) && std::isfinite(position.x) && std::isfinite(position.y) &&
                       std::isfinite(position.z))) {
        source.ok = false;
    }
}

// Fields must go out in the order the source constructor reads them; the type byte in front is not
// read there.
void RubbleAddEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteU8(settle ? 1 : 0);
    stream.WriteI16(id);
    stream.WriteFloat(heading);
    stream.WriteFloat(position.x);
    stream.WriteFloat(position.y);
    stream.WriteFloat(position.z);
}

void RubbleAddEvent::Apply() {
    if (gBattle == nullptr) return;
    if (id != 0 && FindRubbleById(id) != nullptr) return;
    ApplyingEventScope applying;
    // AddRubble takes the id through a 32-bit pointer, so the 16-bit field is widened into a
    // local; id 0 passes null instead.
    const std::int32_t stored = id;
    gBattle->AddRubble(position, settle, id != 0 ? &stored : nullptr, &heading);
}

// ---- 72 ----

RubbleRemoveEvent::RubbleRemoveEvent(EventSource& source) : GameEvent(source) { ReadEventField(source, id); }

void RubbleRemoveEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteI16(id);
}

void RubbleRemoveEvent::Apply() {
    if (gBattle == nullptr || id == 0) return;
    ApplyingEventScope applying;
    if (RubblePile* pile = FindRubbleById(id)) gBattle->RemoveRubble(pile);
}

// ---- posting ----

void LogRubbleAddEvent(bool settle, std::int32_t rubbleId, float heading, const Vector3& position,
                       std::uint32_t time) {
    PostEvent(new RubbleAddEvent(time, settle, rubbleId, heading, position));
}

void LogRubblePileEvent(std::int32_t rubbleId, std::uint32_t time) {
    // The values come from the pile as it stands now, not from the event that first made it.
    if (const RubblePile* pile = FindRubbleById(rubbleId)) {
        LogRubbleAddEvent(pile->settled != 0, rubbleId, pile->yaw, pile->position, time);
    }
}

void LogRubbleRemoveEvent(std::int32_t rubbleId, std::uint32_t time) {
    PostEvent(new RubbleRemoveEvent(time, rubbleId));
}

bool RegisterRubbleEventKinds() {
    // Both calls run before their results are joined; joining them directly with && would skip the
    // second kind when the first fails.
    const bool added = RegisterEventKind<RubbleAddEvent>();
    const bool removed = RegisterEventKind<RubbleRemoveEvent>();
    return added && removed;
}

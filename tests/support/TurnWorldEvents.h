#pragma once
// Two logged changes to the objects of the turn test world (a value set, an
// object put in or out of play), for tests that compute a minute, replay it
// or save it half way and compare the states as bytes. Register them with
// RegisterEventKind before the event pools are built.
//
// Every type byte belongs to a kind of the program; these two take the
// bytes of the aircraft's and the formation's states, which the turn test
// world has none of and whose kinds its tests never register (the weapon
// mounts' kinds, which the world's tests may register, keep theirs).
#include <cstdint>

#include "battle/IdRegistry.h"
#include "combat/Ied.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "support/TurnTestWorld.h"
#include "turns/EventLog.h"
#include "turns/GameEvent.h"

namespace turn_test {

enum ObjectKind : std::uint8_t { kSoldierObject, kTeamObject, kIedObject };

// The test kinds of the changes: one object of a kind (by its id) takes a
// value; SetValueEvent sets a soldier's or a team's value, SetActiveEvent
// takes a soldier out of play or spends an IED (or undoes it).
inline void WriteChangeField(Stream& stream, std::uint8_t v) { stream.WriteU8(v); }
inline void WriteChangeField(Stream& stream, std::int32_t v) { stream.WriteI32(v); }

template <int Type, class Value, void (*Change)(ObjectKind, std::uint16_t, Value)>
class ObjectChangeEvent final : public GameEvent {
public:
    static constexpr int kType = Type;
    ObjectChangeEvent(std::uint32_t time, ObjectKind kind, std::int32_t id, Value value)
        : GameEvent(time), kind(kind), id(static_cast<std::uint16_t>(id)), value(value) {}
    explicit ObjectChangeEvent(EventSource& source) : GameEvent(source) {
        ReadEventField(source, kind);
        ReadEventField(source, id);
        ReadEventField(source, value);
    }
    void Write(Stream& stream) override {
        stream.WriteU8(kType);
        GameEvent::Write(stream);
        stream.WriteU8(kind);
        stream.WriteU16(id);
        WriteChangeField(stream, value);
    }
    void Apply() override { Change(static_cast<ObjectKind>(kind), id, value); }
    std::uint8_t kind = 0;
    std::uint16_t id = 0;
    Value value = 0;
};

inline void SetValueOf(ObjectKind kind, std::uint16_t id, std::int32_t value) {
    if (kind == kSoldierObject) {
        if (auto* soldier = dynamic_cast<StateSoldier*>(FindSoldierById(id))) soldier->value = value;
    } else if (kind == kTeamObject) {
        if (auto* team = dynamic_cast<StateTeam*>(FindTeam(id))) team->value = value;
    }
}
inline void SetActiveOf(ObjectKind kind, std::uint16_t id, std::uint8_t on) {
    if (kind == kSoldierObject) {
        if (Soldier* soldier = FindSoldierById(id)) soldier->SetActive(on != 0);
    } else if (kind == kIedObject) {
        if (Ied* ied = FindIedById(id)) ied->SetArmed(on != 0);
    }
}
using SetValueEvent = ObjectChangeEvent<82, std::int32_t, &SetValueOf>;
using SetActiveEvent = ObjectChangeEvent<83, std::uint8_t, &SetActiveOf>;

}  // namespace turn_test

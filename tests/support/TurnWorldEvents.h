#pragma once
// Two logged changes to the objects of the turn test world (a value set, an
// object put in or out of play), for tests that compute a minute, replay it
// or save it half way and compare the states as bytes. Register them with
// RegisterEventKind before the event pools are built.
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

// Test kinds of the changes the fixture makes.
class SetValueEvent final : public GameEvent {
public:
    static constexpr int kType = 60;
    SetValueEvent(std::uint32_t time, ObjectKind kind, std::int32_t id, std::int32_t value)
        : GameEvent(time), kind(kind), id(static_cast<std::uint16_t>(id)), value(value) {}
    explicit SetValueEvent(EventSource& source) : GameEvent(source) {
        ReadEventField(source, kind);
        ReadEventField(source, id);
        ReadEventField(source, value);
    }
    void Write(Stream& stream) override {
        stream.WriteU8(kType);
        GameEvent::Write(stream);
        stream.WriteU8(kind);
        stream.WriteU16(id);
        stream.WriteI32(value);
    }
    void Apply() override {
        if (kind == kSoldierObject) {
            if (auto* soldier = dynamic_cast<StateSoldier*>(FindSoldierById(id))) soldier->value = value;
        } else if (kind == kTeamObject) {
            if (auto* team = dynamic_cast<StateTeam*>(FindTeam(id))) team->value = value;
        }
    }
    std::uint8_t kind = 0;
    std::uint16_t id = 0;
    std::int32_t value = 0;
};

class SetActiveEvent final : public GameEvent {
public:
    static constexpr int kType = 61;
    SetActiveEvent(std::uint32_t time, ObjectKind kind, std::int32_t id, bool on)
        : GameEvent(time), kind(kind), id(static_cast<std::uint16_t>(id)), on(on ? 1 : 0) {}
    explicit SetActiveEvent(EventSource& source) : GameEvent(source) {
        ReadEventField(source, kind);
        ReadEventField(source, id);
        ReadEventField(source, on);
    }
    void Write(Stream& stream) override {
        stream.WriteU8(kType);
        GameEvent::Write(stream);
        stream.WriteU8(kind);
        stream.WriteU16(id);
        stream.WriteU8(on);
    }
    void Apply() override {
        if (kind == kSoldierObject) {
            if (Soldier* soldier = FindSoldierById(id)) soldier->SetActive(on != 0);
        } else if (kind == kIedObject) {
            if (Ied* ied = FindIedById(id)) ied->SetArmed(on != 0);
        }
    }
    std::uint8_t kind = 0;
    std::uint16_t id = 0;
    std::uint8_t on = 0;
};

}  // namespace turn_test

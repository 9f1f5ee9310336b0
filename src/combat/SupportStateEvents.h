#pragma once
// The state-block events: an artillery battery's (81), an aircraft's (82)
// and a formation node's (83) whole state record wrapped in a game event,
// so that the network peer and the replay follow a fire mission's phases and
// a node's headquarters and members. Applying one hands the record to the
// owner's state reader, which finds the owner again by the id the record
// begins with.
//
// Layout after the type byte and the time header: i16 owner id (-1 as 0);
// u32 length n; n bytes of the state record.
//
// Records come from other players' files and batches: the length is checked
// against the bytes left before anything is kept. The state stream is only
// rewound after use, never cut, so a record applied again (a replay seeking
// back), or whose owner is gone, keeps all its bytes for a later apply or
// write. The record keeps the owner's id as it was posted or read, so one
// whose owner no longer exists is written with that id again.
#include <cstdint>
#include <memory>

#include "platform/MemoryStream.h"
#include "turns/GameEvent.h"

class StateBlockEvent : public GameEvent {
public:
    StateBlockEvent(std::uint32_t time, std::int32_t ownerId, std::unique_ptr<MemoryStream> state);
    StateBlockEvent(EventSource& source, std::uint32_t capacity);
    // Deletes the state stream; the log deletes the record.
    bool Release() override;

    std::int16_t ownerId = 0;
    // Positioned at its start between uses.
    std::unique_ptr<MemoryStream> state;

protected:
    void WriteBlock(Stream& stream, std::uint8_t type);
    // The reader on the state from its start, then back to the start.
    void ApplyWith(bool (*reader)(Stream& stream));
};

class BatteryStateEvent final : public StateBlockEvent {
public:
    static constexpr int kType = 81;
    static constexpr std::uint32_t kStreamBytes = 512;
    using StateBlockEvent::StateBlockEvent;
    explicit BatteryStateEvent(EventSource& source) : StateBlockEvent(source, kStreamBytes) {}
    void Write(Stream& stream) override { WriteBlock(stream, kType); }
    // ArtilleryBattery::ReadStateMessage.
    void Apply() override;
};

class AircraftStateEvent final : public StateBlockEvent {
public:
    static constexpr int kType = 82;
    static constexpr std::uint32_t kStreamBytes = 512;
    using StateBlockEvent::StateBlockEvent;
    explicit AircraftStateEvent(EventSource& source) : StateBlockEvent(source, kStreamBytes) {}
    void Write(Stream& stream) override { WriteBlock(stream, kType); }
    // Aircraft::ReadStateMessage.
    void Apply() override;
};

class FormationStateEvent final : public StateBlockEvent {
public:
    static constexpr int kType = 83;
    static constexpr std::uint32_t kStreamBytes = 1024;
    using StateBlockEvent::StateBlockEvent;
    explicit FormationStateEvent(EventSource& source) : StateBlockEvent(source, kStreamBytes) {}
    void Write(Stream& stream) override { WriteBlock(stream, kType); }
    // FormationNode::ReadState.
    void Apply() override;
};

void RegisterSupportStateEventKinds();
// What PostBatteryStateEvent and PostFormationStateEvent
// (turns/EventPosting.h) log once 81 and 83 are registered: the owner's
// state record as given (nothing while an event applies).
void LogBatteryStateEvent(std::int32_t batteryId, std::uint32_t time, std::unique_ptr<MemoryStream> state);
void LogFormationStateEvent(std::int32_t nodeId, std::uint32_t time, std::unique_ptr<MemoryStream> state);

/*
 * Carries whole state records through the event log: posting wraps a stream in an event, writing
 * copies its bytes out, and applying hands it to the owner class's static reader. The three event
 * kinds differ in type number, stream capacity and reader, and share the rest through
 * StateBlockEvent.
 */
#include "combat/SupportStateEvents.h"

#include <utility>

#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "platform/Stream.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "unit/FormationNode.h"

namespace {

void Rewind(MemoryStream* state) {
    if (state != nullptr) state->Seek(0, 0);
}

// While an event is being applied nothing is posted, and the state is freed on return; otherwise a
// replayed change would log itself again.
template <class Kind>
void PostState(std::int32_t ownerId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    if (!ApplyingEvent()) PostEvent(new Kind(time, ownerId, std::move(state)));
}

}  // namespace

StateBlockEvent::StateBlockEvent(std::uint32_t time, std::int32_t ownerId, std::unique_ptr<MemoryStream> stream)
    : GameEvent(time), ownerId(static_cast<std::int16_t>(ownerId == -1 ? 0 : ownerId)), state(std::move(stream)) {
    // An empty stream replaces a null one, so state is non-null until Release.
    if (state == nullptr) state = std::make_unique<MemoryStream>(0);
    Rewind(state.get());
}

StateBlockEvent::StateBlockEvent(EventSource& source, std::uint32_t capacity) : GameEvent(source) {
    ReadEventField(source, ownerId);
    state = std::make_unique<MemoryStream>(capacity);
    // A source that has already failed is not read further; the event then holds an empty stream.
    if (source.ok && !state->ReadBlock(source.stream, false)) source.ok = false;
    Rewind(state.get());
}

bool StateBlockEvent::Release() {
    state.reset();
    return false;
}

// After Release this writes a length of 0 and no bytes.
void StateBlockEvent::WriteBlock(Stream& stream, std::uint8_t type) {
    stream.WriteU8(type);
    GameEvent::Write(stream);
    stream.WriteI16(ownerId);
    // Every byte of the record, whatever the stream's position.
    const std::uint32_t size = state != nullptr ? state->Size() : 0;
    stream.WriteU32(size);
    if (size > 0) stream.Write(state->Data(), size);
}

// The reader's result is dropped: a refused record is not reported to the caller.
void StateBlockEvent::ApplyWith(bool (*reader)(Stream& stream)) {
    if (state == nullptr) return;
    Rewind(state.get());
    reader(*state);
    Rewind(state.get());
}

void BatteryStateEvent::Apply() { ApplyWith(&ArtilleryBattery::ReadStateMessage); }
void AircraftStateEvent::Apply() { ApplyWith(&Aircraft::ReadStateMessage); }
void FormationStateEvent::Apply() { ApplyWith(&FormationNode::ReadState); }

void RegisterSupportStateEventKinds() {
    RegisterEventKind<BatteryStateEvent>();
    RegisterEventKind<AircraftStateEvent>();
    RegisterEventKind<FormationStateEvent>();
}

void LogBatteryStateEvent(std::int32_t batteryId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    PostState<BatteryStateEvent>(batteryId, time, std::move(state));
}

void LogFormationStateEvent(std::int32_t nodeId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    PostState<FormationStateEvent>(nodeId, time, std::move(state));
}

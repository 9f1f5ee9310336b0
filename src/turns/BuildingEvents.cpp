/*
 * Records building damage as game events and replays it. The Post functions append an event to the
 * log while the battle records; reading constructors rebuild events from a stream, and Apply
 * passes the stored values to the building found by index. A record is read and written in layers:
 * the GameEvent header, the building index, then the kind's own fields, so both directions must
 * keep the same order.
 */
#include "turns/BuildingEvents.h"

#include "battle/Battle.h"
#include "map/Building.h"
#include "platform/Environment.h"
#include "platform/Stream.h"
#include "turns/EventLog.h"

namespace {

// The stamp for posted events; 0 when there is no environment to ask.
std::uint32_t Now() { return gEnvironment != nullptr ? gEnvironment->GameTime() : 0; }

}  // namespace

BuildingEvent::BuildingEvent(EventSource& source) : GameEvent(source) {
    // Each layer tests ok before it reads, so once one has failed the later ones take nothing more
    // from the stream, and the reader disposes of the event.
    if (source.ok && (!source.stream.ReadI16(building) || building < 0)) source.ok = false;
    // The buildings are read before the event list of a saved battle, and a
    // batch arrives in a running battle: an index beyond the list is damage.
    if (source.ok && gBattle != nullptr && gBattle->BuildingByIndex(building) == nullptr) source.ok = false;
}

// Writes no type byte: the derived Write puts its own in front, because the list reader consumes
// that byte to choose the constructor.
void BuildingEvent::Write(Stream& stream) {
    GameEvent::Write(stream);
    stream.WriteI16(building);
}

// Looked up at each call instead of keeping a pointer, so an event read while no battle existed
// can still find its building later.
Building* BuildingEvent::Target() const { return gBattle != nullptr ? gBattle->BuildingByIndex(building) : nullptr; }

BuildingDamageEvent::BuildingDamageEvent(EventSource& source) : BuildingEvent(source) {
    // The rubble state is the highest one accepted: with 4 for rubble, a 4 passes and a 5 refuses
    // the record.
    if (source.ok && (!source.stream.ReadU8(state) || !source.stream.ReadU8(standing) ||
                      state > Building::kRubbleState)) {
        source.ok = false;
    }
}

void BuildingDamageEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    BuildingEvent::Write(stream);
    stream.WriteU8(state);
    stream.WriteU8(standing);
}

void BuildingDamageEvent::Apply() {
    if (Building* b = Target()) b->ApplyDamageStateEvent(state, standing);
}

BuildingWallPartEvent::BuildingWallPartEvent(EventSource& source) : BuildingEvent(source) {
    if (source.ok && (!source.stream.ReadU8(storey) || !source.stream.ReadU8(side) || side > 3)) source.ok = false;
}

void BuildingWallPartEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    BuildingEvent::Write(stream);
    stream.WriteU8(storey);
    stream.WriteU8(side);
}

void BuildingWallPartEvent::Apply() {
    if (Building* b = Target()) b->ApplySideBrokenEvent(storey, side);
}

void PostBuildingDamage(const Building& building, std::int32_t state, std::int32_t standing) {
    // Tested before the allocation, so nothing is created while recording is off. Once posted, the
    // event belongs to the log, which disposes of it.
    if (!Battle::RecordsEvents()) return;
    PostEvent(new BuildingDamageEvent(Now(), static_cast<std::int16_t>(building.index), static_cast<std::uint8_t>(state),
                                      static_cast<std::uint8_t>(standing)));
}

void PostBuildingSideBroken(const Building& building, std::int32_t storey, std::int32_t side) {
    if (!Battle::RecordsEvents()) return;
    PostEvent(new BuildingWallPartEvent(Now(), static_cast<std::int16_t>(building.index),
                                        static_cast<std::uint8_t>(storey), static_cast<std::uint8_t>(side)));
}

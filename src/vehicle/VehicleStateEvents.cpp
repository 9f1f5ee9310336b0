/*
 * Carries a change to a vehicle as an event record: captured, written to a stream, read back and
 * applied. Most posters first ask PostingVehicleEvents, then build an event from the vehicle's
 * present values and hand it to PostEvent; the two Log functions skip that question and take the
 * time from their caller. Write puts the type byte, the VehicleEvent part and then the payload,
 * and the reading constructor must take the payload fields in the same order and widths. Reading
 * shares source.ok, which turns false on a refused record. Apply acts on the live vehicle, mostly
 * by finding it through Target first.
 */
#include "vehicle/VehicleStateEvents.h"

#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

// What a read state record's stream is made with (it grows for more).
constexpr std::uint32_t kBlockCapacity = 1024;

// The wire byte comes back signed: 255 becomes -1, which At turns into null and the status check
// refuses.
std::int8_t ReadIndex(EventSource& source) {
    std::uint8_t b = 0;
    ReadEventField(source, b);
    return static_cast<std::int8_t>(b);
}

// The element of the list the index names, or null.
template <class T>
T* At(std::vector<T>& list, std::int32_t index) {
    // With three elements, indices 0 to 2 pass, while -1 and 3 give null. The pointer goes into
    // the vector itself, so it must not be kept across a change of the list's size.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// Both -1 and 0 go out as 0, the value that the Apply methods test for none. Any other id keeps
// its low 16 bits.
std::uint16_t WireId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }

}  // namespace

// ---- 29 commander ----

VehicleCommandEvent::VehicleCommandEvent(EventSource& source) : VehicleEvent(source) {
    ReadEventField(source, unitId);
    // Clearing an unknown id here also means that writing the event again sends 0, not the id
    // first read.
    if (FindUnitById(unitId) == nullptr) unitId = 0;
}

void VehicleCommandEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteU16(WireId(unitId));
}

void VehicleCommandEvent::Apply() {
    // The event keeps an id and no pointer, so the unit is looked up afresh at each apply. A unit
    // that is no longer found leaves the commander null, as an id of 0 does.
    if (Vehicle* v = Target()) v->commandingUnit = unitId != 0 ? FindUnitById(unitId) : nullptr;
}

// ---- 30 status ----

VehicleStatusEvent::VehicleStatusEvent(EventSource& source) : VehicleEvent(source) {
    status = ReadIndex(source);
    std::uint8_t flag = 0;
    ReadEventField(source, flag);
    knockedOut = flag != 0;
    // Only 0 to 3 are accepted; a byte of 255 was read as -1 and is refused as well.
    if (status < 0 || status > kKnockedOut) source.ok = false;
}

void VehicleStatusEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteI8(static_cast<std::int8_t>(status));
    stream.WriteU8(knockedOut ? 1 : 0);
}

void VehicleStatusEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    // The flag travels beside the status and is not derived from it, so both must be written back.
    v->status = status;
    v->knockedOut = knockedOut;
}

// ---- 33 set on fire ----

VehicleIgniteEvent::VehicleIgniteEvent(EventSource& source) : VehicleEvent(source) { ReadEventField(source, seed); }

void VehicleIgniteEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteI16(seed);
}

void VehicleIgniteEvent::Apply() {
    // The scope object must be named and stand before the call: it then lasts to the end of the
    // function and covers all of SetOnFire.
    const ApplyingEventScope applying;
    if (Vehicle* v = Target()) v->SetOnFire(seed);
}

// ---- 40 discharger ----

VehicleDischargerEvent::VehicleDischargerEvent(EventSource& source) : VehicleEvent(source) {
    // The count is an i16 on the wire but an int32 in the event, so it is read at wire width and
    // then widened.
    std::int16_t left = 0;
    ReadEventField(source, left);
    count = left;
}

void VehicleDischargerEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteI16(static_cast<std::int16_t>(count));
}

void VehicleDischargerEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    // The count is what remains, not what was fired: when two of six charges go, the event carries
    // 4.
    v->TrimSmokeParts(count);
}

// ---- 41 hatch ----

VehicleHatchEvent::VehicleHatchEvent(EventSource& source) : VehicleEvent(source) {
    // The index is not checked here because the reader has no hatch list at hand; Apply checks it
    // against the vehicle it finds.
    hatch = ReadIndex(source);
    ReadFiniteField(source, value.angle);
    ReadEventField(source, value.moveStart);
    value.state = ReadIndex(source);
}

void VehicleHatchEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteU8(static_cast<std::uint8_t>(hatch));
    stream.WriteFloat(value.angle);
    stream.WriteI32(value.moveStart);
    stream.WriteI8(static_cast<std::int8_t>(value.state));
}

void VehicleHatchEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    // Only these three values are copied. An event read from a stream has nothing else of its
    // VehicleHatch filled in, so assigning the whole struct would overwrite the hatch's own mount
    // and hatch point.
    if (VehicleHatch* h = At(v->hatches, hatch)) {
        h->angle = value.angle;
        h->moveStart = value.moveStart;
        h->state = static_cast<std::int8_t>(value.state);
    }
}

// ---- 42 component ----

VehicleComponentEvent::VehicleComponentEvent(EventSource& source) : VehicleEvent(source) {
    component = ReadIndex(source);
    ReadFiniteField(source, damage);
}

void VehicleComponentEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    // The cast sends an index of -1 as 255, and ReadIndex turns it back into -1.
    stream.WriteU8(static_cast<std::uint8_t>(component));
    stream.WriteFloat(damage);
}

void VehicleComponentEvent::Apply() {
    Vehicle* v = Target();
    if (v == nullptr) return;
    // The damage is the component's total and replaces the old value: 0.25 followed by an event of
    // 0.6 leaves 0.6, not 0.85.
    if (VehicleComponent* c = At(v->components, component)) c->damage = damage;
}

// ---- 43 speed factor ----

VehicleSpeedFactorEvent::VehicleSpeedFactorEvent(EventSource& source) : VehicleEvent(source) {
    ReadFiniteField(source, factor);
}

void VehicleSpeedFactorEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteFloat(factor);
}

void VehicleSpeedFactorEvent::Apply() {
    if (Vehicle* v = Target()) v->speedFactor = factor;
}

// ---- 44 inert ----

VehicleInertEvent::VehicleInertEvent(EventSource& source) : VehicleEvent(source) { ReadEventField(source, value); }

// The value survives a round trip: -1 goes out as 65535 and is read back into the int16 as -1.
void VehicleInertEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteU16(static_cast<std::uint16_t>(value));
}

// ---- 45 ready ammunition ----

VehicleAmmoEvent::VehicleAmmoEvent(std::uint32_t time, Vehicle& vehicle, bool includeLoaded)
    : VehicleEvent(time, vehicle.Id()), stock(vehicle.readyAmmo) {
    // The stock already holds a copy of the ready ammunition at this point, which is all that is
    // wanted without the loaded rounds.
    if (!includeLoaded) return;
    AmmoStock loaded;
    vehicle.CollectLoadedAmmo(loaded, false);
    // The loaded rounds join the event's copy, not the vehicle's own stock: 10 ready and 3 loaded
    // give an event of 13 while readyAmmo stays at 10.
    stock.TakeAll(loaded);
}

VehicleAmmoEvent::VehicleAmmoEvent(EventSource& source) : VehicleEvent(source) {
    // The stock is read only if the part before it was read well; otherwise the stream's position
    // could not be relied on.
    if (source.ok && !stock.Read(source.stream)) source.ok = false;
}

void VehicleAmmoEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stock.Write(stream);
}

void VehicleAmmoEvent::Apply() {
    if (Vehicle* v = Target()) v->readyAmmo = stock;
}

// ---- 46 exposure ----

VehicleExposureEvent::VehicleExposureEvent(EventSource& source) : VehicleEvent(source) {
    position = ReadIndex(source);
    std::uint8_t flag = 0;
    ReadEventField(source, flag);
    exposed = flag != 0;
}

void VehicleExposureEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteI8(position);
    stream.WriteU8(exposed ? 1 : 0);
}

void VehicleExposureEvent::Apply() {
    // The index is handed on as read, -1 for a byte of 255, rather than resolved to an element
    // here.
    if (Vehicle* v = Target()) v->ApplyFigureShownEvent(position, exposed);
}

// ---- 47 state record ----

VehicleSnapshotEvent::VehicleSnapshotEvent(std::uint32_t time, std::int32_t vehicleId,
                                           std::unique_ptr<MemoryStream> record)
    : VehicleEvent(time, vehicleId), state(record != nullptr ? std::move(record) : std::make_unique<MemoryStream>()) {
    // The state is never null, since a missing record was replaced by an empty stream; Write and
    // Apply use it without a test. The rewind is needed because a record just written stands at
    // its end.
    state->Seek(0, 0);
}

VehicleSnapshotEvent::VehicleSnapshotEvent(EventSource& source)
    : VehicleEvent(source), state(std::make_unique<MemoryStream>(kBlockCapacity)) {
    if (source.ok && !state->ReadBlock(source.stream, false)) source.ok = false;
    // This runs whether or not the block was read, so a refused event also holds a rewound stream.
    state->CutAndRewind();
}

void VehicleSnapshotEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    // Copying starts at the stream's position, so it must be rewound first. A state of 300 bytes
    // adds 304 to the record: the u32 length and the bytes. The second rewind leaves it ready for
    // the next user.
    state->Seek(0, 0);
    stream.WriteU32(state->Size());
    state->CopyTo(stream, state->Size());
    state->Seek(0, 0);
}

void VehicleSnapshotEvent::Apply() {
    state->Seek(0, 0);
    // Target is not asked here: the record itself names its vehicle, and the registered reader
    // finds it.
    if (CurrentBattleRecords().vehicles.readState != nullptr) CurrentBattleRecords().vehicles.readState(*state, true);
    state->Seek(0, 0);
}

// ---- 88 occupant ----

VehicleOccupantEvent::VehicleOccupantEvent(EventSource& source) : VehicleEvent(source) {
    position = ReadIndex(source);
    ReadEventField(source, soldierId);
    // As with the commander, only the id is kept and Apply looks the soldier up again.
    if (FindSoldierById(soldierId) == nullptr) soldierId = 0;
}

void VehicleOccupantEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    stream.WriteU8(static_cast<std::uint8_t>(position));
    stream.WriteU16(WireId(soldierId));
}

void VehicleOccupantEvent::Apply() {
    if (Vehicle* v = Target()) v->ApplyOccupantEvent(position, soldierId != 0 ? FindSoldierById(soldierId) : nullptr);
}

// ---- 97 reactive armour ----

VehicleEraEvent::VehicleEraEvent(EventSource& source) : VehicleEvent(source) {
    std::uint16_t length = 0;
    ReadEventField(source, length);
    if (!source.ok) return;
    // The length is compared with the bytes left before the key is resized: a record that claims
    // 60000 with 12 left is refused without allocating. A length of 0 is accepted and gives an
    // empty key.
    if (length > source.stream.Remaining()) {
        source.ok = false;
        return;
    }
    key.resize(length);
    if (length > 0 && !source.stream.ReadExact(key.data(), length)) source.ok = false;
}

void VehicleEraEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    VehicleEvent::Write(stream);
    // The length must fit its u16 and match the bytes that follow. A key of 70000 is cut to 65535;
    // a bare cast would announce 4464.
    const std::size_t length = key.size() < 0xffff ? key.size() : 0xffff;
    stream.WriteU16(static_cast<std::uint16_t>(length));
    if (length > 0) stream.Write(key.data(), static_cast<std::uint32_t>(length));
}

void VehicleEraEvent::Apply() {
    if (Vehicle* v = Target()) v->RemoveEraBlock(key);
}

// ---- registration and posting ----

void RegisterVehicleStateEventKinds() {
    // All thirteen classes of this group are listed; a new one needs its own line here besides its
    // Write and Apply.
    RegisterEventKind<VehicleCommandEvent>();
    RegisterEventKind<VehicleStatusEvent>();
    RegisterEventKind<VehicleIgniteEvent>();
    RegisterEventKind<VehicleDischargerEvent>();
    RegisterEventKind<VehicleHatchEvent>();
    RegisterEventKind<VehicleComponentEvent>();
    RegisterEventKind<VehicleSpeedFactorEvent>();
    RegisterEventKind<VehicleInertEvent>();
    RegisterEventKind<VehicleAmmoEvent>();
    RegisterEventKind<VehicleExposureEvent>();
    RegisterEventKind<VehicleSnapshotEvent>();
    RegisterEventKind<VehicleOccupantEvent>();
    RegisterEventKind<VehicleEraEvent>();
}

void LogVehicleAmmoEvent(std::int32_t vehicleId, std::uint32_t time) {
    // The vehicle is needed to copy its stock, hence the lookup; the snapshot event below takes
    // the id as given.
    if (Vehicle* v = FindVehicleById(vehicleId)) PostEvent(new VehicleAmmoEvent(time, *v, false));
}

void LogVehicleSnapshotEvent(std::int32_t vehicleId, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    // The event takes over the stream, so the caller no longer holds it afterwards.
    PostEvent(new VehicleSnapshotEvent(time, vehicleId, std::move(state)));
}

// Call this after commandingUnit has changed, since the event takes the value it finds now. The
// same holds for the other posters that read their value from the vehicle.
void PostVehicleCommandEvent(Vehicle& vehicle) {
    if (!PostingVehicleEvents()) return;
    const std::int32_t unit = vehicle.commandingUnit != nullptr ? vehicle.commandingUnit->Id() : 0;
    PostEvent(new VehicleCommandEvent(GameTimeNow(), vehicle.Id(), unit));
}

void PostVehicleStatusEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) {
        PostEvent(new VehicleStatusEvent(GameTimeNow(), vehicle.Id(), vehicle.status, vehicle.knockedOut));
    }
}

void PostVehicleIgniteEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) PostEvent(new VehicleIgniteEvent(GameTimeNow(), vehicle.Id(), vehicle.fireSeed));
}

void PostVehicleDischargerEvent(Vehicle& vehicle, std::int32_t chargesLeft) {
    // The count comes from the caller and is not read from the vehicle.
    if (PostingVehicleEvents()) PostEvent(new VehicleDischargerEvent(GameTimeNow(), vehicle.Id(), chargesLeft));
}

void PostVehicleHatchEvent(Vehicle& vehicle, std::int32_t hatch) {
    if (!PostingVehicleEvents()) return;
    // An index outside the list posts nothing. The event copies the hatch, so later movement does
    // not alter what was posted.
    if (const VehicleHatch* h = At(vehicle.hatches, hatch)) {
        PostEvent(new VehicleHatchEvent(GameTimeNow(), vehicle.Id(), hatch, *h));
    }
}

void PostVehicleComponentEvent(Vehicle& vehicle, std::int32_t component) {
    if (!PostingVehicleEvents()) return;
    if (const VehicleComponent* c = At(vehicle.components, component)) {
        PostEvent(new VehicleComponentEvent(GameTimeNow(), vehicle.Id(), component, c->damage));
    }
}

void PostVehicleSpeedFactorEvent(Vehicle& vehicle) {
    if (PostingVehicleEvents()) PostEvent(new VehicleSpeedFactorEvent(GameTimeNow(), vehicle.Id(), vehicle.speedFactor));
}

void PostVehicleReadyAmmoEvent(Vehicle& vehicle, bool includeLoaded) {
    if (PostingVehicleEvents()) PostEvent(new VehicleAmmoEvent(GameTimeNow(), vehicle, includeLoaded));
}

void PostVehicleExposureEvent(Vehicle& vehicle, std::int32_t position, bool exposed) {
    if (PostingVehicleEvents()) PostEvent(new VehicleExposureEvent(GameTimeNow(), vehicle.Id(), position, exposed));
}

void PostVehicleOccupantEvent(Vehicle& vehicle, std::int32_t position) {
    if (!PostingVehicleEvents()) return;
    if (const VehiclePosition* p = At(vehicle.positions, position)) {
        // The occupant is read from the position, so a man leaving must be cleared from it first
        // for the event to carry 0.
        const std::int32_t soldier = p->occupant != nullptr ? p->occupant->Id() : 0;
        PostEvent(new VehicleOccupantEvent(GameTimeNow(), vehicle.Id(), position, soldier));
    }
}

void PostVehicleStateRecordEvent(Vehicle& vehicle) {
    if (!PostingVehicleEvents()) return;
    auto state = std::make_unique<MemoryStream>(kBlockCapacity);
    // Writing leaves the stream at its end; the event's constructor rewinds it.
    vehicle.WriteSnapshot(*state);
    PostEvent(new VehicleSnapshotEvent(GameTimeNow(), vehicle.Id(), std::move(state)));
}

void PostVehicleEraEvent(Vehicle& vehicle, const std::string& key) {
    // The event holds its own copy of the key, so the caller's string may change or go afterwards.
    if (PostingVehicleEvents()) PostEvent(new VehicleEraEvent(GameTimeNow(), vehicle.Id(), key));
}

/*
 * Carries changes to a soldier's weapons, held item, ammunition and vehicle as event records. An
 * event is built from live values or from an EventSource; Write puts out the kind byte, the base
 * soldier part and then its own fields, and the reading constructor takes the fields after the
 * kind byte in that same order, so the two must change together. Apply finds the soldier first and
 * does nothing without one. The Log functions build events and post them, and the registration at
 * the end has to cover each kind.
 */
#include "soldier/SoldierItemEvents.h"

#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// Ids above 32767 turn negative here, 40000 becoming -25536; the cast back to 16 bits in WireId
// restores 40000.
std::int16_t ReadId(EventSource& source) {
    std::uint16_t id = 0;
    ReadEventField(source, id);
    return static_cast<std::int16_t>(id);
}

// Both -1 and 0 mean none and are written as 0. Only the low 16 bits are kept, so ids must fit in
// them.
std::uint16_t WireId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }

// A weapon on a mount belongs to the mount, not to who carries it.
bool Bound(const Weapon* weapon) { return weapon->GetMount() != nullptr; }

}  // namespace

// Releasing comes first, while the slots still show the old weapons. Going from A, B, none to B,
// C, none releases A, moves B to the first slot without a release, and gives C its holder.
void ExchangeWeaponSlots(Soldier& soldier, Weapon* const (&next)[3]) {
    for (Weapon* held : soldier.weapons) {
        if (held == nullptr || held == next[0] || held == next[1] || held == next[2] || Bound(held)) continue;
        held->ClearHolder();
    }
    for (int i = 0; i < 3; ++i) {
        soldier.weapons[i] = next[i];
        if (next[i] != nullptr && !Bound(next[i])) next[i]->SetHolder(&soldier);
    }
}

void PickUpWeapon(Soldier& soldier, Weapon& weapon) {
    // The slot is taken by reference, so the assignment fills the soldier's own array.
    for (Weapon*& slot : soldier.weapons) {
        if (slot != nullptr) continue;
        slot = &weapon;
        weapon.SetHolder(&soldier);
        return;
    }
}

// ---- 20 pick-up ----

SoldierPickUpEvent::SoldierPickUpEvent(EventSource& source) : SoldierEvent(source), weapon(ReadId(source)) {}

void SoldierPickUpEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteU16(WireId(weapon));
}

void SoldierPickUpEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    // Guarantees that PickUpWeapon finds room and uses this slot. It happens even when the id
    // finds no weapon.
    s->weapons[0] = nullptr;
    if (Weapon* found = FindWeaponById(weapon)) PickUpWeapon(*s, *found);
}

// ---- 21 held item ----

SoldierHeldItemEvent::SoldierHeldItemEvent(EventSource& source) : SoldierEvent(source), item(ReadId(source)) {}

void SoldierHeldItemEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteU16(WireId(item));
}

void SoldierHeldItemEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    s->heldItem = item != 0 ? FindExplosiveItemById(item) : nullptr;
}

// ---- 25 carrier ----

SoldierCarrierEvent::SoldierCarrierEvent(EventSource& source) : SoldierEvent(source) {
    const std::int16_t id = ReadId(source);
    // A failed read leaves the vehicle null. The pointer found here is the one Apply uses later,
    // with no second lookup.
    if (source.ok) vehicle = FindVehicleById(id);
}

void SoldierCarrierEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stream.WriteU16(vehicle != nullptr ? WireId(vehicle->Id()) : 0);
}

void SoldierCarrierEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    s->vehicle = vehicle;
    s->carrier = vehicle;
}

// ---- 86 weapons ----

SoldierWeaponsEvent::SoldierWeaponsEvent(std::uint32_t time, std::int32_t soldierId, const std::int32_t (&weaponIds)[3])
    : SoldierEvent(time, soldierId) {
    // Empty slots given as -1 become 0 here, because Write puts the ids out unchanged and Apply
    // takes 0 as empty.
    for (int i = 0; i < 3; ++i) weapons[i] = static_cast<std::int16_t>(WireId(weaponIds[i]));
}

SoldierWeaponsEvent::SoldierWeaponsEvent(EventSource& source) : SoldierEvent(source) {
    for (std::int16_t& id : weapons) id = ReadId(source);
}

void SoldierWeaponsEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    for (std::int16_t id : weapons) stream.WriteU16(static_cast<std::uint16_t>(id));
}

void SoldierWeaponsEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    Weapon* next[3];
    // All three are looked up before anything is changed, so the duplicate test can still refuse
    // the whole record.
    for (int i = 0; i < 3; ++i) next[i] = weapons[i] != 0 ? FindWeaponById(weapons[i]) : nullptr;
    // One weapon in two of his slots would be held twice: the record changes
    // nothing.
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            // Empty slots are exempt: two nulls are equal but are no duplicate.
            if (next[i] != nullptr && next[i] == next[j]) return;
        }
    }
    ExchangeWeaponSlots(*s, next);
    // His animation set follows the new weapons.
    s->motionCommandRebuild = true;
}

// ---- 84 ammunition ----

SoldierAmmoEvent::SoldierAmmoEvent(EventSource& source) : SoldierEvent(source) {
    // The stock follows the soldier's id, so it is read only if that part succeeded; clearing ok
    // is how a constructor reports failure.
    if (source.ok && !stock.Read(source.stream)) source.ok = false;
}

void SoldierAmmoEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    SoldierEvent::Write(stream);
    stock.Write(stream);
}

void SoldierAmmoEvent::Apply() {
    Soldier* s = Target();
    if (s == nullptr) return;
    // An existing stock is overwritten in place, so whoever shares it sees the new rounds too.
    if (s->ammoStock == nullptr) s->ammoStock = std::make_shared<AmmoStock>();
    *s->ammoStock = stock;
}

// ---- posting ----

void LogSoldierWeaponsEvent(std::int32_t soldierId, std::uint32_t time, const std::int32_t (&weaponIds)[3]) {
    PostEvent(new SoldierWeaponsEvent(time, soldierId, weaponIds));
}

void LogSoldierHeldItemEvent(std::int32_t soldierId, std::uint32_t time) {
    if (Soldier* s = FindSoldierById(soldierId)) {
        PostEvent(new SoldierHeldItemEvent(time, soldierId, s->heldItem != nullptr ? s->heldItem->Id() : 0));
    }
}

void LogSoldierAmmoEvent(std::int32_t soldierId, std::uint32_t time) {
    Soldier* s = FindSoldierById(soldierId);
    if (s == nullptr) return;
    // A soldier without a stock posts an empty one, which clears the rounds where it is applied.
    PostEvent(new SoldierAmmoEvent(time, soldierId, s->ammoStock != nullptr ? *s->ammoStock : AmmoStock()));
}

bool RegisterSoldierItemEventKinds() {
    bool all = RegisterEventKind<SoldierPickUpEvent>();
    // The call stands before "&& all" so that one failure does not keep the remaining kinds from
    // being registered.
    all = RegisterEventKind<SoldierHeldItemEvent>() && all;
    all = RegisterEventKind<SoldierAmmoEvent>() && all;
    all = RegisterEventKind<SoldierCarrierEvent>() && all;
    all = RegisterEventKind<SoldierWeaponsEvent>() && all;
    return all;
}

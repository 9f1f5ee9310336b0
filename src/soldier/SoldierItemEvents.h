#pragma once
// The soldier events whose records name weapons or vehicles (classes of
// this folder), after the soldier's id (soldier/SoldierEvents.h):
//   20 pick-up: u16 weapon id (nothing in this build posts it; it is still
//      read, written and applied);
//   21 held item: u16 explosive item id (0 none), looked up when applied;
//   25 carrier: u16 vehicle id (0 on foot), resolved when the record is read;
//   86 weapons: three u16 weapon ids, his first, second and third slot (0
//      empty), posted one millisecond before the game time unless that time
//      is a whole minute;
//   84 ammunition: his unloaded rounds as the stock's record writes them
//      (vehicle/AmmoStock.h: u16 count, then {u16 stored ammunition id, u16
//      rounds} pairs); a stored id without a row refuses the record.
//
// Records come from saved battles, turn files and the network peer: an id
// that finds no weapon or vehicle reads as none, and a record naming no
// soldier does nothing.
#include <cstdint>

#include "soldier/SoldierEvents.h"
#include "vehicle/AmmoStock.h"

class Soldier;
class Vehicle;
class Weapon;

class SoldierPickUpEvent final : public SoldierEvent {
public:
    static constexpr int kType = 20;
    SoldierPickUpEvent(std::uint32_t time, std::int32_t soldierId, std::int32_t weaponId)
        : SoldierEvent(time, soldierId), weapon(static_cast<std::int16_t>(weaponId)) {}
    explicit SoldierPickUpEvent(EventSource& source);
    void Write(Stream& stream) override;
    // His first slot is emptied, then he picks up the weapon (when the id
    // finds one).
    void Apply() override;

    std::int16_t weapon = 0;
};

class SoldierHeldItemEvent final : public SoldierEvent {
public:
    static constexpr int kType = 21;
    SoldierHeldItemEvent(std::uint32_t time, std::int32_t soldierId, std::int32_t itemId)
        : SoldierEvent(time, soldierId), item(static_cast<std::int16_t>(itemId == -1 ? 0 : itemId)) {}
    explicit SoldierHeldItemEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The explosive item of the id is in his hand (none when it finds none).
    void Apply() override;

    std::int16_t item = 0;
};

class SoldierCarrierEvent final : public SoldierEvent {
public:
    static constexpr int kType = 25;
    SoldierCarrierEvent(std::uint32_t time, std::int32_t soldierId, Vehicle* vehicle)
        : SoldierEvent(time, soldierId), vehicle(vehicle) {}
    explicit SoldierCarrierEvent(EventSource& source);
    void Write(Stream& stream) override;
    // He rides the vehicle (his carrier is its world object), or goes on
    // foot.
    void Apply() override;

    Vehicle* vehicle = nullptr;
};

class SoldierWeaponsEvent final : public SoldierEvent {
public:
    static constexpr int kType = 86;
    SoldierWeaponsEvent(std::uint32_t time, std::int32_t soldierId, const std::int32_t (&weaponIds)[3]);
    explicit SoldierWeaponsEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The weapons of his slots that are none of the new three (and not on a
    // mount) lose him as holder; the slots take the new weapons in order,
    // each of which (not on a mount) has him as holder.
    void Apply() override;

    std::int16_t weapons[3] = {0, 0, 0};
};

class SoldierAmmoEvent final : public SoldierEvent {
public:
    static constexpr int kType = 84;
    SoldierAmmoEvent(std::uint32_t time, std::int32_t soldierId, const AmmoStock& stock)
        : SoldierEvent(time, soldierId), stock(stock) {}
    explicit SoldierAmmoEvent(EventSource& source);
    void Write(Stream& stream) override;
    // His stock becomes a copy of the event's.
    void Apply() override;

    AmmoStock stock;
};

// His slots take the weapons in order: those he held that are none of them
// lose him as holder, the new ones have him (weapons on a mount keep the
// mount's), so that repeating his slots changes nothing. Kind 86's apply,
// and a soldier's state record when it puts his slots back.
void ExchangeWeaponSlots(Soldier& soldier, Weapon* const (&next)[3]);

// Puts the weapon into his first free slot and makes him its holder (no
// free slot: nothing).
void PickUpWeapon(Soldier& soldier, Weapon& weapon);

bool RegisterSoldierItemEventKinds();

// What the posting functions of turns/EventPosting.h log for 21, 84 and 86
// once they are registered, at the time given: his held item and unloaded
// rounds as the soldier the id names has them now (none: no event), his
// slots' weapon ids as given.
void LogSoldierHeldItemEvent(std::int32_t soldierId, std::uint32_t time);
void LogSoldierAmmoEvent(std::int32_t soldierId, std::uint32_t time);
void LogSoldierWeaponsEvent(std::int32_t soldierId, std::uint32_t time, const std::int32_t (&weaponIds)[3]);

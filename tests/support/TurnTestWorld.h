#pragma once
// A small battle world for the tests of the turn machinery: soldiers, teams,
// squads, vehicles, weapon mounts and IEDs derived from the real classes,
// each with one value of state, and record hooks that write and read that
// state as the kinds' state records (u16 id, a kind marker byte, the i32
// value, the active or armed byte). The hooks are what the snapshot, the
// side state and the state events carry until each kind has its own record.
//
// A state reader finds its object by the id and reads the whole record
// before it changes anything; it refuses a record cut short, an id of no
// object and a marker of another kind. Reading a record puts the object back
// into its active (or armed) list when the record says so, as the owners'
// readers undo a deactivation or a spent IED.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/Ied.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace turn_test {

// What the doubles were asked, in order ("clear marks 3", "loads 3").
inline std::vector<std::string> gWorldCalls;

// A soldier whose changes the tests script and log: his own fatigue upkeep
// and walking step (which no event follows) stay still.
struct StateSoldier : Soldier {
    void UpdateFatigue() override {}
    void WalkStep() override {}
    std::int32_t value = 0;
};
// A team without soldiers that stays in play: the step leaves it active.
struct StateTeam : Team {
    bool DissolveIfEmpty() override { return false; }
    std::int32_t value = 0;
};
struct StateSquad : Squad {
    std::int32_t value = 0;
};
struct StateVehicle : Vehicle {
    void RecordWeaponLoads() override { gWorldCalls.push_back("loads " + std::to_string(Id())); }
    void ClearChangeMarks() override { gWorldCalls.push_back("clear marks " + std::to_string(Id())); }
    std::int32_t value = 0;
};
struct StateMount : WeaponMount {
    using WeaponMount::WeaponMount;
    std::int32_t value = 0;
};
struct StateIed : Ied {
    StateIed() : Ied(true) {}
    std::int32_t value = 0;
};

// The marker bytes of the kinds.
enum Marker : std::uint8_t { kSoldier = 'S', kTeam = 'T', kSquad = 'Q', kVehicle = 'V', kMount = 'M', kIed = 'I' };
inline constexpr std::uint32_t kRecordBytes = 8;

inline void WriteRecord(Stream& stream, std::int32_t id, Marker marker, std::int32_t value, bool active) {
    stream.WriteU16(static_cast<std::uint16_t>(id));
    stream.WriteU8(marker);
    stream.WriteI32(value);
    stream.WriteU8(active ? 1 : 0);
}

struct ReadRecordFields {
    std::int16_t id = 0;
    std::int32_t value = 0;
    bool active = false;
};
inline bool ReadRecord(Stream& stream, Marker marker, ReadRecordFields& out) {
    std::uint8_t stored = 0;
    std::uint8_t active = 0;
    if (!stream.ReadI16(out.id) || !stream.ReadU8(stored) || !stream.ReadI32(out.value) || !stream.ReadU8(active)) {
        return false;
    }
    out.active = active != 0;
    return stored == marker;
}

// The state record of one kind: Id names the object in the record, Find
// looks it up again, Active tells and Activate sets its active (or armed)
// state.
template <class Kind, class Double, Marker M, std::int32_t (*Id)(Kind&), bool (*Active)(Kind&),
          Kind* (*Find)(std::int32_t), void (*Activate)(Double&, bool)>
struct StateRecordOf {
    static void Write(Stream& stream, Kind& object) {
        WriteRecord(stream, Id(object), M, static_cast<Double&>(object).value, Active(object));
    }
    static bool Read(Stream& stream, bool apply) {
        ReadRecordFields r;
        if (!ReadRecord(stream, M, r)) return false;
        auto* object = dynamic_cast<Double*>(Find(r.id));
        if (object == nullptr) return false;
        if (!apply) return true;
        object->value = r.value;
        Activate(*object, r.active);
        return true;
    }
    static void Install(ObjectRecords<Kind>& hooks) {
        hooks.writeState = &Write;
        hooks.readState = &Read;
        hooks.minRecordBytes = kRecordBytes;
    }
};

template <class T>
std::int32_t OwnId(T& object) {
    return object.Id();
}
template <class T>
bool IsActive(T& object) {
    return object.active;
}
template <class T>
void SetActiveTo(T& object, bool active) {
    object.SetActive(active);
}
template <class T>
std::int32_t SideOf(T& object) {
    if constexpr (std::is_base_of_v<ForceElement, T>) {
        return object.identity.side;
    } else {
        return object.side;
    }
}
inline Soldier* FindSoldier(std::int32_t id) { return FindSoldierById(id); }
inline Team* FindTeam(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsTeam() : nullptr;
}
inline Squad* FindSquad(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsSquad() : nullptr;
}
inline Vehicle* FindVehicle(std::int32_t id) { return FindVehicleById(id); }
inline Ied* FindIed(std::int32_t id) { return FindIedById(id); }
// A mount is found by its weapon's id, among the battle's mounts.
inline WeaponMount* FindMount(std::int32_t id) {
    for (const BattleList<WeaponMount>* list : {&gBattle->lists.activeMounts, &gBattle->lists.inactiveMounts}) {
        for (WeaponMount* mount : *list) {
            if (mount->GetWeapon().Id() == id) return mount;
        }
    }
    return nullptr;
}
inline std::int32_t MountId(WeaponMount& mount) { return mount.GetWeapon().Id(); }
inline bool MountActive(WeaponMount& mount) { return gBattle->lists.activeMounts.Contains(&mount); }
inline bool IedArmed(Ied& ied) { return gBattle->lists.armedIeds.Contains(&ied); }
inline void SetIedArmedTo(StateIed& ied, bool armed) { ied.SetArmed(armed); }
inline bool Always(Vehicle&) { return true; }
inline void Keep(StateVehicle&, bool) {}

// Puts the doubles of the six kinds into the record doubles' table (the
// others stay as they are) and the table in use.
inline void InstallStateHooks() {
    BattleRecords& h = gRecordDoubles;
    UseBattleRecordDoubles(&h);
    StateRecordOf<Soldier, StateSoldier, kSoldier, &OwnId<Soldier>, &IsActive<Soldier>, &FindSoldier,
                  &SetActiveTo<StateSoldier>>::Install(h.soldiers);
    StateRecordOf<Team, StateTeam, kTeam, &OwnId<Team>, &IsActive<Team>, &FindTeam, &SetActiveTo<StateTeam>>::Install(
        h.teams);
    StateRecordOf<Squad, StateSquad, kSquad, &OwnId<Squad>, &IsActive<Squad>, &FindSquad,
                  &SetActiveTo<StateSquad>>::Install(h.squads);
    using VehicleRecord = StateRecordOf<Vehicle, StateVehicle, kVehicle, &OwnId<Vehicle>, &Always, &FindVehicle, &Keep>;
    VehicleRecord::Install(h.vehicles);
    h.vehicles.writeState = [](Stream& stream, Vehicle& vehicle) {
        gWorldCalls.push_back("write vehicle " + std::to_string(vehicle.Id()));
        VehicleRecord::Write(stream, vehicle);
    };
    StateRecordOf<WeaponMount, StateMount, kMount, &MountId, &MountActive, &FindMount,
                  &SetActiveTo<StateMount>>::Install(h.mounts);
    StateRecordOf<Ied, StateIed, kIed, &OwnId<Ied>, &IedArmed, &FindIed, &SetIedArmedTo>::Install(h.ieds);
    h.soldiers.side = &SideOf<Soldier>;
    h.teams.side = &SideOf<Team>;
    h.squads.side = &SideOf<Squad>;
    h.vehicles.side = &SideOf<Vehicle>;
}

// One object or two of each kind in the battle, with values from 11 on: two
// active soldiers and a removed one, a squad, a team, two vehicles, an
// active and an inactive mount (on two weapons, which the battle's item list
// owns) and an armed IED. The mounts go with the world, which must go before
// the battle.
struct SnapshotWorld {
    explicit SnapshotWorld(Battle& battle) {
        for (int i = 0; i < 3; ++i) soldiers[i] = Active(new StateSoldier, 11 + i);
        soldiers[2]->SetActive(false);
        squad = Active(new StateSquad, 21);
        team = Active(new StateTeam, 22);
        for (int i = 0; i < 2; ++i) {
            vehicles[i] = new StateVehicle;
            vehicles[i]->value = 31 + i;
            battle.AddVehicle(vehicles[i]);
        }
        for (Weapon*& gun : guns) gun = new Weapon;
        mounts[0] = std::make_unique<StateMount>(*guns[0]);
        mounts[0]->value = 41;
        mounts[0]->SetActive(true);
        mounts[1] = std::make_unique<StateMount>(*guns[1]);
        mounts[1]->value = 42;
        mounts[1]->SetActive(false);
        ied = new StateIed;
        ied->value = 51;
    }
    template <class T>
    static T* Active(T* object, std::int32_t value) {
        object->value = value;
        object->SetActive(true);
        return object;
    }

    Weapon* guns[2] = {};
    std::unique_ptr<StateMount> mounts[2];
    StateSoldier* soldiers[3] = {};
    StateSquad* squad = nullptr;
    StateTeam* team = nullptr;
    StateVehicle* vehicles[2] = {};
    StateIed* ied = nullptr;
};

}  // namespace turn_test

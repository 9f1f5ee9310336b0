// Each kind's entry of the battle's records, naming the class's own readers
// and writers, and the smallest record each list may hold.
#include "turns/BattleRecords.h"

#include "battle/BattleHost.h"
#include "battle/BattleList.h"
#include "battle/IdRegistry.h"
#include "battle/SupportAsset.h"
#include "battle/UnitIdentity.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/EffectPuff.h"
#include "combat/ExplosiveCharge.h"
#include "combat/FlavorObject.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/ParticleEffects.h"
#include "combat/Projectile.h"
#include "combat/RubblePile.h"
#include "map/Building.h"
#include "model/WorldObject.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Item.h"
#include "vehicle/ItemRecords.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// The fewest bytes of a world-object state: time, radius, position and the
// flag byte (the orientation takes more).
constexpr std::uint32_t kLeastStateBytes = 4 + 4 + 12 + 1;
// The effect records of the start-of-turn snapshot are the program's own
// format's.
constexpr std::int32_t kSnapshotVersion = 52;

// The fewest bytes of a support asset's state record: id, spotter id,
// pending flag, a request with a target of no object (6 + 4 + 2), the bit
// group, the point and a target of no object (2). Its saved record is longer.
constexpr std::uint32_t kLeastSupportStateBytes = 2 + 4 + 1 + 12 + 1 + 12 + 2;

// The battle's support lists hold both classes; each entry writes the class
// of its own list.
template <class Asset>
void SetSupportRecords(ObjectRecords<SupportAsset>& h, std::uint32_t leastClassStateBytes) {
    h.write = [](Stream& stream, SupportAsset& asset) { asset.Write(stream); };
    h.readInVersion = [](Stream& stream, std::int32_t fileVersion) -> SupportAsset* {
        return Asset::ReadSaved(stream, fileVersion);
    };
    h.resolveIds = [](SupportAsset& asset) { asset.ResolveIds(); };
    h.destroy = &DestroyListed<SupportAsset>;
    h.side = [](SupportAsset& asset) { return asset.identity.side; };
    h.writeState = [](Stream& stream, SupportAsset& asset) { asset.WriteStateMessage(stream); };
    h.readState = &Asset::ReadListedState;
    h.recordSide = [](Stream& stream) -> std::int32_t {
        std::int16_t id = 0;
        if (!stream.ReadI16(id)) return -1;
        stream.Seek(-2, 1);
        const SupportAsset* asset = FindSupportAssetById(id);
        return asset != nullptr ? asset->identity.side : -1;
    };
    h.minRecordBytes = kLeastSupportStateBytes + leastClassStateBytes;
}

// A team's unit part's fewest bytes: the order-taking part (9), the identity
// (3), the name flag, the bit group, four ids and the pause (14), an empty
// fire order and command links, and the waypoint count.
constexpr std::uint32_t kTeamUnitPartBytes = 9 + 3 + 1 + 14 + 1 + 1 + 4;
// A team's state record's fewest: the id, the active byte, morale, node, fire
// order, command links and pause, the squad id, the members' count and two
// contact records of two empty lists.
constexpr std::uint32_t kTeamStateBytes = 2 + 1 + 1 + 2 + 1 + 1 + 4 + 2 + 1 + 4 + 4;

// The soldier the state record at the stream's position names (the stream
// is left where it was), or null.
Soldier* NamedSoldier(Stream& stream) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return nullptr;
    stream.Seek(-2, 1);
    return FindSoldierById(id);
}

// The fewest bytes of a state snapshot: id, active byte, posture, wound,
// team, heading, position, vehicle and casualty time, then the network
// play tail (action byte, fatigue, weapon, empty ammunition and grenades),
// the shorter of the two.
constexpr std::uint32_t kLeastSnapshotBytes = 2 + 1 + 1 + 1 + 2 + 4 + 12 + 2 + 4 + (1 + 4 + 2 + 2 + 2);

// The file's version and the play mode a snapshot is read in.
std::int32_t FileVersionNow() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->FileVersion() : 52;
}
std::int32_t PlayModeNow() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->PlayMode() : 0;
}

// The map's buildings: the reader appends each, and the battle takes it at
// its index.
void SetBuildingRecords(BattleRecords& r) {
    r.buildings.write = [](Stream& stream, Building& building) { building.Write(stream); };
    r.buildings.read = [](Stream& stream) { return Building::ReadFromStream(stream).release(); };
    r.buildings.readerAppends = true;
}

// The props, rubble piles, IEDs, minefields, batteries, aircraft, rounds and
// charges in flight and the smoke and dust effects.
void SetCombatRecords(BattleRecords& r) {
    r.props.write = [](Stream& stream, FlavorObject& prop) { prop.WriteState(stream); };
    r.props.readInVersion = &FlavorObject::ReadSaved;
    r.props.readerAppends = true;
    r.props.destroy = &DestroyListed<FlavorObject>;
    r.props.minRecordBytes = kLeastStateBytes + 2 + 1 + 1 + 1;
    r.rubble.write = [](Stream& stream, RubblePile& pile) { pile.WriteState(stream); };
    r.rubble.read = &RubblePile::ReadSaved;
    r.rubble.readerAppends = true;
    r.rubble.destroy = &DestroyListed<RubblePile>;
    r.rubble.minRecordBytes = 2 + kLeastStateBytes;
    // Armed and spent IEDs are read alike; the reader files each into the
    // list it is read from.
    r.ieds.write = [](Stream& stream, Ied& ied) { ied.Write(stream); };
    r.ieds.readInVersion = &Ied::ReadSaved;
    r.ieds.resolveIds = [](Ied& ied) { ied.ResolveIds(); };
    r.ieds.readerAppends = true;
    r.ieds.destroy = &DestroyListed<Ied>;
    r.ieds.side = [](Ied& ied) { return ied.identity.side; };
    r.ieds.writeState = [](Stream& stream, Ied& ied) { ied.WriteStateMessage(stream); };
    r.ieds.readState = &Ied::ReadStateMessage;
    // The smaller of the two forms: the state message outside network play
    // is the id alone.
    r.ieds.minRecordBytes = 2;
    r.minefields.write = [](Stream& stream, Minefield& field) { field.Write(stream); };
    r.minefields.readInVersion = &Minefield::ReadSaved;
    r.minefields.readerAppends = true;
    r.minefields.destroy = &DestroyListed<Minefield>;
    r.minefields.side = [](Minefield& field) { return field.identity.side; };
    r.minefields.writeState = [](Stream& stream, Minefield& field) { field.WriteStateMessage(stream); };
    r.minefields.readState = &Minefield::ReadStateMessage;
    // The state message's id and bit group (the saved record is longer).
    r.minefields.minRecordBytes = 3;
    // The class parts: a battery's three bytes, rounds, heat and an empty
    // stock; an aircraft's five counts.
    SetSupportRecords<ArtilleryBattery>(r.batteries, 3 + 2 + 4 + 2);
    SetSupportRecords<Aircraft>(r.aircraft, 5 * 2);
    // Rounds and charges in flight, each read into a slot of its pool.
    r.projectiles.write = [](Stream& stream, Projectile& round) { round.Write(stream); };
    r.projectiles.readInSlot = &Projectile::ReadInSlot;
    r.projectiles.resolveIds = [](Projectile& round) { round.ResolveIds(); };
    r.projectiles.minRecordBytes = Projectile::kLeastRecordBytes;
    r.charges.write = [](Stream& stream, ExplosiveCharge& charge) { charge.Write(stream); };
    r.charges.readInSlot = &ExplosiveCharge::ReadInSlot;
    r.charges.resolveIds = [](ExplosiveCharge& charge) { charge.ResolveIds(); };
    r.charges.minRecordBytes = ExplosiveCharge::kLeastRecordBytes;
    // The smoke and dust list holds only effect puffs (they file themselves
    // there); the same records serve the battle section and the snapshot.
    r.smokeEffects.write = [](Stream& stream, PuffSprite& puff) { static_cast<EffectPuff&>(puff).WriteRecord(stream); };
    r.smokeEffects.read = [](Stream& stream) -> PuffSprite* { return ReadEffectPuff(stream, kSnapshotVersion); };
    r.smokeEffects.readInVersion = [](Stream& stream, std::int32_t fileVersion) -> PuffSprite* {
        return ReadEffectPuff(stream, fileVersion);
    };
    r.smokeEffects.readerAppends = true;
    r.smokeEffects.destroy = &DeleteParticleEffect;
    r.smokeEffects.minRecordBytes = EffectPuff::kLeastRecordBytes;
}

// The formation nodes and squads.
void SetUnitRecords(BattleRecords& r) {
    // The node files itself into the battle's list.
    r.formationNodes.write = [](Stream& stream, FormationNode& node) { node.Write(stream); };
    r.formationNodes.readInVersion = &FormationNode::ReadSaved;
    r.formationNodes.resolveIds = [](FormationNode& node) { node.ResolveIds(); };
    r.formationNodes.writeState = [](Stream& stream, FormationNode& node) { node.WriteState(stream); };
    // The side state names existing nodes only.
    r.formationNodes.readState = [](Stream& stream, bool apply) {
        std::int16_t id = 0;
        if (!stream.ReadI16(id) || ResolveFormationNodeRef(id) == nullptr) return false;
        stream.Seek(-2, 1);
        return FormationNode::ReadState(stream, apply);
    };
    r.formationNodes.side = [](FormationNode& node) { return node.identity.side; };
    r.formationNodes.recordSide = [](Stream& stream) -> std::int32_t {
        std::int16_t id = 0;
        if (!stream.ReadI16(id)) return -1;
        stream.Seek(-2, 1);
        const FormationNode* node = ResolveFormationNodeRef(id);
        return node != nullptr ? node->identity.side : -1;
    };
    // Identity, name flag, id, type, number, remote, headcount, parent,
    // headquarters and three empty id lists.
    r.formationNodes.minRecordBytes = UnitIdentity::kStoredBytes + 1 + 2 + 2 + 1 + 1 + 2 + 4 + 4 + 3 * 2;

    r.squads.write = [](Stream& stream, Squad& squad) { squad.Write(stream); };
    // The squad files itself into the battle's lists.
    r.squads.readInVersion = &Squad::ReadSaved;
    r.squads.resolveIds = [](Squad& squad) { squad.ResolveIds(); };
    r.squads.writeState = [](Stream& stream, Squad& squad) { squad.WriteState(stream); };
    r.squads.readState = &Squad::ReadState;
    r.squads.side = [](Squad& squad) { return squad.identity.side; };
    r.squads.recordSide = [](Stream& stream) { return Unit::StateRecordSide(stream, true); };
    r.squads.fromOrderTaker = [](OrderTaker* taker) -> Squad* {
        auto* unit = dynamic_cast<Unit*>(taker);
        return unit != nullptr ? unit->AsSquad() : nullptr;
    };
    // The smaller of the state record (the id, the unit state's 10 bytes and
    // the team count) and the saved record.
    r.squads.minRecordBytes = 2 + 10 + 1;
}

void SetTeamRecords(BattleRecords& r) {
    r.teams.write = [](Stream& stream, Team& team) { team.Write(stream); };
    // The team files itself into the battle's lists.
    r.teams.readInVersion = &Team::ReadSaved;
    r.teams.resolveIds = [](Team& team) { team.ResolveTeamIds(); };
    r.teams.writeState = [](Stream& stream, Team& team) { team.WriteState(stream); };
    r.teams.readState = &Team::ReadState;
    r.teams.side = [](Team& team) { return team.identity.side; };
    r.teams.recordSide = [](Stream& stream) { return Unit::StateRecordSide(stream, false); };
    r.teams.fromOrderTaker = [](OrderTaker* taker) -> Team* {
        auto* unit = dynamic_cast<Unit*>(taker);
        return unit != nullptr ? unit->AsTeam() : nullptr;
    };
    // One size serves the saved and the state lists: the smaller.
    r.teams.minRecordBytes = kTeamStateBytes < kTeamUnitPartBytes ? kTeamStateBytes : kTeamUnitPartBytes;
}

void SetSoldierRecords(BattleRecords& r) {
    // The reader files each soldier into the list his active flag names.
    r.soldiers.write = [](Stream& stream, Soldier& soldier) { soldier.Write(stream); };
    r.soldiers.readInVersion = &Soldier::ReadFromStream;
    r.soldiers.resolveIds = [](Soldier& soldier) { soldier.ResolveIds(); };
    r.soldiers.afterLoad = [](Soldier& soldier) { soldier.RestoreAfterLoad(); };
    r.soldiers.fromOrderTaker = [](OrderTaker* taker) { return dynamic_cast<Soldier*>(taker); };
    r.soldiers.side = [](Soldier& soldier) { return soldier.side; };
    r.soldiers.writeState = [](Stream& stream, Soldier& soldier) { soldier.WriteSnapshot(stream); };
    // The side state and the turn's snapshot name existing soldiers only.
    r.soldiers.readState = [](Stream& stream, bool apply) {
        if (NamedSoldier(stream) == nullptr) return false;
        return Soldier::ReadSnapshotMessage(stream, Soldier::kRecordVersion, apply);
    };
    r.soldiers.recordSide = [](Stream& stream) -> std::int32_t {
        const Soldier* soldier = NamedSoldier(stream);
        return soldier != nullptr ? soldier->side : -1;
    };
    r.soldiers.minRecordBytes = kLeastSnapshotBytes;
}

// The vehicles, and the weapon mounts' state records.
void SetVehicleRecords(BattleRecords& r) {
    ObjectRecords<Vehicle>& h = r.vehicles;
    // The vehicle files itself into the battle's list.
    h.write = [](Stream& stream, Vehicle& vehicle) { vehicle.Write(stream); };
    h.readInVersion = &Vehicle::ReadSaved;
    h.resolveIds = [](Vehicle& vehicle) { vehicle.ResolveIds(); };
    h.writeState = [](Stream& stream, Vehicle& vehicle) { vehicle.WriteSnapshot(stream); };
    h.readState = [](Stream& stream, bool apply) {
        return Vehicle::ReadSnapshotMessage(stream, apply, FileVersionNow(), PlayModeNow());
    };
    h.side = [](Vehicle& vehicle) { return vehicle.identity.side; };
    h.recordSide = [](Stream& stream) -> std::int32_t {
        std::uint16_t id = 0;
        if (!stream.ReadU16(id)) return -1;
        stream.Seek(-2, 1);
        const Vehicle* vehicle = FindVehicleById(id);
        return vehicle != nullptr ? vehicle->identity.side : -1;
    };
    // The saved record's fixed part: job byte, combatant bits and value,
    // identity, name flag, world
    // state, ids, seeds, bits, the fixed fields, four counts, the lists'
    // counts, three empty stocks, charges, flag, time and the reserve; the
    // snapshot's: id, bits, unit, speeds, position, orientation, three
    // counts, two empty stocks and a cargo count, a byte, a position count.
    constexpr std::uint32_t kSavedMin = 1 + 1 + 4 + UnitIdentity::kStoredBytes + 1 + WorldObject::kStateBytesMin + 2 + 2 +
                                        4 + 4 + 2 + 4 * 4 + 5 * 4 + 4 + 2 + 4 + 4 + 4 + 2 + 3 * 2 + 1 + 1 + 4 + 95;
    constexpr std::uint32_t kSnapshotMin = 2 + 1 + 2 + 8 + 12 + 16 + 3 + 2 * 2 + 2 + 1 + 1;
    h.minRecordBytes = kSnapshotMin < kSavedMin ? kSnapshotMin : kSavedMin;

    // Weapon mounts travel only as their state records (their saved record
    // goes with their weapon's).
    ObjectRecords<WeaponMount>& m = r.mounts;
    m.writeState = [](Stream& stream, WeaponMount& mount) { mount.Write(stream); };
    m.readState = &ReadWeaponMountState;
    m.side = [](WeaponMount& mount) { return mount.side; };
    m.recordSide = [](Stream& stream) -> std::int32_t {
        std::uint16_t id = 0;
        if (!stream.ReadU16(id)) return -1;
        stream.Seek(-2, 1);
        const WeaponMount* mount = FindWeaponMount(id);
        return mount != nullptr ? mount->side : -1;
    };
    m.minRecordBytes = WeaponMount::kStateRecordBytes;
}

// The weapon objects: each record led by the type byte that chooses its
// class.
void SetItemRecords(BattleRecords& r) {
    ObjectRecords<Item>& h = r.items;
    h.write = [](Stream& stream, Item& item) { item.Write(stream, true); };
    h.readInVersion = [](Stream& stream, std::int32_t fileVersion) { return ReadItem(stream, fileVersion).release(); };
    h.resolveIds = [](Item& item) { item.ResolveIds(); };
    h.readerAppends = true;
    h.destroy = &DestroyListed<Item>;
    h.minRecordBytes = kSmallestItemRecordBytes;
}

BattleRecords MakeProgramBattleRecords() {
    BattleRecords records;
    SetBuildingRecords(records);
    SetCombatRecords(records);
    SetUnitRecords(records);
    SetTeamRecords(records);
    SetSoldierRecords(records);
    SetVehicleRecords(records);
    SetItemRecords(records);
    return records;
}

const BattleRecords* gDoubles = nullptr;

}  // namespace

const BattleRecords& ProgramBattleRecords() {
    static const BattleRecords records = MakeProgramBattleRecords();
    return records;
}

const BattleRecords& CurrentBattleRecords() { return gDoubles != nullptr ? *gDoubles : ProgramBattleRecords(); }

void UseBattleRecordDoubles(const BattleRecords* doubles) { gDoubles = doubles; }

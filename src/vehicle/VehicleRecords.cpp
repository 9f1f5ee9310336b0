// A vehicle's two records: the saved-battle record (Write / ReadSaved, then
// ResolveIds once every object exists) and the state snapshot of the
// start-of-turn snapshot, event 47 and the side state (WriteSnapshot /
// ReadSnapshotMessage).
//
// Saved record: the route job's byte, the combatant part, the identity, the
// custom name, the world-object state; u16 id, u16 type (the stored id's low 16 bits), u32
// cosmetic seed, u32 second seed; a 2-byte bit group (burning, knocked out,
// moved, crew short, status 2, motion word 2, initial condition 3, load state
// 4, command); u32 commanding unit id, u32 crew team id, i32 target
// location, u32 blocked time, f32 end facing, speed factor, steering,
// exhaust and dust accumulators; the status timer when the status is 1 or 2;
// f32 bog accumulator when the motion word is 0; the mounts, positions,
// components and hatches, each list a byte count (from version 50) and its
// records; the location route (u16 count, i32 each); the route points (u32
// count, x y z each); the spent reactive elements (u32 count, strings; before
// version 47 a u16 count of u16 values, dropped); the threat memory (u32
// count, from version 3); the cargo weapons (u16 count, u16 ids); the ready,
// stowed and cargo stocks; the carried charges (byte count, u16 explosive
// stored id and byte count each); byte fixed-charges flag; i32 protection
// time; 95 zero bytes.
//
// Both come from other players' files, turns and network peers. The reader
// builds the vehicle's parts from its type first (a type that cannot be
// built refuses the record), so a stored count above
// what the type has, like an index into its lists that it has not, a status,
// motion word or load state outside its table, a float that is not a number
// or any cut, refuses the record whole: nothing is registered, filed or
// changed. A snapshot is read whole into a copy first and only then taken.
#include <algorithm>
#include <array>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/JobScheduler.h"
#include "battle/UnitIdentity.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "unit/Nationalities.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kFirstStoredCountVersion = 50;
constexpr std::int32_t kFirstEraNameVersion = 47;
constexpr std::int32_t kFirstThreatMemoryVersion = 3;
constexpr std::int32_t kNetworkPlayMode = PhasePlayMode::kNetwork;
constexpr std::int32_t kTurnFilePlayMode = PhasePlayMode::kTurnFiles;
constexpr std::uint32_t kReservedBytes = 95;
constexpr std::int32_t kLoadStates = 4;
constexpr std::int32_t kMotionWords = 3;

std::uint16_t WireId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }

std::int32_t IdOf(const Unit* unit) { return unit != nullptr ? WireId(unit->Id()) : 0; }

void WriteCargoIds(Stream& stream, const Vehicle& vehicle) {
    stream.WriteU16(static_cast<std::uint16_t>(vehicle.cargoItems.size()));
    for (const Weapon* weapon : vehicle.cargoItems) stream.WriteU16(WireId(weapon != nullptr ? weapon->Id() : 0));
}

bool ReadCargoIds(Stream& stream, std::vector<std::int32_t>& ids) {
    std::uint16_t count = 0;
    if (!stream.ReadU16(count) || static_cast<std::uint32_t>(count) * 2 > stream.Remaining()) return false;
    ids.assign(count, 0);
    for (std::int32_t& id : ids) {
        std::uint16_t value = 0;
        if (!stream.ReadU16(value)) return false;
        id = value;
    }
    return true;
}

void WriteCharges(Stream& stream, const std::map<std::int32_t, std::int32_t>& charges) {
    const std::size_t count = std::min<std::size_t>(charges.size(), 255);
    stream.WriteU8(static_cast<std::uint8_t>(count));
    std::size_t written = 0;
    for (const auto& [row, n] : charges) {
        if (written++ == count) break;
        stream.WriteU16(static_cast<std::uint16_t>(IsExplosiveType(row) ? kExplosiveTypes[row].storedId : 0));
        stream.WriteU8(static_cast<std::uint8_t>(std::clamp(n, 0, 255)));
    }
}

// An explosive id that no row has reads as row 1.
bool ReadCharges(Stream& stream, std::map<std::int32_t, std::int32_t>& charges) {
    std::uint8_t count = 0;
    if (!stream.ReadU8(count) || static_cast<std::uint32_t>(count) * 3 > stream.Remaining()) return false;
    charges.clear();
    for (std::uint8_t i = 0; i < count; ++i) {
        std::uint16_t id = 0;
        std::uint8_t n = 0;
        if (!stream.ReadU16(id) || !stream.ReadU8(n)) return false;
        charges[ExplosiveTypeIndexFromId(id)] = n;
    }
    return true;
}

template <class Part>
void WriteCounted(Stream& stream, const std::vector<Part>& parts) {
    stream.WriteU8(static_cast<std::uint8_t>(parts.size()));
    for (const Part& part : parts) part.Write(stream);
}

// A stored count: the byte from version 50, else the vehicle's own count less
// the corrections; -1 when cut short or above what the list holds.
std::int32_t CountFromStream(Stream& stream, std::int32_t fileVersion, std::int32_t own, std::int32_t less) {
    if (fileVersion >= kFirstStoredCountVersion) {
        std::uint8_t count = 0;
        if (!stream.ReadU8(count)) return -1;
        return count <= own ? count : -1;
    }
    return std::max(own - less, 0);
}

// Whether the index is -1 or names one of count entries.
bool IndexFits(std::int32_t index, std::size_t count) {
    return index == -1 || (index >= 0 && static_cast<std::size_t>(index) < count);
}

// The indices the parts' records hold against the vehicle's lists.
bool PartIndicesFit(const Vehicle& v, const std::vector<VehicleMountState>& mounts,
                    const std::vector<VehiclePosition>& positions) {
    for (const VehicleMountState& m : mounts) {
        if (!IndexFits(m.controllingPosition, v.positions.size())) return false;
    }
    for (const VehiclePosition& p : positions) {
        if (!p.hasTask) continue;
        const PositionTask& t = p.task;
        if (t.kind > 9 || t.crewSlot > 2 || !IndexFits(t.mount, v.mountStates.size())) return false;
        // Turning tasks name a mount, weapon tasks a component.
        const bool turning = t.kind == 0 || t.kind == 1;
        if (!IndexFits(t.weaponComponent, turning ? v.mountStates.size() : v.components.size())) return false;
    }
    return true;
}

}  // namespace

// ---- stored counts ----

std::int32_t Vehicle::StoredHatchCount(Stream& stream, std::int32_t fileVersion) const {
    return CountFromStream(stream, fileVersion, static_cast<std::int32_t>(hatches.size()), 0);
}

std::int32_t Vehicle::StoredComponentCount(Stream& stream, std::int32_t fileVersion) const {
    const std::int32_t row = TypeRow();
    std::int32_t less = 0;
    if (row == 5 && fileVersion < 12) less = 1;
    if (row == 8 && fileVersion <= 25) less = 1;
    if ((row == 19 || row == 20) && fileVersion <= 44) less = 1;
    if ((row == 16 || row == 17) && fileVersion <= 44) less = 2;
    return CountFromStream(stream, fileVersion, static_cast<std::int32_t>(components.size()), less);
}

std::int32_t Vehicle::StoredPositionCount(Stream& stream, std::int32_t fileVersion) const {
    const std::int32_t less = TypeRow() == 26 && fileVersion <= 36 ? 1 : 0;
    return CountFromStream(stream, fileVersion, static_cast<std::int32_t>(positions.size()), less);
}

std::int32_t Vehicle::StoredMountCount(Stream& stream, std::int32_t fileVersion) const {
    const std::int32_t less = TypeRow() == 5 && fileVersion < 5 ? 1 : 0;
    return CountFromStream(stream, fileVersion, static_cast<std::int32_t>(mountStates.size()), less);
}

// ---- saved record ----

void Vehicle::Write(Stream& stream) const {
    ScheduledJob::Write(stream);
    Combatant::Write(stream);
    ForceElement::Write(stream);
    WriteCustomName(stream, customName);
    WriteState(stream);
    stream.WriteU16(WireId(Id()));
    stream.WriteU16(static_cast<std::uint16_t>(VehicleTypeStoredId(TypeRow())));
    stream.WriteU32(cosmeticSeed);
    stream.WriteU32(secondSeed);
    stream.WriteBits(IsBurning() ? 1 : 0, 1);
    stream.WriteBits(knockedOut ? 1 : 0, 1);
    stream.WriteBits(moving ? 1 : 0, 1);
    stream.WriteBits(crewShort ? 1 : 0, 1);
    stream.WriteBits(static_cast<std::uint32_t>(status), 2);
    stream.WriteBits(static_cast<std::uint32_t>(motionState), 2);
    stream.WriteBits(static_cast<std::uint32_t>(initialCondition), 3);
    stream.WriteBits(static_cast<std::uint32_t>(loadState), 4);
    stream.WriteBits(commandFlag ? 1 : 0, 1);
    stream.FlushBits();
    stream.WriteU32(static_cast<std::uint32_t>(IdOf(commandingUnit)));
    stream.WriteU32(static_cast<std::uint32_t>(IdOf(crewTeam)));
    stream.WriteI32(targetLocation);
    stream.WriteU32(blockedTime);
    for (float f : {endFacing, speedFactor, steering, exhaustAccumulator, dustAccumulator}) stream.WriteFloat(f);
    if (status == 1 || status == 2) statusTimer.Write(stream);
    if (motionState == 0) stream.WriteFloat(bogAccumulator);
    WriteCounted(stream, mountStates);
    WriteCounted(stream, positions);
    WriteCounted(stream, components);
    WriteCounted(stream, hatches);
    stream.WriteU16(static_cast<std::uint16_t>(locationRoute.size()));
    for (std::int32_t location : locationRoute) stream.WriteI32(location);
    stream.WriteU32(static_cast<std::uint32_t>(routePoints.size()));
    for (const Vector3& point : routePoints) WriteRecordVector(stream, point);
    stream.WriteStringList(std::vector<std::string>(lostEraBlocks.begin(), lostEraBlocks.end()));
    stream.WriteU32(static_cast<std::uint32_t>(threatMemory.size()));
    for (const ThreatEntry& entry : threatMemory) entry.Write(stream);
    WriteCargoIds(stream, *this);
    readyAmmo.Write(stream);
    stowedAmmo.Write(stream);
    cargoAmmo.Write(stream);
    WriteCharges(stream, carriedCharges);
    stream.WriteU8(fixedCharges ? 1 : 0);
    stream.WriteI32(protectionTime);
    stream.WriteZeros(kReservedBytes);
}

Vehicle* Vehicle::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    if (gBattle == nullptr) return nullptr;
    std::unique_ptr<Vehicle> v(new Vehicle(FromRecord{}));
    if (!stream.LoadBits(1)) return nullptr;
    const bool queued = stream.ReadBits(1) != 0;
    v->ScheduledJob::status = static_cast<std::int32_t>(stream.ReadBits(7));
    if (!v->Combatant::Read(stream, fileVersion) || !v->ForceElement::Read(stream, fileVersion, kNationalityCount) ||
        !ReadCustomName(stream, v->customName) || !v->ReadState(stream)) {
        return nullptr;
    }
    std::uint16_t id = 0, typeId = 0;
    if (!stream.ReadU16(id) || !stream.ReadU16(typeId) || !stream.ReadU32(v->cosmeticSeed) ||
        !stream.ReadU32(v->secondSeed) || !stream.LoadBits(2)) {
        return nullptr;
    }
    // A type whose definitions are not filled in cannot be built.
    if (!v->BuildParts(FindVehicleTypeRow(typeId))) return nullptr;
    const bool burning = stream.ReadBits(1) != 0;
    v->knockedOut = stream.ReadBits(1) != 0;
    v->moving = stream.ReadBits(1) != 0;
    v->crewShort = stream.ReadBits(1) != 0;
    v->status = static_cast<std::int32_t>(stream.ReadBits(2));
    v->motionState = static_cast<std::int32_t>(stream.ReadBits(2));
    v->initialCondition = static_cast<std::int32_t>(stream.ReadBits(3));
    v->loadState = static_cast<std::int32_t>(stream.ReadBits(4));
    v->commandFlag = stream.ReadBits(1) != 0;
    if (v->motionState >= kMotionWords || v->loadState >= kLoadStates) return nullptr;
    std::uint32_t commander = 0, crew = 0;
    float floats[5] = {};
    if (!stream.ReadU32(commander) || !stream.ReadU32(crew) || !stream.ReadI32(v->targetLocation) ||
        !stream.ReadU32(v->blockedTime) || !ReadFiniteFloats(stream, floats, 5)) {
        return nullptr;
    }
    // Unit ids are 16 bits: anything larger names no unit.
    v->storedCommanderId = commander <= 0xffff ? static_cast<std::int32_t>(commander) : 0;
    v->storedCrewTeamId = crew <= 0xffff ? static_cast<std::int32_t>(crew) : 0;
    v->endFacing = floats[0];
    v->speedFactor = floats[1];
    v->steering = floats[2];
    v->exhaustAccumulator = floats[3];
    v->dustAccumulator = floats[4];
    if ((v->status == 1 || v->status == 2) && !v->statusTimer.Read(stream)) return nullptr;
    if (v->motionState == 0 && !ReadFiniteFloat(stream, v->bogAccumulator)) return nullptr;

    const std::int32_t mounts = v->StoredMountCount(stream, fileVersion);
    if (mounts < 0) return nullptr;
    for (std::int32_t i = 0; i < mounts; ++i) {
        if (!v->mountStates[static_cast<std::size_t>(i)].Read(stream)) return nullptr;
    }
    const std::int32_t positions = v->StoredPositionCount(stream, fileVersion);
    if (positions < 0) return nullptr;
    for (std::int32_t i = 0; i < positions; ++i) {
        if (!v->positions[static_cast<std::size_t>(i)].Read(stream, fileVersion)) return nullptr;
    }
    const std::int32_t components = v->StoredComponentCount(stream, fileVersion);
    if (components < 0) return nullptr;
    for (std::int32_t i = 0; i < components; ++i) {
        if (!v->components[static_cast<std::size_t>(i)].Read(stream, fileVersion)) return nullptr;
    }
    const std::int32_t hatchCount = v->StoredHatchCount(stream, fileVersion);
    if (hatchCount < 0) return nullptr;
    for (std::int32_t i = 0; i < hatchCount; ++i) {
        if (!v->hatches[static_cast<std::size_t>(i)].Read(stream)) return nullptr;
    }
    if (!PartIndicesFit(*v, v->mountStates, v->positions)) return nullptr;

    std::uint16_t routeCount = 0;
    if (!stream.ReadU16(routeCount) || static_cast<std::uint32_t>(routeCount) * 4 > stream.Remaining()) return nullptr;
    v->locationRoute.assign(routeCount, 0);
    for (std::int32_t& location : v->locationRoute) {
        if (!stream.ReadI32(location)) return nullptr;
    }
    std::uint32_t pointCount = 0;
    if (!stream.ReadU32(pointCount) || pointCount > stream.Remaining() / 12) return nullptr;
    v->routePoints.assign(pointCount, Vector3(0.0f, 0.0f, 0.0f));
    for (Vector3& point : v->routePoints) {
        if (!ReadFiniteVector(stream, point)) return nullptr;
    }
    if (fileVersion >= kFirstEraNameVersion) {
        std::vector<std::string> names;
        if (!stream.ReadStringList(names)) return nullptr;
        v->lostEraBlocks = std::set<std::string>(names.begin(), names.end());
    } else {
        // Older files kept numbers that name nothing now: read and dropped.
        std::uint16_t count = 0;
        if (!stream.ReadU16(count) || static_cast<std::uint32_t>(count) * 2 > stream.Remaining()) return nullptr;
        std::uint16_t dropped = 0;
        for (std::uint16_t i = 0; i < count; ++i) {
            if (!stream.ReadU16(dropped)) return nullptr;
        }
    }
    if (fileVersion >= kFirstThreatMemoryVersion) {
        std::uint32_t count = 0;
        // An entry takes at least its bearing, two bytes and its time.
        if (!stream.ReadU32(count) || count > stream.Remaining() / 10) return nullptr;
        v->threatMemory.resize(count);
        for (ThreatEntry& entry : v->threatMemory) {
            if (!entry.Read(stream, fileVersion)) return nullptr;
        }
    }
    std::uint8_t fixed = 0;
    std::array<std::uint8_t, kReservedBytes> reserved{};
    if (!ReadCargoIds(stream, v->cargoItemIds) || !v->readyAmmo.Read(stream) || !v->stowedAmmo.Read(stream) ||
        !v->cargoAmmo.Read(stream) || !ReadCharges(stream, v->carriedCharges) || !stream.ReadU8(fixed) ||
        !stream.ReadI32(v->protectionTime) || !stream.ReadExact(reserved.data(), kReservedBytes)) {
        return nullptr;
    }
    v->fixedCharges = fixed != 0;
    if (id != 0 && !v->RegisterStored(v.get(), id)) return nullptr;

    // Whole: the vehicle takes its place.
    if (queued && gJobScheduler != nullptr) gJobScheduler->Add(v.get());
    if (burning) v->SetOnFire();
    v->SizeFromModel();
    const auto now = static_cast<std::uint32_t>(GameTimeNow());
    v->earlierSample = {now, v->position};
    v->laterSample = {now, v->position};
    Vehicle* vehicle = v.release();
    gBattle->AddVehicle(vehicle);
    return vehicle;
}

void Vehicle::ResolveIds() {
    commandingUnit = storedCommanderId != 0 ? FindUnitById(storedCommanderId) : nullptr;
    Unit* crew = storedCrewTeamId != 0 ? FindUnitById(storedCrewTeamId) : nullptr;
    crewTeam = crew != nullptr ? crew->AsTeam() : nullptr;
    storedCommanderId = 0;
    storedCrewTeamId = 0;
    if (!cargoItemIds.empty()) {
        cargoItems.clear();
        for (std::int32_t id : cargoItemIds) {
            if (Weapon* weapon = FindWeaponById(id)) cargoItems.push_back(weapon);
        }
        cargoItemIds.clear();
    }
    for (VehicleComponent& component : components) component.ResolveIds();
    for (VehiclePosition& p : positions) p.ResolveIds();
    for (ThreatEntry& entry : threatMemory) entry.ResolveIds();
    // The stored cosmetic seed chooses the same optional parts again; the
    // reactive elements that went off leave the new models.
    ChooseCosmeticParts();
    const std::set<std::string> lost = lostEraBlocks;
    for (const std::string& key : lost) RemoveEraBlock(key);
}

// ---- state snapshot ----

void Vehicle::WriteSnapshot(Stream& stream) const {
    stream.WriteU16(WireId(Id()));
    stream.WriteBits(IsBurning() ? 1 : 0, 1);
    stream.WriteBits(knockedOut ? 1 : 0, 1);
    stream.WriteBits(static_cast<std::uint32_t>(status), 2);
    stream.FlushBits();
    stream.WriteU16(static_cast<std::uint16_t>(IdOf(commandingUnit)));
    stream.WriteFloat(speedFactor);
    stream.WriteFloat(steering);
    WriteRecordVector(stream, position);
    WriteRecordQuaternion(stream, orientation);
    WriteCounted(stream, hatches);
    stream.WriteU8(static_cast<std::uint8_t>(components.size()));
    for (const VehicleComponent& c : components) {
        stream.WriteFloat(c.damage);
        stream.WriteU8(static_cast<std::uint8_t>(std::clamp(c.charges, 0, 255)));
    }
    stream.WriteU8(static_cast<std::uint8_t>(mountStates.size()));
    for (const VehicleMountState& m : mountStates) {
        stream.WriteFloat(m.azimuth);
        stream.WriteFloat(m.elevation);
    }
    if (InNetworkPlay()) {
        stream.WriteBits(static_cast<std::uint32_t>(motionState), 3);
        stream.WriteBits(static_cast<std::uint32_t>(loadState), 3);
        stream.FlushBits();
        WriteRecordVector(stream, velocity);
        readyAmmo.Write(stream);
        cargoAmmo.Write(stream);
        WriteCargoIds(stream, *this);
        WriteCharges(stream, carriedCharges);
    } else {
        readyAmmo.Write(stream);
        stowedAmmo.Write(stream);
        cargoAmmo.Write(stream);
        WriteCargoIds(stream, *this);
        stream.WriteU8(static_cast<std::uint8_t>(motionState));
    }
    WriteCounted(stream, positions);
}

namespace {

// A snapshot as read, before the vehicle takes it.
struct SnapshotRecord {
    bool burning = false;
    bool knockedOut = false;
    std::int32_t status = 0;
    std::int32_t commander = 0;
    float speedFactor = 1.0f;
    float steering = 0.0f;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Quaternion orientation = Quaternion::Identity();
    std::vector<VehicleHatch> hatches;
    std::vector<std::pair<float, std::int32_t>> components;
    std::vector<std::pair<float, float>> mounts;
    bool hasStocks = false, hasCargo = false, hasMotion = false, network = false;
    std::int32_t motionState = 0;
    std::int32_t loadState = 0;
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    AmmoStock ready, stowed, cargo;
    std::vector<std::int32_t> cargoIds;
    std::map<std::int32_t, std::int32_t> charges;
    std::vector<VehiclePosition> positions;
};

bool ReadSnapshotRecord(Stream& stream, const Vehicle& v, std::int32_t fileVersion, std::int32_t playMode,
                        SnapshotRecord& r) {
    if (!stream.LoadBits(1)) return false;
    r.burning = stream.ReadBits(1) != 0;
    r.knockedOut = stream.ReadBits(1) != 0;
    r.status = static_cast<std::int32_t>(stream.ReadBits(2));
    std::uint16_t commander = 0;
    float speeds[2] = {};
    if (!stream.ReadU16(commander) || !ReadFiniteFloats(stream, speeds, 2) || !ReadFiniteVector(stream, r.position) ||
        !ReadFiniteQuaternion(stream, r.orientation)) {
        return false;
    }
    r.commander = commander;
    r.speedFactor = speeds[0];
    r.steering = speeds[1];
    const std::int32_t hatches = v.StoredHatchCount(stream, fileVersion);
    if (hatches < 0) return false;
    r.hatches.resize(static_cast<std::size_t>(hatches));
    for (VehicleHatch& h : r.hatches) {
        if (!h.Read(stream)) return false;
    }
    const std::int32_t components = v.StoredComponentCount(stream, fileVersion);
    if (components < 0) return false;
    r.components.resize(static_cast<std::size_t>(components));
    for (auto& [damage, charges] : r.components) {
        std::uint8_t n = 0;
        if (!ReadFiniteFloat(stream, damage) || !stream.ReadU8(n)) return false;
        charges = n;
    }
    const std::int32_t mounts = v.StoredMountCount(stream, fileVersion);
    if (mounts < 0) return false;
    r.mounts.resize(static_cast<std::size_t>(mounts));
    for (auto& [yaw, pitch] : r.mounts) {
        float angles[2] = {};
        if (!ReadFiniteFloats(stream, angles, 2)) return false;
        yaw = angles[0];
        pitch = angles[1];
    }
    r.network = playMode == kNetworkPlayMode;
    if (r.network) {
        if (!stream.LoadBits(1)) return false;
        r.motionState = static_cast<std::int32_t>(stream.ReadBits(3));
        r.loadState = static_cast<std::int32_t>(stream.ReadBits(3));
        if (r.motionState >= kMotionWords || r.loadState >= kLoadStates) return false;
        if (!ReadFiniteVector(stream, r.velocity) || !r.ready.Read(stream) || !r.cargo.Read(stream) ||
            !ReadCargoIds(stream, r.cargoIds) || !ReadCharges(stream, r.charges)) {
            return false;
        }
    } else {
        r.hasStocks = fileVersion > 29 || (fileVersion > 27 && playMode == kTurnFilePlayMode);
        r.hasCargo = fileVersion > 28;
        r.hasMotion = fileVersion > 33;
        if (r.hasStocks && (!r.ready.Read(stream) || !r.stowed.Read(stream) || !r.cargo.Read(stream))) return false;
        if (r.hasCargo && !ReadCargoIds(stream, r.cargoIds)) return false;
        if (r.hasMotion) {
            std::uint8_t motion = 0;
            if (!stream.ReadU8(motion) || motion >= kMotionWords) return false;
            r.motionState = motion;
        }
    }
    const std::int32_t positions = v.StoredPositionCount(stream, fileVersion);
    if (positions < 0) return false;
    r.positions.resize(static_cast<std::size_t>(positions));
    for (VehiclePosition& p : r.positions) {
        if (!p.Read(stream, fileVersion)) return false;
    }
    std::vector<VehicleMountState> noMounts;
    return PartIndicesFit(v, noMounts, r.positions);
}

void ApplySnapshotRecord(Vehicle& v, SnapshotRecord& r) {
    v.knockedOut = r.knockedOut;
    v.status = r.status;
    v.commandingUnit = r.commander != 0 ? FindUnitById(r.commander) : nullptr;
    v.speedFactor = r.speedFactor;
    v.steering = r.steering;
    v.position = r.position;
    v.orientation = r.orientation;
    v.UpdateBounds();
    for (std::size_t i = 0; i < r.hatches.size(); ++i) {
        VehicleHatch& h = v.hatches[i];
        h.state = r.hatches[i].state;
        h.moveStart = r.hatches[i].moveStart;
        h.angle = r.hatches[i].angle;
    }
    for (std::size_t i = 0; i < r.components.size(); ++i) {
        v.components[i].damage = r.components[i].first;
        v.components[i].charges = r.components[i].second;
    }
    for (std::size_t i = 0; i < r.mounts.size(); ++i) {
        VehicleMountState& m = v.mountStates[i];
        m.azimuth = r.mounts[i].first;
        m.elevation = r.mounts[i].second;
        if (!r.network) m.recoil.Reset();
    }
    const auto takeCargo = [&v, &r] {
        v.cargoItems.clear();
        for (std::int32_t id : r.cargoIds) {
            if (Weapon* weapon = FindWeaponById(id)) v.cargoItems.push_back(weapon);
        }
    };
    if (r.network) {
        v.motionState = r.motionState;
        v.loadState = r.loadState;
        v.velocity = r.velocity;
        v.readyAmmo = r.ready;
        v.cargoAmmo = r.cargo;
        takeCargo();
        v.carriedCharges = r.charges;
    } else {
        v.bodySway.Reset();
        if (r.hasStocks) {
            v.readyAmmo = r.ready;
            v.stowedAmmo = r.stowed;
            v.cargoAmmo = r.cargo;
        }
        if (r.hasCargo) takeCargo();
        if (r.hasMotion) v.motionState = r.motionState;
    }
    for (std::size_t i = 0; i < r.positions.size(); ++i) {
        v.positions[i].TakeRecord(r.positions[i]);
        v.positions[i].ResolveIds();
    }
    const auto now = static_cast<std::uint32_t>(GameTimeNow());
    v.earlierSample = {now, r.position};
    v.laterSample = {now, r.position};
    if (r.burning && !v.IsBurning()) {
        v.SetOnFire();
    } else if (!r.burning && v.IsBurning()) {
        // The fires go out, each with its sprite.
        v.PutOutFires();
    }
}

}  // namespace

bool Vehicle::ReadSnapshotMessage(Stream& stream, bool apply, std::int32_t fileVersion, std::int32_t playMode) {
    std::uint16_t id = 0;
    if (!stream.ReadU16(id)) return false;
    Vehicle* vehicle = FindVehicleById(id);
    if (vehicle == nullptr) return false;
    SnapshotRecord record;
    if (!ReadSnapshotRecord(stream, *vehicle, fileVersion, playMode, record)) return false;
    if (apply) ApplySnapshotRecord(*vehicle, record);
    return true;
}

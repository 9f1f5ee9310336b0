// The unit part of the teams' and squads' saved and state records.
#include <utility>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "unit/FormationNode.h"
#include "unit/MoraleStates.h"
#include "unit/Nationalities.h"
#include "unit/Unit.h"

namespace {

// The fewest bytes a stored waypoint takes (before facings were stored).
constexpr std::uint32_t kMinWaypointBytes = 7;
// State records are the running program's own format.
constexpr std::int32_t kStateVersion = 52;

// An id of -1 is stored as 0, the value the readers take as none. Ids go out as 16 bits, so larger
// ones would not survive the trip.
std::int16_t WireId(std::int32_t id) { return static_cast<std::int16_t>(id == -1 ? 0 : id); }

std::int16_t NodeId(const FormationNode* node) { return node != nullptr ? WireId(node->Id()) : 0; }

void WriteWaypoints(Stream& stream, const std::vector<Waypoint>& waypoints) {
    stream.WriteU32(static_cast<std::uint32_t>(waypoints.size()));
    for (const Waypoint& waypoint : waypoints) waypoint.Write(stream);
}

bool ReadWaypoints(Stream& stream, std::int32_t version, std::vector<Waypoint>& out) {
    std::uint32_t count = 0;
    // The count is held against the bytes left before the vector is allocated: with 70 bytes
    // remaining, at most 10 waypoints are accepted.
    if (!stream.ReadU32(count) || count > stream.Remaining() / kMinWaypointBytes) return false;
    std::vector<Waypoint> read(count);
    for (Waypoint& waypoint : read) {
        if (!waypoint.Read(stream, version)) return false;
    }
    // Reached only when every waypoint was read, so a failed read leaves out unchanged.
    out = std::move(read);
    return true;
}

}  // namespace

// ReadUnitRecord takes the fields in exactly this order and with these widths; a change to one
// needs the same change in the other.
void Unit::WriteUnitRecord(Stream& stream) const {
    OrderTaker::Write(stream);
    ForceElement::Write(stream);
    WriteCustomName(stream, customName);
    // A timer with a period that has already come due is not written. Its bit tells the reader
    // whether timer data follows.
    const bool waitSaved = waitTimer.period == 0 || !TimeReached(GameTimeNow(), static_cast<std::uint32_t>(waitTimer.due));
    stream.WriteBits(isSquad_ ? 1u : 0u, 1);
    stream.WriteBits(hideToggle ? 1u : 0u, 1);
    stream.WriteBits(deployToggle ? 1u : 0u, 1);
    stream.WriteBits(crewsExposed ? 1u : 0u, 1);
    stream.WriteBits(vehicle != nullptr ? 1u : 0u, 1);
    stream.WriteBits(waitSaved ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(morale) & 7, 3);
    // Six flags and three morale bits make 9; these 7 fill up the two bytes that the reader loads.
    stream.WriteBits(0, 7);
    stream.FlushBits();
    stream.WriteI16(WireId(Id()));
    stream.WriteI16(NodeId(formationNode));
    stream.WriteI16(NodeId(firstFormationNode));
    stream.WriteI16(static_cast<std::int16_t>(sequenceNumber));
    stream.WriteI32(pause);
    // Written only when the vehicle bit above is set, since the reader expects the id on that
    // condition.
    if (vehicle != nullptr) stream.WriteI16(WireId(VehicleIdOf(vehicle)));
    if (waitSaved) waitTimer.Write(stream);
    fireOrder.Write(stream);
    commandLink.Write(stream);
    WriteWaypoints(stream, waypoints);
    stream.WriteU32(timeStamp);
}

// Most of the unit's own fields are read into locals and assigned after the last check. The base
// classes and waitTimer are read in place, so they may already have changed when false is
// returned.
bool Unit::ReadUnitRecord(Stream& stream, std::int32_t fileVersion) {
    if (!OrderTaker::Read(stream, fileVersion) || !ForceElement::Read(stream, fileVersion, kNationalityCount)) {
        return false;
    }
    std::string name;
    if (!ReadCustomName(stream, name) || !stream.LoadBits(2)) return false;
    const bool squadBit = stream.ReadBits(1) != 0;
    const bool hide = stream.ReadBits(1) != 0;
    const bool deploy = stream.ReadBits(1) != 0;
    const bool exposed = stream.ReadBits(1) != 0;
    const bool hasVehicle = stream.ReadBits(1) != 0;
    const bool waitSaved = stream.ReadBits(1) != 0;
    const auto readMorale = static_cast<std::int32_t>(stream.ReadBits(3));
    // The record must be of the same kind, team or squad, as the object reading it. Three bits can
    // hold up to 7, so morale is also held against the size of the state table.
    if (squadBit != isSquad_ || readMorale >= kMoraleStateCount) return false;
    std::int16_t id = 0, sequence = 0, vehicleId = 0;
    StoredIds ids;
    std::int32_t readPause = 0;
    if (!stream.ReadI16(id) || !stream.ReadI16(ids.formationNode) || !stream.ReadI16(ids.firstFormationNode) ||
        !stream.ReadI16(sequence) || !stream.ReadI32(readPause) || (hasVehicle && !stream.ReadI16(vehicleId))) {
        return false;
    }
    // Id 0 means the unit was stored without one and is let through; any other must be acceptable
    // to the registry.
    if (id != 0 && !gUnitRegistry.AcceptsStoredId(id)) return false;
    ids.vehicle = vehicleId;
    if (waitSaved && !waitTimer.Read(stream)) return false;
    FireOrder readOrder;
    CommandLinkState readLink;
    std::vector<Waypoint> route;
    std::uint32_t stamp = 0;
    // Records older than kTimeStampVersion end before the stamp, which then stays 0.
    if (!readOrder.Read(stream, fileVersion) || !readLink.Read(stream) || !ReadWaypoints(stream, fileVersion, route) ||
        (fileVersion >= kTimeStampVersion && !stream.ReadU32(stamp))) {
        return false;
    }
    ids.unit = id;
    customName = std::move(name);
    hideToggle = hide;
    deployToggle = deploy;
    crewsExposed = exposed;
    morale = readMorale;
    // The 16-bit value is widened with its sign, so a stored -1 becomes 4294967295 and not 65535.
    sequenceNumber = static_cast<std::uint32_t>(static_cast<std::int32_t>(sequence));
    pause = readPause;
    fireOrder = readOrder;
    commandLink = readLink;
    waypoints = std::move(route);
    timeStamp = stamp;
    // The stored ids are kept because the objects they name may not be loaded yet;
    // RegisterRecordId and ResolveIds use them later.
    storedIds_ = ids;
    // A vehicle is named until the fix-up finds it.
    vehicle = nullptr;
    return true;
}

// A unit stored without an id has nothing to register, which counts as success.
bool Unit::RegisterRecordId() { return storedIds_.unit == 0 || RegisterStored(this, storedIds_.unit); }

// Turns the stored ids into pointers, so it has to run once the nodes, vehicles and units they
// name can be found.
void Unit::ResolveIds() {
    OrderTaker::ResolveIds();
    formationNode = ResolveFormationNodeRef(storedIds_.formationNode);
    firstFormationNode = ResolveFormationNodeRef(storedIds_.firstFormationNode);
    vehicle = FindVehicleById(storedIds_.vehicle);
    fireOrder.ResolveIds();
    for (Waypoint& waypoint : waypoints) waypoint.ResolveIds();
}

std::int32_t Unit::StateRecordSide(Stream& stream, bool squad) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return -1;
    // Steps back over the two bytes just read, so the caller can read the record from its start.
    // An unknown id, or a unit of the other kind, gives -1 like a failed read.
    stream.Seek(-2, 1);
    Unit* unit = FindUnitById(id);
    return unit != nullptr && unit->isSquad_ == squad ? unit->identity.side : -1;
}

void Unit::FileLoadedTaker(OrderTaker* unit) {
    // Files the unit under the active flag it already has, so that flag must be loaded before this
    // is called.
    if (gBattle != nullptr) gBattle->SetUnitActive(unit->active, unit);
}

void Unit::WriteUnitState(Stream& stream) const {
    WriteNetState(stream);
    stream.WriteI8(static_cast<std::int8_t>(morale));
    stream.WriteI16(NodeId(formationNode));
    fireOrder.Write(stream);
    commandLink.Write(stream);
    // The toggles, the vehicle and the route are sent in network play only. The record does not
    // say whether they are there, so writer and reader must agree on InNetworkPlay.
    const bool network = InNetworkPlay();
    if (network) {
        stream.WriteBits(hideToggle ? 1u : 0u, 1);
        stream.WriteBits(deployToggle ? 1u : 0u, 1);
        stream.WriteBits(crewsExposed ? 1u : 0u, 1);
        stream.WriteBits(vehicle != nullptr ? 1u : 0u, 1);
        // Four flags and four filler bits make the one byte that the reader loads.
        stream.WriteBits(0, 4);
        stream.FlushBits();
    }
    stream.WriteI32(pause);
    if (network) {
        if (vehicle != nullptr) stream.WriteI16(WireId(VehicleIdOf(vehicle)));
        WriteWaypoints(stream, waypoints);
    }
}

bool Unit::ReadUnitState(Stream& stream, UnitState& out) {
    UnitState read;
    std::int8_t readMorale = 0;
    std::int16_t nodeId = 0;
    if (!ReadNetState(stream, read.orderTaker) || !stream.ReadI8(readMorale) || !stream.ReadI16(nodeId) ||
        !read.fireOrder.Read(stream, kStateVersion) || !read.commandLink.Read(stream)) {
        return false;
    }
    // Morale travels here as a signed byte, so a negative value is possible and has to be refused
    // before it can index the state table.
    if (readMorale < 0 || readMorale >= kMoraleStateCount) return false;
    read.morale = readMorale;
    read.network = InNetworkPlay();
    bool hasVehicle = false;
    if (read.network) {
        if (!stream.LoadBits(1)) return false;
        read.hide = stream.ReadBits(1) != 0;
        read.deploy = stream.ReadBits(1) != 0;
        read.crewsExposed = stream.ReadBits(1) != 0;
        hasVehicle = stream.ReadBits(1) != 0;
    }
    if (!stream.ReadI32(read.pause)) return false;
    if (read.network) {
        std::int16_t vehicleId = 0;
        if ((hasVehicle && !stream.ReadI16(vehicleId)) || !ReadWaypoints(stream, kStateVersion, read.waypoints)) {
            return false;
        }
        // References are resolved during the read, unlike in the saved record, so the vehicle and
        // the units named must already exist. Without the vehicle bit the id looked up is 0.
        read.vehicle = FindVehicleById(vehicleId);
        for (Waypoint& waypoint : read.waypoints) waypoint.ResolveIds();
    }
    read.formationNode = ResolveFormationNodeRef(nodeId);
    read.fireOrder.ResolveIds();
    // Handed over only when complete, so ApplyUnitState does not have to deal with a half-read
    // state.
    out = std::move(read);
    return true;
}

void Unit::ApplyUnitState(const UnitState& read) {
    OrderTaker::NetState netState = read.orderTaker;
    // Noted before ApplyNetState is handed the copy. When either flag is set, the SetActive call
    // at the end is left out.
    const bool alreadyFiled = netState.active || netState.network;
    ApplyNetState(netState);
    morale = read.morale;
    formationNode = read.formationNode;
    // Kept in step with the pointer, so that a later ResolveIds would look up this node and not
    // the one from the saved record.
    storedIds_.formationNode = NodeId(read.formationNode);
    fireOrder = read.fireOrder;
    commandLink = read.commandLink;
    pause = read.pause;
    // Uses the mode noted when the state was read. Outside network play these fields were not
    // sent, so the unit keeps its current ones.
    if (read.network) {
        hideToggle = read.hide;
        deployToggle = read.deploy;
        crewsExposed = read.crewsExposed;
        vehicle = read.vehicle;
        waypoints = read.waypoints;
    }
    if (!alreadyFiled) SetActive(netState.active);
}

// The team's saved and state records; its contacts, target and weapon mount
// name vehicles and mounts by id.
#include <algorithm>
#include <memory>
#include <utility>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/IdRegistry.h"
#include "battle/JobScheduler.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "unit/MemberIdList.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/TeamStatus.h"
#include "unit/TeamContactEvents.h"
#include "unit/TeamTypes.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// State records are the running program's own format.
constexpr std::int32_t kStateVersion = 52;
constexpr float kMaxSuppression = 100.0f;
// u16 x, u16 y, i32 score, i16 building.
constexpr std::uint32_t kSpotBytes = 10;
// The route job's state byte: queued, then a 7-bit status.
constexpr std::uint32_t kJobQueuedBit = 0x80;
constexpr std::uint32_t kJobStatusMask = 0x7f;

// The "no id" value -1 is stored as 0; other ids keep their low 16 bits.
std::uint16_t WireId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }

std::uint16_t UnitWireId(const Unit* unit) { return unit != nullptr ? WireId(unit->Id()) : 0; }

// Gives null both for an unknown id and for a unit that is not a squad.
Squad* SquadById(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsSquad() : nullptr;
}

void WriteRoute(Stream& stream, const std::vector<std::int32_t>& route) {
    // The count has 16 bits, so a route of more than 65535 locations loses its tail and the count
    // still matches the entries that follow.
    const std::size_t count = std::min<std::size_t>(route.size(), 0xffff);
    stream.WriteU16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) stream.WriteI32(route[i]);
}

bool ReadRoute(Stream& stream, std::vector<std::int32_t>& out) {
    std::uint16_t count = 0;
    // The count is checked against the bytes left before anything is allocated: with 10 bytes
    // left, at most 2 locations of 4 bytes are accepted.
    if (!stream.ReadU16(count) || count > stream.Remaining() / 4) return false;
    out.resize(count);
    for (std::int32_t& location : out) {
        if (!stream.ReadI32(location)) return false;
    }
    return true;
}

void WriteSpots(Stream& stream, const std::vector<TeamSpot>& spots) {
    stream.WriteU32(static_cast<std::uint32_t>(spots.size()));
    for (const TeamSpot& spot : spots) {
        stream.WriteU16(spot.x);
        stream.WriteU16(spot.y);
        stream.WriteI32(spot.score);
        stream.WriteI16(spot.building);
        // The storey byte follows only for a spot in a building, so a spot takes 10 bytes outdoors
        // and 11 indoors.
        if (spot.building >= 0) stream.WriteU8(spot.storey);
    }
}

bool ReadSpots(Stream& stream, std::vector<TeamSpot>& out) {
    std::uint32_t count = 0;
    // Dividing by the shorter outdoor size gives an upper bound on the count; the reads below
    // still catch a stream that ends early.
    if (!stream.ReadU32(count) || count > stream.Remaining() / kSpotBytes) return false;
    out.resize(count);
    for (TeamSpot& spot : out) {
        if (!stream.ReadU16(spot.x) || !stream.ReadU16(spot.y) || !stream.ReadI32(spot.score) ||
            !stream.ReadI16(spot.building) || (spot.building >= 0 && !stream.ReadU8(spot.storey))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The order of the writes is the format, and ReadSaved must take the fields in the same order.
// Squads, members and the mount go out as ids, which ResolveTeamIds later turns back into
// pointers.
void Team::Write(Stream& stream) const {
    WriteUnitRecord(stream);
    // Two values share the byte: a queued job of status 1 is written as 0x81, and an idle one of
    // status 1 as 0x01.
    stream.WriteU8(static_cast<std::uint8_t>((routeJob.IsQueued() ? kJobQueuedBit : 0u) |
                                             (static_cast<std::uint32_t>(routeJob.status) & kJobStatusMask)));
    stream.WriteU16(static_cast<std::uint16_t>(TeamTypeCode(teamType)));
    stream.WriteU8(static_cast<std::uint8_t>(leaveReason));
    stream.WriteU8(setUpWeaponWhenIdle ? 1 : 0);
    stream.WriteI32(stress);
    stream.WriteI32(moraleStressA);
    stream.WriteI32(moraleStressB);
    stream.WriteFloat(routeLength);
    stream.WriteFloat(endFacing);
    stream.WriteU16(UnitWireId(squad));
    stream.WriteU16(UnitWireId(originSquad));
    weaponTimer.Write(stream);
    target.Write(stream);
    suppressionWindow.Write(stream);
    WriteRoute(stream, route);
    WriteSpots(stream, memberSpots);
    WriteMemberIds(stream, members);
    WriteContactSet(stream, sighted);
    WriteContactMap(stream, knownContacts);
    stream.WriteI32(reserved);
    // The mount is identified by the id of its weapon, with 0 for none.
    stream.WriteU16(crewedMount != nullptr ? WireId(crewedMount->GetWeapon().Id()) : 0);
}

// The team is built under a unique_ptr, so a failed read frees it and returns null. Ids of other
// objects are parked in StoredLinks, since a saved pointer would mean nothing and the objects may
// not have been read yet.
Team* Team::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    if (gBattle == nullptr) return nullptr;
    auto team = std::make_unique<Team>(FromRecord{});
    auto links = std::make_unique<StoredLinks>();
    std::uint8_t job = 0, leave = 0, setUp = 0;
    std::uint16_t code = 0;
    Team& t = *team;
    // The chain stops at the first failure and runs in stream order. A field added in a later
    // version is read only if the file is new enough, and RegisterRecordId stands last so that an
    // id is registered only for a record that was read in full.
    if (!t.ReadUnitRecord(stream, fileVersion) || !IsTeamStatus(t.state) || !stream.ReadU8(job) || !stream.ReadU16(code) ||
        !stream.ReadU8(leave) || !stream.ReadU8(setUp) || !stream.ReadI32(t.stress) ||
        !stream.ReadI32(t.moraleStressA) || !stream.ReadI32(t.moraleStressB) || !stream.ReadFloat(t.routeLength) ||
        !stream.ReadFloat(t.endFacing) || !stream.ReadI16(links->squad) || !stream.ReadI16(links->firstSquad) ||
        !t.weaponTimer.Read(stream) || !t.target.Read(stream, fileVersion) || !t.suppressionWindow.Read(stream) ||
        !ReadRoute(stream, t.route) || !ReadSpots(stream, t.memberSpots) || !ReadMemberIds(stream, links->members) ||
        !ReadContactSet(stream, fileVersion, links->contacts) || !ReadContactMap(stream, fileVersion, links->contacts) ||
        (fileVersion >= kReservedVersion && !stream.ReadI32(t.reserved)) ||
        (fileVersion >= kMountVersion && !stream.ReadI16(links->mountWeapon)) || !t.RegisterRecordId()) {
        return nullptr;
    }
    t.routeJob.status = job & kJobStatusMask;
    // The scheduler gets the address of a member of the team, which stays valid because the team
    // lives on the heap and only its ownership moves below.
    if ((job & kJobQueuedBit) != 0 && gJobScheduler != nullptr) gJobScheduler->Add(&t.routeJob);
    t.teamType = FindTeamTypeByCode(code);
    // The symbol is not part of the record; it follows from the type.
    t.iconSymbol = kTeamTypes[static_cast<std::size_t>(t.teamType)].symbol;
    t.leaveReason = leave;
    t.setUpWeaponWhenIdle = setUp != 0;
    t.storedLinks_ = std::move(links);
    // The unique_ptr gives up the team here, after the last step that can fail, and the raw
    // pointer is filed in the battle's lists.
    Team* filed = team.release();
    FileLoaded(filed, gBattle->lists.teams, gBattle->lists.removedTeams);
    // Filed by its active flag above; its timers start as a new team's.
    filed->StartTimerPhases();
    filed->StartSnapshotTimer();
    return filed;
}

// To be called once the objects named by the saved ids have been loaded, because a lookup made too
// early finds nothing. A second call repeats ResolveIds and then stops, as the links are gone.
void Team::ResolveTeamIds() {
    ResolveIds();
    if (storedLinks_ == nullptr) return;
    const StoredLinks& links = *storedLinks_;
    squad = SquadById(links.squad);
    originSquad = SquadById(links.firstSquad);
    crewedMount = FindWeaponMount(links.mountWeapon);
    target.ResolveIds();
    members = ResolveMemberIds(links.members, &FindSoldierById);
    // Both containers are emptied first so that the merge leaves just the contacts of the record.
    sighted.clear();
    knownContacts.clear();
    MergeContactMaps(links.contacts, &sighted, &knownContacts);
    // This comes last because links refers to the object freed here.
    storedLinks_.reset();
}

void Team::WriteState(Stream& stream) const {
    // The id leads the record because ReadState updates a team that already exists instead of
    // creating one.
    stream.WriteU16(WireId(Id()));
    WriteUnitState(stream);
    stream.WriteU16(UnitWireId(squad));
    WriteMemberIds(stream, members);
    WriteContactSet(stream, sighted);
    WriteContactMap(stream, knownContacts);
    // Suppression is present in network play only, so writer and reader must agree on the mode or
    // whatever follows is read out of step. A sum of 130 is sent as 100.
    if (InNetworkPlay()) {
        stream.WriteFloat(std::min(suppressionWindow.Sum(static_cast<std::int32_t>(GameTimeNow())), kMaxSuppression));
    }
}

// Everything is read into locals first, so a record that fails halfway leaves the team unchanged.
// With apply false the record is merely checked and stepped over.
bool Team::ReadState(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    Unit* unit = FindUnitById(id);
    Team* team = unit != nullptr ? unit->AsTeam() : nullptr;
    UnitState state;
    std::int16_t squadId = 0;
    std::vector<std::int16_t> memberIds;
    ContactRecord contacts;
    float suppression = 0.0f;
    const bool network = InNetworkPlay();
    // An unknown team ends the read right after the id, leaving the stream inside the record, so a
    // caller cannot go on to the next record after false. The status is checked only if the record
    // carries the network part.
    if (team == nullptr || !ReadUnitState(stream, state) ||
        (state.orderTaker.network && !IsTeamStatus(state.orderTaker.state)) || !stream.ReadI16(squadId) ||
        !ReadMemberIds(stream, memberIds) || !ReadContactSet(stream, kStateVersion, contacts) ||
        !ReadContactMap(stream, kStateVersion, contacts) || (network && !ReadFiniteFloat(stream, suppression))) {
        return false;
    }
    if (!apply) return true;
    team->ApplyUnitState(state);
    team->squad = SquadById(squadId);
    team->members = ResolveMemberIds(memberIds, &FindSoldierById);
    team->sighted.clear();
    team->knownContacts.clear();
    MergeContactMaps(contacts, &team->sighted, &team->knownContacts);
    // The single sum received takes the place of the local history, dated at the present game
    // time.
    if (network) team->suppressionWindow.Reset(suppression, static_cast<std::int32_t>(GameTimeNow()));
    return true;
}

// The support asset's part of the saved and state records, its fix-up and
// the operations the battle calls through the base.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/SupportAsset.h"
#include "battle/UnitIdentity.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "unit/FormationNode.h"
#include "unit/Nationalities.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

// The state record travels in the current layout.
constexpr std::int32_t kStateVersion = 52;
// Four bits can carry up to 15, so both readers refuse a phase of 11 or more.
constexpr std::int32_t kHighestPhase = 10;

// On the stream 0 stands for no object, both for a null pointer (see IdOf) and for an id of -1.
std::int32_t WireId(std::int32_t id) { return id == -1 ? 0 : id; }

template <class T>
std::int32_t IdOf(const T* object) {
    return object != nullptr ? WireId(object->Id()) : 0;
}

// Null for an id that finds no unit and for a unit that is not a team.
Team* TeamById(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsTeam() : nullptr;
}

}  // namespace

SupportAsset::SupportAsset() : SupportAssetIdEntry(this) { stateTimer.StartRandomPhase(kStateTimerMs); }

// Unlike the default constructor, this one neither hands itself to SupportAssetIdEntry nor starts
// the state timer. ReadRecord reports the id through storedId and leaves its use to the caller.
SupportAsset::SupportAsset(FromRecord) {}

// The node learns of the asset here, so setting the headquarters field directly would leave the
// node without it.
void SupportAsset::SetHeadquarters(FormationNode* node) {
    headquarters = node;
    if (node != nullptr) node->AddSupportAsset(this);
}

// A running mission's spotter comes before that of a request still waiting.
Unit* SupportAsset::Spotter() const {
    if (phase != kIdle) return missionSpotter;
    return hasPendingRequest ? pendingRequest.spotter : nullptr;
}

// Passes a mission or request aimed at the lost unit on to the team that succeeds it. With a
// successor only the target changes and the mission runs on; with none, the waiting request is
// dropped and the mission ended.
void SupportAsset::OnUnitRemoved(Unit* unit) {
    if (unit == nullptr || gBattle == nullptr || (phase == kIdle && !hasPendingRequest)) return;
    auto aimsAt = [unit](const SupportTarget& target) {
        return target.ref.kind == TargetRef::kUnit && target.ref.unit == unit;
    };
    Team* replacement = nullptr;
    bool replaced = false;
    if (phase != kIdle && aimsAt(missionTarget)) {
        replacement = gBattle->FindSuccessorTeam(unit);
        missionTarget.ref.unit = replacement;
        replaced = true;
    } else if (hasPendingRequest && aimsAt(pendingRequest.target)) {
        replacement = gBattle->FindSuccessorTeam(unit);
        pendingRequest.target.ref.unit = replacement;
        replaced = true;
    }
    if (replaced && replacement == nullptr) {
        hasPendingRequest = false;
        EndMission(false, 0);
    }
}

// ReadRecord takes the fields in exactly this order, so the two must change together. The request
// timer is present only when the pending byte is 1, and the four 4-bit values fill the two bytes
// that LoadBits(2) fetches.
void SupportAsset::Write(Stream& stream) const {
    identity.Write(stream);
    WriteCustomName(stream, customName);
    stream.WriteI32(IdOf(missionSpotter));
    stream.WriteU8(hasPendingRequest ? 1 : 0);
    pendingRequest.Write(stream);
    if (hasPendingRequest) requestTimer.Write(stream);
    stream.WriteI32(WireId(Id()));
    stream.WriteBits(static_cast<std::uint32_t>(experience), 4);
    stream.WriteBits(static_cast<std::uint32_t>(motivation), 4);
    stream.WriteBits(static_cast<std::uint32_t>(phase), 4);
    stream.WriteBits(static_cast<std::uint32_t>(missionKind), 4);
    stream.FlushBits();
    stream.WriteI32(IdOf(headquarters));
    stream.WriteI32(campaignValue);
    missionTimer.Write(stream);
    WriteRecordVector(stream, lastTargetPoint);
    missionTarget.Write(stream);
}

// Values are gathered in locals and copied to the members once everything has been read and
// checked. The two timers are read straight into their members, so they may have changed even when
// the result is false.
bool SupportAsset::ReadRecord(Stream& stream, std::int32_t fileVersion, std::int32_t& storedId) {
    UnitIdentity readIdentity;
    std::string name;
    std::int32_t spotterId = 0;
    std::uint8_t pending = 0;
    SupportRequest request;
    if (!readIdentity.Read(stream, fileVersion, kNationalityCount) || !ReadCustomName(stream, name) ||
        !stream.ReadI32(spotterId) || !stream.ReadU8(pending) || !request.Read(stream, fileVersion)) {
        return false;
    }
    if (pending != 0 && !requestTimer.Read(stream)) return false;
    std::int32_t id = 0;
    // An id of 0 passes without asking the registry; any other must be one it accepts.
    if (!stream.ReadI32(id) || (id != 0 && !gSupportAssetRegistry.AcceptsStoredId(id)) || !stream.LoadBits(2)) {
        return false;
    }
    const auto readExperience = static_cast<std::int32_t>(stream.ReadBits(4));
    const auto readMotivation = static_cast<std::int32_t>(stream.ReadBits(4));
    const auto readPhase = static_cast<std::int32_t>(stream.ReadBits(4));
    const auto readKind = static_cast<std::int32_t>(stream.ReadBits(4));
    if (readExperience > 5 || readMotivation > 5 || readPhase > kHighestPhase || readKind > SupportRequest::kCancel) {
        return false;
    }
    std::int32_t hqId = 0;
    std::int32_t campaign = 0;
    Vector3 point;
    SupportTarget target;
    if (!stream.ReadI32(hqId) || !stream.ReadI32(campaign) || !missionTimer.Read(stream) ||
        !ReadFiniteVector(stream, point) || !target.Read(stream, fileVersion)) {
        return false;
    }
    identity = readIdentity;
    customName = std::move(name);
    // Spotter and headquarters are kept as ids here; ResolveIds turns them into pointers later.
    missionSpotterId_ = spotterId;
    hasPendingRequest = pending != 0;
    pendingRequest = request;
    storedId = id;
    experience = readExperience;
    motivation = readMotivation;
    phase = readPhase;
    missionKind = readKind;
    headquartersId_ = hqId;
    campaignValue = campaign;
    lastTargetPoint = point;
    missionTarget = target;
    return true;
}

// Follows a successful ReadRecord, once the units and formation nodes it names can be found. The
// ids are cleared as they are used, so a second call would look up 0 instead of the ids read.
void SupportAsset::ResolveIds() {
    missionSpotter = TeamById(missionSpotterId_);
    missionSpotterId_ = 0;
    pendingRequest.ResolveIds();
    SetHeadquarters(ResolveFormationNodeRef(headquartersId_));
    headquartersId_ = 0;
    missionTarget.ref.ResolveIds();
}

// A shorter record than Write's: the spotter, the request, phase, mission kind and targets,
// without timers, identity or headquarters. Phase and kind share one byte, hence LoadBits(1) in
// ReadStatePart, which must keep the same order.
void SupportAsset::WriteState(Stream& stream) const {
    stream.WriteI32(IdOf(missionSpotter));
    stream.WriteU8(hasPendingRequest ? 1 : 0);
    pendingRequest.Write(stream);
    stream.WriteBits(static_cast<std::uint32_t>(phase), 4);
    stream.WriteBits(static_cast<std::uint32_t>(missionKind), 4);
    stream.FlushBits();
    WriteRecordVector(stream, lastTargetPoint);
    missionTarget.Write(stream);
}

// Fills only the given part and leaves the asset alone, so a caller can check a whole record
// before applying any of it. After false, the part may be half filled.
bool SupportAsset::ReadStatePart(Stream& stream, StatePart& out) {
    std::uint8_t pending = 0;
    if (!stream.ReadI32(out.spotterId) || !stream.ReadU8(pending) || !out.request.Read(stream, kStateVersion) ||
        !stream.LoadBits(1)) {
        return false;
    }
    out.pending = pending != 0;
    out.phase = static_cast<std::int32_t>(stream.ReadBits(4));
    out.kind = static_cast<std::int32_t>(stream.ReadBits(4));
    if (out.phase > kHighestPhase || out.kind > SupportRequest::kCancel) return false;
    return ReadFiniteVector(stream, out.point) && out.target.Read(stream, kStateVersion);
}

// The ids inside the part are resolved before the copies are made, so the asset's request and
// target receive pointers already looked up. The request timer keeps its earlier value.
void SupportAsset::ApplyStatePart(StatePart& part) {
    part.request.ResolveIds();
    part.target.ref.ResolveIds();
    missionSpotter = TeamById(part.spotterId);
    hasPendingRequest = part.pending;
    pendingRequest = part.request;
    phase = part.phase;
    missionKind = part.kind;
    lastTargetPoint = part.point;
    missionTarget = part.target;
}

// A record that fails to read leaves the asset as it was.
bool SupportAsset::ReadState(Stream& stream) {
    StatePart part;
    if (!ReadStatePart(stream, part)) return false;
    ApplyStatePart(part);
    return true;
}

// The squad's saved and state records.
#include <memory>
#include <utility>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "unit/MemberIdList.h"
#include "unit/Squad.h"
#include "unit/SquadStatus.h"
#include "unit/SquadTypes.h"
#include "unit/Team.h"

namespace {

// An id that belongs to a unit other than a team gives null, just as an unknown id does.
Team* TeamById(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsTeam() : nullptr;
}

}  // namespace

// ReadSaved takes these fields in the same order, so a change here needs the same change there.
// The type is written as a code, which ReadSaved looks up again.
void Squad::Write(Stream& stream) const {
    WriteUnitRecord(stream);
    stream.WriteU16(static_cast<std::uint16_t>(SquadTypeCode(squadType)));
    WriteMemberIds(stream, teams);
    WriteMemberIds(stream, boundList);
}

Squad* Squad::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    if (gBattle == nullptr) return nullptr;
    // The pointer owns the squad until release, so a record refused halfway frees it.
    auto squad = std::make_unique<Squad>(FromRecord{});
    std::uint16_t code = 0;
    std::vector<std::int16_t> teamIds, boundIds;
    // Registration stands last in the chain, so a record that fails to read never gets its id
    // registered.
    if (!squad->ReadUnitRecord(stream, fileVersion) || !IsSquadStatus(squad->state) || !stream.ReadU16(code) ||
        !ReadMemberIds(stream, teamIds) ||
        !ReadMemberIds(stream, boundIds) || !squad->RegisterRecordId()) {
        return nullptr;
    }
    squad->squadType = FindSquadTypeByCode(code);
    squad->storedTeams_ = std::move(teamIds);
    squad->storedBoundList_ = std::move(boundIds);
    Squad* filed = squad.release();
    FileLoaded(filed, gBattle->lists.squads, gBattle->lists.removedSquads);
    return filed;
}

// Second stage of loading: ReadSaved keeps only the ids, and this turns them into pointers, so the
// teams must be findable by id before it runs.
void Squad::ResolveIds() {
    Unit::ResolveIds();
    teams = ResolveMemberIds(storedTeams_, &TeamById);
    boundList = ResolveMemberIds(storedBoundList_, &TeamById);
    storedTeams_.clear();
    storedBoundList_.clear();
}

void Squad::WriteState(Stream& stream) const {
    const std::int32_t id = Id();
    stream.WriteU16(static_cast<std::uint16_t>(id == -1 ? 0 : id));
    WriteUnitState(stream);
    WriteMemberIds(stream, teams);
}

// Reads the whole record before changing anything, so a refused one leaves the squad as it was.
// With apply false the record is only checked and the stream moved past it.
bool Squad::ReadState(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    Unit* unit = FindUnitById(id);
    Squad* squad = unit != nullptr ? unit->AsSquad() : nullptr;
    UnitState state;
    std::vector<std::int16_t> teamIds;
    // A status the machine has no row for is refused with the record.
    if (squad == nullptr || !ReadUnitState(stream, state) ||
        (state.orderTaker.network && !IsSquadStatus(state.orderTaker.state)) || !ReadMemberIds(stream, teamIds)) {
        return false;
    }
    if (!apply) return true;
    squad->ApplyUnitState(state);
    squad->teams = ResolveMemberIds(teamIds, &TeamById);
    return true;
}

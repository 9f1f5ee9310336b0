/*
 * Records changes to units, squads and teams as events that can be written to a stream, read back
 * and applied. An event takes its value when it is posted, writes its type byte, the common part
 * and then its own fields, and is read by a constructor that takes those fields in the same order.
 * A failed read clears the source's ok flag, which the later reads test. Applying an event looks
 * up its target and overwrites the matching field, or replays a saved state; a target that cannot
 * be found is skipped. The kinds must be registered before they can be read.
 */
#include "unit/UnitEvents.h"

#include <algorithm>
#include <utility>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "unit/FormationNode.h"
#include "unit/MemberIdList.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

// The operations an applied event calls post nothing (turns/GameEvent.h).
bool Posting() { return !ApplyingEvent() && Battle::RecordsEvents(); }

// Ids travel as 16 bits, and -1 is sent as 0, the same value the writers use for a missing squad.
std::uint16_t WireId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }

// Null both for an unknown id and for a unit that is not a squad, so an event aimed at the wrong
// kind of unit has no effect.
Squad* SquadById(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsSquad() : nullptr;
}

Team* TeamById(std::int32_t id) {
    Unit* unit = FindUnitById(id);
    return unit != nullptr ? unit->AsTeam() : nullptr;
}

// A u8 count and that many u16 ids, each looked up; what finds nothing is
// left out. False (ok cleared) for a list cut short.
template <class T>
void ReadIdList(EventSource& source, std::vector<T*>& out, T* (*find)(std::int32_t)) {
    std::vector<std::int16_t> ids;
    // After an earlier failure the stream is not touched, since its position can no longer be
    // relied on. The output list then stays as it was.
    if (!source.ok || !ReadMemberIds(source.stream, ids)) {
        source.ok = false;
        return;
    }
    out = ResolveMemberIds(ids, find);
}

// A state block: the u32 length and the bytes, into a stream of its own
// positioned at its start.
void ReadStateBlock(EventSource& source, std::unique_ptr<MemoryStream>& state, std::uint32_t capacity) {
    // The stream is made even when the source has already failed, so the event always holds one,
    // if need be an empty one.
    state = std::make_unique<MemoryStream>(capacity);
    if (source.ok && !state->ReadBlock(source.stream, false)) source.ok = false;
    state->Seek(0, 0);
}

// The whole record, whatever the stream's position, which stays.
void WriteStateBlock(Stream& stream, MemoryStream* state) {
    // A null state goes out as length 0 with no bytes, which a reader turns back into an empty
    // stream.
    const std::uint32_t size = state != nullptr ? state->Size() : 0;
    stream.WriteU32(size);
    if (size > 0) stream.Write(state->Data(), size);
}

void ApplyStateRecord(MemoryStream* state, bool (*readState)(Stream&, bool)) {
    if (state == nullptr) return;
    // Rewound before reading, so that the whole record is replayed, and again afterwards, so that
    // the same event can be applied once more.
    state->Seek(0, 0);
    if (readState != nullptr) readState(*state, true);
    state->Seek(0, 0);
}

// Takes over the stream and puts an empty one in place of null, so the state constructors below
// never store a null pointer.
std::unique_ptr<MemoryStream> Rewound(std::unique_ptr<MemoryStream> state) {
    if (state == nullptr) state = std::make_unique<MemoryStream>();
    state->Seek(0, 0);
    return state;
}

}  // namespace

// ---- the common part ----

UnitEvent::UnitEvent(EventSource& source) : GameEvent(source) { ReadEventField(source, unitId); }

// Derived events call this right after their type byte and before their own fields; the reading
// constructors depend on that order.
void UnitEvent::Write(Stream& stream) {
    GameEvent::Write(stream);
    stream.WriteU16(static_cast<std::uint16_t>(unitId));
}

// The unit is looked up anew at each call instead of being kept as a pointer, so a unit that is
// gone by the time of applying is found missing rather than used.
Unit* UnitEvent::Target() const { return FindUnitById(unitId); }
Team* UnitEvent::TargetTeam() const { return TeamById(unitId); }

// ---- 1 to 6 ----

UnitActiveEvent::UnitActiveEvent(EventSource& source) : UnitEvent(source) {
    std::uint8_t flag = 0;
    ReadEventField(source, flag);
    active = flag != 0;
}

void UnitActiveEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    stream.WriteU8(active ? 1 : 0);
}

void UnitActiveEvent::Apply() {
    // While this scope lasts Posting() is false, so whatever SetActive triggers does not record
    // the same change as a new event.
    const ApplyingEventScope applying;
    if (Unit* unit = Target()) {
        unit->active = active;
        unit->SetActive(active);
    }
}

UnitMoraleEvent::UnitMoraleEvent(EventSource& source) : UnitEvent(source) {
    std::uint8_t byte = 0;
    ReadEventField(source, byte);
    morale = static_cast<std::int8_t>(byte);
    // The byte is taken as signed, so 255 becomes -1 and is refused. Values from 0 to kMaxMorale
    // pass; others fail the whole source.
    if (morale < 0 || morale > kMaxMorale) source.ok = false;
}

void UnitMoraleEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    stream.WriteI8(static_cast<std::int8_t>(morale));
}

void UnitMoraleEvent::Apply() {
    if (Unit* unit = Target()) unit->morale = morale;
}

UnitFireOrderEvent::UnitFireOrderEvent(EventSource& source) : UnitEvent(source) {
    // If the common part failed, the order is not read at all.
    if (!source.ok) return;
    if (!order.Read(source.stream, source.version)) {
        source.ok = false;
        return;
    }
    // The stream carries ids, so they are resolved once the order has been read in full.
    order.ResolveIds();
}

void UnitFireOrderEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    order.Write(stream);
}

void UnitFireOrderEvent::Apply() {
    if (Unit* unit = Target()) unit->fireOrder = order;
}

UnitCommandLinkEvent::UnitCommandLinkEvent(EventSource& source) : UnitEvent(source) {
    if (source.ok && !link.Read(source.stream)) source.ok = false;
}

void UnitCommandLinkEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    link.Write(stream);
}

void UnitCommandLinkEvent::Apply() {
    if (Unit* unit = Target()) unit->commandLink = link;
}

UnitFormationEvent::UnitFormationEvent(EventSource& source) : UnitEvent(source) { ReadEventField(source, nodeId); }

void UnitFormationEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    stream.WriteU16(static_cast<std::uint16_t>(nodeId));
}

void UnitFormationEvent::Apply() {
    // The node is resolved when the event is applied, not when it is read, so it needs to exist
    // only by then.
    if (Unit* unit = Target()) unit->formationNode = ResolveFormationNodeRef(nodeId);
}

UnitPauseEvent::UnitPauseEvent(EventSource& source) : UnitEvent(source) { ReadEventField(source, pause); }

void UnitPauseEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    stream.WriteI32(pause);
}

void UnitPauseEvent::Apply() {
    if (Unit* unit = Target()) unit->pause = pause;
}

// ---- 7 and 8: the squad itself ----

SquadTeamsEvent::SquadTeamsEvent(EventSource& source) : GameEvent(source) {
    std::int16_t id = 0;
    ReadEventField(source, id);
    if (!source.ok) return;
    // Squad and teams are looked up during reading and kept as pointers. They must exist before
    // the event is read and live until it has been applied.
    squad = SquadById(id);
    ReadIdList<Team>(source, teams, &TeamById);
}

void SquadTeamsEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteU16(WireId(squad != nullptr ? squad->Id() : 0));
    WriteMemberIds(stream, teams);
}

void SquadTeamsEvent::Apply() {
    // Replaces the whole list. The teams' own links back to the squad are not touched;
    // TeamSquadEvent carries those.
    if (squad != nullptr) squad->teams = teams;
}

SquadStateEvent::SquadStateEvent(std::uint32_t time, Squad* squad, std::unique_ptr<MemoryStream> state)
    : GameEvent(time), squad(squad), state(Rewound(std::move(state))) {}

SquadStateEvent::SquadStateEvent(EventSource& source) : GameEvent(source) {
    std::int16_t id = 0;
    ReadEventField(source, id);
    if (source.ok) squad = SquadById(id);
    // Read even when no squad was found, because the bytes must be consumed for the next event to
    // start at the right place.
    ReadStateBlock(source, state, kStreamBytes);
}

void SquadStateEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    GameEvent::Write(stream);
    stream.WriteU16(WireId(squad != nullptr ? squad->Id() : 0));
    WriteStateBlock(stream, state.get());
}

void SquadStateEvent::Apply() {
    // The squad only decides whether the record is applied: the reader is given the stream alone,
    // not the squad.
    if (squad != nullptr) ApplyStateRecord(state.get(), CurrentBattleRecords().squads.readState);
}

// ---- 9, 10, 13 and 93: teams ----

TeamSquadEvent::TeamSquadEvent(EventSource& source) : UnitEvent(source) {
    std::int16_t id = 0;
    ReadEventField(source, id);
    if (source.ok) squad = SquadById(id);
}

void TeamSquadEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    stream.WriteU16(WireId(squad != nullptr ? squad->Id() : 0));
}

void TeamSquadEvent::Apply() {
    // A null squad is applied as well and leaves the team without one.
    if (Team* team = TargetTeam()) team->squad = squad;
}

TeamMembersEvent::TeamMembersEvent(EventSource& source) : UnitEvent(source) {
    // The members are resolved here, so the soldiers must exist before the event is read.
    if (source.ok) ReadIdList<Soldier>(source, members, &FindSoldierById);
}

void TeamMembersEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    WriteMemberIds(stream, members);
}

void TeamMembersEvent::Apply() {
    if (Team* team = TargetTeam()) team->members = members;
}

UnitStateEvent::UnitStateEvent(std::uint32_t time, std::int32_t teamId, std::unique_ptr<MemoryStream> state)
    : UnitEvent(time, teamId), state(Rewound(std::move(state))) {}

UnitStateEvent::UnitStateEvent(EventSource& source) : UnitEvent(source) {
    ReadStateBlock(source, state, kStreamBytes);
}

void UnitStateEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    WriteStateBlock(stream, state.get());
}

void UnitStateEvent::Apply() {
    // The team is looked up only as a check that it still exists; the record goes to the teams'
    // reader without it.
    if (TargetTeam() != nullptr) ApplyStateRecord(state.get(), CurrentBattleRecords().teams.readState);
}

TeamSuppressionEvent::TeamSuppressionEvent(EventSource& source) : UnitEvent(source) {
    if (source.ok && !window.Read(source.stream)) source.ok = false;
}

void TeamSuppressionEvent::Write(Stream& stream) {
    stream.WriteU8(kType);
    UnitEvent::Write(stream);
    window.Write(stream);
}

void TeamSuppressionEvent::Apply() {
    if (Team* team = TargetTeam()) team->suppressionWindow = window;
}

// ---- registration and posting ----

void LogUnitMoraleEvent(std::int32_t id, std::uint32_t time) {
    // Unlike the Post functions further down, the Log functions take the time from the caller and
    // do not ask Posting(). They record the value the unit holds at the call, and nothing for an
    // unknown id.
    if (Unit* unit = FindUnitById(id)) PostEvent(new UnitMoraleEvent(time, id, unit->morale));
}
void LogUnitFireOrderEvent(std::int32_t id, std::uint32_t time) {
    if (Unit* unit = FindUnitById(id)) PostEvent(new UnitFireOrderEvent(time, id, unit->fireOrder));
}
void LogUnitCommandLinkEvent(std::int32_t id, std::uint32_t time) {
    if (Unit* unit = FindUnitById(id)) PostEvent(new UnitCommandLinkEvent(time, id, unit->commandLink));
}
void LogUnitFormationEvent(std::int32_t id, std::uint32_t time) {
    Unit* unit = FindUnitById(id);
    if (unit == nullptr) return;
    // A unit outside any formation is recorded with node id 0.
    PostEvent(new UnitFormationEvent(time, id, unit->formationNode != nullptr ? unit->formationNode->Id() : 0));
}
void LogUnitPauseEvent(std::int32_t id, std::uint32_t time) {
    if (Unit* unit = FindUnitById(id)) PostEvent(new UnitPauseEvent(time, id, unit->pause));
}
void LogSquadStateEvent(std::int32_t id, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    // The state is handed over to the event; if the id names no squad, it is dropped with the
    // call.
    if (Squad* squad = SquadById(id)) PostEvent(new SquadStateEvent(time, squad, std::move(state)));
}
void LogUnitStateEvent(std::int32_t id, std::uint32_t time, std::unique_ptr<MemoryStream> state) {
    if (TeamById(id) != nullptr) PostEvent(new UnitStateEvent(time, id, std::move(state)));
}
void LogTeamSuppressionEvent(std::int32_t id, std::uint32_t time) {
    if (Team* team = TeamById(id)) PostEvent(new TeamSuppressionEvent(time, id, team->suppressionWindow));
}

// Each event type defined here needs its line in this list; a new one has to be added.
void RegisterUnitEventKinds() {
    RegisterEventKind<UnitActiveEvent>();
    RegisterEventKind<UnitMoraleEvent>();
    RegisterEventKind<UnitFireOrderEvent>();
    RegisterEventKind<UnitCommandLinkEvent>();
    RegisterEventKind<UnitFormationEvent>();
    RegisterEventKind<UnitPauseEvent>();
    RegisterEventKind<SquadTeamsEvent>();
    RegisterEventKind<SquadStateEvent>();
    RegisterEventKind<TeamSquadEvent>();
    RegisterEventKind<TeamMembersEvent>();
    RegisterEventKind<UnitStateEvent>();
    RegisterEventKind<TeamSuppressionEvent>();
}

// Call this after the change, since the event takes the unit's present flag. Nothing is posted
// while an event is being applied or when the battle does not record.
void PostUnitActiveEvent(Unit& unit) {
    if (Posting()) PostEvent(new UnitActiveEvent(GameTimeNow(), unit.Id(), unit.active));
}

void PostSquadTeamsEvent(Squad& squad) {
    if (Posting()) PostEvent(new SquadTeamsEvent(GameTimeNow(), &squad, squad.teams));
}

void PostTeamSquadEvent(Team& team) {
    // Records the team's side of the link only; a change of squad also needs PostSquadTeamsEvent
    // for the squad's list.
    if (Posting()) PostEvent(new TeamSquadEvent(GameTimeNow(), team.Id(), team.squad));
}

void PostTeamMembersEvent(Team& team) {
    if (Posting()) PostEvent(new TeamMembersEvent(GameTimeNow(), team.Id(), team.members));
}

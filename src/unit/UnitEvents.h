#pragma once
// The game events of teams and squads: the parts of a unit's state that a
// replay or the network peer must see, one kind each. A unit posts the kind
// when the part changes while the battle records events; applying the event
// writes the recorded value back into the unit. The contact stores' kinds
// (11 and 12) name vehicles and weapon mounts, so they live with the
// vehicles (unit/TeamContactEvents.h).
//
// Layouts after the type byte and the time header; ids are u16 (a missing
// object and -1 as 0), read back as i16:
//   1  unit id; u8 active (nonzero is true)
//   2  unit id; i8 morale state (0 to 6)
//   3  unit id; fire order record (unit/FireOrder.h)
//   4  unit id; command link byte (unit/CommandLinkState.h)
//   5  unit id; u16 formation node id (0 none)
//   6  unit id; i32 pause in ms
//   7  squad id; u8 n; n team ids
//   8  squad id; u32 length and that many bytes of the squad's state record
//   9  team id; u16 squad id (0 none)
//   10 team id; u8 n; n soldier ids
//   13 team id; u32 length and that many bytes of the team's state record
//   93 team id; the suppression window (unit/SuppressionWindow.h)
//
// Records come from other players' files and batches, so:
// - The unit id of every kind but 7 and 8 is looked up when the event is
//   applied; an id that finds no unit, or a unit of the other kind (a squad
//   for the team kinds 9, 10, 13, 93), makes the event do nothing.
// - The squad of 7 and 8, the teams of 7, the squad of 9, the soldiers of 10
//   and the fire order's target of 3 are looked up while the record is read
//   (their objects exist before the event list is read). A list entry that
//   finds nothing is left out of the list; a squad that finds nothing makes
//   the event do nothing.
// - The counts of 7 and 10 are one unsigned byte (the writer writes the low
//   byte of the length); every count and block is checked against the bytes
//   left, a morale state outside 0 to 6 is refused, and a refused record
//   refuses the list.
// - The state streams of 8 and 13 are rewound, never cut, after every read,
//   write and apply, so the event applies again after a backward seek.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/FireOrder.h"
#include "platform/MemoryStream.h"
#include "turns/GameEvent.h"
#include "unit/CommandLinkState.h"
#include "unit/SuppressionWindow.h"

class Soldier;
class Squad;
class Team;
class Unit;

// The common part of the kinds that name their unit by id.
class UnitEvent : public GameEvent {
public:
    UnitEvent(std::uint32_t time, std::int32_t unitId)
        : GameEvent(time), unitId(static_cast<std::int16_t>(unitId == -1 ? 0 : unitId)) {}
    explicit UnitEvent(EventSource& source);
    // The header and the u16 unit id (the kind writes its type byte first).
    void Write(Stream& stream) override;
    // The unit the id names, or null; the unit as a team, or null.
    Unit* Target() const;
    Team* TargetTeam() const;

    std::int16_t unitId = 0;
};

class UnitActiveEvent final : public UnitEvent {
public:
    static constexpr int kType = 1;
    UnitActiveEvent(std::uint32_t time, std::int32_t unitId, bool active) : UnitEvent(time, unitId), active(active) {}
    explicit UnitActiveEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The unit's active flag, then OrderTaker::SetActive with it.
    void Apply() override;
    bool active = false;
};

class UnitMoraleEvent final : public UnitEvent {
public:
    static constexpr int kType = 2;
    static constexpr std::int32_t kMaxMorale = 6;
    UnitMoraleEvent(std::uint32_t time, std::int32_t unitId, std::int32_t morale)
        : UnitEvent(time, unitId), morale(morale) {}
    explicit UnitMoraleEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    std::int32_t morale = 0;
};

class UnitFireOrderEvent final : public UnitEvent {
public:
    static constexpr int kType = 3;
    UnitFireOrderEvent(std::uint32_t time, std::int32_t unitId, const FireOrder& order)
        : UnitEvent(time, unitId), order(order) {}
    explicit UnitFireOrderEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    FireOrder order;
};

class UnitCommandLinkEvent final : public UnitEvent {
public:
    static constexpr int kType = 4;
    UnitCommandLinkEvent(std::uint32_t time, std::int32_t unitId, const CommandLinkState& link)
        : UnitEvent(time, unitId), link(link) {}
    explicit UnitCommandLinkEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    CommandLinkState link;
};

class UnitFormationEvent final : public UnitEvent {
public:
    static constexpr int kType = 5;
    UnitFormationEvent(std::uint32_t time, std::int32_t unitId, std::int32_t nodeId)
        : UnitEvent(time, unitId), nodeId(static_cast<std::int16_t>(nodeId == -1 ? 0 : nodeId)) {}
    explicit UnitFormationEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The node the id names (null for none).
    void Apply() override;
    std::int16_t nodeId = 0;
};

class UnitPauseEvent final : public UnitEvent {
public:
    static constexpr int kType = 6;
    UnitPauseEvent(std::uint32_t time, std::int32_t unitId, std::int32_t pause) : UnitEvent(time, unitId), pause(pause) {}
    explicit UnitPauseEvent(EventSource& source);
    void Write(Stream& stream) override;
    void Apply() override;
    std::int32_t pause = 0;
};

// Kind 7 holds its squad itself, found while reading.
class SquadTeamsEvent final : public GameEvent {
public:
    static constexpr int kType = 7;
    SquadTeamsEvent(std::uint32_t time, Squad* squad, std::vector<Team*> teams)
        : GameEvent(time), squad(squad), teams(std::move(teams)) {}
    explicit SquadTeamsEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The squad's team list becomes the event's.
    void Apply() override;
    Squad* squad = nullptr;
    std::vector<Team*> teams;
};

// Kind 8 holds its squad itself, found while reading, and the squad's state
// record.
class SquadStateEvent final : public GameEvent {
public:
    static constexpr int kType = 8;
    static constexpr std::uint32_t kStreamBytes = 512;
    SquadStateEvent(std::uint32_t time, Squad* squad, std::unique_ptr<MemoryStream> state);
    explicit SquadStateEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The squads' state reader on the record (it names the squad itself).
    void Apply() override;
    Squad* squad = nullptr;
    std::unique_ptr<MemoryStream> state;
};

class TeamSquadEvent final : public UnitEvent {
public:
    static constexpr int kType = 9;
    TeamSquadEvent(std::uint32_t time, std::int32_t teamId, Squad* squad) : UnitEvent(time, teamId), squad(squad) {}
    explicit TeamSquadEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The team's squad becomes the event's (null clears it).
    void Apply() override;
    Squad* squad = nullptr;
};

class TeamMembersEvent final : public UnitEvent {
public:
    static constexpr int kType = 10;
    TeamMembersEvent(std::uint32_t time, std::int32_t teamId, std::vector<Soldier*> members)
        : UnitEvent(time, teamId), members(std::move(members)) {}
    explicit TeamMembersEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The team's member list becomes the event's.
    void Apply() override;
    std::vector<Soldier*> members;
};

// Kind 13: the team's state record.
class UnitStateEvent final : public UnitEvent {
public:
    static constexpr int kType = 13;
    static constexpr std::uint32_t kStreamBytes = 1024;
    UnitStateEvent(std::uint32_t time, std::int32_t teamId, std::unique_ptr<MemoryStream> state);
    explicit UnitStateEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The teams' state reader on the record, for a team.
    void Apply() override;
    std::unique_ptr<MemoryStream> state;
};

class TeamSuppressionEvent final : public UnitEvent {
public:
    static constexpr int kType = 93;
    TeamSuppressionEvent(std::uint32_t time, std::int32_t teamId, const SuppressionWindow& window)
        : UnitEvent(time, teamId), window(window) {}
    explicit TeamSuppressionEvent(EventSource& source);
    void Write(Stream& stream) override;
    // The team's window becomes the event's: entries, length and last time.
    void Apply() override;
    SuppressionWindow window;
};

void RegisterUnitEventKinds();

// What the posting functions of turns/EventPosting.h log for 2 to 6, 8, 13
// and 93 once they are registered, at the time given: the part as the unit
// the id names has it now, or the state record as given; an id that names
// no unit (for 8 no squad, for 13 and 93 no team) logs nothing.
void LogUnitMoraleEvent(std::int32_t unitId, std::uint32_t time);
void LogUnitFireOrderEvent(std::int32_t unitId, std::uint32_t time);
void LogUnitCommandLinkEvent(std::int32_t unitId, std::uint32_t time);
void LogUnitFormationEvent(std::int32_t unitId, std::uint32_t time);
void LogUnitPauseEvent(std::int32_t unitId, std::uint32_t time);
void LogSquadStateEvent(std::int32_t squadId, std::uint32_t time, std::unique_ptr<MemoryStream> state);
void LogUnitStateEvent(std::int32_t teamId, std::uint32_t time, std::unique_ptr<MemoryStream> state);
void LogTeamSuppressionEvent(std::int32_t teamId, std::uint32_t time);

// The posters of the kinds the units post themselves, at the game time while
// the battle records events (the caller keeps its own throttle): 1 with the
// unit's active flag, 7 with the squad's teams, 9 with the team's squad, 10
// with the team's members.
void PostUnitActiveEvent(Unit& unit);
void PostSquadTeamsEvent(Squad& squad);
void PostTeamSquadEvent(Team& team);
void PostTeamMembersEvent(Team& team);

#pragma once
// The soldier event of his team (26): the team's u16 id after the soldier's
// (soldier/SoldierEvents.h), 0 for none, resolved when the record is read (an
// id that names no team reads as none). Posted by Soldier::JoinTeam: first
// with 0 when he leaves a team, then with the team he joins.
#include <cstdint>

#include "soldier/SoldierEvents.h"

class Team;

class SoldierTeamEvent final : public SoldierEvent {
public:
    static constexpr int kType = 26;
    SoldierTeamEvent(std::uint32_t time, std::int32_t soldierId, Team* team) : SoldierEvent(time, soldierId), team(team) {}
    explicit SoldierTeamEvent(EventSource& source);
    void Write(Stream& stream) override;
    // His team becomes the event's (which may be none); the teams' member
    // lists follow at the unit structure's refresh.
    void Apply() override;

    Team* team = nullptr;
};

bool RegisterSoldierTeamEventKind();

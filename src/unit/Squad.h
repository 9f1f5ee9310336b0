#pragma once
// A squad: a unit of teams under one command.
#include <vector>

#include "unit/Unit.h"
#include "unit/UnitSpawnParams.h"

class Team;

class Squad : public Unit {
public:
    Squad() : Unit(true) {}
    explicit Squad(FromRecord) : Unit(true, FromRecord{}) {}
    // A squad of the type (a row of the squad types) with its number:
    // identity and custom name from the parameters, status 1, and a team of
    // each of the type's team types, numbered 1 to 3, each made whole (the
    // size factor is the force's; the teams are built with all their men)
    // and joining it. With more than one crew-served weapon among its teams
    // it disbands at its first update (status 8); without a living soldier
    // it is inactive.
    Squad(std::int32_t type, std::int32_t squadNumber, float sizeFactor, const UnitSpawnParams& params);
    static constexpr std::int32_t kDisbandAtFirstUpdate = 8;
    ~Squad() override = default;

    // Also moves the squad in the battle's squad lists, and posts its active
    // flag (event 1) while the battle records events.
    void SetActive(bool active) override;

    // Lists the team once (its squad reference is the team's own); a new
    // team posts the team list (event 7) while the battle records events,
    // and an inactive squad becomes active.
    void AddTeam(Team* team);
    // The team leaves the list (nothing when it is not in it). With no team
    // left the squad stops (fire order none, no route), leaves its node and
    // play; the one team left leaves too (reason 1). Then event 7.
    void RemoveTeam(Team* team);
    bool IsOrContains(const Unit* unit) const override;
    // The squad's waypoint in progress is reached once none of its teams
    // is under way: the unit's advance, then the squad is ready (status 1).
    // Nothing while a team still moves.
    void AdvanceWaypoint() override;

    // ---- split and disband (SquadSplit.cpp) ----
    // The player's commands (messages 34 and 33 while this machine forwards
    // orders to the host). Split forms a new team of the squad's living
    // soldiers (pair: two of them, else about half, or a third of a squad of
    // three teams, led by the best leader) out of its first team (its second
    // with pair), which leaves the squad; nothing with fewer than five
    // living soldiers. Disband makes every team independent (the last ones
    // first); nothing with fewer than two teams. With select the new or the
    // first team becomes the selected unit. Split answers whether a team
    // was formed.
    bool Split(bool pair, bool select) override;
    void Disband(bool select);
    bool HasSoldier(const Soldier* soldier) const override;
    // Its type's name with its number in the style.
    void GetName(std::string& text, std::int32_t style) override;
    // A man of the team fell: the stress spreads through the squad's
    // formation (FormationNode::SpreadStress), and each other team takes
    // 40 (unit/SquadStress.cpp).
    void SpreadCasualtyStress(Team* fallenTeam);
    static constexpr std::int32_t kTeamCasualtyStress = 40;

    // Its teams, in order (views).
    std::vector<Team*> teams;
    // Statuses of the squad's machine: ready, and the one a transport order
    // sets.
    static constexpr std::int32_t kReady = 1;
    static constexpr std::int32_t kDismounting = 7;
    // Its row of the squad types, and the teams still to bound in the
    // current bounding move, the next first.
    std::int32_t squadType = 0;
    std::vector<Team*> boundList;
    // The last team of the bound list stays where it is.
    void DropLastBoundTeam() {
        if (!boundList.empty()) boundList.pop_back();
    }

    // ---- saved record (SquadRecord.cpp) ----
    // After the unit part: the u16 squad type code, the teams and the bound
    // list (u8 count, u16 ids each).
    void Write(Stream& stream) const;
    // A squad made from its record, registered under its stored id and
    // filed in the battle's squad lists by its active flag; null, with
    // nothing made or registered, when the record is refused.
    static Squad* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The unit part's fix-up, then the teams of both lists (ids that find
    // no team are dropped).
    void ResolveIds() override;
    // The state record: the u16 unit id, the unit part and the team list.
    void WriteState(Stream& stream) const;
    // Reads one for the squad its id names (false, with nothing changed,
    // when none does or the record is refused); applied only with apply.
    static bool ReadState(Stream& stream, bool apply);

private:
    std::vector<std::int16_t> storedTeams_;
    std::vector<std::int16_t> storedBoundList_;
};

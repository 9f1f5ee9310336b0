#pragma once
// A squad: a unit of teams under one command.
#include <set>
#include <vector>

#include "unit/Unit.h"
#include "unit/UnitSpawnParams.h"

struct MapLocation;
class Team;
class Vehicle;
class Weapon;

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
    // and an inactive squad becomes active; one without a formation node
    // goes back to its first node.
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
    // The spot keys (Team::CollectSpotKeys) of its teams listed before the
    // given one: a team choosing spots keeps clear of its mates'
    // (unit/TeamSpots.cpp).
    void CollectSpotKeys(std::set<std::uint32_t>& keys, const Team* before) const;
    // Statuses of the squad's machine: ready, and the one a transport order
    // sets.
    static constexpr std::int32_t kReady = 1;
    static constexpr std::int32_t kDismounting = 7;
    // Its row of the squad types, and the teams still to bound in the
    // current bounding move, the next first.
    std::int32_t squadType = 0;
    std::vector<Team*> boundList;
    // The last team of the bound list stays where it is (a team whose
    // bound reaches the destination leaves the list by its route job).
    void DropLastBoundTeam() {
        if (!boundList.empty()) boundList.pop_back();
    }

    // ---- the status machine (unit/SquadStatusMachine.cpp; the rows in
    // unit/SquadStatus.h) ----
    // The status is the order-taking state, a row of kSquadStatus.
    static constexpr std::int32_t kMoving = 2;
    static constexpr std::int32_t kMeasuringRoutes = 3;
    static constexpr std::int32_t kBounding = 4;
    static constexpr std::int32_t kHalted = 5;
    static constexpr std::int32_t kBoarding = 6;
    static constexpr std::int32_t kPlacingCharge = 9;
    static constexpr std::int32_t kBreaching = 10;
    static constexpr std::int32_t kDisbandWhenHalted = 11;
    bool AcceptsState(std::int32_t id) const override;
    // The step (nothing for 0 ms): a leaderless squad drops its pending
    // order and waypoints and is ready; the unit update; in network play its
    // state snapshot (event 8) when its timer comes due; then the status's
    // handler, again while it changes the status (a status with a handler
    // ends hiding).
    void Tick(std::uint32_t ms) override;
    // Starts the first waypoint (no pause and the world running) by giving
    // every team the same pending order: a charge to place, a breach, an
    // overwatch bound (every team first measures its way: status 3), any
    // other move (status 2), or a vehicle to walk to or board now.
    void StartRouteStep();
    // The bound list's next team bounds toward the list's last team, or the
    // only one left makes the final move; with no waypoint or nobody left
    // the squad is ready. Teams without living soldiers or no longer in the
    // squad leave the list first.
    void OrderNextBound();
    // No team is under way, nor has a move waiting to start.
    bool AllTeamsStopped();
    // The pause order (no teams or no waypoints: nothing): ms above 0 the
    // pause, else no pause and no waypoints; in a vehicle the vehicle stops;
    // otherwise by the status's pause class the squad is ready, and (class
    // 2) its teams stop: by a pending stop order when the play is real-time
    // or network or the battle records, else at once.
    void SetRestTime(std::int32_t ms) override;
    // The smallest charge time (s) of its teams, 0 when none has one; with
    // useCharge the chosen team uses up a charge.
    std::int32_t BreachChargeTime(bool useCharge);
    // Answers of the status row (CanMove also asks the unit's own test).
    bool CanMove(bool allowPassengers) override;
    bool InHaltStatus() override;
    bool RouteOnHold() const override;
    bool GetAssignedVehicle(bool orderFlag, Vehicle** out) override;
    bool IsHiding(bool withLastWaypoint, bool* hiding = nullptr) override;

    // ---- what it answers from its teams (unit/SquadQueries.cpp) ----
    // The team at the index of its list, in team order; null outside it.
    Team* GetTeam(std::int32_t index) override;
    std::int32_t IconSymbol() override;
    // The fire received lately, 0 to 100: each team's sum (at most 100)
    // weighted by its living soldiers. A team of the squad answers this.
    float GetSuppression() override;
    // The teams' facings weighted by their living soldiers (a circular
    // mean; 0 when they cancel out).
    float GetFacing() override;
    // Every team's.
    void MakeTimersDue() override;
    void PackUpHeavyWeapon(bool rest, bool portableOnly) override;
    // In set-up and preview (a phase of stage other than battle, where
    // moves resolve at once) a squad in a vehicle first rallies on foot;
    // then every team moves.
    void ExecuteMove(const Vector3& point, float facing, bool flag) override;
    // Re-forms where it stands: every team moves at once to the ground point
    // of the squad's majority location with the facing (nothing without
    // one).
    void FaceNow(float facing) override;
    // The nearest of its teams' answers: the lowest cost, the first team's
    // among equals (null when no team has one).
    Soldier* FindNearestSoldier(Item* item, const Vector3& point, const Soldier* skip, float* cost) override;
    // The means of its teams' answers (0 without teams); the rest flag is
    // set when a team sets it. Rested when every team is.
    float GetCombatValue() override;
    float GetEngagedFraction() override;
    float GetRestScore(bool* flag) override;
    bool IsRested() override;
    // Adds to the set the seats its teams' seated members hold, but the
    // excluded team's (Team::CollectSeats).
    void CollectTeamSeats(std::set<std::int32_t>& seats, const Team* excluded) const;
    // True when every team answers true.
    bool CanDeployAt(const MapLocation& location, bool check) override;
    // The unit's own test and every team's.
    bool CanBoard(Vehicle* vehicle) override;
    // The team leaves the bound list too.
    void OnTeamRemoved(Team* team) override;
    // The last team of the list, or null.
    Team* LastTeam() const { return teams.empty() ? nullptr : teams.back(); }

    // ---- ammunition (unit/SquadAmmunition.cpp) ----
    // Pools the rounds its living soldiers carry unloaded and shares each
    // type among those whose weapons fire it by the weight capacity^0.4;
    // rounds nobody fires go to its least-loaded soldier. Nothing with
    // fewer than two living soldiers.
    void PoolAmmunition();
    // Draws rounds of the type for the weapon from its teams other than
    // the excluded one, in order, until rounds (in) are drawn; rounds takes
    // what was drawn. A type a team answers (1 to 263) is asked of the
    // next; 266 asks for the first type the weapon can use. Answers the
    // last type drawn (0 none).
    std::int32_t ShareAmmunition(std::int32_t type, const Weapon* weapon, std::int32_t& rounds, const Team* excluded);
    // The split's hand-over between the rest of the squad and the new team:
    // each gives the other all its rounds of the types only the other uses
    // (the rest first); then each grenade list is shared by the soldiers
    // each side has, the new team's share rounded down.
    static void HandOverOnSplit(Unit& rest, Team& formed);
    // Before a disband: each team's rounds of the types it does not use go
    // to the other teams that use them, in team order.
    void HandOverUnusedAmmunition();

    // ---- membership (unit/SquadMembers.cpp) ----
    // After a battle was read: each listed team without a squad joins this
    // one quietly; a team of another squad leaves the list.
    void AdoptTeams();
    // After a team rejoined: soldiers attached to another team of the squad
    // go back to their first teams (one alone in his team waits until
    // someone joins him there), and those from outside the squad even out
    // its teams.
    void RestoreMembers();

    // ---- saved record (SquadRecord.cpp) ----
    // After the unit part: the u16 squad type code, the teams and the bound
    // list (u8 count, u16 ids each).
    void Write(Stream& stream) const;
    // A squad made from its record, registered under its stored id and
    // filed in the battle's squad lists by its active flag; null, with
    // nothing made or registered, when the record is refused (a status the
    // machine has no row for among the reasons).
    static Squad* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The unit part's fix-up, then the teams of both lists (ids that find
    // no team are dropped).
    void ResolveIds() override;
    // The state record: the u16 unit id, the unit part and the team list.
    void WriteState(Stream& stream) const;
    // Reads one for the squad its id names (false, with nothing changed,
    // when none does or the record is refused, a status past the table
    // too); applied only with apply.
    static bool ReadState(Stream& stream, bool apply);

private:
    std::vector<std::int16_t> storedTeams_;
    std::vector<std::int16_t> storedBoundList_;
};

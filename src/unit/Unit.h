#pragma once
// A commandable unit of the battle: a team or a squad. Units stand in the
// battle's unit lists as order-takers and carry an id of the unit registry.
//
// The destructor reaches no other object: the battle deletes its lists in a
// fixed order, and a unit's soldiers, squad or teams may be gone already.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleList.h"
#include "battle/Combatant.h"
#include "battle/FireOrder.h"
#include "battle/ForceElement.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "battle/OrderTaker.h"
#include "battle/Waypoint.h"
#include "platform/Vector3.h"
#include "soldier/Soldier.h"
#include "unit/CommandLinkState.h"

class FormationNode;
struct MapLocation;
class Soldier;
class Squad;
class Team;
class Vehicle;
struct Vector3;

class Unit : public OrderTaker, public ForceElement, public UnitIdEntry {
public:
    // A new unit under the next unit id.
    explicit Unit(bool isSquad);
    // A unit a saved record is read into: unregistered until the record
    // was read whole (ReadUnitRecord).
    struct FromRecord {};
    Unit(bool isSquad, FromRecord);
    ~Unit() override = default;

    bool IsSquad() const { return isSquad_; }
    Squad* AsSquad();
    Team* AsTeam();

    // Whether the unit can take movement orders: active, with a leader who
    // is not a casualty; a unit that is its vehicle's own only while the
    // vehicle can move (Vehicle::MobilityStatus 0). The morale
    // states' can-move column joins with the morale table: until then every
    // morale state lets a unit move. allowPassengers is the caller's flag.
    virtual bool CanMove(bool allowPassengers);
    // Whether it is ready to be ordered (CanMove).
    bool CanMoveNow() { return CanMove(true); }
    // It rides a vehicle (GetVehicleOf) that is not its own
    // (Vehicle::BelongsToUnit without the flag).
    bool IsPassenger();
    // Plays a voice cue after delayMs: by its last living man who calls
    // support, else its senior soldier (the leader without one).
    virtual void PlayVoiceCue(std::int32_t cue, std::int32_t delayMs);
    Soldier* FindSpeakingSoldier();
    // Opens for view, when the camera is near, every building that holds a
    // storey below its roof level that one of its waypoints to a map
    // location leads to.
    virtual void OpenWaypointBuildings();
    // Its soldiers (only those not out of action with livingOnly).
    virtual std::int32_t CountSoldiers(bool livingOnly);
    // Whether the unit has the object in sight now. When it does not and
    // memory is given, memory takes what the unit remembers of it (time 0
    // for nothing).
    virtual bool GetContact(const Combatant* object, ContactMemory* memory);
    // The mean position of its living members; false (out untouched)
    // without any.
    virtual bool GetCentre(Vector3& out);
    // Adds its living members' equipment to the counts (emptied first with
    // clear).
    virtual void CountEquipment(EquipmentCounts& counts, bool clear);
    // One of its living members carries rounds of the ammunition row.
    bool CarriesAmmoRow(std::int32_t row);
    // The eye level row it sees from (its leader's), 0 without one.
    virtual std::int32_t EyeLevel();
    // The mean experience of its living soldiers, (sum + 0.49) / count cut
    // to a whole number; with soldiers but none living the first one's;
    // 2 without soldiers. count (when given) takes the living soldiers
    // counted.
    virtual std::int32_t GetAverageExperience(std::int32_t* count = nullptr);
    // Appends its display name in a style of the unit names
    // (unit/UnitNames.h); the base appends its custom name.
    virtual void GetName(std::string& text, std::int32_t style);

    // ---- structure ----
    // Team index of the unit: a team is its own team 0; a squad's teams are
    // those of the battle's team list that belong to it, in list order.
    // Null past the last.
    virtual Team* GetTeam(std::int32_t index);
    // Its soldiers in order (a squad's team by team); casualties only with
    // withCasualties.
    virtual void GetSoldiers(std::vector<Soldier*>& out, bool withCasualties);
    // The soldier who leads it: its first soldier not a casualty, or null.
    virtual Soldier* GetSoldierLeader();
    // The vehicle all its soldiers ride in: that of the first who is not a
    // casualty (the first when all are), unless a later one who counts
    // rides another vehicle or none, which gives null and sets *split when
    // given. While someone lives the casualties do not count; null with no
    // soldiers.
    virtual Vehicle* GetVehicleOf(bool* split = nullptr);
    // Whether it heads its formation node.
    bool IsFormationHeadquarters() const;

    // ---- placing ----
    // Whether it may stand on the location (the check flag asks for its
    // side's set-up zone as well). Every location until the ground rules
    // join with the units' movement.
    virtual bool CanDeployAt(const MapLocation& location, bool check);
    // Moves the unit to the point (facing -1 keeps the facing): its
    // soldiers stand there until the formation moves join.
    virtual void ExecuteMove(const Vector3& point, float facing, bool flag);
    // Places the unit at the point: a unit that crews its vehicle places
    // the vehicle (keeping its heading), any other moves (ExecuteMove).
    // With check nothing happens when its route ends at a vehicle, the
    // point lies outside the map or CanDeployAt refuses the location there.
    void MoveTo(const Vector3& point, bool check);
    // Turns it toward the point: in battle, or with a selected waypoint, a
    // face order (OrderFace); in set-up and preview at once, its vehicle or
    // its living soldiers.
    virtual void FaceTowards(const Vector3& point);
    // The direction its living soldiers face on the whole (0 to 2 pi; 0 when
    // they cancel out or without any). A set-up heavy weapon's mount will
    // answer for a team as the crew-served weapons join.
    float GetFacing();
    // Leaves its node's member list, names the node and joins its list.
    void SetFormationNode(FormationNode* node);
    // The unit itself, or (a squad) one of its teams.
    virtual bool IsOrContains(const Unit* unit) const;
    // The soldier is one of its members (a squad's through its teams).
    virtual bool HasSoldier(const Soldier* soldier) const;
    // Where the unit stands: its vehicle's position when it crews one; else
    // with exact its centre, otherwise the ground point of its majority
    // location (its centre when its soldiers stand on none); (0, 0, 0) and
    // false without living soldiers.
    virtual bool GetPosition(Vector3& out, bool exact);

    // ---- movement and transport ----
    // Whether it is under way: its current order moves it (its kind has a
    // movement mode), or waypoints remain. Until the teams' status rows
    // join, a living soldier on the move counts as the team's moving
    // status.
    virtual bool IsMoving();
    // The location where most of its living soldiers stand (the first
    // reached of equal counts), or null without any.
    virtual MapLocation* GetMajorityLocation();
    MapLocation* GetLocation() { return GetMajorityLocation(); }
    // Its route waits (the status row's hold flag).
    virtual bool RouteOnHold() const { return routeOnHold; }
    // Whether a vehicle is assigned to carry it: when its status says so,
    // or (with orderFlag) when its current order is a vehicle order; the
    // vehicle goes to out when given.
    virtual bool GetAssignedVehicle(bool orderFlag, Vehicle** out);
    // ---- boarding and leaving vehicles (unit/UnitBoarding.cpp) ----
    // The order that takes a unit into or out of a vehicle (with unload the
    // vehicle also begins unloading); nothing without a living soldier. A
    // team of a squad passes it to its squad; a dismounting team or squad
    // only starts the unloading. Otherwise a team halted leaves its halt for
    // dismounting, a squad begins dismounting with its halted teams, and the
    // boarding move follows (message 28 while this machine forwards orders
    // to the host): the vehicle's own unit drops its route, facing and fire
    // order, and the unit evades toward the vehicle. Defined with the
    // vehicles, as callers of these are.
    void BoardVehicle(Vehicle* vehicle, bool unload);
    // The boarding move alone (flag: the vehicle's commanding unit counts
    // as its own).
    void BoardingMove(Vehicle* vehicle, bool flag);
    // Finds the best location near the point (the unit's centre without
    // one) and moves there by a waypoint it appends (not the player's; fast,
    // or slow near by with mustMove clear when it moves slowly already), the
    // route stopped first; a unit in its own vehicle stays aboard without a
    // point. Nothing with onlyWithoutWaypoints while it has waypoints.
    // Locations are scored by their concealment, never higher storeys than
    // the route's end, never the location it fires at or near a burning
    // vehicle, and by the way there and the side's direction; threatClass
    // (0 none, 1, 2 faster) weighs the known threats as their ratings join.
    // True when it was given a move.
    bool Evade(const Vector3* point, bool vehicleMoving, bool onlyWithoutWaypoints, std::int32_t threatClass,
               bool mustMove, bool careful);

    // ---- route (UnitWaypoints.cpp) ----
    // The player builds a unit's route in the orders phase and the unit works
    // through it from the front: element 0 is the waypoint being carried
    // out. The operations a player gives (append, delete the last, change
    // the selected waypoint's kind) first send their order message while
    // this machine forwards orders to the host.
    std::vector<Waypoint> waypoints;
    std::int32_t WaypointCount() const { return static_cast<std::int32_t>(waypoints.size()); }
    // The waypoint at index (callers pass 0 <= index < count); isSelected
    // takes whether it is the interface's selected waypoint.
    Waypoint& GetWaypoint(std::int32_t index, bool* isSelected = nullptr);
    // Message 14, then a copy joins the end: it takes the hide and deploy
    // flags of the last waypoint; one to the last waypoint's destination is
    // dropped when the list holds only the waypoint in progress or the last
    // has the same kind, else it replaces the last.
    void AppendWaypoint(const Waypoint& waypoint);
    // The same without the message: the unit's own moves (evasion), which
    // the host's simulation repeats by itself.
    void AddWaypoint(const Waypoint& waypoint);
    // A copy before the first waypoint (a boarding point to reach first).
    void PrependWaypoint(const Waypoint& waypoint);
    // False without waypoints, or when the last one is not the player's and
    // force is not given. Otherwise message 16; the last waypoint goes
    // (true), unless it is the only one and in progress while the world
    // runs: the unit stops instead (SetRestTime 0) and the answer is false.
    bool DeleteLastWaypoint(bool force);
    // Ignored outside the list. A selected waypoint of this unit (the
    // selected one) follows: the deleted one clears the selection, a later
    // one moves down. Then RecordStateChange.
    void DeleteWaypoint(std::int32_t index);
    // Empties the route; the selected unit loses its selected waypoint.
    void ClearWaypoints();
    // The selected waypoint's kind (nothing without one in the list). A kind
    // for the other destination variant gives its paired kind; the same kind
    // changes nothing and sends nothing. A change on the waypoint in
    // progress to or from a mode that restarts routes stops the unit and
    // sets the route again with the new kind first. Then message 15.
    void SetWaypointKind(std::int32_t kind);
    // No waypoints, or the last one leads to a map location.
    bool RouteEndsAtLocation() const;
    // The pause order: ms above 0 becomes the pause; otherwise the pause is
    // 0 and the route is emptied (the unit stops). Teams and squads add
    // their status and vehicle as their orders join.
    virtual void SetRestTime(std::int32_t ms);
    // A face order becomes none; counted fire keeps its count but loses its
    // direction.
    void DropFacingOrder();
    // In network play while events are recorded: the unit's whole state as
    // a team state (13) or squad state (8) event, so the peer follows a
    // toggle.
    void RecordStateChange();

    // ---- fire orders and toggles (UnitFireOrders.cpp) ----
    // Each order first sends its order message while this machine forwards
    // orders to the host. A fire command acts on the interface's selected
    // waypoint when there is one (nothing for one beyond the list), else on
    // the unit's own order, which its members then take up.
    // Fire at the unit (18), at the vehicle registered under vehicleId (19),
    // at the map location at the point (17: type 8 with visibleOnly, else 5).
    void OrderTargetUnit(Unit* target, bool flag);
    void OrderTargetVehicle(Vehicle* target, std::int32_t vehicleId, bool flag);
    void OrderTargetLocation(const Vector3& point, bool flag, bool visibleOnly);
    // Keep the arc (21); the members are not told.
    void OrderCoverArc(const CoverArc& arc);
    // Counted fire (30), keeping a face order's direction.
    void OrderCountedFire();
    // Vehicle fire control's directed fire (41): always the unit's own
    // order, the direction as the message carries it (an f32's bits).
    void OrderDirectedFire(std::uint32_t direction);
    // Face the point (23): from the unit's centre, or from the selected
    // waypoint's point (unit/UnitFaceOrder.cpp).
    void OrderFace(const Vector3& point);
    // Ends the fire order (22): the unit's becomes none, a selected
    // waypoint's goes back to no change.
    void CancelFireOrder();
    // The hide toggle; setting it ends a target order.
    void SetHide(bool flag);
    // Toggles (26 hide, 24 deploy, 29 crews exposed): hide and deploy flip
    // on the last waypoint when there is one; then RecordStateChange.
    void ToggleHide();
    void ToggleDeploy();
    void ToggleHatchesOpen();
    // The selected waypoint's pause or the unit's steps on (25).
    void CyclePause();
    // The pause cycle: none, 0, 5, 10, 15, 20, 30, 45, 60, 75, 90 s, none.
    static std::int32_t NextPause(std::int32_t ms);
    // A target order ends hiding; the members (or its vehicle) take the order
    // up as their fire control joins.
    void RefreshMembersFireOrder();
    bool hideToggle = false;
    bool deployToggle = false;
    bool crewsExposed = false;

    // Its status (a row of the team or squad status table).
    std::int32_t status = 0;
    bool routeOnHold = false;
    // The vehicle it rides or is to board, whether its status has the
    // vehicle assigned, and whether its order is one to a vehicle.
    Vehicle* vehicle = nullptr;
    bool vehicleAssigned = false;
    bool vehicleOrderPending = false;

    // Its place in the order of creation.
    std::uint32_t sequenceNumber = 0;
    // The direction it faces (radians, 0 along x, counter-clockwise).
    float facing = 0.0f;
    // Its node of the side's command tree, or null.
    FormationNode* formationNode = nullptr;
    // Its type's symbol (a row of kUnitSymbols), whose class picks the
    // call-out of a soldier of it who is spotted.
    std::int32_t iconSymbol = 0;
    // Morale state (0 to 6) and the pause of the current waypoint (ms).
    std::int32_t morale = 0;
    std::int32_t pause = 0;
    // What it does with its weapons and facing, and its links to the
    // headquarters above it.
    FireOrder fireOrder;
    CommandLinkState commandLink;

    // ---- replicated parts ----
    // A unit posts each of five parts of its state as its own event kind
    // when it changes, at most once per interval: 2 morale, 3 fire order, 4
    // command link, 5 formation node, 6 pause.
    static constexpr std::int32_t kFirstReplicatedPart = 2;
    static constexpr std::int32_t kLastReplicatedPart = 6;
    static constexpr std::size_t kReplicatedParts = kLastReplicatedPart - kFirstReplicatedPart + 1;
    // The part's record as its event carries it after the unit id: morale
    // as an i8, the fire order's and the command link's records, the
    // formation node's u16 id (0 none), the pause as an i32.
    virtual std::vector<std::uint8_t> ReplicatedPart(std::int32_t kind) const;
    // Remembers the part's current record as the last one posted (the
    // replay knows it now).
    void NotePostedPart(std::int32_t kind, std::uint32_t now = GameTimeNow()) {
        const std::size_t i = static_cast<std::size_t>(kind - kFirstReplicatedPart);
        postedParts_[i] = ReplicatedPart(kind);
        postedTimes_[i] = now;
        postedEver_[i] = true;
    }
    // Every part as posted (after the start-of-turn snapshot, which carries
    // them all).
    void NoteAllPartsPosted();
    // Whether the part's current record differs from the one last posted.
    bool PartChangedSincePosted(std::int32_t kind) const {
        return ReplicatedPart(kind) != postedParts_[kind - kFirstReplicatedPart];
    }
    // Its condition: the morale state above (a team of a squad answers the
    // squad's), exertion 0 (fresh) to 5 and suppression 0 to 100.
    std::int32_t GetMoraleState() const;
    std::int32_t exertion = 0;
    std::int32_t suppression = 0;

    // ---- saved record (UnitRecord.cpp) ----
    // The part every team and squad record begins with: the order-taking
    // part, the identity, the custom name, then a 2-byte bit group (is
    // squad, hide, deploy, crews exposed, has vehicle, wait timer saved,
    // morale 3 bits), the i16 unit id, formation node and first formation
    // node ids, the i16 sequence number, the i32 pause, the i16 vehicle id
    // (with a vehicle), the wait timer (while it runs or has no period),
    // the fire order, the command links, the u32 waypoint count and the
    // waypoints, and from version 47 on the u32 time stamp.
    //
    // Records come from other players' files: the reader reads the whole
    // part into this fresh unit, to be registered under the stored id once
    // the whole record was read (RegisterRecordId); it
    // refuses a record cut short, a squad bit that is not the class's, a
    // morale state past the table, a waypoint count past the bytes left, an
    // id another unit holds and every refused sub-record.
    static constexpr std::int32_t kTimeStampVersion = 47;
    void WriteUnitRecord(Stream& stream) const;
    bool ReadUnitRecord(Stream& stream, std::int32_t fileVersion);
    // Registers the unit under the id its record gave (none for 0) once the
    // whole record was read; false when another unit took it meanwhile.
    bool RegisterRecordId();
    // The stored node and vehicle ids, the orders, the fire order and the
    // waypoints become objects.
    void ResolveIds() override;
    // The unit part of a state record, after the order-taking state: morale
    // (i8), formation node id (i16), fire order, command links; in network
    // play a 1-byte bit group (hide, deploy, crews exposed, has vehicle);
    // the i32 pause; in network play the vehicle id (with a vehicle) and the
    // waypoints. What the reader takes, resolved at once, before applying.
    struct UnitState {
        NetState orderTaker;
        std::int32_t morale = 0;
        FormationNode* formationNode = nullptr;
        FireOrder fireOrder;
        CommandLinkState commandLink;
        std::int32_t pause = 0;
        bool network = false;
        bool hide = false;
        bool deploy = false;
        bool crewsExposed = false;
        Vehicle* vehicle = nullptr;
        std::vector<Waypoint> waypoints;
    };
    void WriteUnitState(Stream& stream) const;
    static bool ReadUnitState(Stream& stream, UnitState& out);
    // Stores what was read; SetActive with the active flag read.
    void ApplyUnitState(const UnitState& state);
    // The side of the team (or with squad the squad) that the state record
    // at the stream's position names (its u16 id first), -1 for none; the
    // stream is left where it was.
    static std::int32_t StateRecordSide(Stream& stream, bool squad);
    // Files a unit read from a saved battle by its active flag, as it was
    // saved: in the battle's order-takers and the kind's list, without the
    // removal notices and events of SetActive.
    template <class T>
    static void FileLoaded(T* unit, BattleList<T>& activeList, BattleList<T>& removedList);
    // The scenario's name of the unit (empty: none).
    std::string customName;
    // The first formation node it ever joined.
    FormationNode* firstFormationNode = nullptr;
    // Runs while it waits at a waypoint of a waiting kind.
    GameTimer waitTimer;

    // ---- update and timers (unit/UnitUpdate.cpp) ----
    // In network play the team and squad updates post the unit's state
    // snapshot when this one comes due (60 s).
    GameTimer snapshotTimer;
    // Paces the command-link upkeep (4 s).
    GameTimer commandLinkTimer;
    // The periodic checks of the update, in this order: boarding (500 ms),
    // leader location (5 s), movement-mode fallback (500 ms), facing (3 s),
    // evasion (6 s), hatches under fire (1 s) and fire-order upkeep (4 s).
    GameTimer boardingTimer;
    GameTimer leaderLocationTimer;
    GameTimer movementTimer;
    GameTimer facingTimer;
    GameTimer evadeTimer;
    GameTimer hatchTimer;
    GameTimer fireOrderTimer;
    // Every periodic timer at a random phase: the command-link timer, then
    // the seven above in their order, the facing timer last (two draws each).
    void StartTimers();
    // The snapshot timer at a random phase (a unit made from its parameters).
    void StartSnapshotTimer();
    // The unit's share of a team's or squad's step: the pause counts down
    // while the world runs; the due checks run in the order boarding,
    // evasion, hatches, fire order, leader location, movement, facing; while
    // the battle records events the changed parts are posted, each at most
    // once per interval (morale 2 s, fire order 0.5 s, command links 10 s,
    // node at once, pause 1 s). In network play the local side's unit posts
    // morale every 10 s and command links every 20 s, and no fire orders or
    // pauses (its orders reach the host as order messages).
    void Tick(std::uint32_t ms) override;
    // The throttles, in ms.
    static constexpr std::uint32_t kMoraleInterval = 2000;
    static constexpr std::uint32_t kLocalMoraleInterval = 10000;
    static constexpr std::uint32_t kFireOrderInterval = 500;
    static constexpr std::uint32_t kCommandLinkInterval = 10000;
    static constexpr std::uint32_t kLocalCommandLinkInterval = 20000;
    static constexpr std::uint32_t kPauseInterval = 1000;
    // Posts the part's event now and notes it as posted.
    void PostPart(std::int32_t kind, std::uint32_t now);
    // With waypoints, halted, the route not held and no pause: a unit off
    // its vehicle boards it again, unless the vehicle's own unit still has a
    // route it follows or the vehicle's main gun bears on something.
    void CheckBoarding();
    // The links toward the headquarters, on their own 4 s timer after each
    // boarding check: the links are worked out as the command links join;
    // until then the timer keeps its pace and the links stay as they are.
    void UpdateCommandLink();
    // Moves away from heavy fire: a unit whose morale lets it move only at
    // suppression 100; only on a route the player gave that is not held,
    // without an assigned vehicle or a heavy weapon to haul, with a living
    // leader and on foot. Until the morale table joins every morale state
    // counts as one that lets the unit move and evades at the normal pace.
    void CheckEvade();
    // A unit without waypoints whose living leader stands on a building's
    // roof level (a storey location at or above the building's storey
    // count, not its first) goes down to the level below: a fast move
    // (kind 1) there that is not the player's.
    void CheckLeaderLocation();
    // The fire orders' periodic upkeep: closing the hatches under fire, the
    // fire order's own upkeep (lost targets) and dropping a face order once
    // it is reached. They join with the fire orders' upkeep and change
    // nothing until then.
    void CloseHatchesUnderFire() {}
    void KeepFireOrder() {}
    void CheckFacing() {}
    // Lowers the kind of the waypoint in progress when the unit is too tired
    // or too suppressed for its movement mode (the mode's limits); a mode
    // that allows no tiredness rests 90 s instead. Runs only while
    // waypoints remain and the wait timer is due (never started counts as
    // due). Nothing is sent: the host runs the same update.
    void FallBackMovementMode();
    static constexpr std::int32_t kTiredRestMs = 90000;

    // ---- queries (unit/UnitQueries.cpp) ----
    // The soldier of highest command level (a member without one in slot 0
    // counts as 2, or 4 with support), passing a later man whose rank is
    // not higher; a squad takes its teams' answers by level, then rank.
    // With fallback and nobody chosen, the leader unless he is a casualty.
    virtual Soldier* GetSeniorSoldier(bool support, bool fallback);
    // The soldier who leads it (GetSoldierLeader).
    Soldier* GetLeadSoldier() { return GetSoldierLeader(); }
    // Means over the living soldiers, as GetAverageExperience.
    std::int32_t GetAverageMotivation(std::int32_t* count = nullptr);
    std::int32_t GetAverageFitness(std::int32_t* count = nullptr);
    // The largest exertion among its living soldiers, banded 0 to 5.
    std::int32_t GetFatigueLevel();
    static std::int32_t FatigueLevelOf(std::int32_t exertion);
    // 0 to 100: a team's fire received lately (a team of a squad answers
    // the squad's); a squad's teams weighted by their living soldiers.
    virtual float GetSuppression();
    // The pause, the deploy toggle and the crews-exposed toggle (a team of a
    // squad answers the squad's).
    std::int32_t GetPause();
    bool IsDeploySet();
    bool GetHatchesOpen();
    // A team halted, mounted or dismounting (statuses 10 to 13); a squad's
    // machine says so as it joins (false).
    virtual bool InHaltStatus();
    // Its soldiers who are not wounded.
    std::int32_t CountFitSoldiers();
    // Its soldiers at full strength: the team type's headcount, a squad's
    // over its type's teams.
    std::int32_t GetFullStrength();
    // Teams in it (1 for a team), and the first with soldiers (else the
    // first).
    std::int32_t GetTeamCount();
    Team* GetFirstTeam();
    // A team of a squad: the squad; otherwise the unit itself.
    Unit* GetCommandingUnit();
    // A member of the other unit it knows (GetContact): its living soldiers
    // in order, each (with weapons) followed by his crew-served weapon's
    // mount when the weapon is set up and, unless casualties is given, ready
    // to fire; null when it knows none. memory (when given) takes the newest
    // contact entry met on the way (time 0 for none). A squad asks its
    // teams: the first that knows one answers; otherwise memory takes the
    // newest of its teams' entries.
    Combatant* FindKnownMemberOf(Unit* other, ContactMemory* memory = nullptr, bool casualties = false,
                                 bool weapons = false);
    // The facing an order gives it: the face orders join with the fire
    // orders' upkeep; false (no facing) until then.
    virtual bool GetOrderFacing(float& /*out*/) { return false; }
    // Whether it hauls a heavy weapon it may not leave behind: false until
    // the crew-served weapons' readiness joins the units.
    bool IsHaulingHeavyWeapon() { return false; }
    // The largest height class of its living soldiers (0 without any): the
    // eye level its sight tests start from.
    std::int32_t ExposureClass() override;
    // A team of a squad asks its squad; otherwise the waypoint in progress
    // moves in the contact mode (3).
    bool MovesInContactMode();
    // Metres from its centre through every waypoint (locations at their
    // ground points, vehicles at their positions).
    float RouteLength();
    // The waypoint in progress was reached (nothing without one, or for one
    // to a vehicle): the unit takes its pause and fire order (a cancel may
    // be acknowledged); at the last one also hide, deploy and facing (mode 8
    // faces the other way), a face order making its members face again;
    // then it goes.
    virtual void AdvanceWaypoint();
    // Every member turns to the order's facing again (his facing-reached
    // mark cleared). The mark joins with the soldiers' facing; nothing
    // until then.
    void ResetMembersFacing() {}
    // With probability, the cue by the senior soldier (senior) or by a
    // living member chosen at random.
    void MaybePlayVoiceCue(std::int32_t cue, bool senior, float probability);
    // Map locations first .. last are gone: with flag a fire order at one
    // ends; a route whose waypoint in progress leads there stops, else the
    // first later waypoint there goes.
    void OnLocationsRemoved(const Vector3& point, std::int32_t first, std::int32_t last, bool single,
                            bool flag) override;

    // ---- force element ----
    // The interface's selected element is this unit.
    bool IsSelected();
    Vehicle* GetVehicle() override { return GetVehicleOf(nullptr); }
    bool IsActive() override { return active; }
    Unit* AsUnit() override { return this; }
    // The game time (ms) of the unit's last stamp (a member fell or
    // routed), 0 unset; how long ago that was (0 unset or not yet past).
    std::uint32_t timeStamp = 0;
    std::uint32_t MsSinceStamp(std::uint32_t now) const {
        return timeStamp != 0 && now > timeStamp ? now - timeStamp : 0;
    }

private:
    static void FileLoadedTaker(OrderTaker* unit);
    // The record's ids until ResolveIds.
    struct StoredIds {
        std::int16_t unit = 0;
        std::int16_t formationNode = 0;
        std::int16_t firstFormationNode = 0;
        std::int16_t vehicle = 0;
    };
    StoredIds storedIds_;
    bool isSquad_;
    std::array<std::vector<std::uint8_t>, kReplicatedParts> postedParts_;
    // When each part was last posted, and whether it ever was.
    std::array<std::uint32_t, kReplicatedParts> postedTimes_{};
    std::array<bool, kReplicatedParts> postedEver_{};
};

// The units' creation order counts for the program's whole run: a unit
// made from its parameters takes the next number (the first is 1). Tests
// start it again from 0.
void ResetUnitSequence();

template <class T>
void Unit::FileLoaded(T* unit, BattleList<T>& activeList, BattleList<T>& removedList) {
    FileLoadedTaker(unit);
    MoveBetweenLists(unit->active, unit, activeList, removedList);
}

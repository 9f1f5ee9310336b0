#pragma once
// A commandable unit of the battle: a team or a squad. Units stand in the
// battle's unit lists as order-takers and carry an id of the unit registry.
//
// The destructor reaches no other object: the battle deletes its lists in a
// fixed order, and a unit's soldiers, squad or teams may be gone already.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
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

class AmmoStock;
class ExplosiveItem;
class FormationNode;
class Item;
struct MapLocation;
struct TargetRef;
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
    const Team* AsTeam() const;

    // Whether the unit can take movement orders: active, in a morale state
    // that lets it move (kMoraleStates), with a leader who is not a
    // casualty; a unit that is its vehicle's own only while the vehicle can
    // move (Vehicle::MobilityStatus 0). With squadFlag a team in a squad
    // answers false (Team::CanMove); the base ignores it.
    virtual bool CanMove(bool squadFlag);
    // Whether it is ready to be ordered (CanMove); the force element's
    // readiness.
    bool CanMoveNow() { return CanMove(true); }
    bool IsReady() override { return CanMoveNow(); }
    // It rides a vehicle (GetVehicleOf) that is not its own
    // (Vehicle::BelongsToUnit without the flag).
    bool IsPassenger() override;
    // Plays a voice cue after delayMs: by its last living man who calls
    // support, else its senior soldier (the leader without one).
    virtual void PlayVoiceCue(std::int32_t cue, std::int32_t delayMs);
    // The last living member whose role may call support, or null. The
    // optional out gathers the support-call flags of those members'
    // roles: artillery control, air support, artillery observation.
    Soldier* FindSpeakingSoldier(std::array<bool, 3>* roleFlags = nullptr);
    // Opens for view, when the camera is near, every building that holds a
    // storey below its roof level that one of its waypoints to a map
    // location leads to.
    virtual void OpenWaypointBuildings();
    // Its soldiers (only those not out of action with livingOnly).
    virtual std::int32_t CountSoldiers(bool livingOnly);
    // Whether the unit has the object in sight now. When it does not and
    // memory is given, memory takes what the unit remembers of it (time 0
    // for nothing). A squad answers through its teams: the first that knows
    // the object decides, otherwise memory takes the newest of their
    // memories.
    virtual bool GetContact(const Combatant* object, ContactMemory* memory);
    // The mean position of its living members; false without any, out then
    // taking where its (first team's) first member lies; a team without
    // members answers (0, 0, 0) (Team::GetCentre), a squad without teams
    // leaves it untouched.
    virtual bool GetCentre(Vector3& out);
    // Adds its living members' equipment to the counts (emptied first with
    // clear).
    virtual void CountEquipment(EquipmentCounts& counts, bool clear);
    // One of its living members carries rounds of the ammunition row.
    bool CarriesAmmoRow(std::int32_t row);
    // The eye level row it sees from (its leader's), 0 without one.
    virtual std::int32_t EyeLevel();
    // The mean experience of a team's living soldiers, (sum + 0.49) / count
    // cut to a whole number; with soldiers but none living the first one's;
    // 2 without soldiers. A squad weighs its teams' answers by their living
    // counts the same way (the last team's answer when none lives, 2
    // without teams). count (when given) takes the living soldiers counted.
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
    // The soldier who leads it: a team's first member not a casualty, else
    // its first member (null without members); a squad's first team leader
    // not a casualty, else the last leader a team gave. Callers that need
    // him fit test his casualty mark.
    virtual Soldier* GetSoldierLeader();
    // The vehicle all its soldiers ride in: that of the first who is not a
    // casualty (the first when all are), unless a later one who counts
    // rides another vehicle or none, which gives null and sets *split when
    // given. While someone lives the casualties do not count; null with no
    // soldiers.
    virtual Vehicle* GetVehicleOf(bool* split = nullptr);
    // Whether it heads its formation node.
    bool IsFormationHeadquarters() const;
    // Its links to the headquarters above it (commandLink); with self, a
    // unit that heads its formation answers sight 2, voice 2, the third
    // channel 1 with its member flag 4, else 2 with flag 3, else 0, and the
    // flag cleared (unit/UnitCommandLink.cpp).
    void GetCommandLink(CommandLinkState& out, bool self);

    // Forms a new team out of the unit (pair: two men) and answers whether
    // it did: only a squad splits.
    virtual bool Split(bool /*pair*/, bool /*select*/) { return false; }

    // ---- placing ----
    // Whether it may stand on the location (the check flag asks for its
    // side's set-up zone as well): a team's and a squad's answers (every
    // location for a unit of neither kind).
    virtual bool CanDeployAt(const MapLocation& location, bool check);
    // Puts the unit at the point at once (facing -1 keeps the facing, 0 or
    // more turns them): each of its teams spreads its men over their spots
    // there (Team::ExecuteMove).
    virtual void ExecuteMove(const Vector3& point, float facing, bool flag);
    // Places the unit at the point: a unit that crews its vehicle places
    // the vehicle (keeping its heading), any other moves (ExecuteMove).
    // With check nothing happens when its route ends at a vehicle, the
    // point lies outside the map or CanDeployAt refuses the location there.
    void MoveTo(const Vector3& point, bool check) override;
    // Turns it toward the point: in battle, or with a selected waypoint, a
    // face order (OrderFace); in set-up and preview at once, its vehicle or
    // its living soldiers.
    void FaceTowards(const Vector3& point) override;
    // The direction its living soldiers face on the whole (0 to 2 pi; 0 when
    // they cancel out or without any). A team with a set-up heavy weapon
    // answers its mount's heading (Team::GetFacing); a squad answers from
    // its teams (Squad::GetFacing).
    virtual float GetFacing();
    // Leaves its node (FormationNode::RemoveUnit), names the node and joins
    // it (FormationNode::AddUnit: with count its soldiers are counted into
    // the node, after is the member it follows).
    void SetFormationNode(FormationNode* node, bool count = false, Unit* after = nullptr);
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
    // movement mode), or waypoints remain (a team adds its status,
    // Team::IsMoving).
    virtual bool IsMoving();
    // The location that holds the most weight of its living soldiers (of
    // all its soldiers when none lives): a man with a crew-served weapon in
    // his hands weighs 99, any other 1; the first reached of equal weights;
    // null without soldiers on the map. Each man's location is cached with
    // the position it was found for (Soldier::CachedLocation).
    virtual MapLocation* GetMajorityLocation();
    MapLocation* GetLocation() override { return GetMajorityLocation(); }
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
    // How much the known threats weigh in an evasion of the threat class
    // (0 none, 1 0.1, 2 0.5).
    static float ThreatClassFactor(std::int32_t threatClass);
    // A known enemy an evasion keeps away from: where it was last noted,
    // its location index (-1 off the map), its distance from the evasion's
    // point, the eye level it is seen at, whether it sees heat, and its
    // weight.
    struct EvadeThreat {
        Vector3 position;
        std::int32_t location = -1;
        float distance = 0.0f;
        std::int32_t exposureClass = 0;
        bool thermal = false;
        float weight = 0.0f;
    };
    // The contacts hostile to the side, each weighed by its ratings against
    // soldiers at its distance from the point (RangeBandValue v), how long
    // ago it was noted (1 - 0.9 age / 300 s, 0.1 from 300 s on) and a
    // random factor (one draw each): age factor x RandomFactor(0.15) x
    // 3.25^(v - 3); the ten heaviest, heaviest first.
    static void CollectThreats(std::int32_t side, const Vector3& point, const KnownContactsMap& contacts,
                               std::vector<EvadeThreat>& out);
    // One location the evasion's search reached: links from the start, the
    // sum of the link costs, the sum of the scores on the way, its score
    // (-99999 unscored, -88888 a threat stands there, -77777 barred) and
    // its final score.
    struct EvadeCandidate {
        std::int32_t depth = 0;
        std::int32_t cost = 0;
        float pathSum = 0.0f;
        float score = -99999.0f;
        float finalScore = 0.0f;
    };
    static constexpr float kThreatScore = -88888.0f;
    static constexpr float kBarredScore = -77777.0f;
    // The best-first search from the start location (index) over the
    // foot links, cheapest first and at most 4 links deep, each location
    // scored once (its concealment, a small random nudge or 0.133 at the
    // reference location, the threats weighed by factor a) and given its
    // final score (the way there, its depth and its bearing from the
    // side's direction). Keyed by location index.
    static void ScoreEvadeLocations(std::int32_t start, bool careful, float a, std::int32_t side,
                                    std::int32_t reference, const FireOrder& order,
                                    const std::vector<EvadeThreat>& threats,
                                    std::map<std::int32_t, EvadeCandidate>& out);
    // Whether the unit may board the vehicle: one of its side that the side
    // does not know to be out of action, the unit on foot and not split,
    // its route not ending at a vehicle, no heavy weapon hauled, and room
    // for its living soldiers.
    virtual bool CanBoard(Vehicle* vehicle);
    // How the unit boards the vehicle: 0 it cannot, 1 board now, 2 walk to
    // location first, 3 board now while the vehicle takes passengers at
    // once (within 16 m, outside an upper building location).
    std::int32_t CheckBoardingDestination(Vehicle* ride, std::int32_t& location);
    static constexpr float kBoardingReach = 16.0f;
    // Too much fire for the cover where it stands: suppression above
    // (0.9 - 0.4 c) x 100, c the cover of its majority location, lowered
    // while the first waypoint leads to a location (and the route is not
    // held) by that location's concealment less the leader's distance to
    // it / 40 when that is positive.
    bool SuppressionExceedsCover();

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
    // 0 and the route is emptied (the unit stops). A team adds its status,
    // its men and its vehicle (Team::SetRestTime); a squad's join with its
    // orders.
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
    // What its members fire at by its own order (unit/UnitFireTarget.cpp):
    // a unit (kind 0), a vehicle (2), a map location (3, or 4 while in
    // sight) with a fresh aim spot, the cover arc (7) or counted fire (8);
    // a face order, counted fire toward a direction and every other order
    // mean fire at will (6), or none (9) while hiding. An order at a vehicle
    // its side knows to be out of action ends (the unit's own order, with
    // nothing sent or said) and counts as no order.
    void GetFireTarget(TargetRef& out);
    // Toggles (26 hide, 24 deploy, 29 crews exposed): hide and deploy flip
    // on the last waypoint when there is one; then RecordStateChange.
    void ToggleHide();
    void ToggleDeploy();
    void ToggleHatchesOpen();
    // The selected waypoint's pause or the unit's steps on (25).
    void CyclePause();
    // The pause cycle: none, 0, 5, 10, 15, 20, 30, 45, 60, 75, 90 s, none.
    static std::int32_t NextPause(std::int32_t ms);
    // A target order ends hiding; then every member (casualties too) keeps
    // at most the first of his queued bursts, so that the next he fires is
    // at the new order. A unit in a vehicle leaves the order to the
    // vehicle's crew, whose fire control reads it.
    void RefreshMembersFireOrder();
    // Vehicle fire control's count after a burst (counted and directed fire
    // only): the count rises by the rounds; the order ends (none) when no
    // rounds were fired, the count reached the limit or the ammunition is
    // gone (HasAmmunition with vehicle). True when the order is complete
    // (it ended); false while it stays, and for every other order.
    bool CountFireOrderRounds(std::int32_t rounds, std::int32_t limit, bool vehicle);
    // The world point a fire order aims at (target lines, soldiers): the
    // unit's own order with waypoint -1, else that waypoint's (false for one
    // outside the list). Counted and directed fire: from the unit's centre
    // (its vehicle's position; the waypoint's ground point), along the
    // order's direction or else the facing, 20 m on for counted fire, at
    // the ground's height. A unit target: the mean position of its members
    // this unit knows, raised by the eye height of the highest of their
    // height classes; without one known, where the member seen last was,
    // raised by kRememberedTargetHeight (false when none was ever seen).
    // Otherwise GetFireTarget's aim point, true for the kinds that fire at
    // a point (a location in sight, a crew-served weapon, counted fire).
    bool GetFireOrderPoint(Vector3& out, std::int32_t waypoint);
    // GetFireOrderPoint as if the order were one at the unit; the order
    // itself is left as it was.
    bool GetFireOrderPointFor(Unit* target, Vector3& out);
    // A remembered target is aimed at standing eye level.
    static constexpr float kRememberedTargetHeight = 1.6f;
    // Whether it has rounds: a unit that crews its vehicle answers for the
    // vehicle's rounds; otherwise false with vehicle, else whether its
    // members carry any (GetAmmunition).
    bool HasAmmunition(bool vehicle);
    // Whether it can feed its weapons: a unit that crews its vehicle answers
    // for the vehicle's rounds; otherwise whether a living member has rounds
    // his primary or secondary weapon can fire, loaded or in his stock.
    bool HasAmmoForWeapons();
    // A unit left play: an order at it passes to the team that took over
    // from it (Battle::FindSuccessorTeam), else the unit's order becomes
    // none and a waypoint's no change.
    void OnUnitReplaced(Unit* removed);
    void OnTeamRemoved(Team* team) override;
    void OnSquadRemoved(Squad* squad) override;
    // Giving one unit's toggles to the other selected units: the crews
    // exposed toggle, the pause (the other's GetPause), deploy and hide
    // (the other's last waypoint's flag, or its toggle, into this unit's
    // last waypoint, or its toggle; hide through SetHide). CopyFireOrderFrom
    // is with the members' work.
    void CopyHatchesOpen(Unit& other);
    void CopyPause(Unit& other);
    void CopyDeploy(const Unit& other);
    void CopyHide(const Unit& other);
    // The acknowledgement of a target order by the senior soldier (one in
    // a vehicle position says nothing), at an even chance: "light target"
    // cues by a unit whose symbol's class is 0, else "heavy target" cues,
    // by the target's symbol class (infantry or general for a unit, tank
    // or vehicle for a vehicle).
    static std::int32_t TargetUnitCue(std::int32_t ownClass, std::int32_t targetClass);
    static std::int32_t TargetVehicleCue(std::int32_t ownClass, std::int32_t targetClass);
    bool hideToggle = false;
    bool deployToggle = false;
    bool crewsExposed = false;

    // Its status is the order-taking state (a row of the team or squad
    // status table).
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
    // The breach handler's wait: true when the order is done (no waypoint
    // left, or the wait ran out: the charge the unit's chargeTime answers
    // set off, and the waypoint a plain move); false while it goes on.
    bool BreachWaitDone(const std::function<std::int32_t(bool useCharge)>& chargeTime);
    // The breaching handlers' step through a minefield at the first
    // waypoint's location: while the unit can move, its living men add this
    // frame's clearing work (less under suppression, by their average
    // experience's work factor); once the field is marked or cleared the
    // waypoint becomes a careful move (kind 7) and the unit takes status.
    // Without waypoints or a minefield there the status is taken at once
    // (the waypoint, if any, also becomes a careful move).
    // True when the status was taken (unit/UnitMinefieldClearing.cpp).
    bool ClearMinefieldStep(std::int32_t status);
    // A waypoint that places a charge: with no charge at hand (chargeTime
    // answers 0) it becomes a plain move; else the wait of the charge's
    // time starts in the placing state.
    void StartPlacingCharge(const std::function<std::int32_t(bool useCharge)>& chargeTime,
                            std::int32_t placingState);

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
    // boarding check (unit/UnitCommandLink.cpp): sight, voice or radio and
    // the third channel to the headquarters above (the next node's for a
    // unit that heads its own), then, over whatever link there is, the unit
    // and that headquarters may pool what they know of the enemy (always
    // while the world stands still). Radios are drawn for only while the
    // world runs.
    void UpdateCommandLink();
    // The links to a headquarters that is on the map: C its commander, S
    // the unit's senior soldier, F and G the two units' member flags.
    // False when either soldier is missing (the links then stay 0).
    bool UpdateLinkToHeadquarters(Unit& headquarters, const std::array<std::uint8_t, 4>& flags,
                                  std::int32_t oldVoice, Soldier*& speaker, Soldier*& commander);
    // The chance per update that the unit and its headquarters pool their
    // contacts over the links (speakers' experience levels, the two units'
    // suppression).
    static float ContactShareChance(const CommandLinkState& link, std::int32_t speakerExperience,
                                    std::int32_t commanderExperience, float ownSuppression,
                                    float headquartersSuppression);
    // Hands what the unit knows (MergeContacts) to the other unit
    // (ShareContacts); nothing for a team passing to itself.
    void PassContactsTo(Unit* other);
    // Heavy fire while moving in contact mode (unit/UnitFireReaction.cpp):
    // a team of a squad passes it to the squad; a unit in its own vehicle
    // does nothing; otherwise it stops, and when its last waypoint hid it
    // evades to cover (careful) and hides there, or hides where it stands.
    void ReactToFire();
    // Moves away from heavy fire: a unit whose morale lets it move only at
    // suppression 100; only on a route the player gave that is not held,
    // without an assigned vehicle or a heavy weapon to haul, with a living
    // leader and on foot; at the faster pace while moving or when its
    // morale state's evade class says so.
    void CheckEvade();
    // A unit without waypoints whose living leader stands on a building's
    // roof level (a storey location at or above the building's storey
    // count, not its first) goes down to the level below: a fast move
    // (kind 1) there that is not the player's.
    void CheckLeaderLocation();
    // The fire orders' periodic upkeep (unit/UnitFireUpkeep.cpp). Hatches
    // under fire: exposed crews button up once suppression passes 10 in a
    // vehicle whose type does not keep its hatches open under fire.
    void CloseHatchesUnderFire();
    // A unit target ends when it has nobody left, or when it stayed out of
    // sight past its expiry (TargetLostExpiry, one draw); a vehicle target
    // when the side knows it out of action or the unit lost it; area fire
    // when the members cannot feed their weapons or the unit's location
    // has no sight of the target location (eye level 4 at both ends).
    void KeepFireOrder();
    // When a unit target lost at lostMs runs out: 45 s on, with spread (-5000
    // to 5000). Where turns are played (play modes other than real time and
    // network play) the order never ends across a turn's boundary: an
    // expiry in another minute than the loss is pulled back to the end of
    // the minute before when it falls in its minute's first 15 s, pushed to
    // its 30th second in the next 15 s; then any expiry past 55 s into its
    // minute is held to 55 s.
    static std::int64_t TargetLostExpiry(std::int64_t lostMs, std::int32_t spread, std::int32_t playMode);
    // A face order (or counted fire toward a direction) is dropped once it
    // is reached: the vehicle's heading within 0.1 degree of it, or every
    // member's facing-reached mark set (casualties count as there).
    void CheckFacing();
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
    // the squad's); a squad's teams weighted by their living soldiers
    // (Team's and Squad's answers; 0 here).
    virtual float GetSuppression() { return 0.0f; }
    // The pause, the deploy toggle and the crews-exposed toggle (a team of a
    // squad answers the squad's).
    std::int32_t GetPause();
    bool IsDeploySet();
    bool GetHatchesOpen();
    // A team halted, mounted or dismounting (statuses 10 to 13); a squad
    // answers from its status (Squad::InHaltStatus).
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
    const Unit* GetCommandingUnit() const;
    // A member of the other unit it knows (GetContact): its living soldiers
    // in order, each (with weapons) followed by his crew-served weapon's
    // mount when the weapon is set up and, unless casualties is given, ready
    // to fire; null when it knows none. memory (when given) takes the newest
    // contact entry met on the way (time 0 for none). A squad asks its
    // teams: the first that knows one answers; otherwise memory takes the
    // newest of its teams' entries.
    Combatant* FindKnownMemberOf(Unit* other, ContactMemory* memory = nullptr, bool casualties = false,
                                 bool weapons = false);
    // The facing its fire order gives it (unit/UnitFireTarget.cpp): the
    // first waypoint's order with fromWaypoint while it has waypoints and
    // no pause, else its own; a face order's angle or counted fire's
    // direction (-1 none), else with coverArc the centre of a cover arc no
    // wider than all round. False without one.
    virtual bool GetOrderFacing(float& out, bool coverArc = false, bool fromWaypoint = false);
    // Whether a member (of any of its teams) hauls a crew-served weapon:
    // one in his primary or secondary slot whose mount is packed up and
    // moved by its crew (unit/UnitHeavyWeapons.cpp).
    bool IsHaulingHeavyWeapon();
    // Every member lets go of the hauled crew-served weapons in his primary
    // and secondary slots: each is marked abandoned and leaves his slot.
    // Other weapons stay in his hands.
    void AbandonHeavyWeapons();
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
    // Every member, casualties too, turns to the order's facing again: his
    // facing-reached mark (Soldier::readyFlag) is cleared.
    void ResetMembersFacing();
    // Every member resets his action (a soldier's hiding ended); joins with
    // the members' reset hook.
    void ResetMembersAction() {}
    // With probability, the cue by the senior soldier (senior) or by a
    // living member chosen at random.
    void MaybePlayVoiceCue(std::int32_t cue, bool senior, float probability);

    // ---- morale (unit/UnitMorale.cpp) ----
    // Bands the two stress figures (GetMoraleStress), scaled by the skill
    // level's morale factor, into a state of kMoraleStates: a state that
    // forbids moving becomes state 6 while the second figure is 0. Losing
    // the ability to move runs OnLostMovement; regaining it rallies the
    // unit ("rally" by a member at random).
    virtual void UpdateMorale();
    // The fire order ends (type 1), a member at random cries "panic"; a unit
    // with a vehicle stops, one on foot runs for cover (Evade, the faster
    // class), leaving a hauled heavy weapon behind when it gets away.
    void OnLostMovement();
    // Map locations first .. last are gone: with flag a fire order at one
    // ends; a route whose waypoint in progress leads there stops, else the
    // first later waypoint there goes.
    void OnLocationsRemoved(const Vector3& point, std::int32_t first, std::int32_t last, bool single,
                            bool flag) override;

    // ---- its members' work (unit/UnitMembers.cpp) ----
    // The operations below follow the unit's table; those whose teams' and
    // squads' answers wait for other parts of the game answer a neutral
    // value, named with what will answer it.
    //
    // The four radio and channel flags of its members' kit (flags 1 and 2
    // radios, 3 and 4 the third channel): a team's members in order,
    // casualties too, each adding his gear flags, where flag 1 clears flag 2
    // for good; a squad has flags 1, 3 and 4 when a team has them, flag 2
    // when a team has it and flag 1 is clear. The vehicle a team rides
    // adds its flags after the members (Team::GetMemberFlags).
    virtual void GetMemberFlags(std::array<std::uint8_t, 4>& out);
    // Exports what a team knows into the map (a squad's teams each): its
    // known contacts first (added when absent, an older entry takes only
    // the newer time), then what it sees at its current position, now
    // (added when absent, an older entry replaced).
    virtual void MergeContacts(KnownContactsMap& contacts);
    // Takes the map's entries into a team's known contacts (a squad's
    // teams each, but the sender): one it sees is skipped, one it lacks is
    // added, an older one takes only the newer time. A team whose contacts
    // changed posts them (event 12) while the battle records events.
    virtual void ShareContacts(const Unit* sender, const KnownContactsMap& contacts);
    // The rounds and grenades its living members carry: the stock is
    // emptied and takes each one's stock with the rounds loaded in his
    // weapons that belong to no vehicle (a squad's: its teams'); ordinary
    // and special count their two grenade lists.
    virtual void GetAmmunition(AmmoStock& stock, std::int32_t& ordinary, std::int32_t& special);
    // The mean load (kg) its living soldiers carry, count taking how many
    // (0 and 0 without any).
    virtual float GetAverageLoad(std::int32_t* count = nullptr);
    // A member (casualties too; a squad's: any team's) sees heat through
    // his weapon's sight: the night device of his weapon's animation set
    // (asked for the sight) is a thermal one.
    virtual bool HasWeaponClass();
    // Whether it can fire at the range (m): a member can (a squad's: any
    // team's). A unit in its own vehicle answers for the vehicle's weapons
    // (Vehicle::HasUsableWeapon).
    virtual bool CanFireAt(float range);
    // A soldier kind of its team type (a squad: of any team's) has a role
    // that breaches; the type counts, not the men present.
    virtual bool CanBreach();
    // Whether it can breach into a building location next to its reference
    // location: the selected waypoint's location, else (nothing selected)
    // the last waypoint's, else its centre's. With a location given: that
    // location is the reference or one of its neighbours and qualifies;
    // without one: any neighbour qualifies, its index going to found. A
    // location qualifies when it is a storey of a building that is not
    // rubble (every building is open to both sides: none is held by one).
    // canBreach (when given) gets CanBreach's answer.
    bool CanBreachInto(const MapLocation* location, bool* canBreach, std::int32_t* found = nullptr);
    // The concealment (0 to 1) of a team's majority location (0 without
    // one); a squad's teams weighted by their living soldiers.
    virtual float GetLocationCover();
    // A team's living member with the lightest load (the first of equal
    // loads), its first member when all are casualties, null without any;
    // a squad takes the one of its teams' answers who can still carry the
    // most (the first of equals).
    virtual Soldier* GetLeastLoadedSoldier();
    // Stress on a unit: a team's own and its living members' (Team's
    // override); a squad's teams each.
    virtual void AddStress(std::int32_t amount);
    // A team's two morale stress figures; a squad's teams weighted by their
    // living soldiers (0 without any).
    virtual void GetMoraleStress(std::int32_t& a, std::int32_t& b);
    // The player picked its icon (with the vehicle it rides): the battle
    // host's click for the unit (a team of a squad passes it to the squad).
    virtual void OnPicked();
    virtual void OnPickedWithVehicle(Vehicle* vehicle);
    // Stops where it is: deploy cleared, the heavy weapon packed up, the
    // pending order's kind 0, the fire order none and the halted status (a
    // team 10; a squad 11 when it was 8, else 5, and each of its teams
    // halts).
    virtual void Halt();
    // The unit orders are given to: a team itself; a squad its only team
    // when it has just one, else itself.
    virtual Unit* GetCommandUnit();
    // A living member other than skip has a target matching the reference
    // (a squad: any team's).
    virtual bool IsTargetOf(const TargetRef& target, const Soldier* skip);
    // Re-forms where it stands with the facing: a team moves at once to the
    // ground point of the unit's majority location, turned to the facing
    // (ExecuteMove); nothing without one. A squad's teams each move there
    // (Squad::FaceNow).
    virtual void FaceNow(float facing);
    // Packs up a deployed heavy weapon (Team::PackUpHeavyWeapon; a squad's
    // teams each, Squad::PackUpHeavyWeapon).
    virtual void PackUpHeavyWeapon(bool /*rest*/, bool /*portableOnly*/) {}
    // Every member, casualties too, digs in where he stands (a squad's
    // teams each).
    virtual void DigIn();
    // Every member on foot again and the unit ready (status 1; a squad's
    // teams each too).
    virtual void Rally();
    // The rounds go to the least-loaded member (a squad: of its team with
    // the lowest mean load, the first among equals); nothing without one.
    virtual void GiveAmmunition(std::int32_t row, std::int32_t rounds);
    // Up to n grenades of its members' ordinary (respectively special)
    // lists appended to out, each no longer held: a team's members in order
    // (casualties too) give the last of their list until it is empty or n
    // are taken; a squad's teams in order until n are taken. A member's
    // generic grenades stay his.
    virtual void TakeGrenades(std::int32_t n, std::vector<ExplosiveItem*>& out);
    virtual void TakeSecondGrenades(std::int32_t n, std::vector<ExplosiveItem*>& out);
    // The list's grenades back, the last first, each to the member then
    // least loaded (a squad: to its least-loaded team); those left stay
    // on the list when there is nobody to take them.
    virtual void ReturnGrenades(std::vector<ExplosiveItem*>& grenades);
    // The member best placed for a task at the point (Team's and Squad's
    // answers); null here.
    virtual Soldier* FindNearestSoldier(Item* /*item*/, const Vector3& /*point*/, const Soldier* /*skip*/,
                                        float* /*cost*/) {
        return nullptr;
    }
    // Makes its spotting passes run at its next update (a team's contact
    // timers; nothing for a squad).
    virtual void MakeTimersDue() {}
    // Whether a member can take on more weight, and how much (kg) all can
    // (casualties none); a squad's over its teams.
    virtual bool CanCarryMore();
    virtual float GetSpareCapacity();
    // A randomised pulse of fire received: a team's suppression takes 33 x
    // RandomFactor(0.2) (not shared among its members); a squad's teams
    // each.
    virtual void AddSuppressionPulse();
    // It spots for a battery or aircraft with a mission to direct
    // (Team::IsDirectingSupport); a squad when any of its teams does.
    virtual bool IsDirectingSupport();
    // Its fighting worth (0 to 1), the share of its men engaged and how
    // much it needs rest, and whether it is rested: a team's own answers
    // (unit/TeamStress.cpp), a squad's from its teams (unit/SquadStress.cpp);
    // 0, 0, 0 and false here.
    virtual float GetCombatValue() { return 0.0f; }
    virtual float GetEngagedFraction() { return 0.0f; }
    virtual float GetRestScore(bool* /*flag*/) { return 0.0f; }
    virtual bool IsRested() { return false; }
    // Hiding: the hide toggle, or, in play against the computer (real-time
    // or turns) for a side other than the local one, while it directs
    // support; hiding (when given) takes that answer, and withLastWaypoint
    // adds the last waypoint's hide flag to the result. A team of a squad
    // answers the squad's.
    virtual bool IsHiding(bool withLastWaypoint, bool* hiding = nullptr);

    // The movement class its routes are planned for: with vehicle and a
    // vehicle it rides, the vehicle's (its type's mobility class row: 2
    // tracked, 1 wheeled; 0 for a vehicle of no type); else 1 while it hauls
    // a heavy weapon, 0 on foot.
    std::int32_t GetMovementClass(bool vehicle);
    // Takes the other unit's fire order, hide, deploy and pause.
    void CopyFireOrderFrom(const Unit& other);

    // ---- ammunition between units (unit/UnitAmmoTransfer.cpp) ----
    // Up to amount rounds of the type (a row 1 to 263) from the giving
    // unit's members' stocks, lot by lot to this unit's least-loaded soldier
    // (AmmoLotFor); ends when a lot is 0 or the giver has none left. Answers
    // the rounds moved.
    std::int32_t TransferAmmunition(Unit& from, std::int32_t type, std::int32_t amount);
    // The rounds of the type its least-loaded soldier takes at once: 2.5 lb
    // of them (at least 1, at most wanted), 0 when he can carry no more or
    // there is nobody; soldier (when given) takes him.
    std::int32_t AmmoLotFor(std::int32_t type, std::int32_t wanted, Soldier** soldier = nullptr);
    // A member's weapons (primary or secondary) fire the type.
    bool AnyMemberUsesAmmo(std::int32_t type);

    // ---- force element ----
    // The interface's selected element is this unit.
    bool IsSelected() override;
    // Its type's map symbol (iconSymbol).
    std::int32_t IconSymbol() override { return iconSymbol; }
    Vehicle* GetVehicle() override { return GetVehicleOf(nullptr); }
    bool IsActive() override { return active; }
    Unit* AsUnit() override { return this; }
    // The game time (ms) of the unit's last stamp (a member fell or
    // routed), 0 unset; how long ago that was (0 unset or not yet past).
    std::uint32_t timeStamp = 0;
    std::uint32_t MsSinceStamp(std::uint32_t now) const override {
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

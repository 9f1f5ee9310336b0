#pragma once
// A team: the smallest commandable unit, made of soldiers. A team split from
// a squad remembers the squad, so that orders and missions aimed at the squad
// can pass to it (Battle::FindSuccessorTeam).
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "battle/GameTimer.h"
#include "battle/ScheduledJob.h"
#include "battle/TargetRef.h"
#include "unit/ContactRecord.h"
#include "unit/SuppressionWindow.h"
#include "unit/Unit.h"
#include "unit/UnitSpawnParams.h"

class Soldier;
struct MapLocation;
class Projectile;
class Squad;
class AmmoStock;
class Weapon;
class WeaponMount;
class Building;
struct SpotterRecord;

// One member's place at the end of the team's route (the battle map's spot
// record: x and y in metres, a score, the building or -1, its storey).
struct TeamSpot {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::int32_t score = 0;
    std::int16_t building = -1;
    std::uint8_t storey = 0;
    bool operator==(const TeamSpot&) const = default;
};

class Team : public Unit {
public:
    // An empty team (filled by its caller), ready (status 1), its timers not
    // started.
    Team() : Unit(false) { state = 1; }
    explicit Team(FromRecord) : Unit(false, FromRecord{}) {}
    // A team of the type (a row of the team types) with the number it has
    // within its squad (1 to 3): identity and custom name from the
    // parameters, status 1, an empty suppression window of 15 s, its timers
    // started. A size factor of 0 makes it inactive and empty; otherwise it
    // makes a soldier of each of the type's kinds (Soldier::Create, slot by
    // slot, unless a per-slot entry leaves the slot empty) and takes them in.
    // Its heavy weapon is the mount of its first ready crew-served weapon.
    // With a battle, the battle's team lists hold it from here.
    Team(std::int32_t type, std::int32_t teamNumber, float sizeFactor, const UnitSpawnParams& params);
    // Its route job leaves the scheduler first.
    ~Team() override;

    // Also moves the team in the battle's team lists, and posts its active
    // flag (event 1) while the battle records events.
    void SetActive(bool active) override;
    // Also leaves its squad.
    void Deactivate() override;
    // When the team is active but has no soldiers left: it leaves its squad,
    // is no longer active and leaves play (SetActive(false)); true then.
    virtual bool DissolveIfEmpty();
    // From its contact stores: in sight (an object of its own side too
    // when the skill level knows own forces), else what it remembers.
    bool GetContact(const Combatant* object, ContactMemory* memory) override;
    // GetContact's answer without the memory, the cheaper tests first (the
    // sighted set before the count of living men): for the knowledge
    // queries that walk every team (unit/TeamSpotting.cpp).
    bool HasContactNow(const Combatant* object);
    // Remembers the object at its current position as intel gives it (time
    // 1); an entry it has already is left unchanged.
    void AddRememberedContact(const Combatant* object);
    // One spotting pass over its stores (defined with the pass,
    // unit/TeamSpotting.cpp): the records of its living members who stand
    // where its first living member stands, a sweep only while he is not
    // moving; nothing while the phase runs no spotting. Without a living
    // member standing anywhere both stores are emptied. The vehicle its men
    // ride is always in sight. While the battle records events, a store the
    // pass changed is posted (11 the sighted set, 12 the known contacts),
    // except by the local side in network play. Then it reacts to what it
    // knows and, with share, passes it to friends nearby. The contact
    // timers run it (ServeTimers).
    void UpdateContacts(bool sweep, bool share);
    // Passes what it knows to every friendly unit with a man within 20 m
    // (5 m when all its spotters ride as passengers) of its first spotter,
    // scattered by a random factor of 0.5; each unit once.
    void ShareContactsNearby(const std::vector<SpotterRecord>& spotters, bool someOnFoot);
    static constexpr float kShareReachOnFoot = 20.0f;
    static constexpr float kShareReachRiding = 5.0f;
    static constexpr float kShareReachSpread = 0.5f;
    static constexpr std::size_t kMostSpotters = 15;
    // A soldier leaving play leaves its contact stores.
    void OnSoldierRemoved(Soldier* soldier) override;
    // A unit leaving play that is its target leaves it without one.
    void OnTeamRemoved(Team* team) override;
    void OnSquadRemoved(Squad* squad) override;
    // The time of a remembered contact that intel gave.
    static constexpr std::uint32_t kIntelContactTime = 1;
    // Leaves its node, its waypoints and its squad (with the quiet flag),
    // names the squad and joins its team list; the first squad it joins
    // stays its first squad. Unless quiet, posts its new squad (event 9)
    // while the battle records events. Nothing for the squad it is in
    // already or a squad of the other side.
    void JoinSquad(Squad* squad, bool quiet);
    // Lists the soldier (once, in member order) and makes this his team; it
    // sees him (unless its side is known to it by rule); an inactive team
    // becomes active and, outside a squad and a node, goes back to its first
    // node. A new member posts the member list (event 10) while the battle
    // records events.
    void AddSoldier(Soldier* soldier);
    // Member order: of two soldiers whose first teams differ, one whose
    // first team is `team` comes first; otherwise the lower number.
    static bool CompareMembers(const Team* team, const Soldier* a, const Soldier* b);
    // Takes the soldier off the list (when listed), deactivates the team
    // when it is left empty, and posts the member list (event 10) while the
    // battle records events, listed or not.
    void RemoveSoldier(Soldier* soldier);
    // A member is becoming a casualty (before his casualty time is set):
    // when the team's heavy weapon is set up, or he carries a crew-served
    // weapon or equipment, his heir (FindHeir) takes his kit
    // (Soldier::TransferKit, the rounds first while the heavy weapon is set
    // up) and the crew sets its weapon up again when idle
    // (unit/TeamKit.cpp).
    void OnMemberFalling(Soldier& fallen);
    // The comrade best placed to take the fallen man's weapon (his
    // crew-served weapon, else his team weapon, else his primary or
    // secondary; none that is set up) where he lies (FindNearestSoldier).
    Soldier* FindHeir(const Soldier& fallen);
    // A member has just become a casualty: the stress of his fall spreads
    // through the squad (Squad::SpreadCasualtyStress), else the formation
    // (FormationNode::SpreadStress); the team takes 140 and so does each
    // other living member (unit/TeamStress.cpp).
    void OnCasualty(Soldier& fallen);
    static constexpr std::int32_t kCasualtyShock = 140;
    // An active team without members leaves its squad and node and leaves
    // play; true then. It keeps its first squad and first node.
    bool DeactivateIfEmpty();
    // Leaves its formation node's list (nothing without one).
    void LeaveFormationNode();
    // After a load: a member without a team is given this one again
    // (quietly); a member who is now another team's is taken off the list.
    void FixMemberTeams();
    // The members attached from other teams (first team not this one).
    void CollectAttached(std::vector<Soldier*>& out) const;
    // The members (casualties included) that are not wounded.
    std::int32_t CountFitMembers() const;
    // The rounds its members (casualties included) carry that the weapon
    // can fire (unit/TeamAmmunitionCount.cpp).
    std::int32_t CountAmmunitionFor(const Weapon& weapon) const;
    // A member (casualties too) carries rounds of the ammunition row.
    bool HasAmmoOfType(std::int32_t row) const;
    // Up to count rounds of the row (266: the first row the weapon can
    // fire) from its living members in order, then, with fromSquad in a
    // squad, from the squad's other teams; count becomes what was drawn.
    // Answers the last row a member gave (0 none) (unit/TeamAmmunitionDraw.cpp).
    std::int32_t DrawAmmunition(std::int32_t row, const Weapon* weapon, bool fromSquad, std::int32_t& count);
    // Position in the member list, -1 when absent; the member at an index,
    // null outside the list.
    std::int32_t IndexOfMember(const Soldier* soldier) const;
    Soldier* GetMember(std::int32_t index) const;
    // The first living member who follows the soldier, or null.
    Soldier* FindSoldierLinkedTo(const Soldier* soldier) const;
    // Finds the soldier a comrade to come with him: one following him
    // already who lives and is within 4 m stays; otherwise that one stops
    // following and the cheapest living member who follows nobody does.
    void AssignFollower(Soldier* soldier);
    // Every member but the soldier gets the crew order that goes with a shot
    // of the crew-served weapon (order kind 20).
    void OrderOthers(const Soldier* soldier);
    static constexpr std::int32_t kCrewShotOrder = 20;
    // The soldier may call support himself; else, outside a squad, some
    // other member is able to (Soldier::IsSupportCapable)
    // (unit/TeamSupportQueries.cpp).
    bool CanCallSupportFor(const Soldier& soldier) const;
    // With living members, it directs a battery's (then an aircraft's)
    // running mission or pending request that still has rounds.
    bool IsDirectingSupport() override;
    // ---- status and capability answers (unit/TeamStatusQueries.cpp) ----
    // A set-up heavy weapon faces where its mount points; else the living
    // members' mean facing (Unit::GetFacing).
    float GetFacing() override;
    // The squad's answer in a squad, else the unit's; an answer becomes the
    // team's end facing.
    bool GetOrderFacing(float& out, bool coverArc = false, bool fromWaypoint = false) override;
    // The unit's centre; (0, 0, 0) without members.
    bool GetCentre(Vector3& out) override;
    // The members' flags, then those of the vehicle the team rides, by the
    // same rules.
    void GetMemberFlags(std::array<std::uint8_t, 4>& out) override;
    // How well it directs artillery (air clear) or aircraft (air set): the
    // best spotting value of its living members' roles (the first of the
    // best gives the experience), plus its nation's spotting adjustment;
    // communications takes the best level of its living men and of the
    // vehicle it rides. The outs are optional.
    std::int32_t GetSpotterSkill(bool air, std::int32_t* experience = nullptr,
                                 std::int32_t* communications = nullptr);
    // Whether the interface has its squad (in one) or the team selected.
    bool IsSelectedUnitOrSquad() const;
    bool HasSoldier(const Soldier* soldier) const override;
    // Its type's name with its number in the style; in styles 2 to 4 a
    // team out of the squad it first joined is named after that squad,
    // " / " and its own number in letters (its custom name left out).
    void GetName(std::string& text, std::int32_t style) override;
    // Leaves its squad (nothing without one): a reason other than 0 is kept
    // (1 the squad had no other team left, 2 disbanded, 3 split off, 4 split
    // off as a pair); unless quiet it joins the squad's formation node; it
    // takes over the squad's fire order, hide, deploy and pause, leaves the
    // squad's team list (Squad::RemoveTeam) and posts event 9 (no squad).
    void LeaveSquad(std::int32_t reason = 0, bool quiet = false);
    std::int32_t leaveReason = 0;
    // Statuses of the team's machine that transport orders move between.
    static constexpr std::int32_t kHalted = 10;
    static constexpr std::int32_t kDismounting = 13;
    // Halted (status 10) becomes dismounting (13); others stay.
    void LeaveHaltForDismount() {
        if (state == kHalted) SetState(kDismounting);
    }
    // ---- transport (unit/TeamTransport.cpp) ----
    // On its route not held and riding its own vehicle, the vehicle's
    // answer; else whether its men may stand there (CanStandOn).
    bool CanDeployAt(const MapLocation& location, bool check) override;
    // Its movement class on foot (GetMovementClass without the vehicle)
    // may cross the location's cell ground (a cost below 9999); where the
    // location's own terrain row bars the class, only when one of that
    // row's two stand-anyway flags is set.
    bool CanStandOn(const MapLocation& location);
    // Ready (status 1), every member on foot again (Soldier::LeaveVehicle).
    void Rally() override;
    // Deploy cleared, the heavy weapon packed (no rest, any weapon), halted
    // (status 10), the fire order none and the pending order's kind 0.
    void Halt() override;

    // The team's soldiers, in order (views: the unit lists own them).
    std::vector<Soldier*> members;
    // The squad it belongs to, or null.
    Squad* squad = nullptr;

    // The squad this team was split from (the record's first squad), or
    // null.
    Squad* originSquad = nullptr;

    // What it sees now, and the contacts it lost sight of or suspects with
    // where and when they were last seen (the team's spotting keeps them);
    // an object is never in both.
    SightedSet sighted;
    KnownContactsMap knownContacts;
    // The fire it received lately.
    SuppressionWindow suppressionWindow;
    // ---- what the soldiers' fire decision asks (unit/TeamFireQueries.cpp) ----
    // The stock becomes the rounds its members carry that the weapon can
    // use: every living member's, and a casualty's when fromCasualties is
    // set and a living member stands within sqrt(128) m of him; with
    // includeLoaded also the weapon's loaded rounds. Virtual so that tests
    // can stock the team.
    virtual void GatherAmmunition(bool includeLoaded, bool fromCasualties, const Weapon& weapon,
                                  AmmoStock& stock) const;
    // The seen combatants hostile to its side within the range of the point
    // (squared distance not above the range squared); friendNear, when
    // given, is set when a seen friend stands within the range.
    virtual std::int32_t CountContactsNear(const Vector3& point, float range, bool* friendNear) const;

    // The team's timers, in this order (the battle restarts every timer in
    // the order they were made). Periods in ms.
    static constexpr std::int32_t kContactMs = 6000;
    static constexpr std::int32_t kContactShareMs = 2500;
    static constexpr std::int32_t kMoraleMs = 5000;
    static constexpr std::int32_t kTargetMs = 2000;
    static constexpr std::int32_t kSuppressionMs = 3000;
    static constexpr std::int32_t kSuppressionEventMs = 5000;
    // 16 s in real-time and network play, else 12 s.
    static std::int32_t RejoinPeriodMs();
    GameTimer contactTimer;
    GameTimer contactShareTimer;
    GameTimer moraleTimer;
    GameTimer targetTimer;
    GameTimer suppressionTimer;
    GameTimer suppressionEventTimer;
    // Runs while the heavy weapon is set up or packed (only the weapon
    // orders start it).
    GameTimer weaponTimer;
    GameTimer rejoinTimer;
    // Files the team by its active flag (SetActive), then starts seven
    // timers at a random phase, two draws each: contact, contact share,
    // target, morale, suppression, suppression event, rejoin; then the
    // unit's snapshot timer.
    void StartTimers();
    // The crew-served weapon's mount the team crews, or null.
    WeaponMount* crewedMount = nullptr;
    // The team's heavy weapon: the crew-served weapon in the hands
    // (Soldier::ReadyWeapon) of its first member who has one, casualties
    // too; null when none (unit/TeamCrewWeapon.cpp).
    Weapon* GetFirstReadyWeapon() const;
    // ---- fire received (unit/TeamSuppression.cpp) ----
    // Fire received: nothing for a value of 0 or less; with perMember the
    // value is shared among the living members (nothing without one), and
    // the share (the pulse) enters the window, timed now while the world
    // runs, else 0. A team moving in contact mode reacts (Unit::ReactToFire)
    // to a pulse above (1 - its sum / 100) x 0.05, its sum taken with the
    // pulse; a team standing still may have a man call out "taking fire"
    // (cue 176) with chance sqrt(pulse) x 0.015 x the men counted.
    void AddSuppression(float value, bool perMember);
    static constexpr std::int32_t kTakingFireCue = 176;
    // A blast's suppression of a member who is still fit, shared by all.
    void AddBlastSuppression(std::int32_t amount) { AddSuppression(static_cast<float>(amount), true); }
    // A projectile ended its flight (scale: how loud it was; location: the
    // map location it was fired from). Nothing for a round a soldier of the
    // team's side fired; otherwise every member it threatens
    // (Soldier::ThreatFrom) and who can see it from where he stands adds
    // his threat, and the total x scale is shared among the living men.
    // Runs for every team for every round: the cheap threat test first, the
    // line of sight only for the threatened.
    virtual void SuppressFromProjectile(const Projectile* projectile, float scale, const MapLocation* location);
    // The window's sum, at most 100.
    float GetSuppressionSum() const;
    // The team's own sum, or in a squad the squad's answer.
    float GetSuppression() override;
    // While moving in contact mode: a hostile combatant in sight (inside
    // the commanding unit's cover arc when it keeps one) makes the team
    // react to fire. The spotting pass calls it after each refresh.
    void ReactToKnownThreats();

    // ---- its men's kit and seats (unit/TeamKit.cpp; the seats with the
    // boarding, unit/TeamOrders.cpp) ----
    // The member other than skip best placed to take the item or go to the
    // point: the lowest task cost (Soldier::RateForTask, his load counting
    // when there is an item; the first of equal costs), null when every
    // cost is unsuitable or nobody else is there; cost (when given) takes
    // it.
    Soldier* FindNearestSoldier(Item* item, const Vector3& point, const Soldier* skip, float* cost) override;
    // Seconds the team needs to place a breaching charge: 0 when no living
    // member carries gear (his gear value set); else its quickest living
    // member's time (15 s for a breacher's role, 45 s for others, times
    // the experience's charge factor to the power 1.7), lengthened by 2 %
    // per point of suppression. With useCharge the first member with a
    // generic grenade uses one up.
    std::int32_t ChargeTime(bool useCharge);
    // The seats (Soldier::seatIndex) its members hold who sit in a vehicle;
    // the set is emptied first.
    void CollectSeats(std::set<std::int32_t>& seats) const;

    // ---- stress and morale (unit/TeamStress.cpp) ----
    // The team's own stress grows by trunc(amount x 2.5 x RandomFactor(0.7)).
    void AddStressAmount(std::int32_t amount);
    // The team's stress, then each living member's (Soldier::AddStress).
    void AddStress(std::int32_t amount) override;
    // The morale timer's work: stress decays by 30; the two figures are
    // taken from the living members' stress and temperament, the leadership
    // of the commanding unit's senior soldier, the suppression and the
    // command links; the unit (its squad in one) bands them into a state;
    // in a state that lets men panic, up to 15 rolls (a share of them in a
    // squad) each make a living member panic with a chance that grows from
    // 0 above a stress total of 5000 to 0.006 from 5600 on.
    void UpdateMorale() override;
    // The chance of one panic roll for the stress figures: (s1 + s2 - 5000)
    // x 0.00001, at most 0.006 (below 0 nothing can succeed).
    static float PanicChance(std::int32_t s1, std::int32_t s2);
    // Its fighting worth: a vehicle's 1 in action and mobile, else 0; on
    // foot (1 - 0.1 x fatigue level) x the morale state's combat factor x
    // (1 - 0.009 x suppression).
    float GetCombatValue() override;
    // 1 when its crew-served weapon's holder or (with a vehicle) any member
    // has a target; else the share of members (casualties counted) with a
    // target; 0 with a weapon holder who has none.
    float GetEngagedFraction() override;
    // How much it wants rest; flag: it is tied to a weapon or a command.
    float GetRestScore(bool* flag) override;
    // With a vehicle whether it is the team's own; on foot a morale state
    // of 2 or less and at most 0.26 of the men engaged.
    bool IsRested() override;
    // The first living member in crew position 0 or 99 whose weapon in
    // hand is crew-served, or null; weapon (when given) takes the weapon
    // (unit/TeamCrewWeapon.cpp).
    Soldier* FindWeaponHolder(Weapon** weapon = nullptr) const;
    // The first member who crews its heavy weapon (Soldier::IsCrewingWeapon),
    // or null.
    Soldier* FindGunner() const;
    // The posture its crew takes: the one its weapon's holder
    // (FindWeaponHolder) chooses for himself, else prone (2).
    std::int32_t CrewPosture() const;
    // For each kind of the set in set order, the first member (in member
    // order, casualties too) who carries a piece of that kind gives it to
    // the weapon (attached).
    void AttachRequiredEquipment(const std::set<std::int32_t>& kinds, Weapon& weapon);
    // ---- crewing the heavy weapon (unit/TeamCrewWeapon.cpp) ----
    // Soldier orders given to the crew: walk to the weapon and take it up
    // (set it up), pack it up, walk to it and man it as it stands.
    static constexpr std::int32_t kTakeUpWeaponOrder = 16;
    static constexpr std::int32_t kPackUpWeaponOrder = 17;
    static constexpr std::int32_t kManWeaponOrder = 18;
    // Every member loses his crew position (99); the holder with weapon w
    // (FindWeaponHolder) takes post 0 (only he, and no weapon answered,
    // with deployedOnly while w is not set up); then crew holds
    // min(members, w's crew size) posts: the weapon's slots in order until
    // one of kind 0 give kind 2 to the holder and kind 3 to the senior
    // soldier (GetSeniorSoldier without support or fallback) when still
    // free; the empty posts, in order, take the free men of highest crew
    // priority (Soldier::CrewPriority, one fixed selection sort). Answers
    // w, null without a holder.
    Weapon* AssignCrew(std::vector<Soldier*>& crew, bool deployedOnly);
    // AssignCrew, and every man of the crew gets the order kind as his
    // pending order (the team as issuer); answers the weapon.
    Weapon* OrderCrew(std::int32_t kind, bool deployedOnly);
    // The crew mans the weapon as it stands (kind 18, set up only).
    Weapon* OrderCrewWeapon() { return OrderCrew(kManWeaponOrder, true); }
    // Set up when idle is cleared; the crew takes the weapon up (kind 16)
    // with setUp, else mans it where it is set up (kind 18).
    void OrderWeaponSetUp(bool setUp);
    // Entering status 8: the crew takes the weapon up; without a weapon the
    // team is ready; else the holder assembles it and the weapon timer
    // runs 1 ms in set-up and preview, else its set-up seconds (halved
    // when it needs equipment and is assembled already) plus 120 s on a
    // location it can only partly occupy.
    void BeginSetUp();
    // Entering status 9: the crew packs the set-up weapon (kind 17);
    // without a weapon the team is ready; else the weapon timer runs 1 ms
    // in set-up and preview, else its packing seconds.
    void BeginPackUp();
    // The heavy weapon packs up (its mount) and gives back its attached
    // items; every member's crew position becomes 99; with rest the team
    // is ready.
    void FinishPackUp(bool rest);
    // Detaches the weapon's items one by one, the last attached first, to
    // the living members from the last one up, one item each.
    void ReturnWeaponEquipment(Weapon& weapon);
    // Packs a set-up heavy weapon (FinishPackUp) unless portableOnly asks
    // for a weapon that its crew can carry.
    void PackUpHeavyWeapon(bool rest, bool portableOnly) override;
    // The heavy weapon packs up at once, and every waypoint gets the deploy
    // flag so that it is set up again at each stop.
    void PackWeaponNow();
    bool IsSettingUp() const { return state == kSettingUpWeapon; }
    bool IsPackingUp() const { return state == kPackingWeapon; }
    // The holder assembles his weapon from his mates' items
    // (Soldier::AssembleCrewWeapon).
    void AssembleWeapon();
    // A new item of each kind of the set that no member carries, given to
    // the soldier.
    void IssueMissingEquipment(const std::set<std::int32_t>& kinds, Soldier& soldier);
    // Must the heavy weapon be packed before the team moves: 0 no (none,
    // not ready or packing already), 1 it may go as it is a short way, 2 it
    // must be packed. A weapon that needs equipment and is assembled goes
    // by its move class and the commanding unit's route: class 1 under
    // 35 m, class 2 under 8 m (a length that is not a number counts as
    // short).
    std::int32_t WeaponMoveReadiness();
    // Should the heavy weapon be set up where the team stands: 0 no, 1 it
    // is to be assembled and set up, 2 set up now. 0 with an assigned
    // vehicle, without a weapon, for one that cannot fire (other than a
    // heavy one its crew moves) or may not stand on the team's location.
    // A weapon too heavy to carry: 2 while its crew moves it and the team
    // stops with its deploy toggle set; one that needs equipment: 1 until
    // it is set up; any other: 2 with the deploy toggle at a stop when the
    // members carry every item it needs.
    std::int32_t WeaponSetUpNeed();
    // The packed positions (Battle::PackedPositionAt) of the goals of the
    // other busy members (Soldier::IsOccupied) who are on their way
    // somewhere, joined to the set; in a squad, those of every team of the
    // squad (unit/TeamDestinations.cpp).
    void CollectMemberDestinations(std::set<std::uint32_t>& keys, const Soldier* skip) const;
    void CollectSquadDestinations(std::set<std::uint32_t>& keys, const Soldier* skip) const;
    // For a team at rest (status 1) that is not moving: a waypoint of
    // order kind 3 to the location, with no pause, carrying a face order
    // with the face value while its own fire order is none or a face order
    // (else no fire order); the man who took a firing spot in a new
    // location asks his team to follow him (unit/TeamInstantMoves.cpp).
    virtual void FollowToLocation(float face, std::int32_t locationIndex);

    // ---- spots at the route's end (unit/TeamSpots.cpp) ----
    // Chooses the members' 1 m spots in the route's last location (for all
    // members, or only for one): the spots others hold there are taken (not
    // those of the team, or with useCommanding of its commanding unit, or of
    // nobody for one man); a facing from the end facing, else from the
    // commanding unit's last waypoints and fire order, else toward the
    // threat; the heavy weapon's crew chooses first, a man with a
    // crew-served weapon prefers the inner cells of an open square; a man
    // already standing there keeps his cell unless force is set, or, in a
    // building storey, unless a facing is imposed. With one and near the
    // spot stays close to him. Nothing for a team without members.
    void AssignSpots(bool useCommanding, bool force, Soldier* one, bool near);
    // The octant (0 to 7) from its centre toward the enemy it sees,
    // weighted by nearness (full within 20 m); else toward what it
    // remembers, older than 10 s weighing less; else toward the map's
    // centre.
    std::int32_t ThreatOctant();
    // A member's spot: cell x and y (metres, or the interior column and
    // row), its building (null in the open) and storey. A soldier who is
    // not a member reads the first spot; a member who joined since the
    // spots were assigned (no spot of his own yet) reads the cell he stands
    // in. False only when there is nothing to read.
    struct SpotView {
        std::int32_t x = 0;
        std::int32_t y = 0;
        Building* building = nullptr;
        std::int32_t storey = 0;
    };
    bool GetMemberSpot(const Soldier* soldier, SpotView& out) const;
    // The world point where the soldier would stand if the team occupied
    // the location: his spot there chosen afresh (the route as it was
    // after), on its storey floor or the ground.
    void ComputeSpotPosition(Soldier* soldier, std::int32_t locationIndex, bool near, Vector3& out);
    // While its status holds spots, the key of every member's spot joins
    // the set.
    void CollectSpotKeys(std::set<std::uint32_t>& keys) const;
    // The packed map position of a spot, and back (a spot of an exterior
    // key has no building).
    static std::uint32_t SpotKey(const TeamSpot& spot);
    static TeamSpot SpotOfKey(std::uint32_t key);

    // ---- instant moves (unit/TeamInstantMoves.cpp) ----
    // Puts the team at the point at once: out of its vehicle first outside
    // the battle stage (not in a squad), its crew assigned and portable
    // weapons packed; the location there (a storey at the point's height in
    // a building), shifted beside its squad's other teams; every member on
    // a new spot there, stopped, and with a facing of 0 or more turned to
    // it (a crew-served weapon's carrier so that the weapon faces it); a
    // heavy weapon's mount takes its pose at once. Nothing for an empty
    // team.
    void ExecuteMove(const Vector3& point, float facing, bool force) override;
    // Re-forms where it stands (its majority location's ground point), every
    // man on a new spot, turned to the facing.
    void FaceNow(float facing) override;
    // Every member's position becomes (0, 0, 0): nobody counts as standing
    // in a destination when spots are next assigned.
    void ForgetPositions();
    // A deployed heavy weapon that is not portable takes its mount's target
    // pose at once.
    void SnapHeavyWeaponMount();
    // The route's length (horizontal, from the majority location's ground
    // point through the route's locations) becomes routeLength; the route is
    // emptied and the team ready.
    void MeasureRoute();

    // ---- squad spreading (unit/SquadSpreading.cpp) ----
    // A team of a squad (not its first team) at an open-ground destination
    // with no building near may move to the best scoring of the destination
    // and its neighbours where it may deploy: away from the facing's line,
    // unoccupied, concealed, walled toward the facing. With thirdTeam the
    // squad's team 2 leaves a close best to its mate. True when the
    // destination changed.
    bool ChooseSquadLocation(std::int32_t& destination, float facing, bool mateFree, bool thirdTeam);
    std::int32_t ScoreSquadLocation(std::int32_t candidate, std::int32_t destination, float facing, bool mateFree,
                                    bool walled);
    // The bearing score of a neighbour at angle degrees off the facing.
    static std::int32_t SquadBearingScore(double degrees);

    // ---- saved record (unit/TeamRecords.cpp, since its contacts and
    // target name vehicles and weapon mounts) ----
    // After the unit part: the route job's state byte, the u16 type code,
    // the leave reason, the set-up flag, stress and the two morale stress
    // figures (i32), route length and end facing (f32), the u16 squad and
    // first squad ids, the weapon timer, the target, the suppression window,
    // the route (u16 count, i32 locations), the member spots (u32 count),
    // the members (u8 count, u16 ids), the sighted set and the known
    // contacts (weapon lists from version 38 on), the reserved i32 (from
    // version 18 on) and the u16 weapon id of its mount (from version 38 on).
    static constexpr std::int32_t kReservedVersion = 18;
    static constexpr std::int32_t kMountVersion = 38;
    void Write(Stream& stream) const;
    // A team made from its record, registered under its stored id and filed
    // in the battle's team lists by its active flag; null, with nothing made
    // or registered, when the record is refused (cut short, a count past
    // the bytes left, a bad sub-record or id).
    static Team* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The unit part's fix-up, then squads, members, the mount, the target
    // and the contacts (ids that find nothing are dropped).
    void ResolveTeamIds();
    // The state record: the u16 unit id, the unit part, the u16 squad id,
    // the members, the sighted set, the known contacts and, in network play,
    // the f32 suppression sum.
    void WriteState(Stream& stream) const;
    // Reads one for the team its id names (false, with nothing changed,
    // when none does or the record is refused); applied only with apply.
    static bool ReadState(Stream& stream, bool apply);

    // Its row of the team types.
    std::int32_t teamType = 0;
    // The team's route planning, a job of the battle's scheduler; its
    // status is the route search's state: 0 none found, 1 searching, 2
    // found.
    class RouteJob : public ScheduledJob {
    public:
        static constexpr std::int32_t kPriority = 1;
        explicit RouteJob(Team& owner) : ScheduledJob(kPriority), team_(owner) {}
        bool Run(std::int32_t msLeft, bool resuming) override { return team_.RunRouteJob(msLeft, resuming); }
        void Abort() override { team_.AbortRouteJob(); }

    private:
        Team& team_;
    };
    RouteJob routeJob{*this};
    // One slice of the search the status's route kind asks for (true when
    // finished; the job status takes the search's result), and dropping its
    // progress.
    bool RunRouteJob(std::int32_t msLeft, bool resuming);
    void AbortRouteJob();
    // The crew sets up its weapon when the team is idle.
    bool setUpWeaponWhenIdle = true;
    std::int32_t stress = 0;
    std::int32_t moraleStressA = 0;
    std::int32_t moraleStressB = 0;
    // Metres of the last measured route (-1 pending) and the facing at its
    // end (-1 none).
    float routeLength = -1.0f;
    float endFacing = -1.0f;
    TargetRef target;
    // The planned location route, first step first, and the members' spots
    // at its end.
    std::vector<std::int32_t> route;
    std::vector<TeamSpot> memberSpots;
    std::int32_t reserved = 0;


    // ---- the status machine (unit/TeamStatusMachine.cpp, TeamRouteJob.cpp,
    // TeamTimers.cpp; the rows in unit/TeamStatus.h) ----
    // The status is the order-taking state, a row of kTeamStatus.
    static constexpr std::int32_t kReadyStatus = 1;
    static constexpr std::int32_t kPlanningRoute = 2;
    static constexpr std::int32_t kMeasuringRoute = 3;
    static constexpr std::int32_t kPlanningBound = 4;
    static constexpr std::int32_t kExtendingBound = 5;
    static constexpr std::int32_t kPlanningToVehicle = 6;
    static constexpr std::int32_t kMoving = 7;
    static constexpr std::int32_t kSettingUpWeapon = 8;
    static constexpr std::int32_t kPackingWeapon = 9;
    static constexpr std::int32_t kBoarding = 11;
    static constexpr std::int32_t kMounted = 12;
    static constexpr std::int32_t kAwaitingSquad = 14;
    static constexpr std::int32_t kPlacingCharge = 15;
    static constexpr std::int32_t kBreaching = 16;
    bool AcceptsState(std::int32_t id) const override;
    // The step (nothing for 0 ms): a leaderless team drops its pending order
    // and waypoints and is ready; its timers; the unit update outside a
    // squad; then the status's handler, again while it changes the status
    // (a new status that clears hide ends hiding).
    void Tick(std::uint32_t ms) override;
    // Entering a status: by its row's entry class; entering ready (1) also
    // ends the current order (kind 0: idle).
    void OnStateChanged(std::int32_t oldState, std::int32_t newState) override;
    // A movement order becomes the team's only waypoint and is started;
    // kind 14 boards its vehicle, 15 measures the way there, 22 stops.
    bool OnOrderStarted() override;
    // Starts the first waypoint: no pause and the world running; a weapon
    // to pack first, a charge to place, a breach, a route to plan (to a
    // vehicle's boarding point first) or a vehicle boarded now.
    void StartRouteStep();
    // Clears the waypoints and, when the vehicle has room now, seats the
    // team (in a squad with the squad's other teams' men) and boards.
    void BoardNow(Vehicle* ride);
    // The pause order of a team: ms above 0 the pause, else no pause and no
    // waypoints; the route job stops and the route is emptied; in a vehicle
    // the vehicle stops, else the team is ready and its men stop.
    void SetRestTime(std::int32_t ms) override;
    // The eight timers in order, each restarted from its due time: contact,
    // contact share, target, morale, suppression event, suppression,
    // rejoin and (in network play) the state snapshot.
    void ServeTimers();
    // In a squad, a destination beside the squad's other teams (facing -1:
    // toward the destination); true when the destination changed.
    bool ChooseDestinationInSquad(std::int32_t& destination, bool useSquadWaypoint, bool locationFlag,
                                  std::int32_t mode, float facing);
    // The arrival step at a stop: once no member is busy, the unit's advance
    // outside a squad, the timers' spotting passes due, the route emptied
    // and the team ready.
    void AdvanceWaypoint() override;
    // The spotting passes run at the next update.
    void MakeTimersDue() override;
    // Answers of the status row. CanMove with squadFlag is false for a
    // team in a squad (its squad answers for it).
    bool IsMoving() override;
    bool CanMove(bool squadFlag) override;
    bool InHaltStatus() override;
    bool RouteOnHold() const override;
    bool GetAssignedVehicle(bool orderFlag, Vehicle** out) override;
    bool IsHiding(bool withLastWaypoint, bool* hiding = nullptr) override;
    // Holds the team's suppression at 1 or more while it moves alert.
    void TouchSuppression();
    // The window's length from the living members' experience and the
    // leadership of the commanding unit's senior soldier.
    std::int32_t SuppressionLengthMs();
    // Cue at boarding, and the alive test of the heavy weapon's mount.
    static constexpr std::int32_t kBoardingCue = 146;
    bool MountAlive() const;

    // The target from the standing fire order: the commanding unit's (its
    // squad's in a squad) GetFireTarget (unit/TeamTarget.cpp).
    void RefreshTarget();
    // The squad's exchange of members after a team rejoined
    // (Squad::RestoreMembers; unit/SquadMembers.cpp).
    void RestoreSquadMembers();

    // The members every living member orders: kind 21 carries the team's
    // id as the issuer.
    void SendMembersToSpots();
    static constexpr std::int32_t kTeamMoveOrder = 21;
    static constexpr std::int32_t kStopOrder = 22;

private:
    // The seven timers of StartTimers.
    void StartTimerPhases();
    // A handler of the status machine.
    void RunStatusHandler(std::int32_t handler, bool leaderless);
    void FinishRouteHandler(bool dropLastOfThree);
    void FailRouteHandler();
    void TickBoarding();
    // The rejoin timer's work: back into the first squad when the battle
    // finds it (or its other half) at hand.
    void TryRejoin();
    // The search's output while it runs in slices (the team route's new
    // part, or the bound extension).
    std::vector<std::int32_t> routeSearchOut_;
    // The record's ids until the fix-up.
    struct StoredLinks {
        std::int16_t squad = 0;
        std::int16_t firstSquad = 0;
        std::int16_t mountWeapon = 0;
        std::vector<std::int16_t> members;
        ContactRecord contacts;
    };
    std::unique_ptr<StoredLinks> storedLinks_;
};

#pragma once
// A soldier of the battle. He stands in the battle's unit lists as an
// order-taker (they own him) and in its soldier lists (views), stands in the
// 3D world as an animated figure (model/AnimatedFigure.h: his body, its
// motion and the two replicated position samples a replay moves him
// between), and carries an id of the soldier registry.
//
// The destructor reaches no other object: his team, vehicle and items may
// have been deleted before him.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/Combatant.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "battle/MapPoint.h"
#include "battle/OrderTaker.h"
#include "battle/ScheduledJob.h"
#include "battle/UnitIdentity.h"
#include "gfx/Capsule.h"
#include "gfx/Quaternion.h"
#include "map/CachedMapLocation.h"
#include "map/GridSearchParams.h"
#include "model/AnimatedFigure.h"
#include "platform/Vector3.h"
#include "soldier/FireChoice.h"
#include "soldier/FireTarget.h"
#include "soldier/SoldierGear.h"
#include "soldier/SoldierHandAttachment.h"
#include "soldier/SoldierMotionCommand.h"
#include "soldier/SoldierReplication.h"
#include "soldier/SoldierSpawn.h"
#include "soldier/SoldierStreamForms.h"

class AmmoStock;
class BoundingShape;
class Projectile;
struct ContactMemory;
class ResourceManager;
class BattleMap;
class EquipmentItem;
class Stream;
class SoldierAnimationSet;
class ExplosiveItem;
class Explosion;
class Team;
struct SeatPoseRecord;
class Unit;
class Building;
class AnimatedModel;
class Vehicle;
class Item;
class Weapon;
struct KitAmmo;
struct MapLocation;
struct MountIdentity;
struct SpotterRecord;

// The rows of the equipment kinds that a unit counts (kind 1: the trigger of
// a remote charge, which makes its carrier a triggerman).
constexpr std::int32_t kEquipmentKindCount = 30;
constexpr std::int32_t kTriggerEquipment = 1;
using EquipmentCounts = std::array<std::int32_t, kEquipmentKindCount>;

class Soldier : public OrderTaker, public AnimatedFigure, public Combatant, public ScheduledJob, public SoldierIdEntry {
public:
    static constexpr std::int32_t kKind = 0;
    // The worst wound level: killed.
    static constexpr std::int32_t kWorstWound = 3;
    // His route planning runs as a job of this priority.
    static constexpr std::int32_t kJobPriority = 1;

    // A new soldier under the next soldier id.
    Soldier() : Combatant(kSoldierKind), ScheduledJob(kJobPriority), SoldierIdEntry(this) {}
    ~Soldier() override = default;

    // ---- made from his kind (soldier/SoldierCreation.cpp) ----
    // A soldier of the kind for slot `slot` of his team: identity,
    // attributes, name, kit, model and animation set from the kind, the
    // parameters and the slot's override (when given, its id field takes
    // his id). His primary gun is the kit's weapon-set choice. He stands at
    // a provisional point; his team places him. Null for a kind outside the
    // table or without a role, or without a battle to hold his items.
    static Soldier* Create(std::int32_t kind, std::int32_t slot, const SoldierSpawnParams& params,
                           SoldierSlotOverride* override);
    // The bounding sphere a made soldier has: 2 m about his middle, its
    // centre 0.1 m above his position (bounds refreshed).
    void SizeBounds();
    // Issues the kit and loadout of his kind at the supply level (0 to 4):
    // loose rounds, the mortar, the primary gun, the special gun, the
    // launcher, grenades, equipment and gear. A weapon that finds no slot
    // goes to an empty third slot, else it is deleted.
    void IssueKit(std::int32_t supply, std::int32_t equipmentQuality, std::int32_t primaryGun);
    // One gun of his kit with its magazines (loaded, the rest as loose
    // rounds) and, for a rifle with an attached second gun, that gun with
    // the extra ammunition (two entries, or null). Nothing for gun 0.
    void IssueWeapon(std::int32_t gun, std::int32_t magazines, const KitAmmo* extra, std::int32_t supply,
                     std::int32_t equipmentQuality);
    // A scenario's own kit in place of his kind's.
    void IssueOverrideKit(const SoldierOverrideKit& kit);
    // The body model's name for the model row in the battle's month: the
    // base name, or with numbered variants of it among the resources one
    // of them drawn. The draw is taken even without variants, so that the
    // draws that follow do not depend on the data folder.
    static std::string ModelName(std::int32_t modelRow, std::int32_t month);
    // His body's model name as made (his figure loads it).
    std::string modelName;
    // His figure loads the body of the model row (ModelName: one draw) on
    // the battle map's ground (none without a battle).
    void LoadBody(std::int32_t modelRow, std::int32_t month);
    // Timers, lists and the texture variant of every part of his body: the
    // motion index none, aim error and offset zeroed, his battle lists by
    // his active flag, the think timer from its random period and the
    // posture-check, aim, position-check and weapon-check timers at 2500,
    // 500, 4000 and 5000 ms; each texture slot of his body, last first,
    // takes the variant his appearance picks among the numbered images of
    // its texture, else its own texture.
    void SetUpModel();
    // The texture of a body part for an appearance: with n numbered images
    // "name 1" .. "name n" of it, "name v" for v = appearance mod n + 1
    // when that image exists, else the name itself.
    static std::string TextureVariant(const ResourceManager& resources, const std::string& texture,
                                      std::int32_t appearance);
    // The bone name ids of the pelvis and the head, looked up once for
    // every soldier (aiming and hits).
    static std::int32_t PelvisBoneId();
    static std::int32_t HeadBoneId();
    // His animation set from his weapons (the primary's kind, else his
    // first equipment piece's, else set 0); clears the refresh flag.
    void RefreshAnimationSet();
    // His leadership from the leader's (a): kept by the man in slot 0 and
    // by roles of command level 2 or 4, else lowered by a draw within his
    // nation's deductions; held to -2..+2. Always one uniform draw except
    // where kept.
    void RollLeadership(std::int32_t parameter);
    // A name drawn from his nationality's name table ("Abc" without one);
    // the draw is taken either way.
    void AssignName();
    // 0 to 32767, one uniform draw.
    void RollAppearance();
    // The identity his weapons' mounts take.
    MountIdentity MountIdentityOf() const;

    // Leaves his team (logged while the battle records); nothing without one.
    void LeaveTeam();
    // Key 0 true; 1 his side; 2 his height class; other keys false.
    bool Query(std::int32_t key, std::int32_t* out) override;
    // The packed map position where he stands (negative inside a
    // building); 0 without a battle.
    std::uint32_t PackedPosition() const;

    // ---- the saved record and the state snapshot ----
    // (soldier/SoldierRecord.cpp: the records hold his ammunition stock and
    // his fire target, whose stored forms are the vehicles' and the units'.)
    //
    // Saved record: identity, figure motion, order part, combatant part,
    // job part, u32 id, world state, u32 vehicle id, a 6-byte bit block
    // (has casualty time, has patient, routed, re-aim, fire, ready,
    // animation-set refresh, fitness 3, experience 4, motivation 4, wound
    // level 3, weapon choice 3, posture 2, previous posture 2, follow-up 5,
    // seat + 1 5, leadership + 4 3), crew position and action after a
    // posture change (signed bytes), u16 stored codes of kind and body kit,
    // i16 spot-check location, rounds at burst start and appearance, u32
    // stress, fatigue, last shot, burst start, spot-check and planning
    // times and a reserved 0, f32 range and lead factors and deviation, the
    // name, u32 ids of the followed soldier, team, first team, last fired
    // weapon, held grenade and the three weapons, the casualty time and
    // the patient when their bits say so, the action timer, the face point,
    // launch vector and dispersion rotation, the fire target, the
    // ammunition, gear flags and gear, the motion command, the burst queue
    // (u16 count, bytes), both planning lists (u16 count, u32 each), the
    // path (u32 count), the aim memory (u32 count), the grenades, special
    // grenades and equipment (u16 count, u16 ids), the fire-on-the-move
    // byte, the last target soldier, the last jump time and 91 reserved
    // bytes: a byte 1 and the think timer (remaining and period, i32 each),
    // a byte 1 and the whole spot-check location (i32), then zeros (a
    // record whose first reserved byte is not 1 keeps no think timer: the
    // read soldier's starts afresh; one whose sixth is 0 keeps the
    // spot-check location's 16 bits, read unsigned).
    void Write(Stream& stream) const;
    // A soldier made from his saved record, registered under his stored id
    // and put into the battle's lists by his active flag; null, with
    // nothing made or registered, when the record is cut short or holds a
    // value out of range. Unknown kind and body kit codes read as row 1.
    // The ids he holds stay ids until ResolveIds.
    static Soldier* ReadFromStream(Stream& stream, std::int32_t fileVersion);
    // The ids of a read soldier back to objects (none for an id nobody has;
    // list entries nobody has are dropped).
    void ResolveIds() override;
    // The state snapshot: u16 id, the order part's network state, posture
    // and wound level (bytes), u16 team, f32 heading, the position, u16
    // vehicle and u32 casualty time; then in network play the action after
    // a posture change, fatigue, u16 primary weapon, ammunition and the
    // special grenades (u16 count, u16 ids); otherwise the figure motion,
    // the motion command, the three u32 weapon ids, ammunition and fatigue.
    void WriteSnapshot(Stream& stream) const;
    // Reads the snapshot after its id into this soldier, as a stream of
    // fileVersion holds it (older versions lack fields). False, with
    // nothing changed, for a snapshot cut short or a value out of range.
    bool ReadSnapshot(Stream& stream, std::int32_t fileVersion);
    // A snapshot with its id: applied to the soldier the id names; one that
    // names nobody is read to its end and dropped (true). With apply false
    // it is only checked. False for one cut short or out of range.
    static bool ReadSnapshotMessage(Stream& stream, std::int32_t fileVersion, bool apply = true);
    // The format version this program writes: its own snapshots and the
    // peer's are read as such.
    static constexpr std::int32_t kRecordVersion = 52;
    // After a saved battle was read and every soldier resolved: his
    // animation set follows his weapons and his motion command is carried
    // out again (without logging it); a casualty's new animations start
    // 5000 ms back, so that his body lies in its final pose.
    void RestoreAfterLoad();

    // ---- scheduled job (the route planning, soldier/SoldierRoutes.cpp) ----
    // One slice of the route search his current action's think class asks
    // for; false while it is out of time (the scheduler resumes it). A
    // search without a route leaves him none; a finished one stamps his
    // planning time.
    bool Run(std::int32_t msLeft, bool resuming) override;
    // AbortPlanning.
    void Abort() override;

    std::int32_t Kind() override { return kKind; }

    // Also moves him in the battle's soldier lists; the units hear of it when
    // he leaves play, and so does the event log while the battle records.
    void SetActive(bool active) override;
    // His animation set follows his weapons first when they changed since
    // it was last taken; then the pending order starts.
    bool StartPendingOrder() override;
    // ---- replication (soldier/SoldierReplication.cpp) ----
    // The replication step, once per recording step: posts what changed of
    // his position (on foot), heading, weapon, grenade, action, wound and
    // carrier since last recorded, and in network play his posture and his
    // minute's snapshot, within the intervals of soldier/SoldierReplication.h.
    virtual void RecordState();
    // His position record: posted when he moved (or once more where he came
    // to rest) and the interval for his audience has passed. Called by the
    // replication step on foot and by FollowCarrier while he rides.
    void RecordMove();
    // Whom his records go to: outside network play, the peer's side, or the
    // local side seen or unseen by the opponent.
    ReplicationAudience Audience();
    // The opponent knows of him, by the knowledge query his motion events
    // use too (without one, he counts as known).
    bool OpponentKnowsOfHim() const;
    // What he last recorded (cleared with a new or read soldier: the first
    // step records all).
    SoldierSentState sent;
    // Once a frame, after the buildings' marks were cleared: the storey he
    // stands in is marked shown when the local player sees him there (a
    // casualty only for his own side), opening the building for view when
    // he stands over its footprint (soldier/SoldierDraw.cpp).
    virtual void MarkBuildingStorey();
    // A replay step's update of what he shows between his events: his
    // figure's motion runs on by the frame's step and, unless it turns or
    // moves him itself, places him on from his two replicated positions
    // (AnimatedFigure::StepReplica).
    virtual void ReplayUpdate();
    // Takes place and heading from the vehicle he rides
    // (soldier/SoldierWalking.cpp).
    void FollowCarrier() override;

    // Adds one to the count of each equipment kind he carries.
    void AddGearCounts(EquipmentCounts& counts) const;
    // What his kit is worth to a comrade who comes to pick it up (0 to 6):
    // weapons and ammunition count as his loadout gives them.
    std::int32_t KitValue() const { return kitValue; }
    // The map location he stands in, worked out again when he has moved
    // since it was last taken (null without a map).
    MapLocation* CachedLocation();
    // He stands inside a building. Exact: a standing building holds his
    // position (Battle::BuildingAt, not loose). Otherwise by his cached map
    // location: a storey of a building below its roof level (the roof
    // counts as outside). Virtual so that the scene's tests can place him.
    virtual bool IsInBuilding(bool exact);
    // He rides hidden inside his vehicle: it does not show his figure
    // (Vehicle::IsPassenger answers false for him).
    bool IsPassenger() const;
    // He rides in a vehicle and his team holds its route (Unit::RouteOnHold)
    // (defined with the units, unit/Unit.cpp).
    bool IsRidingWithTeam() const;
    // The combatant that stands for him: his vehicle's while he rides, else
    // his own (the owner of the smoke his weapon raises).
    Combatant* ActingCombatant();
    // His team's squad when his team belongs to one, else his team; null
    // without a team (defined with the units, unit/Unit.cpp).
    Unit* CommandingUnit() const;
    // Digs in where he stands (at the end of the set-up of a defending
    // side): outdoors his cell and the one ahead (the 3 x 3 block around a
    // crew-served weapon) become dug-in ground where it can be dug, and he
    // (and his set-up weapon's mount) stand on the new ground
    // (soldier/SoldierFatigue.cpp).
    virtual void DigIn();
    // An explosion's blast: nothing for a soldier of the spared side (0 or
    // 1; 2 spares nobody); else the wound and suppression the explosions'
    // code works out (combat/SoldierBlast.h).
    virtual void TakeBlast(const Explosion& explosion, std::int32_t sparedSide);
    // ---- wounds and casualties (soldier/SoldierHits.cpp) ----
    // A wound of severity 1 light, 2 serious, 3 killed (held to 1 .. 3): a
    // second light wound becomes serious with chance 0.333, a second
    // serious one kills with 0.25 (one draw each, only then); the level
    // never falls. A worse wound may make him cry out (chance 0.8, 1.0,
    // 0.6 by severity; a delay of trunc(1300 u) ms; a bad wound screams
    // with 0.33, else the casualty speech). A serious one makes him a
    // casualty: he falls with his die clip onto the ground's slope (outside
    // buildings and vehicles on the ground surface), prone. Every wound of
    // a man who was fit and on foot gives his commanding unit a
    // suppression pulse, even one that raised nothing.
    void TakeWound(std::int32_t severity);
    // A round touched him: its hit value and penetration give the wound
    // (soldier/SoldierHitModel.h); true when it passed through and flies on
    // faster than 175 m/s. A round without speed or mass wounds nobody.
    bool TakeProjectileHit(Projectile& projectile);
    // The kinds of StartBecomingCasualty: hit where he stands (action 41)
    // or routed from the battle (action 40).
    static constexpr std::int32_t kCasualtyHit = 0;
    static constexpr std::int32_t kCasualtyRout = 1;
    // He stops tending anyone; only the first call of a fit man goes on:
    // routed flag for a rout, vehicle weapons dropped, his kit to his team,
    // a set-up crew weapon let go, the casualty time (never 0), the
    // casualty action keeping his posture with no follow-up, his team told,
    // laid on his storey's floor inside a building, and his status icon.
    void StartBecomingCasualty(std::int32_t kind);
    // At rest or ducking he cries out and routs; in any other action
    // nothing happens.
    void Panic();
    // Stress grows by trunc(amount x RandomFactor(2) + 0.5).
    void AddStress(std::int32_t amount);
    // A collapse within 25 m kills him when his location fell, else (in the
    // location below what fell) its debris may wound him: up to three
    // draws at a chance by the storeys above.
    void OnLocationsRemoved(const Vector3& centre, std::int32_t first, std::int32_t last, bool includeFirst,
                            bool collapsed) override;
    // The cover the vehicle he rides gives him from a point: 0 none (on
    // foot, or an open vehicle), 1 partial (a crewman of an armoured
    // vehicle), 2 full (a passenger inside one)
    // (soldier/SoldierVehicleCover.cpp).
    std::int32_t VehicleCoverFrom(const Vector3& point) const;
    // ---- vehicle seats (soldier/SoldierSeats.cpp) ----
    // A soldier's seat (seatIndex) is the hatch of the vehicle he boards
    // by; a rider's position is the vehicle's (Vehicle::FindPositionOf).
    //
    // He is carried by the vehicle, in which a position holds him: action
    // 51, his weapons stowed by the mode (0 kept, 1 the primary away, 2
    // both carried in; StowWeapons), and the vehicle's components let go
    // of his weapons (Vehicle::UnbindSoldierWeapons).
    void EnterVehicle(Vehicle* ride, std::int32_t stowingMode);
    // Leaves his vehicle where it stands: his position freed, on foot
    // again, the vehicles' weapons out of his slots, his animation set
    // following his weapons, and idle. Nothing on foot.
    void LeaveVehicle();
    // The same, without going idle, and he stands on the terrain under him;
    // nothing on foot.
    void LeaveVehicleInPlace();
    // What both leave their vehicle by: his position freed, on foot again,
    // the vehicle's weapons out of his slots, his animation set following
    // his weapons (he rides).
    void FreeVehiclePosition();
    // His current action's seat pose flags (the vehicle's seat logic asks).
    bool InSeatPoseA() const;
    bool InSeatPoseB() const;
    // The boarding follow-up: his team's assigned vehicle (none or known
    // out of action by his side: idle); one that cannot be boarded now
    // makes him wait 666 to 1500 ms (action 15) and try again; his seat
    // enterable: seated (action 82, standing), weapons stowed as the
    // vehicle says; else to a free seat no one of his team (or squad)
    // holds, or idle.
    void BoardAssignedVehicle();
    // He heads for the seat (a hatch of the vehicle): within 0.1 m of its
    // boarding point he enters it, else walks there (follow-up 4).
    void GoToSeat(Vehicle* seatVehicle, std::int32_t seat);
    // Turns to the seat's heading (action 11, follow-up 5) and tells his
    // team's assigned vehicle the entry began; idle without one (or known
    // out of action).
    void EnterSeat();
    // The seated update (update class 44): the vehicle names his action
    // and the pose he shows (Vehicle::SeatAction), which plays.
    void UpdateSeat(std::uint32_t ms);
    // The pose types 1 to 25 of a seat pose (see soldier/SoldierSeats.cpp);
    // most act only on the step the pose starts.
    void PlaySeatPose(const SeatPoseRecord& pose, std::uint32_t ms);
    // The climb into a hatch: a timed move to the pose's point (turning by
    // the heading difference, or not for a turn factor below 0), then
    // action 83 and his position's state raised by 20.
    void PlaySeatEntry(const SeatPoseRecord& pose, float turnFactor, std::uint32_t ms);
    // The climb out: a timed move with the crew clip to the pose's point
    // and heading, then a step sound, his weapons normalised and the
    // dismount.
    void PlaySeatExit(std::int32_t clip, const SeatPoseRecord& pose, float turnFactor, std::uint32_t ms);
    // The plain seated clip (crew clip 13).
    void PlaySeatedClip();
    // Off the vehicle onto free ground: the senior man of his unit may call
    // out (cue 151, chance 0.75); no target; his position freed; up to 20
    // tries for a spot ahead of him within 5 m (8 m off an emplacement)
    // that he may stand on, walked to; else action 1 where he is.
    void DismountToGround();
    // His route search leaves the scheduler, his path is cleared, action 1.
    void Stop();
    // After a snapshot was applied: his animation set when it is to
    // follow his weapons, and his figure's pose afresh.
    void RestoreFigure();
    // Motion commands of the seats: an action clip in the posture (4 his
    // own) with its blend, and a timed transition with a crew clip to the
    // point (turn angle and turn factor).
    void CommandActionClip(std::int32_t clip, std::int32_t clipPosture, float blendMs);
    void CommandTransition(std::int32_t clip, const Vector3& point, float angle, float factor);
    // After a blast changed the ground: a soldier on foot outside buildings
    // stands on the ground surface at his position again.
    virtual void SettleOnGround();

    // ---- as a combatant ----
    std::int32_t Side() const override { return side; }
    Vector3 Position() const override { return position; }
    std::int32_t CombatantId() const override { return Id(); }
    // Moving now (the flag makes no difference).
    bool IsMoving(bool /*flag*/) const override { return IsMoving(); }
    MapLocation* GetLocation() override { return CachedLocation(); }
    // ---- as a target and observer (soldier/SoldierCombatant.cpp) ----
    // How far he is seen: from 1000, or the fraction of 400 prone, 500
    // kneeling and 600 higher; times his pace factor while moving, his
    // experience's signature factor, his ground's concealment (0.4 on a
    // building's roof; lower while ducking) and each tree of his location;
    // plus his firing signature.
    float SpottingSignature();
    float SpottingSignatureScaled(float fraction) override;
    // The index of his map location (-1 without one).
    std::int32_t GetLocationNode();
    // The player's sight of him with a cache of 400 ms real time, kept only
    // by callers that pass a report (the spotter's report is copied out).
    bool CachedSighting(ContactMemory* report);
    // The local player's side sees him, or sees the vehicle he rides.
    bool IsVisibleToPlayer();
    // For drawing only: seen, not a passenger, and drawn in this shadow
    // pass (inside buildings in the final pass when shadows are on); an
    // unseen man reported by a spotter queues a contact marker with notify.
    bool IsSeenByPlayer(bool notify) override;
    // His hiding ends (a man on foot hidden with footing panics), telling
    // his unit's members and his vehicle with notify.
    void ClearMark(bool notify) override;
    // A side other than his (or 2) while he is no casualty.
    bool IsHostileTo(std::int32_t otherSide, std::int32_t a, std::int32_t b) const override;
    // 2 with a radio, 1 with a handset, else 0.
    std::int32_t CommunicationsLevel() const;
    // What a round in flight threatens him with: 0 beyond 7 m of him (or a
    // casualty or passenger), 1.5 within 2 m, else 0.6; at rest more the
    // further behind him it was fired (1 ahead, about 3 behind).
    float ThreatFrom(const Projectile& projectile) const;
    // His body capsule from pelvis to head (radius by posture and skill
    // level) against the second shape, else the first.
    bool ShapeIntersects(const BoundingShape* first, const BoundingShape* second) override;
    // The world points of his head and pelvis bones, posed afresh at full
    // detail whatever his drawing chose (without a posed skeleton, by his
    // posture above his feet).
    void BodyPoints(Vector3& head, Vector3& pelvis);
    // BodyPoints for the fine tests of a collision pass: asked again under
    // the same contact test number (model/WorldObjectMotion.h) at the same
    // time, place and orientation, the points found first stand (a second
    // pose of the same time would find them again).
    void ContactBodyPoints(Vector3& head, Vector3& pelvis);
    // A round's touch wounds him (result 1 when it passes on); always false.
    bool OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) override;
    // The points ContactBodyPoints found last, and under what.
    struct ContactBody {
        std::uint64_t serial = 0;
        std::uint32_t time = 0;
        Vector3 position;
        Quaternion orientation;
        Vector3 head;
        Vector3 pelvis;
    };
    ContactBody contactBody;
    // The last sighting check: real time, result and the spotter's report.
    std::uint32_t sightingTime = 0;
    bool sightingResult = false;
    bool sightingChecked = false;
    ContactMemory sightingReport;
    std::int32_t GetExposureClass() const override { return heightClass; }
    Soldier* AsSoldier() override { return this; }
    bool IsAlive() const override { return !casualty; }
    // His commanding unit.
    Unit* GetUnit() override { return CommandingUnit(); }
    // The concealment check's test: by his cached location, not exact.
    bool IsInBuilding() override { return IsInBuilding(false); }
    // On foot and moving: the concealment class of his movement mode
    // (kMovementModes); otherwise mode 0's.
    std::int32_t MoveSpeedClass() override;
    // His step: his action's update (up to four passes while it keeps
    // changing), his velocity, fatigue, threat level, aim check and his
    // hold on his weapons. A step of 0 ms only refreshes a vehicle seat.
    void Tick(std::uint32_t ms) override;
    // The most update passes of one step.
    static constexpr std::int32_t kMostUpdatePasses = 4;
    // A weapon of his held by nobody becomes his again; one another
    // soldier holds leaves his slots.
    void CheckWeaponHolder(std::int32_t slot);
    // One update pass of his current action.
    void RunActionUpdate(std::uint32_t ms);
    // The weapon in his hands: the primary when it is crew-served and
    // belongs to no vehicle, else the secondary on the same test, else null.
    Weapon* ReadyWeapon() const;
    // Fills his record for a team's spotting pass
    // (soldier/SoldierSpotterRecord.cpp): his action's at-rest and ducking
    // flags, whether he (or the vehicle he rides) moves, his movement mode,
    // side, heading, position, height class and target, and from the view
    // row of his weapon's animation set the half arc, its offset, the
    // optics factors of its sight for his experience and its night device;
    // his experience's spotting factor.
    void MakeSpotterRecord(SpotterRecord& record) const;

    // ---- movement ----
    // His current action moves him, or his pending follow-up or a boarding
    // move does.
    bool IsMoving() const;
    // He follows a path, moves, waits for a route or has an order pending
    // that moves him; never while he is a casualty.
    bool IsOccupied() const;
    // The capsule he sweeps on his next step: from his position toward his
    // next path point (a sphere at his position without one).
    void MovementCapsule(Capsule& out) const;
    // The room he takes standing still: upright from his feet.
    void StandingShape(Capsule& out) const;
    // ---- drawing and small services (soldier/SoldierDraw.cpp,
    // soldier/SoldierServices.cpp) ----
    // Seen by the player in this pass: his figure at the model detail of
    // his distance (none beyond the last threshold), posed at the
    // animation detail and rate of his distance (full once, when read
    // with the clock stopped), with the weapon and grenade in his hands;
    // outside the shadow casters' pass marked drawn, and with his ground
    // marker while his unit is selected and he is on foot.
    void Draw(float opacity) override;
    // His team takes the click.
    void OnClick() override;
    // The capsule the obstacle test meets: 0.28 m about an axis of 0.27 m
    // from his feet toward his step target while moving, else toward his
    // first path point's ground ((0.27, 0, 0) without one).
    void BodyCapsule(Capsule& out) const;
    static constexpr float kBodyAxisLength = 0.27f;
    // His team is the selected unit, or its squad (or among the further
    // selected).
    bool IsTeamSelected() const;
    // His commanding unit is among the application's highlighted units.
    bool IsHighlightedUnit() const;
    // He holds each weapon of his slots again.
    void ClaimWeapons();
    // A vehicle hands him a weapon: a primary of his own is stowed first;
    // the target (when given) becomes his fire target's kind, object and
    // aim spot.
    void SetPrimaryWeapon(Weapon* weapon, const TargetRef* target);
    // Takes a vehicle position (none without one): carried by it, in the
    // seat action keeping posture and follow-up, weapons stowed for modes 1
    // (primary) and 2 (both), kneeling, his animation set to follow.
    void SeatInVehicle(Vehicle* seat, std::int32_t stowMode);
    // Leaves his team, then play.
    void Deactivate() override;
    // A target that is the removed soldier becomes none.
    void OnSoldierRemoved(Soldier* removed) override;
    // The figure's draw state: model detail (0 to 5), animation detail (3
    // to 7) and the frames between pose updates.
    static constexpr std::int32_t kModelDetailLevels = 6;
    std::int32_t modelDetail = 0;
    std::int32_t animationDetail = 7;
    std::int32_t animationInterval = 1;
    static constexpr float kCapsuleRadius = 0.28f;
    static constexpr float kStandingHeight = 1.7f;
    // Of his current action's row (follows every change of action): it
    // blocks others solidly.
    bool actionBlocks = false;
    bool boardingPending = false;
    // Waiting for a route search (his action's row), and an order pending
    // that moves him.
    bool planningRoute = false;
    bool moveOrderPending = false;
    // The points of the path he walks, next first.
    std::vector<MapPoint> pathPoints;

    // Names the team and joins its member list; unless quiet, logged while
    // the battle records (leaving the old team, then joining; defined with
    // the teams, unit/Team.cpp).
    void JoinTeam(Team* joined, bool quiet);

    std::int32_t side = 0;
    Team* team = nullptr;
    // Put out of action (wounded past fighting or killed).
    bool casualty = false;
    // The game time he became a casualty (0 while fit).
    std::uint32_t casualtyTime = 0;
    // 0 unhurt .. 3 killed.
    std::int32_t woundLevel = 0;
    // The protection class (0 to 4) of his body kit, which blasts read (set
    // with his kit until the body kit table joins).
    std::int32_t protectionClass = 0;
    // The vehicle he rides in, or null on foot, and whether he holds one of
    // its crew positions there.
    Vehicle* vehicle = nullptr;
    bool crewsVehicle = false;
    // 0 present from the start, else the reinforcement group he arrives with.
    std::int32_t reinforcementGroup = 0;
    // His three weapon slots (primary, secondary, third), null when empty.
    Weapon* weapons[3] = {nullptr, nullptr, nullptr};
    // ---- motion ----
    // The motion command he carries out and the animation set it draws its
    // clips from (null: none chosen yet, and the command moves nothing).
    SoldierMotionCommand motionCommand;
    const SoldierAnimationSet* animationSet = nullptr;
    // The animation set is to follow his weapons again.
    bool motionCommandRebuild = false;
    // Whether the opponent knows of a soldier, for the network throttle of
    // the motion events: the battle's answer (Battle::IsKnownToOpponent;
    // false without a battle). Tests put a double in its place; with none
    // every soldier counts as known.
    using OpponentKnowledgeQuery = bool (*)(const Soldier& soldier);
    static void SetOpponentKnowledgeQuery(OpponentKnowledgeQuery query);
    // The game time of the last motion event posted (the network throttle).
    std::uint32_t lastMotionEventTime = 0;
    // Carries out the motion command on his figure: logged first while the
    // battle records (in network play no more often than the peer needs,
    // unless forced; bump stamps it a millisecond late off a whole minute),
    // and in a replay the figure's motion is reset before it.
    void ExecuteMotionCommand(bool instant, bool force, bool bump);
    // A replayed command: the command and posture become his, then it runs.
    void ReplayMotionCommand(std::int32_t nextPosture, const SoldierMotionCommand& command);
    // The body tilts onto the ground's slope (going prone) or back upright
    // over ms, logged while the battle records.
    void BlendBodyToGround(bool lying, std::uint32_t ms);
    // The length of body a prone soldier lies on the slope with.
    static constexpr float kProneBodyLength = 0.5f;

    // His current action is his order part's state (a row of
    // kSoldierActions, soldier/SoldierActions.h).
    // The action becomes current with the flags of its row (an id without a
    // row changes nothing); none of the action's entry work is run, as when a
    // replay or a state record puts it back.
    void SetActionQuietly(std::int32_t next);
    // The line of the "soldier state display" text that tells what his
    // current action is (0 for an id without a row).
    std::int32_t StateTextLine() const;
    // His height class (HeightClass: 0 low, 1 middle, 2 high), taken each
    // step; sight and fire read it.
    std::int32_t heightClass = 3;
    // Walking, running or crawling now: his current action's row moves him
    // (follows every change of action).
    bool moving = false;
    // His movement mode (0 to 8) and the row of kVisionDevices of his
    // optics.
    std::int32_t moveMode = 0;
    std::int32_t visionDevice = 0;
    // The equipment kinds he carries, one entry per item.
    std::vector<std::int32_t> equipment;
    std::int32_t kitValue = 0;
    // His kind's role (a row of kSoldierRoles, soldier/SoldierRoles.h; 0 for
    // a kind outside the table) and rank (0 to 16, higher is senior).
    std::int32_t Role() const;
    std::int32_t Rank() const;
    // How well he suits a team split off his squad (pair: a team of two;
    // newTeam: the team being formed), the higher the better
    // (soldier/SoldierSplitScore.cpp).
    std::int32_t SplitScore(bool pair, const Team* newTeam) const;
    // The fallen comrade he is going to, or null.
    Soldier* chosenCasualty = nullptr;

    // ---- replicated by the soldier events ----
    // 0 standing, 1 kneeling, 2 prone.
    std::int32_t posture = 0;
    // How spent he is, his fatigue, never below 0 (his team's fatigue
    // follows it).
    std::int32_t exertion = 0;
    // (The two latest replicated positions are the figure's samples.)
    // The grenade or charge in his hand, or null.
    ExplosiveItem* heldItem = nullptr;
    // ---- the item in his hands (soldier/SoldierHandAttachment.cpp) ----
    // How the item he holds is posed: on his own right hand, unless a crew
    // drill gives more. handHatchOpening opens the held weapon's hatch for
    // one pose (a loader at work); the pose clears it.
    void HandAttachment(SoldierHandAttachment& out);
    float handHatchOpening = 0.0f;
    // The rounds he carries unloaded (vehicle/AmmoStock.h), made by the code
    // that first gives him some; null carries none. Shared ownership only so
    // that this class needs no complete type to destroy it.
    std::shared_ptr<AmmoStock> ammoStock;
    // Rounds of an ammunition row join his stock (none for a count of 0 or
    // less), logged while the battle records, except for a soldier of the
    // local side in network play, whose stock the peer does not follow
    // (defined with the stock, soldier/SoldierAmmo.cpp).
    void AddAmmo(std::int32_t row, std::int32_t rounds);
    // His whole stock is posted (event 84) while the battle records,
    // unless he is of the local side in network play.
    void LogAmmoStock() const;
    // Whether the weapon is in one of his slots.
    bool HoldsWeapon(const Weapon* weapon) const {
        return weapon != nullptr && (weapons[0] == weapon || weapons[1] == weapon || weapons[2] == weapon);
    }
    // ---- weapon slots (soldier/SoldierWeaponSlots.cpp) ----
    // Primary and secondary change places and his animation set is to
    // follow; with resetTarget he has no fire target any more.
    void SwapWeapons(bool resetTarget);
    // Takes the slung (secondary) weapon in hand when his hands are empty.
    void UnslingWeapon();
    // Every slot whose weapon rides on a vehicle is emptied (their holders
    // stay); answers the third weapon.
    Weapon* DropVehicleWeapons();
    // The vehicles' weapons leave his slots; a secondary without a primary
    // becomes the primary (the target reset), and an empty secondary slot
    // takes the third weapon.
    void NormaliseWeapons();
    // He has no fire target, his slots are normalised and primary and
    // secondary sorted (after his weapons changed: a weapon taken from a
    // vehicle).
    void ClearTarget();
    // Takes the weapon into the primary slot when empty, else the secondary
    // when empty; with both full it replaces the primary (whose holder is
    // cleared) in network play only. False, with nothing changed, when not
    // taken; true (nothing changed) for his primary or secondary already.
    bool PickUpWeapon(Weapon& weapon);
    // A weapon of his issue: into his first empty slot (primary, secondary,
    // third) in every play mode, else deleted (a kit may name more weapons
    // than he has slots).
    void IssueItemWeapon(Weapon* weapon);
    // Empties whichever slot holds the item and clears its holder.
    void ReleaseWeapon(Item* item);
    // The two weapons (either may be null) become primary and secondary;
    // the old ones lose him as holder.
    void SetWeapons(Weapon* primary, Weapon* secondary);
    // A light primary gives way to a secondary that is not light; two of
    // one kind change places when the secondary's priority class is higher.
    void SortWeapons();
    // ClearTarget, then the secondary leaves his hands (holder cleared) and
    // is answered (null without one).
    Weapon* DropSecondary();
    // Taking a vehicle seat: his weapons close up into the secondary and
    // third slots (withBoth: he carries both primary and secondary in).
    void StowWeapons(bool withBoth);
    // The primary, else the secondary, else null.
    Weapon* AnyWeapon() const { return weapons[0] != nullptr ? weapons[0] : weapons[1]; }
    // The primary when it is a heavy weapon, else the secondary likewise.
    Weapon* FirstUsableWeapon() const;
    // A weapon of the same family and type row in his primary or secondary
    // slot that belongs to no vehicle; never for a disposable weapon.
    bool HasMatchingWeapon(const Weapon& weapon) const;
    // Both slots hold guns and one of them carries an attached second gun.
    bool HasGunWithLauncher() const;
    // The primary when it is a team weapon, else the secondary likewise.
    Weapon* CrewWeapon() const;
    // His claim to a place in a weapon crew: 0 a casualty; by his primary,
    // else his secondary, 10 a launcher or mortar, 12 a light gun, 11
    // another gun; 20 unarmed.
    std::int32_t CrewPriority() const;
    // He can fire at the range: a mortar of his that can engage it with his
    // team (in his hands on foot, or his vehicle's), else on foot the last
    // of his ordinary grenades thrown that far from his posture.
    bool CanFireAt(float range) const;
    // A guided missile of his is in flight that he must still steer (its
    // round's effect class leaves it to him: flag byte 7 clear), and he can
    // still fire (soldier/SoldierGuidedMissile.cpp).
    bool HoldsGuidedMissile() const;
    // ---- grenades, equipment and ammunition ----
    // Into the special list for an explosive category other than 0, else
    // the ordinary list; he becomes its holder. Null is ignored.
    void AddGrenade(ExplosiveItem* grenade);
    // A grenade out of his stock (soldier/SoldierGrenades.cpp): with special
    // the last of the special list, else the last of the ordinary list, else
    // while his generic count lasts the battle's spare grenade (one count
    // less); null when there is none. The item's holder is cleared when
    // clearHolder.
    ExplosiveItem* TakeGrenade(bool clearHolder, bool special);

    // ---- grenade throwing (soldier/SoldierGrenades.cpp) ----
    // The held grenade becomes TakeGrenade (holder kept, special): the end
    // of the wind-up of actions 35 and 36.
    virtual void TakeGrenadeInHand(bool special);
    // The held grenade goes to the battle to fly from his hand (a casualty
    // drops it within 3 m), is released and the fire target cleared; a held
    // item of no explosive row is released without a throw. Run at the end
    // of action 37 and by a casualty who still holds one.
    virtual void ThrowGrenade();
    // Where a grenade of the explosive row is aimed: straight ahead at its
    // throw range on the ground for a special grenade or without a target;
    // else his fire target's aim point (his launch vector when the target
    // gives none), 0.1 m higher inside a building, and sameBuilding set when
    // that building is the one he stands in.
    Vector3 GrenadeAimPoint(std::int32_t row, bool& sameBuilding);
    // The point his grenade leaves from: his "grenade" bone in a pose of
    // now at full detail, else 1.3 m above his feet.
    Vector3 GrenadeHandPoint();
    // Where a grenade leaving the hand point lands (four draws toward the
    // aim point: 75 to 125 % of the distance, turned up to 15 degrees
    // either way; a casualty's: three draws, within 3 m across and 2 m up
    // or down of the hand).
    Vector3 GrenadeLandingPoint(const Vector3& hand, const Vector3& aim) const;
    void AddEquipment(EquipmentItem* item);
    // Rounds from his stock: of the type (266: the first type the weapon
    // can use; without a weapon none), up to count, which becomes what was
    // taken; answers the type. Logged like AddAmmo when rounds were taken.
    std::int32_t TakeAmmoForWeapon(std::int32_t type, const Weapon* weapon, std::int32_t& count);
    // Rounds from his own stock first, else from his team and its squad
    // (count, which becomes what was taken, asked of them afresh). The flag
    // is cleared when his own stock gave or the weapon is crew-served; it is
    // set when the team was asked for another weapon than a team weapon.
    // Answers the type taken (soldier/SoldierAmmoDraw.cpp).
    std::int32_t TakeAmmoWithTeam(std::int32_t type, bool& flag, const Weapon* weapon, std::int32_t& count);
    // Rounds for his primary weapon from his reload partner, or from himself
    // without one (TakeAmmoWithTeam): count becomes what was taken, supplier
    // (when given) who was asked; answers the type taken
    // (soldier/SoldierAmmoDraw.cpp).
    std::int32_t DrawAmmunition(std::int32_t type, std::int32_t& count, Soldier** supplier, bool* flag);
    // He serves the weapon (his team's heavy weapon when null) from a crew
    // post that works it for its holder: fit, in a crew position, and the
    // weapon's crew spot at that position is of kind 1 (the loader's and
    // assistant's posts; soldier/SoldierAmmoDraw.cpp).
    bool IsCrewingWeapon(const Weapon* weapon) const;
    // Whether his primary or secondary can fire the type; size becomes the
    // larger load of those that can (0 when none).
    bool UsesAmmo(std::int32_t type, std::int32_t& size) const;
    // His stock holds rounds of the type.
    bool HasAmmoType(std::int32_t type) const;
    // Every entry of his stock the weapon can fire joins the stock, and
    // with withLoaded the weapon's loaded rounds.
    void CollectUsableAmmo(bool withLoaded, const Weapon& weapon, AmmoStock& stock) const;
    // The rounds of his stock the weapon can fire.
    std::int32_t UsableRounds(const Weapon& weapon) const;
    // The stock becomes a copy of his, with the loaded rounds of each of
    // his weapons that belongs to no vehicle.
    void CollectAmmo(AmmoStock& stock) const;
    // The first equipment piece of the kind, out of his list with its
    // holder cleared; null when he has none.
    EquipmentItem* TakeEquipment(std::int32_t kind);
    bool HasEquipmentKind(std::int32_t kind) const;
    // The kind of every piece he carries joins the set.
    void CollectEquipmentKinds(std::set<std::int32_t>& kinds) const;
    // ---- load and animation set (soldier/SoldierLoad.cpp) ----
    // The weight he carries, kilograms; with excess only what passes the
    // free 10 kg.
    float CarriedLoad(bool excess) const;
    // The animation set row (47 plain rifle, 51 to 54 with night devices)
    // his kit gives the weapon in his hands.
    std::int32_t KitAnimationSet() const;
    // The animation set in use: a rider's is his vehicle position's; else
    // his kit's, except that at rest with his first gear flag set he takes
    // the set of 48 by day (daylight above 0.3) and at night when his
    // kit's set brings no night device. With sight (the caller asks for his
    // weapon's sight) a kit set whose night device sees heat is kept.
    std::int32_t WeaponAnimationSet(bool sight) const;
    // What his gear is worth, 0 to 6: the best of his weapons' fire
    // classes, his loose rounds' class, 3 with equipment, 1 with ordinary
    // and 2 with special grenades, his gear flags (4 with any of the first
    // three, else 3 with the fourth) and his gear (6 with its fourth or
    // fifth flag, else 4 with generic grenades, 3 with its first flag, 2
    // with a value or its second flag, 1 with its third).
    std::int32_t GearClass() const;
    // The weight he may still take on, kilograms: 52 less his load, never
    // below 0; none for a casualty.
    float SpareCarryCapacity() const;
    // Hands his kit to the receiver, step by step while the receiver can
    // carry more (the first step that finds him full ends it): with
    // ammoFirst his loose rounds before anything is weighed; his gear and
    // gear flags; his primary weapon (twice, as the receiver's slots
    // allow); his equipment; his loose rounds (without ammoFirst); his
    // grenades.
    void TransferKit(Soldier& receiver, bool ammoFirst);
    // The signature of his last shot, which the spotting code adds to his
    // visibility: his last fired weapon's for 12000 ms after his last shot,
    // else 0.
    float FiringSignature() const;
    // The think timer starts again, at least 1 ms: a random part (one
    // draw) of his experience row's think period; afterShot (a thought)
    // takes the whole period within 5 s of his last shot, else 30 % of it.
    void StartThinkTimer(bool afterShot = false);
    // The idle clip in his posture (the heavy idle with a crew-served
    // weapon set up in his hands) becomes his motion command and is
    // carried out.
    void PlayIdlePose();

    // ---- what the battle result reads ----
    // What he carries to fire: his grenades, special grenades and loose
    // rounds (soldier/SoldierAmmo.cpp).
    std::int32_t GetAmmoTotal() const;
    // Put out of action by routing.
    bool routed = false;
    // 0 none, else the number j + 1 of his side's unit objective he belongs to.
    std::int32_t objectiveTag = 0;
    // What he carried to fire at the start (his combatant part keeps it as
    // its value).
    std::int32_t initialAmmoTotal = 0;

    // ---- who he is (the saved record) ----
    // His identity is his side, nation, service branch, reinforcement
    // group and computer group.
    UnitIdentity Identity() const;
    void SetIdentity(const UnitIdentity& identity);
    std::int32_t nation = 0;
    std::int32_t serviceBranch = 0;
    std::int32_t aiGroup = -1;
    // Row of kSoldierKinds and of kBodyKits.
    std::int32_t kind = 0;
    std::int32_t bodyKit = 0;
    std::string name;
    std::int32_t experience = 0;  // 0 to 5
    std::int32_t motivation = 0;  // 0 to 5
    std::int32_t fitness = 0;     // 0 to 2
    std::int32_t leadership = 0;  // -2 to +2
    // Picks the texture variant of every model part (0 to 32767).
    std::int32_t appearance = 0;
    // The first team he joined (kept when he changes team).
    Team* firstTeam = nullptr;
    std::int32_t stress = 0;
    // His place on his team's crew-served weapon; 99 none.
    std::int32_t crewPosition = 99;
    // The comrade whose posture he takes.
    Soldier* followedSoldier = nullptr;
    // (chosenCasualty above is the casualty he tends.)
    // The route-planning job's two lists.
    std::vector<std::int32_t> planningListA;
    std::vector<std::int32_t> planningListB;
    Vector3 facePoint{-99.0f, -99.0f, -99.0f};
    // The storey location and game time of his last firing-spot choice.
    std::int32_t spotCheckLocation = 0;
    std::uint32_t spotCheckTime = 0;
    // His position in the vehicle he rides; -1 none.
    std::int32_t seatIndex = -1;
    // Fire-code flags.
    bool readyFlag = true;
    bool reAimFlag = false;
    bool fireFlag = false;
    // His current target (kind 9 none), the ammunition chosen and the
    // choice's score.
    FireTarget fireTarget;
    // 0 primary, 1 secondary, 2 grenade.
    std::int32_t weaponChoice = 0;
    // Aiming state.
    Vector3 launchVector{0.0f, 0.0f, 0.0f};
    float rangeFactor = 1.0f;
    float leadFactor = 1.0f;
    Quaternion dispersionRotation = Quaternion::Identity();
    float deviationAngle = 0.0f;
    std::int32_t roundsAtBurstStart = 0;
    Weapon* lastFiredWeapon = nullptr;
    Soldier* lastTargetSoldier = nullptr;
    // He waits for the impact of his mortar round: a round his mortar fires
    // meanwhile carries the mark, and its impact clears the flag.
    bool awaitingImpact = false;
    // Rounds per burst still to fire.
    std::vector<std::int32_t> burstQueue;
    std::deque<ShotMemory> aimMemory;
    // His seven timers: think, posture check, action (the only one his
    // record keeps), one running with a random phase of its minute, aim,
    // position check and weapon check.
    GameTimer thinkTimer;
    GameTimer postureCheckTimer;
    GameTimer actionTimer;
    GameTimer minuteTimer;
    GameTimer aimTimer;
    GameTimer positionCheckTimer;
    GameTimer weaponCheckTimer;
    // Aiming state the model set-up clears.
    Vector3 aimError{0.0f, 0.0f, 0.0f};
    Vector3 aimOffset{0.0f, 0.0f, 0.0f};
    // The motion code's clip index; -1 none.
    std::int32_t motionIndex = -1;
    std::uint32_t lastShotTime = 0;
    std::uint32_t burstStartTime = 0;
    std::uint32_t lastJumpTime = 0;
    std::uint32_t lastPlanningTime = 0;
    // Grenades of the fragmentation category, of any other explosive
    // category, and his equipment pieces (items of the battle's list).
    std::vector<ExplosiveItem*> grenades;
    std::vector<ExplosiveItem*> specialGrenades;
    std::vector<EquipmentItem*> equipmentItems;
    SoldierGearFlags gearFlags;
    SoldierGear gear;
    std::int32_t previousPosture = 0;
    std::int32_t followUp = 0;
    std::int32_t actionAfterPostureChange = 1;
    bool fireOnTheMove = false;
    // Set once a read soldier has his model, and on every active soldier
    // whenever the clock stops: his next draw poses him once at full
    // animation detail and clears it.
    bool modelReady = false;

    // ---- the action state machine (soldier/SoldierActionMachine.cpp) ----
    // Posture argument that keeps his posture.
    static constexpr std::int32_t kKeepPosture = 4;
    // Changes his action: in the casualty action nothing changes; a
    // follow-up other than 8 becomes pending; a posture other than 4 becomes
    // his. A new posture passes through the posture transition (39), which
    // takes the requested action when its clip ends; going prone or getting
    // up from prone tilts the body over the clip's remaining time (logged).
    void SetAction(std::int32_t action, std::int32_t newPosture = kKeepPosture,
                   std::int32_t newFollowUp = 8);
    // Only ids of the action table are actions.
    bool AcceptsState(std::int32_t id) const override;
    // The entry behaviour of the new action's entry class.
    void OnStateChanged(std::int32_t oldAction, std::int32_t newAction) override;
    // His transition clip from the previous to the current posture with its
    // body-on-ground and step sounds.
    void PlayPostureTransition();
    // Acts on the kind of the order that just became current; true.
    bool OnOrderStarted() override;
    // A crew member's part at his team's ready weapon (order kind 20): the
    // loader loads; beside the weapon he covers his ears. False, with
    // nothing changed, when he has no part there.
    bool StartCrewAction();
    // Runs and clears the pending follow-up; true when there was one.
    bool RunFollowUp();
    // No target; action 1 in the posture he chooses (or his own when the
    // pending follow-up keeps it).
    void GoIdle();
    // No target and no burst.
    void ClearFireTarget();
    bool IsReloading(std::int32_t* phase = nullptr) const;
    bool IsReadyToBeFed() const;
    bool ActionBlocksPassage() const;
    // The reload display handed to the drawing of his weapon.
    void ReloadDisplayState(Vector3* point, std::int32_t* phase, float* progress, AnimatedModel** player,
                            bool* activeOut);
    // Seated in a vehicle position; with pending, a pending boarding counts.
    bool IsSeated(bool pending) const;
    // How his animation player and figure answer: the current clip has run
    // its length (elapsed and remaining when asked), the turn and the jump
    // (transition) have completed. Virtual so that tests can drive them.
    virtual bool ClipDone(std::int32_t* elapsed = nullptr, std::int32_t* remaining = nullptr);
    virtual bool TurnDone();
    virtual bool JumpDone();
    // Clip motion commands in the current posture: an action clip (of his
    // posture clips), a heavy clip and a crew clip, blend in ms.
    void PlayActionClip(std::int32_t clip, float blendMs = 250.0f);
    void PlayHeavyClip(std::int32_t clip, float blendMs = 250.0f);
    // The motion command types of those two, and either in a posture of
    // the caller's.
    static constexpr std::int32_t kActionClipCommand = 7;
    static constexpr std::int32_t kHeavyClipCommand = 8;
    void PlayClipInPosture(std::int32_t type, std::int32_t clip, std::int32_t clipPosture, float blendMs = 250.0f);
    void PlayCrewClip(std::int32_t clip);
    // The route search his job runs: 0 no route, 1 searching, 2 found.
    std::int32_t routeSearchState = 0;
    // 0.0 to 1.0 through a heavy reload.
    float reloadProgress = 0.0f;

    // ---- posture choice (soldier/SoldierPosture.cpp) ----
    // Standing (0), kneeling (1) or prone (2), from his crew role, the
    // comrade he follows, a seat, his unit's movement, a building, and
    // otherwise from his team's suppression and his ground's concealment
    // by a draw seeded by his position.
    std::int32_t ChoosePosture();
    // The posture fitted to what his primary weapon allows (with limit,
    // also to the lowest posture he can fire from).
    std::int32_t FitPostureToWeapon(std::int32_t p, bool limit);
    // The lowest posture (1 or 2) he can fire from toward heading + angle.
    std::int32_t FiringPostureLimit(float angle);
    // The fixed part of his posture seed: from his id and his primary's.
    std::uint32_t PostureSeed() const;

    // ---- fire decision ----
    // (soldier/SoldierFireDecision.cpp, soldier/SoldierAssignedTarget.cpp,
    // soldier/SoldierBurstPlan.cpp, soldier/SoldierIdleThink.cpp)
    //
    // What to shoot at and with what: the hostiles his team sees (within his
    // unit's cover arc for shot kind 7 and 11 on), at night perhaps a friend
    // taken for an enemy, each usable weapon's case handed to shot
    // resolution, and a hand grenade weighed against each hostile. 2: a
    // choice in line of fire or a throw; 1: the best choice out of line; 0:
    // none (also outside the running world), out untouched. With a tolerance
    // (a vehicle position) only the primary is weighed, and a hostile
    // outside the arc within the tolerance of the facing still counts.
    virtual std::int32_t FireDecision(const TargetRef* requested, std::int32_t shotKind, bool lightWeapon,
                                      FireChoice* out, float facing, float tolerance);
    // Shot kinds 7 and 11 on hold to the commanding unit's cover arc.
    static bool ShotKindKeepsArc(std::int32_t shotKind) { return shotKind == 7 || shotKind >= 11; }
    // The slot (0 primary, 1 secondary) holds a weapon he can fire where he
    // is: it can fire with a round loaded, his posture can handle it (a
    // vehicle's weapon always), and it is usable indoors or he is outside.
    bool IsWeaponSlotUsable(std::int32_t slot);
    // The throw start of a grenade choice (blind: 10 to 20 m ahead of him,
    // counted toward his unit's counted fire): the throw point becomes his
    // launch vector, clip 5, kneeling inside a building, action 36 blind or
    // 35 aimed.
    void StartGrenadeThrow(bool blind);
    // The choice becomes his fire target, ammunition, score and weapon.
    void TakeFireChoice(const FireChoice& choice);
    // An assigned target (his unit's order names it): a grenade when it is
    // within his throw range and in the open or within 10 m, else the better
    // of his two weapons by the value each reports. True when taken (fire
    // target, score 0.7428571 and weapon choice written); false outside the
    // running world or with nothing that can engage, nothing changed.
    virtual bool TakeAssignedTarget(const TargetRef& target, bool smallArmsOnly, bool areaFire);
    // A weapon's ammunition and value against a target at the range (metres)
    // and aim point: the best ammunition's value, twenty-fold for a deployed
    // crew-served weapon, times u^22 for a one-shot weapon. Both outputs are
    // left alone when the weapon cannot engage.
    static void RateWeapon(const Weapon& weapon, float range, Unit* unit, bool smallArmsOnly, bool areaFire,
                           const Vector3& aimPoint, std::int32_t& ammunition, float& score);
    // Whether his primary can engage the target with a positive value; the
    // ammunition is written whenever the value was worked out.
    bool PrimaryAmmunitionFor(const TargetRef& target, std::int32_t& ammunition);
    // His seven rating values against the target class: 2, 0, 0, 0, 0, 0, 0
    // raised to the best of his primary, his secondary and (at a post of his
    // team's crew-served weapon other than the holder's) that weapon; while
    // his action ducks, values 1 to 6 lowered by 1 (2 with ducking), never
    // below 0.
    void WeaponClassValues(std::int32_t targetClass, std::int32_t (&values)[7], bool ducking);
    // A map location target (kinds 3, 4) gets a fresh aim spot seen from him.
    void RefreshAimSpot();
    // The burst queue for his current target with his primary weapon: the
    // rounds of each burst (0 a single shot) from the weapon's class, the
    // kind of target and the range by the burst rules, then fire
    // discipline, his team's morale, the weapon's rate and barrels, vehicle
    // mounting and the rounds loaded. His burst start time becomes 0.
    void PlanBursts();
    // The team mate who loads for him stands by him at rest (within 2 m).
    bool HasLoaderNearby() const;
    // ---- idle behaviour (soldier/SoldierIdle.cpp, soldier/SoldierIdleThink.cpp) ----
    // The update of action 1 and its kin: the third weapon into an empty
    // secondary slot, no path, a rider kept in his vehicle position, a man
    // whose unit is split over vehicles sent to board its assigned one; then
    // his follow-up, else his thought; still idle, now and then a word of
    // chatter (one draw every step, none at team suppression 2 or more) and,
    // on his posture-check timer unless he takes the initiative, the posture
    // he chooses (prone while his team hides).
    virtual void UpdateIdle();
    // His thought, due on his think timer (outside the battle stage also on
    // one idle step in twenty): the pending order, his crew place, half the
    // thoughts of a wounded man skipped, the carrier's post by his gunner,
    // 45 s of quiet after his own fire, a follower for his team weapon; then
    // cowering, or a target (AcquireTarget), ducking while his team hides
    // with nothing to fire at, the turn to the order facing, the weapon
    // check and the position check, each on its timer.
    void IdleThink();
    // The ammunition carrier by the gunner he follows: dropped once the
    // gunner is down, out of the team or without rounds for his team
    // weapon; else he walks to the gunner's muzzle spot (beyond 0.05 m) or
    // turns to its direction (beyond 1 degree). True when he walked or
    // turned.
    bool KeepCarrierPost();
    // The fire part of his thought: without a target of his own, his team's
    // target or the hostiles it sees are weighed (FireDecision); a choice in
    // line of fire becomes his target and his fire starts, unless he first
    // moves to a firing spot of his building (ChooseBuildingSpot). Counted
    // fire throws a grenade; a handed map location, a location guessed for
    // an unseen target unit or for his last target soldier (within 30 s
    // give or take 10 s of his last shot) may be taken as an assigned
    // target; a choice out of his line of fire sends him to a spot of his
    // location that sees it. True when he started walking.
    bool AcquireTarget(bool lightWeapon, bool hide);
    // Up to ten spots of his location for one from which the choice's aim
    // point is in sight; true when he walks there.
    bool WalkToFiringSpot(const FireChoice& choice, bool areaTarget);
    // His team's target: the reference for a unit, vehicle or crew-served
    // weapon (null for the others; counted fire without special grenades,
    // and a location in sight without smoke or illumination rounds for his
    // weapons, become fire at will).
    const TargetRef* TeamTarget(TargetRef& out) const;
    // A guess at the enemy near the point: with chance 0.5 c + 0.1 (c the
    // concealment of the location there, one draw) the target becomes that
    // location (kind 3) with a fresh aim spot; true then. Nothing without a
    // map.
    bool GuessLocationTarget(const Vector3& point, TargetRef& target);
    // His team's ammunition for his primary, else for his secondary,
    // includes smoke or illumination rounds.
    bool HasAmmoForWeapons() const;
    // The turn to his unit's order facing: a man without a crew place (or
    // the holder of a weapon not set up) more than 20 degrees off it walks
    // to his spot when it lies beyond 0.6 m, else turns to within 8 degrees
    // of it (one draw); a set-up weapon's holder traverses it when it points
    // beyond its arc (at most 20 degrees) and orders its crew, another crew
    // man asks for the weapon set up when idle. His ready flag is set when
    // nothing was done. True when he walked, turned or traversed; false
    // without a facing or when he moves to a building's firing spot.
    bool FaceOrderDirection();
    // The weapon check, without a target of his own: an empty primary is
    // reloaded, else the secondary is taken in hand when it is loaded or
    // rates higher, or to be reloaded (swapped back when no reload starts).
    // A change restarts his thought from now, empties his bursts and shows
    // his weapon. Nothing with a mortar in hand.
    void ChooseWeapon();
    // Off to his team's majority location (its spot for him there), a
    // ready weapon packed up first; false when he stands there already.
    virtual bool MoveToTeamLocation();
    // The idle position check: to his team's location, else off a spot
    // another man holds to his own spot, else back onto the floor of his
    // storey when he stands more than 0.02 m off it.
    void CheckIdlePosition();
    // The action timer for ducking or cowering: his experience's cower
    // period x RandomFactor(0.5) with randomise, else 0.4 of it.
    void StartCowerTimer(bool randomise);
    // Whether he cowers (again): a draw below 0.8 (1.1 wounded) times his
    // team's suppression / 100 less 0.01.
    bool RollCower();

    // ---- route planning (soldier/SoldierRoutes.cpp) ----
    // His route is planningListA (map locations, next first); the location
    // route his last location-graph search found is planningListB.
    //
    // Drops the battle's route search in progress (it starts again).
    void AbortPlanning();
    // Searching (state 1), his job queued.
    void StartPlanning();
    // Order kind 21: his team's route becomes his and is planned (the
    // location route to its first location first when he stands elsewhere);
    // an order not of his team plans nothing.
    virtual void StartTeamMove();
    // A found location route goes in front of his route, which is planned.
    virtual void FollowLocationRoute();
    // The searches of one slice, budget in/out ms (RouteSearch.h): the
    // location route to his route's first location; the path through his
    // route's locations, one leg each, to his own spot at its end; and the
    // route to the spot at the head of his path, with avoid around the
    // spots others hold (no search where his storey's cells lead straight
    // to it). Each sets routeSearchState.
    void PlanLocationRoute(std::int32_t& budgetMs, bool resuming);
    void PlanDetailedPath(std::int32_t& budgetMs, bool resuming);
    void PlanSpotRoute(bool avoid, std::int32_t& budgetMs, bool resuming);
    // One leg's search from one path point to another: inside one building
    // over its storey, else over the ground grid. Answers 0 none, 1 out of
    // time, 2 found (keys: packed interior positions or cell keys). Virtual
    // so that tests can answer for the map.
    virtual std::int32_t StartRouteSearch(const MapPoint& from, const MapPoint& to, const CellKeySet* avoid,
                                          std::vector<std::int32_t>& keys, std::int32_t& budgetMs);
    virtual std::int32_t ContinueRouteSearch(std::vector<std::int32_t>& keys, std::int32_t& budgetMs);
    // A found leg's positions as path points onto out (a path past 10000
    // points keeps its first 100).
    void AppendRoutePositions(const std::vector<std::int32_t>& keys, bool interior, std::vector<MapPoint>& out) const;
    // Where the next leg starts: his last path point, else where he stands.
    MapPoint LegStart() const;
    // His own spot in the location at his route's end: his place among his
    // team's spots, else the location's point.
    MapPoint SpotPosition(std::int32_t locationIndex);

    // ---- walking (soldier/SoldierWalking.cpp) ----
    // The environment's last frame step (ms): the one clock of his pace,
    // fatigue and chance draws.
    static std::uint32_t FrameStepMs();
    // The first leg: straight on (12) within 70 degrees of his heading,
    // else a turn first (9); prone to crawl; idle without a path.
    virtual void StartPath();
    void TurnTowardPath();
    // A turn on the spot by angle (radians, relative).
    void CommandTurn(float angle);
    // What must be jumped on the leg ahead: a jump from within 1.9 m (14),
    // else he walks to its edge first; then the leg (13).
    virtual void CheckJump();
    virtual void StartJump();
    // The next leg as a move command, with its corner turn, gait and, for
    // the last leg, the arrival transition.
    virtual void StepAlongPath();
    // The walking step (update class 11).
    virtual void WalkStep();
    // He stops where his leg would end: that point leads his path again.
    void Halt();
    // Someone in his way or on his end spot; true when it acted.
    virtual bool CheckWayBlocked();
    bool IsNearPathEnd() const;
    Vector3 CurrentGoal() const;
    // The best free place in his goal's location becomes his only point.
    void ChooseFreeSpot();
    // A blocked soldier keeps only the path beyond the points near him.
    void TrimPathAhead();
    // The movement mode (0 to 8) he walks by; active: he is walking now.
    std::int32_t MoveMode(bool active);
    // The ground's share of his pace toward the target (1 clear ground).
    float GroundPaceFactor(const Vector3& target);
    // His pace: his mode's share of the ground, a wound, his load and a
    // hauled crew weapon.
    float MoveSpeedFactor(const Vector3& target) override;
    // 0 low, 1 middle, 2 high (sight and fire); heightClass keeps it.
    std::int32_t HeightClass();
    // The footstep cue of the ground under him (body on the ground or a
    // step), and his two steps of the stride just begun.
    std::int32_t FootstepSound(bool bodyOnGround) const;
    void PlayFootsteps();
    virtual void BodyOnGroundSound(std::uint32_t delayMs);
    virtual void StepSound(std::uint32_t delayMs);
    // His path becomes the one point; a route to it is searched (6 within
    // 40 m, else 7) with the follow-up.
    void WalkToPoint(const Vector3& point, std::int32_t nextFollowUp);
    // The root-motion reach of his jump clip (0 without one).
    float JumpReach() const;
    // The figure's turn, in-place clip and transition run on by ms.
    void AdvanceFigure(std::uint32_t ms);

    // ---- fatigue, ratings, aim height, digging (soldier/SoldierFatigue.cpp) ----
    // His fatigue over the last frame step: gained by his gait, slope, load
    // and fitness while moving, lost at rest (less under suppression).
    virtual void UpdateFatigue();
    struct TaskResult {
        Soldier* soldier = nullptr;
        std::int32_t cost = 0;  // lower is better; 99999 unsuitable
    };
    // The cost of sending him for the item or to the point (either may be
    // null); with withLoad his load counts.
    void RateForTask(const Item* item, const Vector3* point, bool withLoad, TaskResult& out) const;
    void GetStressFigures(std::int32_t& outStress, float& temperament) const;
    // Metres above his position where he is aimed at.
    float AimHeight();
    // What shelters the point from his eye (his head; a rider's seat):
    // 0 nothing, 1 a vehicle or a heavy gun's mount, 2 an armoured vehicle.
    std::int32_t BlastCover(const Vector3& point);
    std::int32_t TeamThreatOctant();

    // ---- calls whose behaviour comes later ----
    // Each of these has an interim body that changes nothing and answers
    // the neutral value (false, null, or the current action), until the
    // code it belongs to joins (soldier/SoldierInterim.cpp):
    //   firing: IsGuidingMissile (false);
    //   tending: TreatPatient.
    virtual bool IsGuidingMissile();
    virtual void TreatPatient(Soldier& patient);
    // A casualty in action 40 or 41 leaves play 9000 ms after he fell
    // (soldier/SoldierHits.cpp).
    virtual void SettleCasualty();
    // Out of play (his active flag only) and out of any vehicle.
    virtual void LeaveVehicleAsCasualty();
    // His post's record at his team's ready weapon (soldier/SoldierCrewPosts.cpp):
    // whether it is the loader's (a post that works the weapon for its
    // holder) and its side offset; false without a post, a ready weapon or
    // a crew spot there.
    virtual bool CrewPositionRecord(bool* loader, float* sideOffset);
    // His primary's mount turns or sets up (Weapon::IsMountBusy).
    virtual bool IsMountBusy();
    // He may stand on the building's roof: a roof level above its storeys
    // whose surface is open (Building::RoofSurfaceIsOpen).
    virtual bool RoofAllowsStanding(const Building& building);

    // ---- aiming and firing ----
    // Aiming (soldier/SoldierAiming.cpp): his fire target becomes the launch
    // vector of his next round.
    //
    // The launch vector of his next round from his fire target: the aim
    // point (on the ground where the round's warhead wants it, else on the
    // body), the muzzle, the elevation, the lead of a moving target, his
    // range error and his dispersion. A fresh aim clears the re-aim flag and
    // the recoil offset and draws a new dispersion rotation; with
    // redrawError also a new aim error, range factor and lead factor. The
    // aim point used goes to aimPointOut when asked.
    void AimWeapon(bool fresh, bool redrawError, Vector3* aimPointOut = nullptr);
    // Lobbed fire at the ground under the target: true when the round is
    // expected to land close enough (range factor within 1.5 % or within 3 m).
    bool AimIndirect(bool fresh, Vector3& aimPoint, bool& leadApplied);
    // Radians of random turn for a shot of the weapon at the target: his
    // experience and morale, the weapon and its mount, hard targets, an
    // aimed shot, suppression, wounds, engaging and riding; without draw
    // the random parts take their middle (0.5).
    float DispersionAngle(const Weapon* weapon, bool aimedShot, const TargetRef& target, bool draw);
    // His range factor for a shot at the point: a new random error within
    // his range spread, kept inside the weapon's range limits for the
    // ammunition selector.
    void UpdateRangeFactor(const Vector3& aimPoint, std::int32_t ammunition, std::int32_t sightClass);
    // The spread of his range estimate toward the point with a sight class:
    // his experience, a marksman's rifle, engaging, and the fall of his
    // remembered shots (weapon null: AnyWeapon).
    float RangeSpread(const Vector3& targetPoint, std::int32_t sightClass, const Weapon* weapon);
    // Leads a moving target: the aim point moves by the target's velocity
    // over the flight time (solved first when 0) times his lead factor; the
    // launch vector is solved toward the led point. False for a map location
    // or a target at rest.
    bool ApplyLead(bool fresh, std::int32_t flightMs, const Vector3& muzzle, Vector3& aimPoint, Vector3& launch);
    // A named point of his primary weapon in the world, and its direction:
    // a set-up weapon's mount point, else the point of the weapon's model
    // as his figure carries it (his position when that lies beyond 3 m, with
    // keepInside).
    bool LocateWeaponPoint(const std::string& name, Vector3& point, Vector3& direction, bool keepInside);
    // With his primary weapon's shot-memory chance (one draw), the shot from
    // here at the point with his range factor goes in front of his aim
    // memory, which keeps at most kMostShotMemories records.
    void RememberShot(const Vector3& targetPoint);
    // A vehicle he aims at (in an aiming action) is told of him when his
    // sight class or his round calls for it.
    virtual void NotifyTargetVehicle();

    // The fire start (soldier/SoldierFireStart.cpp): the turn, the aiming
    // wait and the start of a burst.
    //
    // Starts what his stored fire choice asks for: a grenade throw, the
    // mortar sequence or aimed fire (a secondary weapon chosen first
    // changes places with the primary). False, with the target cleared,
    // when nothing could start.
    virtual bool StartFireAction(bool hurried);
    // He turns (action 10) when the aim point lies outside his front arc
    // (20 degrees right, 35 left), or his set-up weapon's mount traverses;
    // true when a turn was started or is needed.
    bool TurnToAimPoint();
    // The aim point lies outside the wider arc (25 right, 40 left); angle
    // gets the bearing difference either way.
    bool NeedsTurnToAimPoint(float& angle);
    // Whether a bearing difference (radians, positive to his left) lies in
    // the arc he fires into without turning (20 degrees right, 35 left),
    // and in the wider arc (25, 40); the limits are inside.
    static bool InsideTurnArc(float difference);
    static bool InsideAimArc(float difference);
    // The set-up weapon's mount turns toward the aim point: false when it
    // is on it; turning (action 45) or unable to bear (his team's crew is
    // ordered to move the weapon) true.
    bool TraverseMount();
    // His primary weapon's aim time at the target's range (1000 ms without).
    std::int32_t AimTime();
    // Action 18 with the aim time on his action timer; with setPose the
    // aiming pose and the posture his weapon suits.
    void StartAiming(bool setPose);
    // The aiming wait (action 18): at its end the target must still be in
    // sight and known to his team, then the burst begins; meanwhile the aim
    // follows the target. False when the aim is abandoned.
    virtual bool UpdateAiming();
    // A map location target his commanding unit's fire order no longer asks
    // for, checked with more than 1000 ms of aiming left or none.
    bool AreaTargetStale(std::int32_t remainingMs);
    // Action 20 with the fire clip (single shot or automatic).
    void BeginBurst();
    // He fires now: his last shot, weapon and target soldier, and his
    // concealment ends.
    void MarkFiring();
    // Fires at once without the aiming wait (a vehicle position's gunner):
    // FireWeapon's answer; true without a target.
    bool FireNow(std::uint8_t* finished, std::int32_t* rounds);
    // The fire pose (motion command 4) toward his face point: the fire clip
    // (first) or, with his weapon set up on its mount, the heavy fire clip
    // (second), in his posture, with the value.
    void CommandFirePose(std::int32_t first, std::int32_t second, std::int32_t value);
    // The upper body's turn (motion command 6): the turn clip's value, a
    // posture (4 his own) and the second parameter (angle bits).
    void CommandUpperTurn(std::int32_t value, float angle, std::int32_t bodyPosture);

    // Firing (soldier/SoldierFiring.cpp).
    //
    // The rounds of this step of his current burst at his weapon's rate,
    // each from his muzzle along his launch vector, with flash, casing and
    // recoil; true when the burst step is finished (or nothing could be
    // fired). With finished given the caller decides what follows a burst;
    // without, the next burst, the bolt cycle or the burst's end follows.
    // rounds and ammoType get the rounds fired and the loaded type.
    virtual bool FireWeapon(std::uint8_t* finished = nullptr, std::int32_t* rounds = nullptr,
                            std::int32_t* ammoType = nullptr);
    // A vehicle position's gunner fires at his fire target: his bursts are
    // planned, he aims afresh and fires the first rounds (rounds and
    // ammoType as FireWeapon gives them); true when the burst is done
    // (soldier/SoldierBurstFire.cpp).
    bool FireBurstAtTarget(std::int32_t& rounds, std::int32_t& ammoType);
    // A fresh aim with new errors, and the aiming wait again.
    virtual void ContinueFiring();
    // His weapon's muzzle of the barrel and its direction, and when the
    // weapon throws out cases, where and which way; false when the muzzle
    // was not found (the point then falls back as LocateWeaponPoint does).
    bool LocateMuzzle(std::int32_t barrel, std::int32_t eyeLevel, Vector3& muzzle, Vector3& muzzleDirection,
                      bool& ejects, Vector3& ejectPoint, Vector3& ejectDirection);

    // The fire sequences his fire start hands on to
    // (soldier/SoldierFireSequences.cpp).
    //
    // Aimed fire: his bursts are planned, he aims (redraw: new aim errors)
    // and turns toward the aim point, or remembers the shot and starts the
    // aiming wait.
    virtual void StartAimedFire(bool redraw);
    // Lobbed fire with a mortar: the indirect aim, the mount's traverse
    // (nothing more while it turns or cannot bear), the shot remembered and
    // re-aim set for a poor solution; one round for a poor solution or a
    // moving target, else 4 to 9 (one draw) but never more than his team
    // carries; the aim clip and action 19 with the aim time.
    virtual void StartIndirectFire(bool redraw);
    // The fire start of a soldier serving a vehicle position: a target
    // given becomes his (primary weapon); noAmmunition tells the vehicle
    // that the chosen ammunition cannot be loaded. True when he is on
    // target (his bursts planned, aimTime set); false while the aim point
    // lies outside his aim arc (bearing gets the difference for the
    // vehicle to turn him or the weapon).
    bool StartPositionFire(bool redraw, float& bearing, std::int32_t& aimTime, bool& noAmmunition,
                           const TargetRef* target, std::int32_t ammunition, float score);
    // From outside: a burst queue of two or more bursts keeps only its
    // first; without bursts he has no target any more (kind 9).
    void TrimBurstQueue();
    void ClearTargetIfNoBursts();

    // ---- reloading and the ammunition switch (soldier/SoldierReload.cpp) ----
    // His empty primary weapon is loaded at once with a magazine's worth
    // (DrawAmmunition of the default type) and a reload plays: a timed wait
    // (action 87) for a weapon with a reload time, a crew-served gun loaded
    // at its sustained rate (action 15, the partner loading), a hand reload
    // (action 22) or a two-man heavy reload (action 25, the partner
    // feeding), with reload cue 110 or 111. True when his action changed.
    // A disposable launcher is let go instead, a mortar is its crew's; no
    // reload while he fires on the move in a mode of fire mode 13.
    virtual bool StartReload();
    // An empty primary (not a mortar) loaded without animation; the burst
    // and the target are cleared first. True when rounds were loaded.
    bool ReloadAtOnce();
    // The end of a burst: no burst, no target, then guiding a missile
    // (action 21), a reload, or action 1.
    virtual void EndBurst();
    // The soldier who supplies his reloads: his team's gunner for an
    // assembled crew-served primary, his follower for a team weapon, else
    // none (soldier/SoldierAmmoDraw.cpp).
    virtual Soldier* FindReloadPartner();
    // The fire choice's ammunition type into his primary: true at once for
    // a vehicle's weapon or the type already loaded; otherwise a magazine
    // of the type is drawn when his stock has none, the weapon's load is
    // switched through his stock (posted as his stock, event 84), and false
    // when the type cannot be had.
    virtual bool LoadChosenAmmunition();

    // The mortar loop (soldier/SoldierMortarLoop.cpp): aim (action 19) ->
    // FireMortarRound when the aim time is due -> the crew's load
    // (MortarLoadStep, action 46) -> MortarFireStep (action 47), which after
    // the loading delay fires the next round until the bursts run out, his
    // team's target or his own goes, no round can be drawn or a pending
    // order takes over.
    //
    // One round from his stock, his reload partner's or his team's into
    // the mortar and the crew's fire sequence started; no mortar, no
    // bursts or no round: no target and action 1.
    virtual void FireMortarRound();
    virtual void MortarLoadStep();
    virtual void MortarFireStep();
    // The wait (ms) after a round before the next: 60000 / (r x c) less the
    // 2293 ms the clips take, c his experience's reload rate over that of
    // experience 3; a rate r that is not positive counts as one round a
    // minute; never below 0.
    static std::int32_t MortarLoadingDelay(std::int32_t sustainedRate, std::int32_t experience);
    // The crew fire sequence's code passed to the mortar.
    static constexpr std::int32_t kMortarCrewFireCode = 2033;

    // ---- his post at his team's crew-served weapon (soldier/SoldierCrewPosts.cpp) ----
    // His crew position (99 none, 0 the holder) becomes position and his
    // animation set is to follow. The holder and a man without a post take
    // a lone secondary into their hands; a man at another post whose place
    // does not let him fight (CheckCrewRole) puts a lone primary away (both
    // with the target reset). He stops tending anyone unless he has no post,
    // or a post other than the holder's that lets him act for himself.
    void SetCrewPosition(std::int32_t position);
    // The holder readies his crew-served weapon: the vehicles' weapons leave
    // his slots and a crew-served secondary comes into his hands (nothing
    // more without one); an unassembled weapon takes the pieces it needs
    // from the crew team's men; with orient its mount is placed at him; it
    // is set up.
    void AssembleCrewWeapon(Team& crewTeam, bool orient);
    // Off to his post at his team's heavy weapon (nothing without a post or
    // a weapon): there already he takes it (TakeCrewPost), else he walks to
    // the post's point, with follow-up 1 (takeUp) or 3 to take it on
    // arrival. At the post means within 0.05 m of its point across the
    // ground, or for a post that stands free (Weapon::CrewSlot) within
    // 1.5 m, or anywhere on crew-post ground when it is not the holder's.
    void GoToCrewPosition(bool takeUp);
    // At his post: he turns to the post's facing (action 11), then with
    // takeUp takes the crew posture (follow-up 2). Without a post he goes
    // idle; without a heavy weapon in his team nothing happens.
    void TakeCrewPost(bool takeUp);
    // Action 43 in the posture he chooses, the follow-up kept.
    void AdoptCrewPosture();
    // The posture his team's crew takes (Team::CrewPosture; prone without a
    // team). Virtual so that tests can answer for the holder.
    virtual std::int32_t TeamCrewPosture();

    // ---- firing spot in a building (soldier/SoldierBuildingSpot.cpp) ----
    // In a building and facing a threat (the facing given, else the bearing
    // to his target of kinds 1 to 5 outside his own building), he moves to
    // fire from the side that looks at it: the holder of his team's
    // crew-served weapon, when the wall nearest ahead of him faces 80
    // degrees or more away from the threat, asks his team to follow him to
    // his location facing it; any other man (not at another crew post)
    // walks to the best free cell of his storey for the threat's octant
    // that sees the target (with a facing, the best cell). True when he or
    // his team was set moving (his target is then none). Unless forced, a
    // call in the same storey location within 5000 ms of the last is held
    // off; every call that reaches his storey restarts that hold.
    bool ChooseBuildingSpot(bool force, const float* facing);
    static constexpr std::uint32_t kSpotCheckIntervalMs = 5000;

    // ---- idle initiative (soldier/SoldierInitiative.cpp) ----
    // Tending: action 42, kneeling.
    void StartTending();
    // Facing his patient: within 2 m of a patient still in play he tends
    // him when he faces him within 20 degrees, else turns to him first
    // (follow-up 7 tends); otherwise the patient is dropped.
    void TurnToPatient();
    // An unengaged soldier 8000 ms after his last shot: he may set off to
    // tend a casualty near him (true), else take up his team's abandoned
    // crew-served weapon within 12 m; false otherwise.
    bool IdleInitiative();
    // The chance that an idle check sends a man of the role to a casualty
    // his team's suppression (/ 100) allows: 0.3 x his role's care weight
    // for an urgent case, 0.1 x it for another while his team is quiet
    // (0.02 at most), none from 0.06 on.
    static float CareChance(std::int32_t role, float suppression, bool urgent);
    // ---- crew role and support (soldier/SoldierCrewRole.cpp) ----
    // Whether his crew place lets him act for himself; lightWeapon (when
    // given) whether he fights with his own light weapon: the holder
    // (true, false); with his team's weapon set up, a man without a crew
    // place (true, true) and a crew man by his slot's operating flag (both
    // the flag); without it, true, and lightWeapon whether his team can
    // call support for him.
    bool CheckCrewRole(bool* lightWeapon = nullptr);
    // He may call support himself: his role's artillery control, air
    // support or artillery observation flag.
    bool CanCallSupport() const;
    // Neither a casualty nor a rider, and a heavy primary or CanCallSupport.
    bool IsSupportCapable() const;

private:
    struct FromRecord {};
    explicit Soldier(FromRecord) : Combatant(kSoldierKind), ScheduledJob(kJobPriority) {}
    // The ids a read soldier holds until ResolveIds.
    struct StoredLinks;
    std::shared_ptr<StoredLinks> storedLinks_;
    // Set by the reader: the next fix-up resolves the ids of the record.
    bool readFromRecord_ = false;
    void ResolveReadIds();

    CachedMapLocation cachedLocation_;
    // The signature from its starting value s.
    float SignatureFrom(float s);
    // The animation detail and interval of this frame's draw.
    void ChooseAnimationRate();
    // The weapon and grenade in his hands.
    void DrawHeldItems(std::int32_t pass);
    // A serious wound's fall: the casualty start, onto the ground, the die
    // clip and the body onto the slope, prone.
    void FallAsCasualty();
    // The leg of the detailed path being searched: none, one toward an
    // earlier location of the route, the last one; where it ends.
    static constexpr std::int32_t kNoLeg = 0;
    static constexpr std::int32_t kEarlierLeg = 1;
    static constexpr std::int32_t kLastLeg = 2;
    std::int32_t pendingLeg_ = kNoLeg;
    MapPoint pendingLegEnd_;
    // The search of the current slice runs inside a building.
    bool routeInterior_ = false;
    // His team's movement class, taken when a search slice starts.
    std::int32_t routeMovementClass_ = 0;
    // The figure's stride end at the last clear way check.
    Vector3 goalPoint_{-1.0f, -1.0f, -1.0f};
};

// The ground types a soldier reads (soldier/SoldierWalking.cpp): ground
// that must be jumped (a ditch cut into the ground), the footstep class
// (0 soft, 1 solid, 2 hard surface) and ground that raises a gun set up on
// it to a kneeling man's height.
bool TerrainNeedsJump(std::int32_t type);
std::int32_t TerrainFootstepClass(std::int32_t type);
bool TerrainRaisesFiringPosition(std::int32_t type);
// Ground on which a crew member at a post that stands free counts as at his
// post anywhere: the dug-in ground around an emplaced weapon
// (soldier/SoldierCrewPosts.cpp).
bool TerrainIsCrewPost(std::int32_t type);
// Whether a weapon aims wide (soldier/SoldierFatigue.cpp).
bool WeaponWideAim(const Weapon& weapon);

// The posture choice's pieces (soldier/SoldierPosture.cpp): the
// memberships of team suppression (none, some, heavy; suppression / 100)
// and of concealment (open, some cover, concealed, building), the posture
// weights (prone, kneel, stand) of their rule tables, and the draw of a
// position seed over the weights.
std::array<float, 3> SuppressionMemberships(float s);
std::array<float, 4> ConcealmentMemberships(float c);
std::array<float, 3> PostureWeights(const std::array<float, 4>& concealment, const std::array<float, 3>& suppression);
std::int32_t DrawPosture(std::uint32_t seed, const std::array<float, 3>& weights);

// The frames between a drawn soldier's pose updates at a scaled camera
// distance for a frame time (ms, counted as at least 1): 1 within 100 m,
// trunc((5.8 d + 420) / T) below 600 m, trunc(3900 / T) beyond; at least 1.
std::int32_t AnimationIntervalFrames(float scaledDistance, float frameTimeMs);

// Whether a kind's issue includes a crew-served gun (primary or special,
// each resolved as the issue resolves it: a weapon set draws), a mortar or
// a crew-served launcher.
bool SoldierKindHasCrewWeapon(std::int32_t kind, std::int32_t unitSystem);

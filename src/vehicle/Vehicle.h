#pragma once
// A vehicle of the battle. Whoever builds or reads one hands it to the battle
// (Battle::AddVehicle), which owns it; it stands in the 3D world as a world
// object and carries an id of the vehicle registry.
//
// The destructor reaches no other object: its crew, passengers and cargo
// items belong to other lists and may be gone already.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "battle/BattleList.h"
#include "battle/GameTimer.h"
#include "battle/ForceElement.h"
#include "battle/Combatant.h"
#include "battle/IdRegistry.h"
#include "battle/ScheduledJob.h"
#include "gfx/AngularSpring.h"
#include "gfx/OrientedBox.h"
#include "map/CachedMapLocation.h"
#include "platform/Vector3.h"
#include "model/WorldObject.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/SeatPoseRecord.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/VehiclePartHit.h"
#include "vehicle/VehicleSentState.h"
#include "vehicle/VehicleTypeKinds.h"

class BattleMap;
class Explosion;
class ExplosiveCharge;
struct MapLocation;
class Projectile;
class Segment;
class Soldier;
class Team;
class Unit;
class Weapon;
struct UnitSpawnParams;
struct VehicleNodeState;
struct VehicleType;
struct VehiclePartCode;
struct VehiclePositionRef;
struct VehiclePositionDef;
struct VehiclePartHit;
struct VehicleHitLocation;
struct VehicleHitRecord;
struct ArmourLayout;
struct VehicleArmourDef;
struct ArmourValue;

class VehicleFire;
// Deletes a fire (combat/VehicleFire.cpp), so that the fire list needs no
// more of the class here.
struct VehicleFireDeleter {
    void operator()(VehicleFire* fire) const;
};
using VehicleFirePtr = std::unique_ptr<VehicleFire, VehicleFireDeleter>;

class Vehicle : public WorldObject, public ScheduledJob, public ForceElement, public Combatant, public VehicleIdEntry {
public:
    static constexpr std::int32_t kKind = 1;
    // The scheduler's priority of its route job.
    static constexpr std::int32_t kRouteJobPriority = 2;

    // A new vehicle under the next vehicle id, of no type (test objects).
    Vehicle()
        : ScheduledJob(kRouteJobPriority), ForceElement(kVehicle), Combatant(kVehicleKind), VehicleIdEntry(this) {}
    // A vehicle of the type row for a battle, from a force node's spawn
    // parameters (identity, custom name, the combatant level, supply and
    // equipment quality): its parts built from the row and the models, its
    // cosmetic parts chosen, registered under the next vehicle id (written
    // into the node state when given), sized from its model, then set to
    // its initial condition (0 knocked out and burning, 1 knocked out, 2
    // immobilised, else intact) and crewed: without crew team type no crew
    // team; knocked out, an empty team of the type and variant; else the
    // node state's damage (the engine's kept with keepEngine) and a full
    // team seated by AssignCrew. The battle's vehicle list holds it from
    // here (it owns it); the caller places it. A row that cannot be built
    // becomes row 1.
    Vehicle(std::int32_t typeRow, std::int32_t crewTeamType, std::int32_t crewTeamVariant,
            std::int32_t initialCondition, bool commandVehicle, const UnitSpawnParams& spawn,
            VehicleNodeState* nodeState, bool keepEngine);
    // Its fires go out, its models are freed, its timers and its id leave
    // their lists. Its crew team stays in the battle's team list.
    ~Vehicle() override;

    std::int32_t Kind() override { return kKind; }

    // The per-step update with the step's game ms.
    void Update(std::uint32_t ms) override;
    // The active protection of a vehicle whose flag is set: may stop
    // projectiles of the list.
    virtual void InterceptProjectiles(BattleList<Projectile>& projectiles);
    // Lays the vehicle on the ground under it, posed (the end of set-up).
    virtual void SettleOnMap();
    // An explosion's blast (the spared side and the breach flag as the
    // explosion passes them): its crew, standing, fire and running gear
    // (ApplyBlastToVehicle, combat/ObjectBlasts.h).
    virtual void TakeBlast(const Explosion& explosion, std::int32_t sparedSide, bool breach);
    // Posts the loaded ammunition of each of its weapons as events, where
    // the recording gate is open (the vehicle asks it itself).
    virtual void RecordWeaponLoads();
    // Forgets which of its component records changed, so that its next
    // state records report only later changes (after the start-of-turn
    // snapshot wrote it). Nothing until the components keep marks.
    virtual void ClearChangeMarks();
    // It moved in the last frame: its looping sounds play their moving form.
    bool moving = false;

    // ---- placing ----
    // Whether it may stand on the location: ground it can stand on and
    // enter (or deploy on), outside set-up (or with anyPhase) not where its
    // side knows a parked vehicle, and for an emplacement a spot there.
    virtual bool CanDeployAt(const MapLocation& location, bool anyPhase);
    // Puts it on a free spot near the point in the point's location
    // (heading -1 keeps its heading): the point itself when its cell is
    // clear of obstacles, else the clearest of up to 300 tries within 6 m,
    // else the point.
    virtual void PlaceNear(const Vector3& point, float heading);
    // In set-up and the preview it is placed again where it stands, turned
    // toward the point.
    void FaceTowards(const Vector3& point) override;
    // Placed at the point keeping its heading; with check only on the map
    // and where CanDeployAt allows.
    void MoveTo(const Vector3& point, bool check) override;
    // ---- placement and ground pose (VehiclePlacement.cpp,
    // VehicleGroundPose.cpp, VehicleDigIn.cpp) ----
    // Puts it at the point held 4 m inside the map, on the ground and posed
    // there (a heading below 0 keeps its heading). An emplacement stands at
    // its spot (EmplacementSpot) when that is allowed or forced, else stays
    // where it is. The units on foot at its location move to the point again
    // so that they stand clear of it, its posed flags are cleared and a
    // burning vehicle's fires are laid again (RekindleFires).
    void PlaceAt(const Vector3& point, float heading, bool force);
    // Where an emplacement stands in its 8 m location: the centre and the
    // lowest ground of its rectangle of cells (less 0.3 m), and that
    // rectangle (inclusive, held to the map).
    struct EmplacementSpotRecord {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        std::int32_t firstX = 0;
        std::int32_t lastX = 0;
        std::int32_t firstY = 0;
        std::int32_t lastY = 0;
    };
    // Fills the spot for the point and heading (its own position and
    // heading for null), also when refused; answers whether it is an
    // emplacement that may stand there (no soldier and no other vehicle at
    // the location, not in a building's walls, ground it can stand on).
    bool EmplacementSpot(const float* heading, const Vector3* point, EmplacementSpotRecord& spot);
    // The thin box along its left (side set) or right flank.
    void HullBox(OrientedBox& box, bool side) const;
    // The hull's pitch along its heading from ground samples under it (the
    // steepest of five sample lengths of one sign), and in clearance the lift
    // that keeps it above the ground between them. 0 and 0 for an
    // emplacement.
    float GroundPitch(float* clearance) const;
    // Lays the hull at the pitch (and the roll across it with roll) at the
    // ground's height plus clearance; with sway the change of pose rocks the
    // hull (never at its first pose).
    void SetGroundPose(float pitch, float clearance, bool sway, bool roll);
    // The hull rocks on its suspension by amount (radians) toward the
    // bearing relative to the hull: nothing while the game clock stands, for
    // an emplacement or an amount of 0 or less.
    void RockHull(float bearing, float amount);
    // An emplacement digs in where it stands: the ground of its spot is
    // lowered, trees there fall, the cells become dug ground and their
    // locations are linked afresh. Other vehicles are left alone.
    void DigIn();
    // The radius (m) about its centre that the hull covers: the hull's half
    // diagonal.
    float CoverRadius() const;
    // The pitch of the ground along direction a under half-length l, and in
    // clearance how far the ground at the front end rises above the line.
    float GroundSample(float halfLength, float direction, float& clearance) const;

    // ---- force element ----
    Vehicle* AsVehicle() override { return this; }

    // ---- as a combatant ----
    std::int32_t Side() const override { return identity.side; }
    Vector3 Position() const override { return position; }
    std::int32_t CombatantId() const override { return Id(); }
    // It moved in the last frame, or it is under way (with flag also
    // engaged: IsMovingOrEngaged).
    bool IsMoving(bool flag) const override { return moving || IsMovingOrEngaged(flag); }
    MapLocation* GetLocation() override;
    // How far it is seen with the fraction of it visible
    // (vehicle/VehicleQueries.cpp).
    float SpottingSignatureScaled(float fraction) override;
    // Its hull's exposure class (sightLevel).
    std::int32_t GetExposureClass() const override { return sightLevel; }
    bool IsAlive() const override { return !knockedOut; }
    Unit* GetUnit() override { return commandingUnit; }

    // ---- aiming at it (vehicle/VehicleAimHeight.cpp) ----
    // Metres over its position to aim at: without a viewpoint 0.65 of its
    // type's aim height (a vehicle of no type: its hull's height); from a
    // viewpoint at the eye level, the middle of the part of it that can be
    // seen from there (sight to it at levels 3 down to 0), at most 0.1 m
    // below the aim height.
    float AimHeightFrom(const Vector3* viewpoint, std::int32_t eyeLevel);
    // The position the soldier holds in it, or null.
    VehiclePosition* FindPositionOf(const Soldier* soldier);

    // 3 for an emplacement (its type's top speed 0 or less), 2 when
    // immobilised (DamagedTopSpeed 0 or less), else the motion word. A
    // vehicle of no type answers from emplacement and immobilised.
    std::int32_t MobilityStatus() const;
    // The share of its type's performance its damage leaves: 0 without an
    // engine component or when (1 - engine damage) x speed factor is 0 or
    // less, else 0.1 + 0.9 of that.
    float DamagedTopSpeed() const;
    // Appends its occupants as combatants, in position order: all of them,
    // casualties too, or with passengersOnly those whose figure shows
    // (IsPassenger) (vehicle/VehicleOccupantQueries.cpp).
    void OccupantCombatants(std::vector<Combatant*>& out, bool passengersOnly) const;
    // Whether the side knows that the vehicle is out of action.
    bool IsKnownOutOfAction(std::int32_t side) const;
    // Its seven effectiveness values against the target class, by range
    // band (vehicle/VehicleWeaponRatings.cpp), from rating class 0's up:
    // an unmanned emplacement rates nothing; without an ammunition row
    // (kAnyAmmo) every working weapon that can fire now raises them (with
    // operatorCheck only those whose operator sits ready and which need no
    // reload of more than 20 s), with one only the first weapon that fires
    // it; with vehicleClass at least its own type's rating (class 27);
    // without anyone aboard besides the crew every value of 1 or more is
    // one lower.
    static constexpr std::int32_t kAnyAmmo = 0;
    virtual void GetWeaponRatings(std::int32_t targetClass, std::int32_t (&out)[7], bool vehicleClass = false,
                                  bool operatorCheck = false, std::int32_t ammoRow = kAnyAmmo) const;
    // It has fires (its fire list is not empty).
    bool IsBurning() const { return !fires.empty(); }

    // ---- damage (vehicle/VehicleDamage.cpp) ----
    // 0 damaged, 1 out of action, 2 out of action with the out-of-action
    // flag (knockedOut): nothing once knocked out (status 3). Its riders'
    // teams take a shock (500 out of action, 1000 damaged); the crew's
    // bail-out timer (statusTimer) starts with a delay of the smallest of
    // two uniform draws (three unless severity is 1) x 40000 ms, at least
    // 1, from status 0, else only when that is shorter than what is left of
    // it; the status only rises (in action to damaged, anything to out of
    // action), posted (event 30) while the battle records.
    void SetDamageStatus(std::int32_t severity);
    // The team of every fit occupant of its positions, each team once in
    // position order, takes the stress amount (Team::AddStressAmount).
    void StressOccupantTeams(std::int32_t amount);
    // Wounds among the occupants of its positions, in order (filter -1: all,
    // else the positions on that mount) at severity p (scaled by the type's
    // crew casualty factor, held to 1): per occupant one draw below p wounds
    // badly (a second below max(p, 0.5) kills), else below min(1.5 p,
    // (p + 1) / 2) lightly; one guiding a missile loses it (action 51) on a
    // further draw below 3 p. Their teams take 1000 p of shock, and when
    // men of its own unit were aboard the crew's nerve is tried
    // (RollCrewNerve).
    void RollCrewCasualties(std::int32_t filter, float severity, bool scaled);
    // In action, not an emplacement, with a commanding unit that has a
    // leader: one draw below 0.5 p (x 0.4 for the computer's side in the
    // single-machine modes 0 and 1; + 0.2 when its own crew was hit; x the
    // leader's experience nerve factor) marks it damaged.
    void RollCrewNerve(float severity, bool ownAboard, bool ownCrewHit);
    // Damage to the running gear: the speed factor falls by the amount
    // (not below 0), posted (event 43) while the battle records; amounts
    // below 0.001 do nothing.
    void ReduceSpeedFactor(float amount);
    // The vehicle blows up with amount kg of its own explosive (its fuel
    // and ammunition): an explosion of kind 5, sparing no side, at the point
    // (without one 0.5 of its aim height above its position), whose charge is
    // the amount over a curve of its weight (held to 1..200 t) and whose
    // munition weighs 2.5 times the charge when large, else 1.25 times; then
    // it burns.
    void Explode(float amount, bool large, const Vector3* point);
    // Where the last round that struck it met it.
    Vector3 lastHitPoint{0.0f, 0.0f, 0.0f};
    // ---- component damage (vehicle/VehicleComponentDamage.cpp) ----
    // The filler's blast of a round meeting the location, before its armour
    // is tested, on the outside components: each by how much the hit's
    // facing (seen in the frame of the part it sits on, turned by the main
    // turret's bearing) reaches its own; one of those on the struck mount
    // may take the round itself, and its armour factor then becomes the
    // location's thickness factor.
    void ApplyExternalHit(VehicleHitLocation& location, const VehicleHitRecord& record);
    // A round stopped by the armour of a crew compartment: its men roll
    // casualties at the damage behind the armour.
    void ApplyNonPenetratingHit(const VehicleHitLocation& location, const VehicleHitRecord& record);
    // A round through the armour: components on the struck face and inside
    // roll damage, and in a crew compartment the crew roll casualties and
    // the ammunition and fuel may burn or blow up (then out of action).
    void ApplyPenetratingHit(const VehicleHitLocation& location, const VehicleHitRecord& record, bool interiorOnly);
    // One draw below amount over the kind's hit factor destroys the
    // component; a destroyed one or one a passenger's weapon is bound to is
    // left alone (no draw).
    void RollComponentDamage(std::int32_t component, float amount);
    // Adds to the component's damage (negative: destroyed), at most 1; an
    // engine at 1 plays its type's destroyed-engine cue; posted (event 42).
    void AddComponentDamage(std::int32_t component, float amount);
    // A blast of energy (kJ) on the component: RandomFactor(0.5) x E^0.4 x
    // 0.02 over its hit factor, 30 times that on one direct hit in 100.
    void ComponentBlastDamage(float energy, std::int32_t component, bool direct);
    // The damage the round of the record still carries (uncapped).
    float HitEnergyDamage(const VehicleHitRecord& record, bool skipFiller, bool halve) const;
    // The mount of the component's part (its index; the hull's when the
    // type has no such mount), and whether the mount has the ancestor among
    // its parents.
    std::int32_t ComponentMount(std::int32_t component) const;
    bool MountDescendsFrom(std::int32_t mount, std::int32_t ancestor) const;
    // ---- blasts and charges (combat/ObjectBlasts.cpp,
    // vehicle/VehicleChargeContact.cpp) ----
    // A thrown or placed charge that touched it (only the fragmentation
    // category acts): an open crew compartment's men roll casualties, the
    // running gear and, for a vehicle that can move, its standing take the
    // charge's damage scale, and a vehicle not following a route notes the
    // thrower as a threat.
    void ChargeContact(const ExplosiveCharge& charge);
    // Set while its own reactive armour element goes off: that blast spares
    // it.
    bool ownElementFiring = false;
    // The model parts the flight line of the round or charge that touches it
    // crossed, nearest first.
    std::vector<VehiclePartHit> partHits;
    // ---- rounds striking it (vehicle/VehicleHitWalk.cpp,
    // vehicle/VehicleHitSpecialParts.cpp) ----
    // What a part of the walk did with the round.
    static constexpr std::int32_t kRoundStops = 0;
    static constexpr std::int32_t kRoundGoesOn = 1;
    static constexpr std::int32_t kRoundDeflected = 2;
    // A special-part routine's answer for a part it does not handle.
    static constexpr std::int32_t kNotSpecialPart = -1;
    // The keys of the special parts in the struck set (mounts use their
    // index).
    static constexpr std::int32_t kStruckRunningGear = -1;
    static constexpr std::int32_t kStruckSkirt = -2;
    static constexpr std::int32_t kStruckSlat = -3;
    static constexpr std::int32_t kStruckReactiveArmour = -4;
    // The swept path of a round or charge (a segment) against the hit
    // model: the path grown by 25 m gives the part-hit list, and the answer
    // is whether its first hit lies within the path (+ 0.01 m); otherwise
    // the list is cleared. Any other shape meets nothing.
    bool ShapeIntersects(const BoundingShape* first, const BoundingShape* second) override;
    // A contact of the collision pass (the other told first with notify).
    // A charge goes to ChargeContact; a round walks the part-hit list: the
    // hull rocks, the parts are resolved in order, a penetration bursts
    // behind the armour, and a round stopped is put back where it first
    // met the vehicle. *result is set to 1 when the round flies on (through
    // or deflected onto a new path); true when it went through.
    bool OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) override;
    // The part-hit list of the segment in the hit level, posed: the hits
    // with every hatch closed merged with those with the hatches as they
    // are, so that a part reached through an open hatch is marked interior.
    // True when the list is not empty.
    bool CollectPartHits(const Segment& segment);
    // Whether the segment meets the hit level's model, posed as it is (the
    // view and sight queries).
    bool SegmentHitsModel(const Segment& segment);
    // Over a copy of the part-hit list (a deflection replaces the list and
    // starts the walk again): kRoundStops with the round moved to the last
    // hit point, kRoundGoesOn when it passed every part, kRoundDeflected
    // when it passed after a deflection.
    std::int32_t ResolvePartHits(VehicleHitRecord& record);
    // One part: special parts first, a mount struck before in this contact,
    // the outside components, the armour test, what a penetration does and
    // whether the round goes on. more: parts follow this one.
    std::int32_t ResolvePartHit(const VehiclePartHit& part, VehicleHitRecord& record, bool more);
    // The armour test of a location (extra: an exit plate, 1 to 40 mm
    // thicker). Draws in order: the fuse-shorting draw (always), the weak
    // spot's and its factor's (when the plate has thickness), those of the
    // penetration model, the exit plate's.
    bool PenetrationTest(VehicleHitLocation& location, VehicleHitRecord& record, bool extra);
    // Tracks, wheels and tyres; skirts and mudguards; slat screens; reactive
    // armour elements (kNotSpecialPart for other parts). Each acts on its
    // first part of a contact only.
    std::int32_t HitRunningGear(const VehiclePartHit& part, VehicleHitRecord& record, bool more);
    std::int32_t HitSkirtOrMudguard(const VehiclePartHit& part, VehicleHitRecord& record, bool more);
    std::int32_t HitSlat(const VehiclePartHit& part, VehicleHitRecord& record, bool more);
    std::int32_t HitReactiveArmour(const VehiclePartHit& part, VehicleHitRecord& record, bool more);
    // Where the round leaves the vehicle behind the part (FindExitHit): none
    // answers exitTest; with exitTest the exit plate is tested; the last hit
    // point becomes 0.5 m past the exit.
    bool ContinueThrough(const VehiclePartHit& part, VehicleHitRecord& record, bool exitTest);
    // The first part the flight line meets cast back from 1000 m beyond the
    // part's hit point (its direction the cast's).
    bool FindExitHit(const VehiclePartHit& part, VehiclePartHit& exit);
    // With a deflection left and Projectile::Deflect at the last hit point
    // succeeding: one is used, the strike cue plays and the part-hit list
    // is collected afresh along the new course (25 m).
    bool DeflectProjectile(const VehiclePartHit& part, VehicleHitRecord& record);
    // The mounts (by index) and special parts (by key) struck in this
    // contact, ordered by key.
    std::set<std::int32_t> struckParts;
    // Counts the reactive elements gone off, so that a walk knows to drop
    // the parts of its copy that left the model.
    std::uint32_t removedPartSerial = 0;
    // ---- armour and hit location (vehicle/VehicleHitLocation.cpp,
    // vehicle/VehicleArmourRange.cpp) ----
    // Hit tests use level of detail 1, or 0 for a vehicle with one model;
    // UseHitLod makes it the current level.
    std::int32_t HitLevelOfDetail() const;
    std::int32_t UseHitLod();
    // Fills the location (mount, facing, zone, plate, obliquity; facing and
    // zone 0 to begin with) for a hit on a model part, by the armour layout
    // of the part's mount (a node of no mount counts as the hull's): a fixed
    // plate (facing and zone 0, obliquity 0), a box, a side-on, end-on or
    // rounded part. A vehicle of no type meets the default plate.
    void LocateHit(const VehiclePartHit& part, VehicleHitLocation& location);
    // The box: the face the flight line enters the part's box by (turned
    // back by the mount's rest yaw and pitch; the box grown by 5 m when the
    // line misses it, facing 1 when it misses that too), the zone, the
    // bevelled corners, the plate (the default plate for a hit through an
    // open hatch on a crew compartment), its normal raised by the plate's
    // slope and turned along rounded faces, and the angle to it.
    void LocateBoxHit(const VehiclePartHit& part, const ArmourLayout& layout, VehicleHitLocation& location);
    // Side-on and end-on parts: one plate (the fixed plate when given, else
    // the type's for facing and zone 0), its normal across (along) the part
    // toward the flight direction's side, raised by the slope;
    // CompoundObliquity.
    void LocateSideHit(const VehiclePartHit& part, VehicleHitLocation& location, const VehicleArmourDef* fixedPlate);
    void LocateEndHit(const VehiclePartHit& part, VehicleHitLocation& location, const VehicleArmourDef* fixedPlate);
    // Rounded parts: as end-on, the slope |s| x (2 z / box height) by the
    // hit's height z about the box's centre when the line enters the box,
    // else |s| x (2u - 1) with one uniform draw.
    void LocateRoundHit(const VehiclePartHit& part, VehicleHitLocation& location);
    // The thickest and thinnest effective armour (kind and mm) it shows a
    // round of the warhead and calibre fired from the point (from above with
    // topAttack): the plates of its hull's and then its turret's first mount
    // that the point's bearing (or the top) shows, each plate's thickness
    // times the warhead's obliquity factor at its angle. True when the
    // thinnest is above 0.
    bool ArmourRange(const Vector3& point, bool topAttack, std::int32_t warhead, float calibre, ArmourValue& thickest,
                     ArmourValue& thinnest);

    // Of its type (BuildParts takes them from the row; a vehicle of no type
    // keeps what its maker sets): weight in tonnes, overall height, the
    // crew casualty factor and the damage factor of its mobility class
    // (kVehicleMobilityClasses).
    float weight = 20.0f;
    // Its type's height (m): a burning vehicle's fire lights the scene from
    // 0.5 m above it.
    float height = 2.5f;
    float crewCasualtyFactor = 1.0f;
    float mobilityDamageFactor = 1.0f;

    bool activeProtection = false;
    // The hull's heading (radians, 0 along x, counter-clockwise), which the
    // follow camera turns to.
    float heading = 0.0f;
    // The unit that commands it (null for a vehicle no unit commands).
    Unit* commandingUnit = nullptr;
    // This step's engine load: positive while accelerating, negative while
    // braking (-1 to 1); 0 at the start of every driving step.
    float throttle = 0.0f;
    // Radians per second about the vertical.
    float turnRate = 0.0f;
    // 0 in action, 1 damaged, 2 out of action, 3 knocked out.
    std::int32_t status = 0;
    std::int32_t motionState = 0;
    bool immobilised = false;
    // It never moves (VehicleType::IsEmplacement).
    bool emplacement = false;
    // Its fires, in the order placed (combat/VehicleFire.h).
    std::vector<VehicleFirePtr> fires;
    // Per side: the side has learnt that the vehicle is out of action.
    bool knownOutOfAction[2] = {false, false};
    // Rows of the loop-sound table for its engine idling and moving
    // (VehicleType::idleSound, VehicleType::movingSound).
    std::int32_t idleLoopSound = 0;
    std::int32_t movingLoopSound = 0;

    // Its type is armoured (a round or a mover that meets its hull is
    // stopped as by armour). From the row, like the hull's half sizes, the
    // signature, the sight level, the dedicated crew, the loop sounds and
    // the emplacement flag below.
    bool IsArmoured() const { return armoured; }
    // The hull's box: the hull's half sizes about its position, turned with
    // it, grown by margin on every side.
    void FootprintBox(OrientedBox& box, float margin) const;
    // Whether the segment meets the hit model (SegmentHitsModel); a vehicle
    // without models answers by its hull's box.
    virtual bool IntersectsSegment(const Segment& segment);

    // ---- route job (VehicleRouteJob.cpp) ----
    // Route planning in the scheduler's slices toward its crew unit's first
    // waypoint (status: 0 no route, 1 out of time, 2 found): a straight line
    // when it is clear, else the chain of locations, thinned, expanded leg by
    // leg on the cell grid; the cells of each leg join the route points as
    // soon as it is found. True when finished for now.
    bool Run(std::int32_t msLeft, bool resuming) override;
    // An interrupted search starts again clean (the battle's search reset).
    void Abort() override;
    // Starts a search when one is due: to the first waypoint without route
    // points, to the second when NextLegDue.
    void RequestRoute();
    // Near enough to the first waypoint (2.5 s ahead at its speed, 0.5 s
    // when the direction of travel changes there) to plan beyond it.
    bool NextLegDue();
    // With a found route the packed cells join the route points and the
    // first location of the location route is done.
    void AppendRouteCells(const std::vector<std::int32_t>& cells);
    // The movement class of its mobility class (2 tracked, 1 wheeled).
    std::int32_t MovementClass() const;
    // ---- route following (VehicleRouteFollowing.cpp) ----
    // Drops the route points it has passed: within a radius that grows from
    // 0.46 m straight ahead to 5 m abeam, and with the distance it covers in
    // the step (stepMs) beyond 4 m.
    void PassRoutePoints(float heading, std::uint32_t stepMs);
    // The crew unit's waypoint is reached; a pause there stops the vehicle.
    void ReachWaypoint();
    // The last route point: the speed from which it can still stop there,
    // arriving within 0.9 m.
    void ApproachFinalPoint(float dist, float& desired);
    // A corner at route point 0: the speed for its radius in time, and cut
    // toward route point 1 when near enough and the way is clear.
    void ApproachCorner(float heading, float dist, const Vector3& p0, float& turn, float& desired);
    // Route point 0 lies off the bow: the speed for the turn toward it, and
    // braking for a sharp corner after it or ground it cannot cross inside
    // the turn.
    void TurnTowardPoint(float heading, float dist, const Vector3& p0, float turn, float& desired);
    // The line of cells from its own cell to the cell crosses only ground it
    // can enter.
    bool CellLineClear(std::int32_t cellX, std::int32_t cellY) const;
    // Gives way to the nearest vehicle in its stopping distance ahead.
    void YieldToVehicles(float& desired, bool reversing);
    // The speed its waypoint's movement mode allows (2.68 m/s while its
    // route is still searched), at most its top speed.
    float OrderedSpeedLimit() const;
    // It drives backward: by its velocity against the heading, or standing
    // still, when its waypoint is a reverse one.
    bool IsReversing(float heading) const;
    // The first waypoint's direction of travel is not the one it drives in.
    bool ReverseChangePending(bool reversing) const;
    // ---- turning and braking (VehicleTurning.cpp) ----
    // m/s per second by its weight: 6.5 up to 2 t, 2.7 from 55 t.
    float BrakingDeceleration() const;
    // The share of its full turn rate at the speed (1 from the full-turn
    // speed on).
    float TurnRateFactor(float speed) const;
    float TurnRadiusAtSpeed(float speed) const;
    // The speed at which it turns on the radius.
    float SpeedForTurnRadius(float radius) const;
    // ---- driving (VehicleDriving.cpp) ----
    // Steers toward the turn (radians, left positive): full lock from 38
    // degrees, the other way round when reversing, at 0.004 per ms on
    // tracks and 0.0018 per ms on wheels.
    void Steer(float turn, std::uint32_t stepMs, bool reversing);
    // The speed the engine adds over the seconds at the speed (by the share
    // of top speed on its thrust curve, power and weight); with damage
    // times DamagedTopSpeed.
    float EngineAcceleration(float speed, float seconds, bool withDamage) const;
    // The new speed from the slope, the ground under it, the turn, the
    // engine and the brakes (the step held to 500 ms); sets the throttle
    // and rocks the hull as its speed changes.
    void UpdateSpeed(std::uint32_t stepMs, float turn, float desired, bool reversing);
    // Moves it along its hull by its speed, lays it on the ground and turns
    // its running gear; a moving hull shakes the camera.
    void Advance(std::uint32_t stepMs, bool reversing);
    // The smoothed throttle follows the throttle at 3 per second of frames.
    void SmoothThrottle();
    // Someone in its positions still steers a guided missile in flight
    // (Soldier::HoldsGuidedMissile): it stays still for him.
    bool OccupantGuidingMissile() const;
    // Its hull mount is worked by nobody.
    void ReleaseHullMount();
    // A hull standing still is laid on its ground again when it is off it,
    // and pushed clear when it stands in a building or off the map.
    void SettleStanding(std::uint32_t stepMs);
    // Its mobility class steers by its tracks (a vehicle of no type too).
    bool IsTracked() const;
    // ---- running gear (VehicleRunningGear.cpp) ----
    // Every level's wheels turn, and its track textures scroll, by the
    // distance travelled on each side.
    void SpinRunningGear(float left, float right);
    // The step's travel per side (a pivoting track still moves; the inner
    // one slows on tracks), spun and posted as the track event.
    void AnimateRunningGear(std::uint32_t stepMs, bool reversing);
    // The sprung wheels of the current level onto the ground within the
    // suspension's travel (sink from the pose).
    void SuspendWheels(float sink);
    // Bends the track meshes of the current level before they are drawn:
    // the lower run onto the ground within the suspension's travel, the
    // upper run sagging at rest and lifting toward a third of top speed.
    // Every call bends from the loaded shape, however often it runs
    // between draws.
    void BendTracks();
    // The packed cells of the search in progress.
    std::vector<std::int32_t> routeCells;
    // One grid leg to the first location of the location route (the last
    // leg ends at the waypoint's own cell and facing); its cells are
    // appended.
    std::int32_t SearchNextLeg(BattleMap& map, std::int32_t movementClass, std::int32_t& budget);
    // It has route points to follow.
    bool HasRoute() const { return !routePoints.empty(); }

    // ---- who it belongs to and where it stands ----
    // Whether the unit is the vehicle's own: its commanding unit (with
    // flag, or when it has no crew team), else its crew team; a squad
    // answers for a team of it through the team's first team.
    bool BelongsToUnit(const Unit* unit, bool flag) const;
    // The team that crews it, or null.
    Team* crewTeam = nullptr;
    // ---- its radio stations (vehicle/VehicleStations.cpp) ----
    // The communications level of its first usable radio station, and the
    // four kit flags its usable stations give the units that ride it (the
    // second never set). The type rows carry no stations yet: level 0 and
    // no flags until they do.
    std::int32_t CommsLevel() const;
    void GearFlags(std::array<std::uint8_t, 4>& out) const;
    // The bearing the hull is to turn to for the main weapon: false without
    // a commanding unit or out of action; else the aim bearing of the
    // position that controls the hull mount while it holds a manned task of
    // kind 0 on mount 0 (vehicle/VehicleAiming.cpp).
    bool MainGunBearing(float& out) const;

    // ---- bearings, turning and aiming along the mount chain
    // (vehicle/VehicleAiming.cpp) ----
    // Angles in radians; bearings are world headings in [0, 2 pi).
    //
    // The world bearing of a mount: its yaw (with pending its remaining
    // turn too) on its parent's bearing; the hull's is its heading (0
    // relative), or with pending, standing, the main gun's bearing.
    float MountBearing(std::int32_t mount, bool pending, bool relative) const;
    // The centre of the mount's traverse arc (0 for the hull), a yaw
    // relative to the parent as a bearing, and the component's mount's
    // bearing.
    float MountArcCentre(std::int32_t mount, bool pending) const;
    float ParentBearingPlus(std::int32_t mount, bool pending, float yaw) const;
    float ComponentBearing(std::int32_t component, bool pending) const;
    // The world pitch of the chain along the bearing: the hull's slope
    // plus each mount's own pitch.
    float MountPitch(std::int32_t mount, float bearing) const;
    // The component's mount, or its first ancestor, that elevates; -1 none.
    std::int32_t ElevatingMount(std::int32_t component) const;
    // The first mount from the given one up the chain whose arc holds the
    // bearing (the hull's holds every bearing while it can move); -1 once
    // the stop mount or the hull does not.
    std::int32_t MountCovering(std::int32_t mount, float bearing, std::int32_t stopMount) const;
    std::int32_t MountCoveringPoint(std::int32_t component, const Vector3& point) const;
    // The time (ms) the mount's remaining turn takes at the rate (rad/s);
    // a turn longer than maxMs is cut to what fits and does not complete.
    static std::int32_t MountTurnTime(VehicleMountState& mount, float rate, std::int32_t maxMs, bool& completes);
    // The position (index into positions) turns the mount to the yaw
    // (relative to its parent): action 57 and the turn time.
    std::int32_t TurnMount(std::int32_t position, std::int32_t mount, float yaw, std::int32_t maxMs,
                           std::int32_t& action, bool& completes);
    // The position turns the hull toward the bearing (action 54), which
    // becomes where the possibly shortened turn ends; a turn of 0.1 degree
    // or less is not started (0 ms, completes, action kept).
    std::int32_t TurnHull(std::int32_t position, float& bearing, std::int32_t maxMs, std::int32_t& action,
                          bool& completes);
    // The hull's turning rate at a standstill (rad/s).
    float HullTurnRateAtRest() const;
    // The extra time a hull-turn task waits: 1250 ms, longer behind a slow
    // turret.
    std::int32_t HullTurnDelay() const;
    // The crew's aiming handlers (the position's action goes to action).
    void AimAtTarget(std::int32_t position, std::int32_t& action);
    float AimOffset(std::int32_t position, bool aimFirst);
    bool AimSoldierWeapon(std::int32_t position, Weapon* weapon, bool aim, Vector3& aimPoint);
    void CheckAlignment(std::int32_t position, std::int32_t& action);
    void WaitHullTurn(std::int32_t position, std::int32_t& action);
    void WaitMountTurn(std::int32_t position, std::int32_t& action);
    void LayElevation(std::int32_t position, std::int32_t& action);
    void WaitElevation(std::int32_t position, std::int32_t& action);
    void StartAimTimer(std::int32_t position, std::int32_t& action);
    // The figure heading that makes the occupant look through the mount's
    // sight, when it differs by more than the threshold (0.5 or 0.01
    // degree); 0 when the sight part is not in the model.
    void SightHeading(std::int32_t mount, std::int32_t position, bool largeThreshold, float& heading);
    // It has no route, and its commanding unit no waypoints it follows.
    bool StandsForOrders() const;

    // ---- weapon fire (vehicle/VehicleFiring.cpp) ----
    // Whether a component may be used, by its class's readiness kind: as it
    // works (unless flag), by its operator's seat and exposure, by its
    // charges, or for a weapon by the weapon's own readiness (slot 0) or its
    // need of loading from the stocks (slots 1 and 2).
    bool IsComponentCrewed(std::int32_t component) const;
    // The position a crew slot of the component names (null for none).
    const VehiclePosition* CrewSlotPosition(std::int32_t component, std::int32_t slot) const;
    // The fire handlers of a crew position (index into positions): the
    // first burst once aligned, the burst's next rounds, and what follows a
    // burst (62 goes on, 63 guiding, 65 waiting for the loader, 64 a pause).
    void FireAtTarget(std::int32_t position, std::int32_t& action);
    void FireBurst(std::int32_t position, std::int32_t& action);
    std::int32_t AfterBurst(bool finished, std::int32_t position);
    // The vehicle's reaction to one round of the position's weapon: the
    // firing mount's recoil and the hull's rock.
    void FireRound(std::int32_t position, const Vector3& aimPoint, std::int32_t ammunition, std::int32_t barrel);
    void WaitForReload(std::int32_t position, std::int32_t& action);
    void StartReload(Weapon& weapon, std::int32_t position, std::int32_t& action);
    void FinishReload(std::int32_t position, std::int32_t& action);
    // Milliseconds to reload the weapon by the loader of the position (-1
    // or an empty one: an average man), at least 2000.
    std::int32_t ReloadTime(const Weapon& weapon, std::int32_t loaderPosition) const;
    // The occupant of the position readies a shot with his own weapon at
    // the target (none: the one he has) with the ammunition type and
    // score: aiming (68, the position timer running his aim time), turning
    // his figure toward it first (77), or, when his weapon cannot take the
    // round, nothing to do (51).
    void StartPersonalFire(const TargetRef* target, std::int32_t ammunition, float score, std::int32_t position,
                           std::int32_t& action);
    // The sight class the weapon's working sight (none: the vehicle's first
    // working sight) gives, 0 without one; its aim-time factor.
    std::int32_t SightClass(const Weapon* weapon);
    static float SightAimFactor(std::int32_t sightClass);
    // The level of its first ready fire-control computer (0 none).
    std::int32_t FireControlLevel();
    // Its share of the four equipment flags a unit gathers from its members.
    void ListSpecialEquipment(std::array<bool, 4>& flags);
    // The replay's frame: the posed flags cleared, the fires updated, and
    // the point its last two close samples carry it to by now kept for the
    // frame's draw only (replayDrawOffset).
    void UpdateReplayVisuals();
    // Drawn, the vehicle stands this far from its position in the frame of
    // game time replayDrawTime (a replay's dead reckoning between samples);
    // nothing else it computes or is tested against moves with it.
    Vector3 replayDrawOffset{0.0f, 0.0f, 0.0f};
    std::uint32_t replayDrawTime = 0;
    // Where its last two position samples, when close (under 300 ms apart,
    // the later under 300 ms ago), carry it by now; false when they do not
    // or the point leaves the map.
    bool ReplayDeadReckoning(std::uint32_t now, Vector3& out) const;
    // The eye level the occupant of the position sees and fires from.
    std::int32_t OccupantEyeLevelOf(const VehiclePosition& position) const;

private:
    void FireRounds(std::int32_t position, const Vector3& aimPoint, std::int32_t ammunition, std::int32_t rounds);

public:
    // The map location it stands in, worked out again when it has moved
    // since it was last taken (null without a map).
    MapLocation* CachedLocation();
    // Its size on the ground: the larger of the hull's half length and
    // half width.
    float TypeRadius() const { return hullHalfSize.x > hullHalfSize.y ? hullHalfSize.x : hullHalfSize.y; }
    // The footprint: centred on its position (at z = 0 with atGround), turned
    // by its heading, the hull's length and width grown by margin on each
    // side, height high.
    void FootprintBox(OrientedBox& box, bool atGround, std::int32_t margin, float height) const;
    static constexpr float kFootprintHeight = 20.0f;
    // Empties the set and adds the keys (x << 15) | y of the map cells whose
    // point lies in the footprint at the ground grown by margin.
    void CollectFootprintCells(std::set<std::int32_t>& cells, std::int32_t margin) const;

    // Of the vehicle's type: armoured (VehicleType::IsArmoured, its first
    // plate covers the hull), and the hull's half length, width and height
    // about its position, which stands at the hull's centre
    // (VehicleType::hullLength, width, hullHeight).
    bool armoured = false;
    Vector3 hullHalfSize{3.0f, 1.5f, 1.2f};
    // The eye level row it is seen at (3: a vehicle's 2.1 m; from
    // VehicleType::hullHeight by ExposureClassOfHeight).
    std::int32_t sightLevel = 3;
    // ---- state the battle result reads ----
    // The rounds of its stowed, ready and cargo stocks (those loaded in its
    // weapons not counted).
    std::int32_t GetAmmoTotal() const;
    // As the scenario placed it: 0 knocked out and burning, 1 knocked out,
    // 2 immobilised, 3 intact.
    std::int32_t initialCondition = 3;
    // Its row of the target classes (what it weighs in the result).
    std::int32_t targetClass = 0;
    // The class of its unit symbol (set with the vehicle's type).
    std::int32_t unitSymbolClass = 0;
    // 0 none, else the number j + 1 of its side's unit objective.
    std::int32_t objectiveTag = 0;
    std::int32_t initialAmmoTotal = 0;
    // ---- cargo (BattleCargoOrders.cpp) ----
    // What it carries for soldiers to take: rounds by ammunition row, and
    // weapons (the battle's items own them).
    AmmoStock cargoAmmo;
    std::vector<Weapon*> cargoItems;
    // Takes up to rounds of the row out of the cargo; answers what it took.
    // A change is logged in network play as its state record (event 47,
    // while the battle records).
    std::int32_t RemoveCargoAmmo(std::int32_t row, std::int32_t rounds);
    // Takes the weapon out of the cargo (logged as above); false when it
    // carried none such.
    bool RemoveCargoItem(Weapon* weapon);
    bool CarriesCargoItem(const Weapon* weapon) const;
    // ---- loads and cargo (vehicle/VehicleLoads.cpp) ----
    // Its component records, one per component definition, empty; with
    // create each takes what its class makes at building: a discharger its
    // charges out of the carried charges, a protection system its start
    // charges, a gun or launcher its weapon (of the equipment quality) loaded
    // from the stocks, the gun's firing mounts their recoil flag.
    void BuildComponents(bool create, std::int32_t equipmentQuality);
    // Loads the weapon (a full load) from the ready stock when it holds a
    // type the weapon fires, else from the cargo stock.
    void ReloadWeaponFromStocks(Weapon& weapon);
    // A copy of the cargo stock with the rounds loaded in its cargo weapons.
    void CollectCargoAmmo(AmmoStock& out) const;
    // Adds the cargo's rounds by supply category and each cargo weapon's own
    // tallies to the 30 tallies (zeroed first with clear).
    static constexpr std::size_t kCargoTallyCount = 30;
    void CollectCargoEquipment(std::span<std::int32_t> tallies, bool clear) const;
    // It carries cargo weapons or cargo rounds.
    bool HasCargo() const { return !cargoItems.empty() || !cargoAmmo.Empty(); }
    // What a soldier may take out of the cargo: a weapon (kind 1), or rounds
    // of an ammunition row (kind 0).
    struct CargoSupplyEntry {
        std::int32_t kind = 0;
        Weapon* weapon = nullptr;
        std::int32_t row = 0;
        std::int32_t rounds = 0;
    };
    // The offers within a total weight (kg) and an item weight: each cargo
    // weapon no heavier than the item limit, and for each cargo row the
    // most rounds that fit and then smaller round counts in steps that grow
    // with that count. False when nothing is offered.
    bool CargoSupply(std::vector<CargoSupplyEntry>& out, float totalLimit, float itemLimit) const;

    // ---- occupants and unloading (VehicleUnloading.cpp) ----
    // The unload order (message 27 first while this machine forwards orders
    // to the host): its fit occupants leave, all of them with all, else all
    // but the commanding unit's men when it keeps its crew. In set-up and
    // the preview their units stand beside it at once; in battle it begins
    // unloading, stops its route, and each of their teams is ordered out
    // (Unit::BoardVehicle). The units sent out join outUnits when given,
    // each once in the order met.
    void Unload(bool all, std::vector<Unit*>* outUnits);
    // 0 none, 1 loading, 2 unloading, 3 a state unloading never leaves.
    std::int32_t loadState = 0;
    // Forgets its threats and begins unloading (load state 2 unless 3).
    void BeginUnloading();
    void BeginLoading() { loadState = 1; }
    // ---- boarding (vehicle/VehicleBoardingSeats.cpp) ----
    // Whether it can take someone aboard now: its load state may be boarded,
    // it stands exactly still and it is in action.
    bool CanBoardNow() const;
    // Its positions (at most 28) that anyone may take (any), or only those
    // a passenger may take (no dedicated crew, an open position or a role
    // outside the crew classes); occupied ones too with occupied, else the
    // empty ones only.
    std::int32_t CountPositions(bool any, bool occupied) const;
    // Free positions for the soldiers, in order, while they last.
    struct SeatAssignment {
        Soldier* soldier = nullptr;
        std::int32_t position = 0;
    };
    std::vector<SeatAssignment> AssignSeats(const std::vector<Soldier*>& soldiers) const;
    // ---- occupants' moves (vehicle/VehicleOccupantMoves.cpp) ----
    // The steps answer the occupant's next action. Positions are given by
    // index into positions; each must be one.
    //
    // The definition of the position (null without one), the position
    // whose definition the reference names (-1 none) or of that definition
    // index, and the position's own hatch when its definition gives one of
    // its hatches (else kNoHatch).
    const VehiclePositionDef* PositionDefinition(std::int32_t position) const;
    std::int32_t PositionIndexOf(const VehiclePositionRef& ref) const;
    std::int32_t PositionOfDefinition(std::int32_t definition) const;
    std::int32_t OwnHatchOf(std::int32_t position) const;
    // The index is one of its positions and nobody holds it.
    bool IsPositionFree(std::int32_t position) const;
    // A point and heading of the mount's coordinates in the world: through
    // the posed model, else (no model) by its own place and turn.
    void MountPointToWorld(std::int32_t mount, Vector3& point, float& heading);
    // The hatch a man of the position uses: its exit hatch when it can be
    // used for leaving, else the hatch that names the position when that
    // can, else the same for its via position (at most 9 steps), else 0.
    std::int32_t ResolveExitHatch(std::int32_t position);
    // Seats the soldier standing in that hatch at exposure 2 (last pose 0);
    // answers his stowing (StowingModeOf).
    std::int32_t PutSoldierInHatch(Soldier& soldier, std::int32_t position);
    // Its occupant sets out toward the referenced position (none: the state
    // becomes the hatch value): 80 and the position's timer started when the
    // time is not 0, else 79.
    std::int32_t StartOccupantMove(std::int32_t position, const VehiclePositionRef* target, std::int32_t hatchValue,
                                   std::int32_t timeMs);
    // Where a move or climb starts and ends in the world: his seat (figure
    // heading) through the position's second mount; the hatch's point of a
    // climb through its mount, or the target's seat of a move (swapped while
    // climbing in).
    void OccupantMovePoints(std::int32_t position, Vector3& startPoint, float& startHeading, Vector3& endPoint,
                            float& endHeading);
    // The position has a fire arc and an exposure he may fire from.
    bool PositionLetsFire(std::int32_t position) const;
    // One step of his move at 2 m/s: a seated man is seated at exposure 0
    // (51); on arrival, climbing in he sits exposed (51), climbing out he
    // leaves through the hatch, moving he takes the target position (a
    // rider with his team then climbs out from there); two men both in
    // action 78 swap positions. Start and end at one point: there at once.
    std::int32_t MoveOccupantStep(std::int32_t position, std::uint32_t ms);
    // An exposure change one level up (74) or down (75) as the position's
    // task; its hatch moves and the timer starts (BeginExposureChange).
    std::int32_t StartExposureChange(std::int32_t position, bool up);
    // Out through the position's hatch: its own hatch at once; a seated man
    // first rises when the position's kind exposes him further, else opens
    // the exit hatch and waits 700 ms for it (86), else steps out.
    std::int32_t LeaveThroughHatch(std::int32_t position);
    // The way out of the position: its own hatch, its usable exit hatch (by
    // lowering himself to the hatch that names it, climbing toward the exit
    // hatch or moving to the position it serves), the hatch that names it,
    // its via position; with none, a trapped occupant of a burning vehicle is
    // wounded (severity 3) and keeps his action, anyone else steps out.
    std::int32_t ClimbOutStep(std::int32_t position);
    // He stands outside at his hatch (own, climbing-out or exit hatch by
    // via positions, at most 9, else 0) facing as he was, the exit hatch
    // opened (81).
    std::int32_t PlaceAtExitHatch(std::int32_t position);
    // Where the soldier rides: none while he holds no position, stands in
    // one of its hatches or outside at one (his own moves place him); his
    // seat, or the way along his move or climb by its progress (held to
    // 0..1).
    virtual bool OccupantWorldPoint(const Soldier& soldier, Vector3& point, float& heading);
    // Each of his three weapons that belongs to no vehicle and whose mount
    // is intact is bound to the first free shared-weapon component of its
    // type row and family (its mount part hides while bound).
    void BindSoldierWeapons(const Soldier& soldier);
    // ---- matching soldiers to positions (vehicle/VehicleSeatMatching.cpp) ----
    // Pairs the soldiers (casualties and men already carried dropped) with
    // free positions not among the excluded definitions, in position order:
    // a vehicle with its own crew gives its own unit's men its crew places
    // first (by exact role, then command roles, then any order, the plain
    // soldier's and the extra man's places last) and its passenger places
    // after, and a foreign unit's men only its passenger places. True when
    // every soldier found a place.
    bool MatchSeats(const std::vector<Soldier*>& soldiers, const Unit* unit, const std::set<std::int32_t>* excluded,
                    std::vector<SeatAssignment>& out) const;
    // The same for one soldier, as one of his team.
    bool MatchSeatForSoldier(Soldier& soldier, const std::set<std::int32_t>* excluded, SeatAssignment& out) const;
    // The same for all the unit's soldiers.
    bool MatchSeatsForUnit(Unit& unit, const std::set<std::int32_t>* excluded,
                           std::vector<SeatAssignment>& out) const;
    // How a man who takes the position stows his weapons: 0 he keeps them
    // (it has a fire arc and an exposure he may fire from), else 2 for a
    // crew role and 1 for a passenger's.
    std::int32_t StowingModeOf(std::int32_t position) const;
    // ---- the soldiers' seats (vehicle/VehicleSeatSeams.cpp) ----
    // A soldier's seat is one of its hatch records: the hatch he boards
    // by. The answers below are the plain ones of its positions and
    // hatches; the crew's own actions in its positions (exposure changes,
    // moves between positions, the 2 m/s climb) replace them when they
    // join.
    //
    // The first free position (no occupant) open to the soldier whose
    // boarding hatch is not among the taken seats gives that hatch; -1
    // when none. A foreign unit's man gets no crew position of a vehicle
    // with a crew of its own.
    virtual std::int32_t FindFreeSeat(const Soldier& soldier, const std::set<std::int32_t>& taken) const;
    // The seat is one of its hatches and a free position boards by it.
    virtual bool CanEnterSeat(std::int32_t seat) const;
    // The soldier takes a free position that boards by his seat (else the
    // first free one open to him): seated there standing in that hatch at
    // exposure 2. 0 when none is free; else 0 when the position lets him
    // fire his own weapon, 2 for a crew role, 1 for a passenger.
    virtual std::int32_t SeatSoldier(Soldier& soldier);
    // A soldier has begun to climb in by the seat: its hatch opens.
    virtual void BeginSeatEntry(std::int32_t seat, bool flag);
    // The action of the soldier's position and the pose he shows there
    // (the pose begins when it differs from the position's last pose).
    // Without a position: action 1, pose 12. Standing in a hatch (state 20
    // to 39): the hatch's in-hatch pose toward the hatch point, action
    // kept (a hatch whose pose is no entry move: seated at once).
    // Climbing in (40 and above): seated at exposure 2, action 51.
    // Seated: action 81 outside at his hatch when the vehicle's load state
    // lets riders with their team climb out, else 52. Outside at a hatch:
    // the hatch's outside pose toward its exit point (SeatPoint, turned
    // toward the vehicle, scattered), action 81. Other states are seated
    // at once.
    virtual std::int32_t SeatAction(Soldier& soldier, SeatPoseRecord& pose);
    // Every component whose bound weapon is one of his three weapons
    // (belonging to no vehicle, its mount intact) lets it go.
    virtual void UnbindSoldierWeapons(const Soldier& soldier);
    // The hatch a position is boarded and left by: its exit hatch when it
    // names one of its hatches, else hatch 0; -1 without hatches.
    std::int32_t BoardingHatch(std::int32_t position) const;
    // Whether the soldier's figure shows: false for a casualty, true when
    // he holds no position; otherwise, in a replay, as recorded; else when
    // his position has a pose or an exposure change is under way.
    bool IsPassenger(const Soldier& soldier) const;
    using ForceElement::IsPassenger;
    // Opens (or closes) its hatches together, in definition order: one of
    // an independent kind always; when opening no other; when closing one
    // that serves no position or whose position holds no seated, living
    // occupant; each of them moved when usable (IsHatchUsable).
    void SetHatches(bool open);
    // A unit toggled its crews' exposure: the unit of every other occupant
    // of its positions takes the unit's setting (Unit::CopyHatchesOpen),
    // each unit once.
    void CopyHatchesToOccupantUnits(Unit& unit);
    // Stops following its route.
    void CancelRoute();
    // The soldier's position is emptied and, when he is fit, the shared
    // weapons that are his bound to go with him (BindSoldierWeapons). When
    // he was the last fit man of its commanding unit aboard, the vehicle
    // loses its commander; one without its own crew and still in action
    // then passes to the unit of the first fit occupant who does not ride
    // with his team (posted as event 29). In set-up and the preview its
    // hatches close.
    void RemoveOccupant(Soldier* soldier);
    void HandOverCommandAfter(const Soldier& soldier);
    // ---- occupant queries (vehicle/VehicleOccupantQueries.cpp) ----
    // The view device the soldier sees through from his position at the
    // exposure (kPresentExposure: his present one): 47 when he holds none;
    // 1 for a seated loader or further man of a weapon whose vision
    // companion (a linked component of class 14) is missing or does not
    // work; else the position's device for the exposure, its night-vision
    // alternative while the vehicle's first night-vision component is
    // ready; 0 becomes 1.
    static constexpr std::int32_t kPresentExposure = -1;
    std::int32_t PositionVisionKind(const Soldier& soldier, std::int32_t exposure = kPresentExposure);
    // His position's IsInside (false when he holds none).
    bool IsOccupantInside(const Soldier& soldier, bool strict) const;
    // The role of his position's definition (0 when he holds none).
    std::int32_t RoleOfOccupant(const Soldier& soldier) const;
    // Appends the occupants in position order, casualties only when asked.
    void ListOccupants(std::vector<Soldier*>& out, bool withCasualties) const;
    // The occupant counts, in this order: members of the commanding unit
    // with wound level 0, 1, and 2 or more; empty crew positions; the other
    // occupants with wound level 0, 1, and 2 or more; empty passenger
    // positions.
    using OccupantCounts = std::array<std::int32_t, 8>;
    OccupantCounts CountOccupants() const;
    // The unit (team or its squad) of some occupant is among the further
    // selected elements.
    bool AnyOccupantUnitSelected() const;
    // A member of the commanding unit may fire his own weapon from his
    // position at its present exposure.
    bool CommandingMemberCanFire() const;
    // Someone aboard besides its crew, among the fit occupants who do not
    // ride with their team: with any, such an occupant at all; else one who
    // is not a member of the commanding unit, or any when it has none, or
    // when the vehicle has no crew of its own (unless in the preview a
    // vehicle that moves is commanded by its crew team).
    bool HasOccupantsBesidesCrew(bool any) const;
    // A seated, fit occupant who does not ride with his team sits where
    // the position's kind exposes him differently buttoned up.
    bool HasVaryingExposure() const;
    // A unit's fire order changed: each occupant standing by in his seat
    // reacts at once, but during deployment: a gunner's position timer
    // comes due now, a loader's restarts with 250 ms.
    void OnFireOrderChanged();
    // Its type has a crew of its own (VehicleType::dedicatedCrew).
    bool HasDedicatedCrew() const { return dedicatedCrew; }
    bool dedicatedCrew = false;

    // ---- replicated state (the vehicle events set these) ----
    bool knockedOut = false;
    // The share of its top speed its running gear still allows (0 to 1).
    float speedFactor = 1.0f;
    // The hull's tilt about its x and y axes (radians).
    float tiltX = 0.0f;
    float tiltY = 0.0f;
    // The body's sway on its suspension.
    AngularSpring bodySway{Quaternion::Identity(), Quaternion::Identity(), 0.0f, 0.0f, 10};
    // Kicks the body sway about the horizontal axis of the direction
    // (radians) by the strength (radians).
    void Jolt(float direction, float strength);
    // The two latest replicated positions: a replay places it between them.
    struct PositionSample {
        std::uint32_t time = 0;
        Vector3 position{0.0f, 0.0f, 0.0f};
    };
    PositionSample earlierSample;
    PositionSample laterSample;
    // The seed its fires were placed with.
    std::int16_t fireSeed = 0;
    // Sets it burning with fires placed from a fresh seed (RandomSeedValue),
    // which is logged (event 33) while the battle records; the generator
    // goes on from the seed. Nothing when it burns already.
    void SetOnFire();
    // The same with a recorded seed, so that the fires sit where they sat;
    // the generator is seeded afresh afterwards.
    void SetOnFire(std::int16_t seed);
    // The placement from the seed (its low 16 bits seed the generator): on
    // the hit level of detail, posed, rays from random points about the
    // centre of its bounds within 100 degrees of the vertical, each giving
    // at most one fire where it first meets a crew compartment's part (smoke
    // chance 1 for the first, 0.09 for the rest); 100 tries until one holds,
    // 11 in all once one has.
    void PlaceFires(std::int16_t seed);
    // A fire on the mount at the point of its part's frame, appended to its
    // fires.
    VehicleFire& AddFire(std::int32_t mount, const Vector3& partPoint, float smokeChance);
    // Every fire goes, last first.
    void PutOutFires();
    // A burning vehicle's fires are laid anew from a fresh seed (after it
    // was placed again); nothing when it does not burn.
    void RekindleFires();
    // Every fire back on its part (after a move that the fires did not
    // follow).
    void RepositionFires();
    // One step's chance that the ammunition aboard a burning vehicle cooks
    // off (vehicle/VehicleFires.cpp): one step in 100 looks; then, with
    // filler aboard, a chance of ms x filler x 0.0018 / HullVolume x the
    // crew casualty factor that a share (0.95 u)^2 + 0.1 of every stock goes
    // up, which wounds every position at that filler mass and makes the
    // vehicle explode with it (Explode, not large, at its middle). Answers
    // the filler mass (kg) that went up, 0 for none.
    float CookOff(std::uint32_t ms);
    // The hull's length x width x aim height (its type's, else the hull's
    // height), m^3.
    float HullVolume() const;
    std::vector<VehicleMountState> mountStates;
    // ---- hatches (vehicle/VehicleHatches.cpp) ----
    // One per hatch definition of its type, in definition order.
    std::vector<VehicleHatch> hatches;
    // Starts opening or closing the hatch: false, with nothing changed, for
    // an index it has not, a kind without moving leaves, or a hatch already
    // going that way (opening or open counts as open, closing or closed as
    // closed). Otherwise the state time becomes now.
    bool MoveHatch(std::int32_t index, bool open);
    // Every moving hatch comes to rest: an opening one open at its kind's
    // full angle, a closing one closed at angle 0.
    void FinishHatchMotions();
    // Every hatch is closed (also when it has none).
    bool AllHatchesClosed() const;
    // The step's hatch motion: a moving hatch's angle is the share of its
    // kind's opening or closing time gone since its state time, times the
    // kind's open angle; one whose time is up comes to rest. Each moving
    // hatch posts its state (event 41) while the battle records.
    void AnimateHatches();
    // ---- exit points, hatch rules, the step's update and load state
    // (VehicleExitPoints.cpp, VehicleHatchRules.cpp, VehicleUpdate.cpp,
    // VehicleReplication.cpp) ----
    // Where a soldier who leaves through the hatch stands, and from where
    // one who boards by it climbs in: the hatch's ground point (an
    // emplacement's 2.5 m off it, 170 degrees from its heading), with
    // scatter moved up to 0.85 m on x and then y (one uniform draw each),
    // facing the ground heading (turned about without keepHeading), carried
    // into the world, held 0.8 m inside the map and set on the ground. A
    // point a soldier cannot reach (IsExitPointReachable) moves toward the
    // vehicle by 0.167, 0.333 and 0.5 of the distance left, tested each
    // time; when none holds, the point is the vehicle's position and the
    // answer false. An index it has not starts from its centre.
    bool SeatPoint(bool keepHeading, std::int32_t hatch, bool scatter, Vector3& outPoint, float& outHeading);
    // No hatch index.
    static constexpr std::int32_t kNoHatch = 255;
    // A hatch a soldier may use: one of its hatches of a kind other than 0
    // whose linked component (none: usable) is ready for its operator.
    bool IsHatchUsable(std::int32_t hatch);
    // As IsHatchUsable, but an open or opening hatch always serves.
    bool CanUseHatchForExit(std::int32_t hatch);
    // The first hatch definition (up to the first of kind 0) used by the
    // position of the reference; kNoHatch when none.
    std::int32_t FindHatchOfPosition(const VehiclePositionRef& position) const;
    // Opens the exit hatch its definition names for the position (index
    // into positions); nothing for none.
    void OpenHatchOfPosition(std::int32_t position);
    // Moves the first hatch used by the position (MoveHatch); false when no
    // hatch is the position's, else whether it started to move.
    bool MoveHatchOfPosition(std::int32_t position, bool open);
    // The position's hatch moves toward its requested exposure (open for
    // any but 0) and the position's timer starts: 900 ms when the hatch
    // moved, else 350 ms.
    void BeginExposureChange(std::int32_t position);
    // ---- component readiness (vehicle/VehicleComponentReadiness.cpp) ----
    // The component (index into components; one outside the list counts as
    // working) is below full damage and lent to nobody (no bound weapon), and
    // so is each component it requires.
    bool IsComponentWorking(std::int32_t component) const;
    // The first of its first 20 components (up to an empty code) of the
    // class that is ready for crew slot 0, its operator asked for where the
    // class needs one; its index into out when given. False for a vehicle
    // out of action (status 2 or 3) or without one
    // (vehicle/VehicleComponentLookup.cpp).
    bool FindComponentOfClass(std::int32_t componentClass, std::int32_t* out = nullptr);
    // The readiness of a component for a crew slot, its operator asked for
    // with needOperator (vehicle/VehicleFiring.cpp): see IsComponentCrewed.
    virtual bool IsComponentReady(std::int32_t component, std::int32_t crewSlot, bool flag, bool needOperator,
                                  std::int32_t weaponQuery);
    // The crew slots (0 operator, 1 loader, 2 a further man) of the
    // component that the position of the definition index fills, in slot
    // order; answers how many.
    std::int32_t CrewSlotsOfPosition(std::int32_t component, std::int32_t definition,
                                     std::array<std::int32_t, 3>& slots) const;

    // The step's calls into the vehicle's crew, driving, threat and fire
    // code. Until the crew check joins, the crew status names the fit
    // occupant of a driver's position of a vehicle in action whose
    // commanding unit follows its route. The threat reaction
    // (vehicle/VehicleThreatReaction.cpp) runs on the threat timer. The fires (vehicle/VehicleFires.cpp): each
    // fire's update (following its part with follow), then, while the world
    // runs and ms is not 0, CookOff.
    virtual Soldier* UpdateCrewStatus();
    virtual void DriveStep(Soldier* driver, std::uint32_t ms);
    virtual void ReactToThreats();
    virtual void UpdateFires(bool active, std::uint32_t ms);

    // Load state (rows of kVehicleModes): the awaited step of the present
    // state, and the next state once it is done. Loading: done when no unit
    // is bound for it any more (Battle::IsVehicleAssigned); its hatches
    // close and, without a commander, each occupant in position order (of
    // the crew team when it has one) hands command to his unit, then, still
    // without one and without a crew of its own, each occupant. Unloading,
    // only while it stands still: done when every fit occupant either does
    // not ride with his team or is in an action of seat pose B (none fit:
    // at once); its hatches open when someone fit is aboard. Unloaded: done
    // when no fit occupant rides with his team; its hatches close when it
    // has a commander and someone fit is aboard. A load state outside the
    // table changes nothing.
    void UpdateLoadState();
    // The soldier's unit takes command: its crews are exposed when the type
    // opens its hatches by default, its waypoints and the vehicle's route
    // points are dropped; posted (event 29) while the battle records.
    void SetCommandingUnit(Soldier& soldier);
    // Its load state takes orders and it is in action.
    bool IsReady() override;
    // Its load state lets the occupants who ride with their team climb out.
    bool OccupantsClimbOut() const;
    // The row of its load state (row 0 for a state outside the table).
    const VehicleMode& LoadStateRow() const;

    // Recoil kicks due on mount springs: at its game time an entry's kick
    // joins the spring of its mount (when a weapon sits there), posted as
    // event 50.
    struct RecoilEntry {
        std::uint32_t time = 0;
        std::int32_t mount = 0;
        float kick = 0.0f;
    };
    std::vector<RecoilEntry> recoilQueue;
    void QueueRecoil(std::uint32_t time, std::int32_t mount, float kick);
    // What the update last posted of its motion, and when (0 never).
    VehicleSentState sent;
    // Network play, its own side, and the opponent does not know of it: the
    // long replication intervals. Tests put a double in place of the
    // battle's knowledge (Battle::IsKnownToOpponent); null restores it.
    bool IsHiddenFromOpponent() const;
    using OpponentKnowledgeQuery = bool (*)(const Vehicle& vehicle);
    static void SetOpponentKnowledgeQuery(OpponentKnowledgeQuery query);
    // Step 5 of the update: the changed values posted at their intervals.
    void ReplicateState();
    // Everything the update posts goes out afresh at its next step (the
    // start-of-turn snapshot asks it): the positions' occupants and figure
    // states, and its motion too, whose last-sent values a saved battle
    // does not keep, so that a battle loaded from its save logs what the
    // one that went on logs.
    void ResendReplicatedState();
    // Every position's figure-shown state is posted again at the next step
    // (event 46 for each occupied one).
    void ResendFigureStates();
    // The events of its positions, which name a position by its definition
    // index (one beyond its positions names none and does nothing): the
    // occupant (event 88), and the figure-shown state a replay shows
    // (event 46).
    void ApplyOccupantEvent(std::int32_t definition, Soldier* soldier);
    void ApplyFigureShownEvent(std::int32_t definition, bool shown);
    // The recoil queue's due kicks, and every mount's recoil and turn.
    void ApplyDueRecoils();
    void TurnMounts(std::uint32_t ms);
    // Not standing idle: it moves, has route points, its commander follows
    // waypoints or its main gun has a bearing.
    bool IsActive() const;
    // The charge it carries (its type's, 0 kg in every row) goes off near
    // its commander's target; see VehicleUpdate.cpp.
    void UpdateBorneCharge();
    static float BorneChargeRadius(float weight);
    std::vector<VehicleComponent> components;
    std::vector<VehiclePosition> positions;
    // The index is one of its positions.
    bool HasPosition(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < positions.size();
    }
    // Rounds ready for its weapons.
    AmmoStock readyAmmo;
    // The row is among its ready rounds or its cargo.
    bool CarriesAmmoRow(std::int32_t row) const { return readyAmmo.RoundsOf(row) > 0 || cargoAmmo.RoundsOf(row) > 0; }
    // The weapons on its mounts (owned by the weapon list).
    std::vector<Weapon*> weapons;
    // Fills the cleared stock with the rounds loaded in each of its weapons
    // (unload empties the weapons as well).
    void CollectLoadedAmmo(AmmoStock& stock, bool unload);
    // The keys of its reactive armour blocks that have gone off (a block's
    // model part is named "era" and its key).
    std::set<std::string> lostEraBlocks;
    // The key joins the lost blocks and the block's part leaves every level
    // of detail.
    void RemoveEraBlock(const std::string& key);
    std::vector<VehicleModelState> lodModels;

    // ---- models, levels of detail and pose (VehicleModels.cpp,
    // VehicleModelPoints.cpp, VehicleDrawing.cpp) ----
    // Per level: set once the level was posed in this step.
    std::vector<std::uint8_t> posedFlags;
    // The level the last draw chose (0 the full model).
    std::int32_t levelOfDetail = 0;
    // How far a sprung wheel may travel: the largest radius of a sprung
    // wheel of level 0 times 0.36.
    float suspensionTravel = 0.0f;
    // The model carries slat armour ("slat" parts), reactive armour ("era").
    bool slatArmour = false;
    bool reactiveArmour = false;
    // The hull's pitch (negated) and roll, kUnposedAngle until computed.
    static constexpr float kUnposedAngle = 999999.0f;
    float pitch = kUnposedAngle;
    float roll = kUnposedAngle;
    // The throttle followed with a lag (SmoothThrottle), which the looping
    // engine sounds play.
    float smoothedThrottle = 0.0f;
    // Threat reaction timing, started with a random phase of 8000 ms.
    GameTimer threatTimer;
    // The exhaust outlets: the mount that carries each and its point.
    struct ExhaustPoint {
        std::int32_t mount = 0;
        MountPoint point;
    };
    std::vector<ExhaustPoint> exhaustPoints;
    // The levels: the base model B and its variants "B-lod-k" while they
    // exist (k up to 5), one level more than the variants found (plus one
    // when all five exist), the last level repeating the last variant;
    // each level's parts sorted into its lists by name (interior, tracks,
    // wheels, dischargers in firing order), one member of each option
    // group kept, and the last level stripped of detail parts.
    void LoadModels();
    void ChooseOptionGroups();
    void StripLowDetailParts();
    // UpdateSmokeParts, ChooseOptionalParts, RemoveHitboxParts and
    // LinkAmmoParts, in that order (after construction and after reading).
    // The choices follow the cosmetic seed alone; the generator is seeded
    // with it and afterwards with a fresh seed.
    void ChooseCosmeticParts();
    // Trims the discharger parts to the charges of its discharger
    // components, posting their total (event 40) while the battle records.
    void UpdateSmokeParts();
    // In every level, removes the last discharger parts down to count.
    void TrimSmokeParts(std::int32_t count);
    void ChooseOptionalParts();
    void RemoveHitboxParts();
    void LinkAmmoParts();
    // The records' points from the model.
    void BuildMounts();
    void BuildPositions();
    void BuildHatches();
    void BuildExhausts();
    // Fills the level's node-to-mount map under node, depth first: a
    // mount's part starts that mount (and a body part the body mount b),
    // a hatch leaf belongs to the body mount.
    void MapNodesToMounts(ModelNode* node, std::int32_t mount, std::int32_t bodyMount, std::int32_t level);
    // Every level's map afresh from its root.
    void MapAllNodesToMounts();
    // The named point of level 0 (ModelInstance::FindPointTransform).
    bool FindModelPoint(const std::string& name, AffineMatrix& out, bool identityWhenMissing);
    MountPoint ToMountCoordinates(const AffineMatrix& transform, std::int32_t mount);
    bool LocateMountPoint(const std::string& name, std::int32_t mount, bool fallback, MountPoint& out);
    // The mount and point where the occupant stands in hatch h
    // ("hatchpoint"), or with ground where he steps down outside it
    // ("groundpoint", else searched for clear of the hull around the hatch
    // point).
    std::int32_t FindHatchPoint(bool ground, std::int32_t hatch, const MountPoint* hatchPoint, MountPoint& out);
    // Between a mount's coordinates and the world (level 0 posed).
    void ModelPointPosition(bool toWorld, std::int32_t mount, Vector3& point, float& heading);
    // The world point and direction of a named point of the component whose
    // item is weapon ("<part name> <name>", level 0 posed); one found more
    // than 10 m away reads as the vehicle's position. With fallback a
    // missing point is 2 m above the root, along its x axis, and
    // componentPointFallback is set.
    bool ComponentPoint(const std::string& name, const Weapon* weapon, bool fallback, Vector3& point,
                        Vector3& direction);
    bool componentPointFallback = false;
    // The record of the mount that carries the node in the level (the hull's
    // for a node the map lacks); null without mounts.
    VehicleMountState* MountStateForNode(const ModelNode* node, std::int32_t level);
    // The index of that mount (0 when the map lacks the node, -1 without the
    // level).
    std::int32_t MountIndexForNode(const ModelNode* node, std::int32_t level) const;

    // ---- pose and drawing (VehicleDrawing.cpp) ----
    // Poses the current level once per step: wheels, the root from the sway,
    // orientation, position and sink, the mounts' turns and recoil, the
    // hatches.
    void UpdatePose() override;
    void PoseWheels(std::vector<VehicleWheel>& wheels, float steer);
    void PoseHatches(bool reset);
    // Chooses the level of detail (16, 90, 125, 175, 275 m; zoom at least
    // 0.14), hides what cannot be seen this draw, poses and draws the level,
    // queues a glazed vehicle for the transparent pass and itself among the
    // burning vehicles, and lays the base marker of a selected vehicle. In
    // the frame a replay carried it on between samples it is posed and
    // drawn at that point, and posed at its own position again after.
    void Draw(float opacity) override;
    void DrawAtPosition(float opacity);
    // The level a draw at the camera distance takes (before clamping to the
    // levels it has).
    static std::int32_t LevelForDistance(float distance, float zoom, float detailFactor);
    // The level a draw takes now (Battle::LodLevel with the thresholds above,
    // coarser while picking and in the shadow pass, never the finest at the
    // lowest quality settings), clamped to its levels and kept as the
    // current level.
    std::int32_t ChooseLevelOfDetail();
    // Each fire into the transparent queue at full opacity.
    void QueueFires();
    // The model's hits of the segment (posed, sorted by distance).
    bool IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) override;
    // Clears the posed flags (at the end of every update).
    void ClearPosedFlags();
    // The bounds from the first level's model: its sphere's centre and 1.1
    // times its radius (the hull's box without a model).
    void SizeFromModel();

    // ---- type and parts ----
    // Its row of the vehicle types (null for a vehicle made without one,
    // which has no parts).
    const VehicleType* type = nullptr;
    // Gives it the type of the row (row 1 for a row outside the table), takes
    // the row's figures, sets up the sway spring from the weight and builds
    // its models and one record per definition of the type's mounts,
    // positions, components and hatches, in definition order (hatches
    // closed, of their definitions' kinds), with the points the model gives
    // them, then its exhausts and node-to-mount maps. False, with nothing
    // changed, for a row that is not buildable (its definitions are not
    // filled in). With createWeapons its components take their weapons and
    // charges (BuildComponents).
    bool BuildParts(std::int32_t typeRow, bool createWeapons = false, std::int32_t equipmentQuality = 2);
    // Seats the team in its positions as matched (MatchSeatsForUnit) at
    // exposure 0, each man entering with the stowing of his position; false,
    // with nothing changed, when not all fit and not forced (forced: those
    // who fit). Without a commander the team takes command (status 0, event
    // 29); the team's crews are exposed when the type opens its hatches by
    // default, and it halts (vehicle/VehicleSeatMatching.cpp).
    bool AssignCrew(Team* team, bool forced);
    // Its first rounds by the supply level (or the node state's), before
    // the parts are built, and the weapons it carries as cargo, once it has
    // its id (vehicle/VehicleLoads.cpp). A burning wreck starts with empty
    // stocks but still carries its cargo weapons.
    void LoadInitialAmmo(std::int32_t supply, const VehicleNodeState* nodeState);
    void CreateCargoWeapons(const VehicleNodeState* nodeState, std::int32_t equipmentQuality);
    // Knocks it out (status 3, the knocked-out flag): then for each hatch
    // slot 0 to 19 one uniform draw below the chance opens that hatch
    // (MoveHatch refuses slots it has not): always 20 uniforms.
    void KnockOut(float hatchChance);
    // The row of its type (0 without one).
    std::int32_t TypeRow() const;
    // The model part name of its mount of that index ("hull", "turret",
    // "mount2"; empty past its mounts or without a type).
    std::string MountPartName(std::int32_t mount) const;
    // The model part name of a part code.
    static std::string PartNameOfCode(const VehiclePartCode& part);

    // ---- saved state (vehicle/VehicleRecords.cpp) ----
    // Drawn when it is made; the first alone decides its optional model
    // parts.
    std::uint32_t cosmeticSeed = 0;
    std::uint32_t secondSeed = 0;
    bool crewShort = false;
    // A command vehicle (keeps its "command" model parts).
    bool commandFlag = false;
    // The route's goal location and wanted facing at its end, and when it
    // last gave up a route for a stopped vehicle in its way (0 never).
    std::int32_t targetLocation = 0;
    std::uint32_t blockedTime = 0;
    float endFacing = 0.0f;
    // The hull's steering input, -1 to 1 (positive to the left).
    float steering = 0.0f;
    float exhaustAccumulator = 0.0f;
    float dustAccumulator = 0.0f;
    float bogAccumulator = 0.0f;
    // Crew bail-out and status timing.
    GameTimer statusTimer;
    std::vector<std::int32_t> locationRoute;
    std::vector<Vector3> routePoints;
    std::vector<ThreatEntry> threatMemory;
    AmmoStock stowedAmmo;
    // Charges not loaded yet: explosive type row to count.
    std::map<std::int32_t, std::int32_t> carriedCharges;
    bool fixedCharges = false;
    // Game time of the last active-protection interception.
    std::int32_t protectionTime = 0;
    std::string customName;

    // The saved-battle record: its bases, id, type, seeds, state, parts,
    // routes, threats, cargo, stocks and charges.
    void Write(Stream& stream) const;
    // A vehicle read from a saved record of a file of fileVersion, under its
    // stored id and filed in the battle's vehicle list; null, with nothing
    // made, registered or filed, for a record cut short, an id another
    // vehicle holds, a type that cannot be built (BuildParts), more part
    // records than its type has, an index outside
    // its lists or a value out of its range. Units, soldiers, weapons and
    // threats stay ids until ResolveIds.
    static Vehicle* ReadSaved(Stream& stream, std::int32_t fileVersion);
    // The stored ids to objects (none where nothing has the id).
    void ResolveIds();
    // The state snapshot: what changes during a turn, beginning with the
    // id. The network form (play mode 4) carries the motion, load state,
    // velocity, stocks, cargo and charges; the others the stocks, cargo and
    // motion word.
    void WriteSnapshot(Stream& stream) const;
    // Reads a snapshot record for the vehicle its id names, of a file of
    // fileVersion in the play mode, and with apply takes it. False, with
    // nothing changed, for an id that names no vehicle, a record cut short
    // or one that does not fit the vehicle.
    static bool ReadSnapshotMessage(Stream& stream, bool apply, std::int32_t fileVersion, std::int32_t playMode);
    // How many records of each part list a file of fileVersion stores: from
    // version 50 the stored byte (read from the stream), before it the
    // vehicle's own count with the corrections of older types. -1 when the
    // byte is cut short.
    std::int32_t StoredHatchCount(Stream& stream, std::int32_t fileVersion) const;
    std::int32_t StoredComponentCount(Stream& stream, std::int32_t fileVersion) const;
    std::int32_t StoredPositionCount(Stream& stream, std::int32_t fileVersion) const;
    std::int32_t StoredMountCount(Stream& stream, std::int32_t fileVersion) const;
    // The id of its commanding unit and crew team as read, until ResolveIds.
    std::int32_t storedCommanderId = 0;
    std::int32_t storedCrewTeamId = 0;
    std::vector<std::int32_t> cargoItemIds;

    // ---- queries and base overrides (vehicle/VehicleQueries.cpp,
    // vehicle/VehicleQueriesWeapons.cpp) ----
    // The eye level row a hull of the height is seen at: 1 up to 1.4 m, 2
    // below 2.18 m, 3 below 2.635 m, else 4.
    static std::int32_t ExposureClassOfHeight(float hullHeight);
    std::int32_t ExposureClass() override { return sightLevel; }
    // A pick: its commanding unit handles it (Unit::OnPickedWithVehicle),
    // else the battle host's vehicle click.
    void OnClick() override;
    // Keys 0, 5 and 6 answer true; 1 its side, 2 its exposure class.
    bool Query(std::int32_t key, std::int32_t* out) override;
    std::int32_t IconSymbol() override;
    // It is the selection's main element.
    bool IsSelected() override;
    Vehicle* GetVehicle() override { return this; }
    // Its type's target class (0 without a type).
    std::int32_t TargetClass() const;
    // It has route points, or its commanding unit follows waypoints, or
    // with engaged its main gun has a bearing (a gunner turning the hull).
    bool IsMovingOrEngaged(bool engaged) const;
    // Whether the local player sees it; when not, with notify, a reported
    // and unmarked vehicle leaves a contact marker where it stands.
    bool IsSeenByPlayer(bool notify) override;
    // sqrt((length x width + height) x 0.089) x (3500 moving, else 2500),
    // then SignatureModifier.
    float SpottingSignature();
    // A burning vehicle is seen at 99999 m; else the value is scaled by
    // its ground's signature factor (0.6 f + 0.4), while moving by the
    // dust it raises in daylight, and raised by its most visible occupant.
    float SignatureModifier(float value);
    // The hide mark goes; with notify its occupants' too.
    void ClearMark(bool notify) override;
    // The concealment movement value: the vehicle speed class of its
    // commanding unit's first waypoint's movement mode, else mode 0's.
    std::int32_t MoveSpeedClass() override;
    // Hostile to a side: not to its own (unless side 2), not when the side
    // knows it is out of action, and with recognise, while it is out of
    // action, not when the observer's experience draw recognises that (one
    // uniform draw).
    bool IsHostileTo(std::int32_t side, std::int32_t recognise, std::int32_t experience) const override;
    // Its crew carries the thermal class: while below status 2, its
    // commanding unit's answer.
    bool HasWeaponClass(bool flag) override;
    // The aim error a moving (or hull-turning) vehicle adds to the weapon:
    // the moving-aim factor of the weapon's sight class times the hull's
    // sway angle.
    float AimPenalty(const Weapon* weapon);
    // It burns, or it is knocked out and the side may know it.
    bool IsVisiblyKnockedOut(std::int32_t side) const;
    // The eye level the soldier aboard sees from: one below the hull's
    // class unless he rides on a turret (or works a weapon on one).
    std::int32_t EyeLevelOf(const Soldier& soldier) const;
    // The first turret mount (part kind 2, number 0), -1 none.
    std::int32_t MainTurretIndex() const;
    // That turret's bearing, or the hull's heading without one.
    float MainMountBearing() const;
    // The present target of the gunner with the lowest weapon component;
    // kind 9 (none) when no seated gunner works one.
    void GunnerTarget(TargetRef& out) const;
    // Names it in the style (unit/UnitNames.h), by its commanding unit or
    // crew team; without one styles 2 to 4 give nothing.
    void FormatName(std::string& out, std::int32_t style, bool shortForm);
    // ---- weapons, sights and dischargers (vehicle/VehicleQueriesWeapons.cpp) ----
    // The component's class (kVehicleComponentClasses row; 0 none).
    std::int32_t ComponentClassOf(std::int32_t component) const;
    // A working, crewed weapon with rounds loaded or to load.
    bool IsWeaponUsable(std::int32_t component) const;
    bool HasUsableWeapon() const;
    bool HasUsableMortar() const;
    // Its first component item (null none).
    Weapon* FirstWeapon() const;
    // 0 unless it carries both small-calibre and heavier weapons; then 2
    // when one of each kind is usable, else 1.
    std::int32_t WeaponsReadiness() const;
    // A discharger that throws screening smoke (readyOnly: ready now with
    // its operator); with antiPersonnel instead one that throws a
    // fragmentation charge.
    bool HasSmokeDischarger(bool readyOnly, bool antiPersonnel);
    // The first ready weapon can get smoke or illumination rounds.
    bool HasSmokeRounds();
    bool HasWorkingSight();
    // The level of its first ready sensor (class 8), 0 none.
    std::int32_t SensorLevel();

    // ---- threats (vehicle/VehicleThreats.cpp, vehicle/VehicleThreatReaction.cpp) ----
    // A threat candidate is a ThreatEntry without its time.
    using ThreatCandidate = ThreatEntry;
    // The range-band value of its ratings against the class at the
    // distance.
    std::int32_t EffectivenessAgainst(std::int32_t targetClass, float distance) const;
    // Appends a candidate for the combatant (its danger to this vehicle's
    // target class by range band, lowered by age: 1 past 30 s, 2 past 60 s,
    // 3 past 120 s; none below 1).
    void AddThreatCandidate(std::vector<ThreatCandidate>& out, const Combatant& combatant, std::int32_t ownClass,
                            std::int32_t ageMs);
    // The candidates its commanding unit's first team and its memory give
    // (the memory fades and loses stale records on the way); with scan the
    // reported contacts it can see join them, without it those already
    // engaged by its occupants' units are left out.
    void CollectThreats(bool scan, std::vector<ThreatCandidate>& out);
    // A round struck it: its commanding unit stops hiding and, unless it is
    // under way (crew hit aside), an unknown shooter or any shooter that hit
    // the crew goes into the memory.
    void ReactToHit(const Projectile& projectile, bool crewHit);
    // Shot at by the shooter: with a working shot-reaction component, an
    // unknown shooter joins the memory and the threat timer may come due.
    void ReactToShooter(Combatant& shooter);
    bool AnyoneGuidingMissile() const;
    // A working discharger's mount bears within halfWidth of the bearing.
    bool DischargerCovers(float bearing, float halfWidth) const;
    // The threat reaction's period (ms).
    static constexpr std::int32_t kThreatPeriodMs = 8000;
    // The candidate the close-defence charges go to: the first soldier
    // within 18 m who does not stand in a building; -1 none.
    std::int32_t CloseDefenceTarget(const std::vector<ThreatCandidate>& candidates) const;
    // Whether the withdrawal from the threat to the goal is driven in
    // reverse: for a known threat and a type that scans for threats when
    // the way leads away from the threat (it faces the threat), else when
    // the way lies more than 100 degrees off the hull's heading.
    static bool WithdrawsInReverse(bool knownThreat, bool scansForThreats, float hullHeading, const Vector3& from,
                                   const Vector3& threat, const Vector3& goal);

private:
    struct FromRecord {};
    // A vehicle about to be read: no id yet.
    explicit Vehicle(FromRecord);
    CachedMapLocation cachedLocation_;
    // The base model file exists (a missing one loads as a stand-in
    // triangle, which cannot size the vehicle).
    bool modelFound_ = false;
};

#pragma once
// One round, rocket or missile in flight: a tracer streak (or the round's
// model) taken from the battle's projectile pool when a weapon fires, moved
// and tested every step while it is in the battle's projectile list, and
// given back to the pool once it is finished. It carries an id of the
// projectile registry, which the events of its flight name.
//
// Constructed in a pool slot only (Battle::SpawnProjectile, the battle
// loader); destroyed in place, never freed, since the slot goes back to the
// pool.
//
// Saved record (little-endian): i32 id (0 for none); the world-object state;
// 3 x f32 the streak from its tail to its head; a flag byte, most
// significant bit first: has owner, has target location, has shooter
// location, burst height above 0, awaiting owner, mortar round, off-map
// round, inert; u16 stored ammunition id; i32 0; f32 arming distance;
// 3 x f32 origin; 3 x f32 target point; the target (TargetRef's form); then
// as flagged i32 owner soldier id, i32 target location index, i32 shooter
// location index, f32 burst height; for rows whose round class carries them
// u8 attack profile, i8 guidance phase, f32 launch elevation; last (from
// version 37) i32 fuse time.
// Records come from other players' files: a record cut short, an id that is
// out of range or already taken, a location index the battle map does not
// have (any but 0 without a map), an attack profile above 2 or a float that
// is not a number is refused, and nothing is made; an ammunition id that no
// row carries reads as row 1, as every reader of stored ammunition ids does.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "gfx/Quaternion.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"
#include "map/WallDamage.h"
#include "platform/Vector3.h"
#include "model/BeamSprite.h"
#include "unit/TargetRef.h"

struct AmmoType;
class Combatant;
class ExhaustEmitter;
class ModelNode;
class Soldier;
class Stream;
struct MapLocation;
struct ProjectileLaunch;

// The record of a round whose round class's effect row has flag byte 4
// (the special rounds) carries the guidance fields.
bool CarriesGuidanceFields(std::int32_t ammunitionRow);

// The width of a tracer of the calibre (mm) at the velocity (metres): the
// calibre's 0.6763th power x 0.02, narrowed below 500 m/s. A round without a
// model starts 1 mm ahead of point (point moves, tail stays where point was);
// one with a model stays on point with its tail 1 mm behind.
float TracerWidth(bool hasModel, const Vector3& velocity, float calibreMm, Vector3& point, Vector3& tail);

class Projectile;

// ---- flight law (combat/ProjectileFlight.cpp) ----
// Slows the velocity in place by the drag law over ms (sectional drag factor
// s, drag class and modifier): in 5 ms slices, then one slice of what is
// left, the direction kept. A speed below 0.00001 m/s becomes exactly 0.
void ApplyDrag(float s, std::int32_t dragClass, float dragModifier, std::uint32_t ms, Vector3& velocity);
// A rocket's motor over the window [t0, t1] of its age (ms): the part of it
// inside the row's motor window (its start and end step columns) speeds the
// round up along its flight by the thrust (kgf) x 9.8 / its mass per second.
void ApplyRocketMotor(const AmmoType& round, std::int64_t t0, std::int64_t t1, Vector3& velocity);

// ---- visuals (combat/ProjectileDrawing.cpp) ----
// The orientation that carries the forward axis (+x) along direction with
// +z kept up; straight up or down the up axis leans 0.001 toward +x.
Quaternion OrientationAlong(const Vector3& direction);
// A new exhaust emitter for a round of the ammunition row whose round class
// has a motor (not class 0, column 6 set); null for every other round.
ExhaustEmitter* NewExhaustEmitterFor(std::int32_t ammunitionRow);
// The ammunition row's model (null when the row has none) and exhaust
// emitter (NewExhaustEmitterFor); the caller owns both.
void CreateProjectileVisuals(std::int32_t ammunitionRow, ModelNode*& model, ExhaustEmitter*& emitter);
// Whether the local player may see a round: it has no owner or he sees its
// owner, or he sees the soldier or vehicle it was fired at (target, null for
// another target) and it is within 50 m of it. The replay's copies follow
// the same rule.
bool IsRoundShownToPlayer(Soldier* owner, const Combatant* target, const Vector3& position);
// The model posed at the round and drawn at full opacity, then the motor's
// flare when there is an emitter. The replay's copies draw with it too.
void DrawProjectileModel(WorldObject& round, ModelNode& model, ExhaustEmitter* emitter);
// A model seen from afar is also a streak: from 100 m (missiles) or 70 m
// (other rounds) of camera distance over CameraSpeedFactor on, fading in up
// to 200 m, its half width 0.5 x 0.0333 (missiles) or 0.015 x that
// distance^0.57. DistantStreakFade answers the fade (0 to 1) and the half
// width, or -1 when no streak is drawn.
float DistantStreakFade(const WorldObject& round, bool missile, float& halfWidth);
void DrawDistantStreak(BeamSprite& round, bool missile, float opacity);

class Building;

class Projectile final : public BeamSprite, public ProjectileIdEntry, public WallProjectile {
public:
    static constexpr std::int32_t kKind = 2;
    static constexpr float kWidth = 0.0468f;
    static constexpr float kStreakSeconds = 1.0f / 70.0f;

    enum State : std::int32_t { kFlying = 0, kSpent = 1, kRicochet = 2, kImpact = 3 };
    // What a round struck (the hit kind): the ground or a soldier, a wall
    // segment or a building's outer wall, a wall inside the building it was
    // in, a tree or bushes, a vehicle or a crew-served weapon, or nothing
    // (a burst in the air).
    enum HitKind : std::int32_t {
        kHitNone = 0,
        kHitGround = 1,
        kHitWall = 2,
        kHitInnerWall = 3,
        kHitFoliage = 4,
        kHitObject = 5,
        kHitAir = 6,
    };
    // Sound cues of the building walk (a tree's trunk gives 95).
    static constexpr std::int32_t kBuildingCue = 96;
    static constexpr std::int32_t kBuildingPassCue = 97;

    // Not launched yet: the "beam_tracer" texture, the next projectile id,
    // and the aim wobble (six draws of the program's generator).
    Projectile();
    // Deletes its model and exhaust emitter and gives its id back.
    ~Projectile();

    std::int32_t Kind() override { return kKind; }
    // ---- contacts (combat/ProjectileContacts.cpp) ----
    // Whether the step's path may strike the object: its bounds must meet
    // the path; then a soldier or crew-served weapon is never struck by a
    // round of his own side's, nor inside the building a round was fired
    // from unless he stands in the shooter's location itself; a vehicle
    // never by its own side's rounds, nor, by a round aimed at another
    // vehicle, when the shooter's side knows it is out of action; nothing
    // else is struck. Last the object's own shape against the path.
    bool CollidesWith(WorldObject& other) override;
    // A contact met: a soldier's cover may catch the round first
    // (TestSoldierHit); a contact farther from the origin than the impact
    // already found is ignored; with notify the object resolves the hit
    // and may let the round pass on (then true: later contacts of the step
    // are delivered); else the round ends at its position (hit kind 5 for a
    // vehicle or crew-served weapon).
    bool OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) override;
    // The cover of a soldier in the open catching the round on the step's
    // path (ShotBlockedByCover, a larger round for a calibre of 10 mm or
    // more with a warhead kind other than 0): then it ends there (hit kind
    // 1, the cover's cue pending) and true. Never for a man in a building.
    bool TestSoldierHit(Soldier& soldier);
    // true: the bounds are saved and become the sphere around the step's
    // path; false: the saved bounds come back.
    void SweepBounds(bool sweep) override;
    // The step's path: from the previous position to the position.
    Segment StepPath() const { return Segment(previousPosition, position - previousPosition); }
    // The sphere round this step's path.
    Sphere StepSphere() const {
        const Vector3 move = position - previousPosition;
        return Sphere(previousPosition + move * 0.5f, move.Length() * 0.5f);
    }
    // An active protection system destroys it where it is: an air burst.
    void Intercept();

    // ---- world tests of the step (combat/ProjectileHits.cpp) ----
    // After the flight step: a round off the map ends (unless fired from
    // off it); beyond its arming distance the buildings, trees and bushes,
    // wall segments, its timed fuse and the ground are tested on the step's
    // path, each hit replacing the one found before only when nearer to the
    // origin (Proposes); then a round that struck (or that passed a wall and
    // flies on slower) moves to the point, and one that glanced off a wall
    // is deflected. Draws: the buildings', the trees', the walls', then one
    // for a ground cue.
    void Update(std::uint32_t ms) override;
    // The walk through buildings along the path in 2 m steps: a burst
    // height meeting a building, entering a building's wall (by the entry
    // chance of what the wall test met), crossing a wall inside one, or
    // leaving one through its wall toward another target; a round without
    // filler that goes through flies on slower, others burst, glance off
    // (not those that burst on walls) or stop at the wall. normal receives
    // the wall's normal for a ricochet.
    void TestBuildings(const Segment& path, Vector3& normal);
    // Whether the round goes through the building's wall (a tenth as thick
    // inside the building): its penetration at the present speed, scattered
    // by a RandomFactor of 1, above the thickness A; then speedFactor =
    // sqrt(1 - A / p). Else ricochet by one draw (u > p / A - 0.2).
    bool WallPenetrates(const Building& building, bool same, bool& ricochet, float& speedFactor);
    // The nearest wall-segment hit on the path: every segment of the battle
    // map in list order is asked (each takes its own draws; those of the
    // pieces far from the path are skipped over, as they would only draw
    // and miss). False when none caught the round.
    bool TestWallSegments(const Segment& path, Vector3& point, std::int32_t& cue, bool& ricochet,
                          Vector3& normal);
    // The nearer-hit rule: a point found replaces the step's impact only
    // while nothing was struck or it is nearer to the origin.
    bool Proposes(const Vector3& point) const;
    // The round bursts on walls: it has filler and its warhead kind's blast
    // group is below 2. Such rounds never glance off walls or buildings.
    bool BurstsOnWalls() const;
    // A calibre of 10 mm or more with a warhead kind other than 0: cover and
    // bushes stop it less easily.
    bool IsLargeRound() const;

    // ---- what a wall piece asks of it ----
    Vector3 Velocity() const override { return velocity; }
    float Mass() const override;
    float FillerMass() const override;
    std::int32_t WarheadGroup() const override;
    // Penetration at that obliquity with the model's draws and hardness 250.
    float Penetration(float obliquity, float thicknessMm, std::int32_t armourKind) const override;
    // ---- flight (combat/ProjectileFlight.cpp) ----
    // The flight step: the motor's smoke, drag, gravity (held off for the
    // round class's gravity-free time after launch), a rocket's motor, the
    // guidance of guided rounds, the nose turned toward the velocity and
    // the fly-by sound; true, so the motion pass moves the round.
    bool StepMotion(std::uint32_t ms) override;
    // Turns the round's nose (local +x) toward its velocity by at most 0.4
    // degrees per metre flown (2.4 for a top-attack missile diving or flying
    // direct).
    void TurnTowardVelocity(std::uint32_t ms);
    // Above 400 m/s a round whose last move passed the camera's eye plays
    // the "bullet zip" at the point of that move nearest the eye, unless the
    // battle is quiet.
    void PlayFlyBy();
    // Shown to the local player when it has no owner or he sees its owner,
    // or near (50 m) a target soldier or vehicle his side has spotted: a
    // tracer streak, or its model (and a streak when seen from afar).
    void Draw(float opacity) override;
    // Whether it has no owner or its owner is of another side than side.
    bool HasForeignOwner(std::int32_t side) const;

    // Starts the round from a weapon's shot (combat/ProjectileLaunch.cpp):
    // its target, origin held 1 mm inside the map (gBattleMap), owner,
    // target point, ammunition and model; its arming distance; the
    // locations of the target point and of the shooter; the mortar flags;
    // the time of flight T the weapon's curve gives for the distance to the
    // aim point (0 when it has no solution there); for an air-burst round a
    // fuse of T +- 20 ms (at least min(T, 50)); then the direction (the
    // shot's own, else toward the target point) turned by the shooter's
    // wind error (launchers only, by the battle's wind, T and his
    // experience), the weapon's dispersion and the shot's jitter, at the
    // muzzle speed of its ammunition; FinishLaunch; and a round of a round
    // class points along its velocity, keeps its launch elevation and, when
    // its class trails exhaust, takes a new exhaust emitter. The draws, in this order, each
    // only when reached: the fuse's; two for the wind error; the
    // dispersion's two (Vector3::Deviate's is its own); two for the jitter.
    // A shot without a direction is spent at once, with no draw after the
    // fuse's.
    void LaunchFromWeapon(const ProjectileLaunch& shot);
    // Metres from the origin inside which the round strikes nothing: 40
    // for a round with a filler, 10 without, or 0.4 of the distance to an
    // object or location target's aim point when that is less.
    float ArmingDistance() const;
    // Every launched round is live (not inert).
    static bool InertAtLaunch() { return false; }
    // The common end of a launch: the tracer placed at the origin with its
    // width, the creation time now; then BeginFlight.
    void FinishLaunch();
    // The calibre and the guidance flags of the ammunition row.
    void TakeAmmunitionFacts();
    // The flight begins where the round is: its launch is logged while the
    // battle records events.
    void BeginFlight();
    // After a flight step's move (combat/ProjectileFlight.cpp): a round
    // between the ground and 1100 m above it, over the map (or fired from
    // off it), posts its position (event 52, or 53 with its orientation for
    // a round with a model): the first once it has aged, then at most every
    // 90 ms while it moves.
    void LogFlight();
    // Starts a timed (off-map) round from the ammunition row at origin with
    // the velocity turned by a random cone of up to spread radians (drawn
    // even for 0), at the burst height (m above the ground, 0 for none); the
    // owner (the queue's: none); with noGuidance its guidance is off for the
    // whole flight. It keeps its origin off the map and flies on outside
    // it; no arming distance, fuse, locations or model; then FinishLaunch.
    void FireAt(std::int32_t kind, const Vector3& from, const Vector3& launchVelocity, float spread,
                float burst, Soldier* launchOwner, bool noGuidance);
    // The guidance phase that switches guidance off for the rest of a flight.
    static constexpr std::int8_t kGuidanceOff = -127;
    // The step's impact (combat/ProjectileImpact.cpp): the pending cue is
    // played and the pending velocity taken; a round that ended (any state
    // but flying) bursts when it struck: its filler (0.75 of it for a
    // shaped charge off a wall), with a part of its kinetic energy for a
    // hard hit, makes an Explosion; a smoke or illumination round lays its
    // screen (SpawnImpactEffect). Then its owner stops waiting for it, the
    // teams are told (NotifyImpact), it is finished and its end is posted
    // (event 54) while the battle records events.
    void ProcessImpact();
    // The burst of a round that struck (state kImpact) as it stands: the
    // kinetic part of a hard hit (the share of 0.5 m v^2 that the hit kind
    // counts, when above its least amount; none for an air burst or a shaped
    // charge), the filler charge (none for an inert round, 0.75 of it for a
    // shaped charge off a wall) with the extra charge and kinetic part, and
    // the total weight, held to what the charge can throw for shaped and
    // blast warheads (a blast warhead on a wall works 1.25 times as hard).
    // A charge of 0 makes no explosion.
    struct ImpactBurst {
        float kinetic = 0.0f;
        float charge = 0.0f;
        float weight = 0.0f;
    };
    ImpactBurst BurstOfImpact() const;
    bool HasPendingWork() const {
        return (state != kFlying && !finished) || pendingImpact || pendingCue != 0 || pendingVelocity;
    }
    // The round's flight ended: the battle's teams judge the fire they took
    // from it (Battle::SpreadProjectileSuppression) by its whole path, from
    // its origin to where it struck (its target point when it struck
    // nothing), as loud as its mass makes it (mass^0.44 x 10, within 1 to
    // 3), from the location it was fired from. Nothing for a mortar round
    // or one fired from off the map.
    void NotifyImpact();
    // What the round penetrates (mm) of a plate of the thickness (mm),
    // armour kind and hardness struck at the obliquity (radians): the
    // penetration model (combat/PenetrationModel.h) for its ammunition at
    // its present speed, the straight distance from its origin and its inert
    // flag; random allows the model's draws.
    float Penetration(bool random, float obliquity, float thickness, std::int32_t armourKind,
                      std::int32_t hardness) const;

    // ---- sounds on a vehicle's metal (combat/ProjectileMetalCues.cpp) ----
    // By L = ln(mass x speed^2) of the round now. A strike that does not go
    // through: 98 below L 8.2, 101 from 15.2, between them 98 to 100 by a
    // fit of L plus 0.6 u (101 past them). A penetration: 102 below L 7, 109
    // above 16, between them a fit of L plus 0.6 u held to 102..109. One
    // uniform draw, only between the ends.
    std::int32_t MetalHitCue();
    std::int32_t MetalPenetrationCue();
    float MetalImpactLog() const;

    // ---- ricochet (combat/ProjectileDeflection.cpp) ----
    // The round glances off a surface struck at point with the normal. By
    // the angle theta between its velocity and the normal, folded into 0
    // (square) .. pi / 2 (grazing), it keeps 0.026 e^(2 theta) of its speed
    // (scattered by a RandomFactor of 0.2, never above all of it); it is
    // mirrored about the surface (v - 2 (v . n) n for the unit normal, so a
    // zero normal mirrors nothing), turned by up to 15 degrees about a
    // random axis and set standOff metres off the point along its new
    // course. Left below 1 m/s and climbing at 45 degrees or more it is spent
    // (kSpent), else flying. True when it flies on faster than 0.1 m/s.
    // Draws: the factor's, the scatter's, then the turn's.
    bool Deflect(const Vector3& point, const Vector3& normal, float standOff);

    // ---- saved record ----
    static constexpr std::int32_t kFuseTimeVersion = 37;
    // The fewest bytes of a record (an older file's, no flagged fields).
    static constexpr std::uint32_t kLeastRecordBytes = 89;
    void Write(Stream& stream) const;
    // A projectile constructed in the pool slot from its record as a file of
    // fileVersion stores it, under its stored id, flying on from its stored
    // state: its owner and locations held as stored numbers until
    // ResolveIds, its tracer width from the ammunition's calibre and its
    // speed. Null, with nothing constructed, registered or drawn, when the
    // record is refused.
    static Projectile* ReadInSlot(void* slot, Stream& stream, std::int32_t fileVersion);
    // After the whole battle was read: the owner soldier (none when the id
    // names nobody), the locations of the battle map by index (0, or one
    // past the map's, is none) and the target's object.
    void ResolveIds();

    Soldier* owner = nullptr;
    std::int32_t ammunition = 0;
    // The ammunition row's calibre in mm.
    float calibreMm = 0.0f;
    Vector3 origin{0.0f, 0.0f, 0.0f};
    Vector3 targetPoint{0.0f, 0.0f, 0.0f};
    // Offsets (m) each in [-0.9, 0.9) added to a vehicle target's aim point
    // by missile steering.
    Vector3 aimWobble{0.0f, 0.0f, 0.0f};
    float burstHeight = 0.0f;
    MapLocation* targetLocation = nullptr;
    MapLocation* shooterLocation = nullptr;
    std::int32_t state = kFlying;
    std::int32_t hitKind = 0;
    std::int32_t pendingCue = 0;
    // Set with every hit of the step for the impact pass; a driver may set
    // it alone to end a flying round where it is.
    bool pendingImpact = false;
    // The pending velocity flag, and the velocity the impact pass gives the
    // round (what it keeps after passing a wall).
    bool pendingVelocity = false;
    Vector3 nextVelocity{0.0f, 0.0f, 0.0f};
    // Where the step's hit is, and the normal a ricochet glances off.
    Vector3 impactPoint{0.0f, 0.0f, 0.0f};
    Vector3 deflectionNormal{0.0f, 0.0f, 0.0f};
    // The bounds before SweepBounds (true).
    Sphere savedBounds{Vector3{0.0f, 0.0f, 0.0f}, 0.0f};
    float armingDistance = 0.0f;
    std::uint32_t fuseTime = 0;
    float extraCharge = 0.0f;
    // The round's model (owned), null for a tracer.
    ModelNode* model = nullptr;
    bool awaitingOwner = false;
    bool mortarRound = false;
    // Fired from off the map: it flies on outside the map's area.
    bool offMapRound = false;
    bool inert = false;
    Vector3 lastEventPosition{0.0f, 0.0f, 0.0f};
    std::uint32_t lastEventTime = 0;
    // Its end was logged.
    bool endPosted = false;
    // The target soldier or vehicle its launch names (0 none).
    std::int32_t targetSoldierId = 0;
    std::int32_t targetVehicleId = 0;
    // The unit, soldier, vehicle or location it was fired at.
    TargetRef target;
    // Read from a record, until ResolveIds: the owner's soldier id and the
    // locations' indices (0 none).
    std::int32_t storedOwnerId = 0;
    std::int32_t storedTargetLocation = 0;
    std::int32_t storedShooterLocation = 0;
    std::uint8_t attackProfile = 0;
    std::int8_t guidancePhase = 0;
    float launchElevation = 0.0f;
    // The motor's flame and smoke (owned), null for a round without a motor.
    ExhaustEmitter* exhaust = nullptr;
    // Of the round's class: an operator guides it (the class's guided
    // flag), or it homes straight on its target (class 4); set at launch.
    bool guided = false;
    bool homing = false;
    // Ms after launch in which gravity does not act (the round class's).
    std::uint32_t gravityFreeMs = 0;
    // A homing round's seeker: 2 once locked on to its target.
    std::int32_t homingState = 0;
    const WorldObject* homingTarget = nullptr;
    static constexpr std::int32_t kHomingLocked = 2;
};

#pragma once
// The copies that show projectiles and thrown or placed charges while a turn
// is replayed: made from the launch or appearance events of the log under
// the event's id, moved on from their time stamp by their velocity and spin
// as the replay's clock runs, and set afresh or removed by the later events
// of the real object. They never hit anything. They live in the battle's
// replay pools (slots destroyed in place) and lists.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "gfx/Quaternion.h"
#include "model/BeamSprite.h"
#include "model/WorldObject.h"
#include "platform/Vector3.h"

class ModelNode;
class Soldier;
class Vehicle;

// Where a copy starts: the logged object's id, its place and motion, the
// game time they hold at, and who and what the event names (ids, 0 none).
struct ReplayCopyStart {
    std::int32_t id = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    Quaternion orientation = Quaternion::Identity();
    Quaternion spin = Quaternion::Identity();
    std::uint32_t time = 0;
    // A projectile's shooter, a charge's thrower.
    std::int32_t shooter = 0;
    std::int32_t targetSoldier = 0;
    std::int32_t targetVehicle = 0;
    std::int32_t ammunition = 0;  // a projectile's ammunition row
    std::int32_t chargeType = 0;  // a charge's explosive type row
};

// Moves an object that moves on its own between events by ms: its position
// by its velocity, its orientation by its spin once per whole 100 ms and
// the spin's share of the rest (normalised; an identity spin turns nothing).
// The replay's copies and the spent casings move so.
void AdvanceReplayMotion(WorldObject& object, std::uint32_t ms);

// Moves a copy from its stamp to now: its position by its velocity, its
// orientation by its spin once per whole 100 ms and the spin's share of the
// rest (normalised); the stamp becomes now. A stamp after now moves nothing.
void AdvanceReplayCopy(WorldObject& copy, std::uint32_t& stamp, std::uint32_t now);

// A projectile's copy: a tracer streak ("beam_tracer") flying in a straight
// line at its last logged velocity.
class ReplayProjectile : public BeamSprite, public ReplayProjectileIdEntry {
public:
    // Set up from the launch (unregistered when the id is taken).
    explicit ReplayProjectile(const ReplayCopyStart& start);
    // The launch's id, velocity, launch point (the streak drawn back to
    // it), stamp, shooter and targets.
    void SetFromLaunchEvent(const ReplayCopyStart& start);
    // A logged flight: stamp, velocity and place (and orientation when one
    // is given) from the event; it flies on from there.
    void Launch(std::uint32_t time, const Vector3& at, const Vector3& v, const Quaternion* turn);
    // On to now, the streak behind its move.
    void AdvanceTo(std::uint32_t now);
    // Shown as the real round would be (IsRoundShownToPlayer) by its
    // shooter, target soldier or vehicle and place.
    bool IsShown();
    void Draw(float opacity) override;

    std::uint32_t stamp = 0;
    Soldier* shooter = nullptr;
    Soldier* targetSoldier = nullptr;
    Vehicle* targetVehicle = nullptr;
    std::int32_t ammunition = 0;
};

// A charge's copy: the explosive type's model, moved as the charge was.
class ReplayCharge : public WorldObject, public ReplayChargeIdEntry {
public:
    static constexpr float kBoundsRadius = 0.5f;

    explicit ReplayCharge(const ReplayCopyStart& start);
    ~ReplayCharge();
    ReplayCharge(const ReplayCharge&) = delete;
    ReplayCharge& operator=(const ReplayCharge&) = delete;
    // The appearance's thrower, id, place, velocity, orientation and stamp;
    // the type's model loaded, no spin yet, a 0.5 m bound.
    void SetFromAppearEvent(const ReplayCopyStart& start);
    // A logged flight step: stamp, place, velocity and orientation. The log
    // holds no spin: the copy takes the turn between the last two logged
    // orientations as its spin (scaled to 100 ms), so that it tumbles on
    // between the steps as the charge did.
    void SetFlight(std::uint32_t time, const Vector3& at, const Vector3& v, const Quaternion& turn);
    void AdvanceTo(std::uint32_t now) { AdvanceReplayCopy(*this, stamp, now); }
    void Draw(float opacity) override;

    std::uint32_t stamp = 0;
    Soldier* thrower = nullptr;
    std::int32_t type = 0;
    ModelNode* model = nullptr;  // owned
    // The last logged orientation and its time, which the spin is taken from.
    Quaternion loggedOrientation = Quaternion::Identity();
    std::uint32_t loggedTime = 0;
};

#pragma once
// The base of everything placed in the 3D battle world: soldiers, vehicles,
// weapon mounts, projectiles and charges, sprites and effects, trees, walls,
// buildings and props. It holds what they share (motion, placement, bounds,
// creation time, a few flags) and the twenty virtual operations through
// which the motion step, collisions, picking, queries and drawing reach an
// object without knowing its class.
//
// There is no virtual destructor: objects are always deleted through their
// concrete class (pooled ones go back to their pool).
//
// The state record (WriteState / ReadState) begins every saved or sent world
// object (little-endian, no padding):
//   i32 created time; f32 bounds radius; 3 x f32 position; 4 x f32
//   orientation w, x, y, z; one presence byte, most significant bit first:
//   bit 7 spin follows (4 x f32), bit 6 bounds offset follows (3 x f32),
//   bit 5 velocity follows (3 x f32), bit 4 previous position follows
//   (3 x f32), bit 3 refresh bounds every step, bit 2 finished, bits 1 and 0
//   zero. 37 bytes at rest, at most 89.
// It comes in saved battles, turn files and the peer's side states, so the
// reader trusts nothing: a short record or a value that is not finite is
// refused and the object keeps every field it had.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Quaternion.h"
#include "gfx/Sphere.h"
#include "platform/Vector3.h"

class AnimatedModel;
class BoundingShape;
class Camera;
class ModelNode;
class Segment;
class Stream;
struct ModelHit;

class WorldObject {
public:
    // The radius of an object whose subclass has not sized it yet: every
    // sphere test with it succeeds.
    static constexpr float kUnsizedRadius = 1.0e24f;
    // Sizes of the state record.
    static constexpr std::uint32_t kStateBytesMin = 37;
    static constexpr std::uint32_t kStateBytesMax = 89;

    // The values of a fresh object; the creation time is the game clock's.
    WorldObject();
    WorldObject(const WorldObject&) = default;
    WorldObject& operator=(const WorldObject&) = default;

    // ---- the twenty virtual operations, in this order ----

    // Start of a motion step (after the previous position was taken).
    virtual void BeginStep(std::uint32_t ms);
    // The object's own motion; true asks the step for the generic
    // integration of velocity and spin. The base answers false.
    virtual bool StepMotion(std::uint32_t ms);
    // Called instead of StepMotion for a carried object: take place and
    // heading from the carrier.
    virtual void FollowCarrier();
    // A contact with other found by the collision step. With notify the base
    // tells the other object (without notify); it answers false. The answer
    // tells the step whether to deliver further contacts of this step.
    virtual bool OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result);
    // Per-step update of an object without a carrier.
    virtual void Update(std::uint32_t ms);
    virtual bool IsInView(Camera& camera);
    // The bounds sphere's segment test; the base appends no hit.
    virtual bool IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits);
    virtual bool HitsSegment(const Segment& segment);
    // The fine test after the bounding spheres met: the other object's shape
    // against this object's bounds. Never true for the object itself.
    virtual bool CollidesWith(WorldObject& other);
    // The object's own collision shape against the given ones (either may
    // be null; a swept segment comes as both). The base answers true.
    virtual bool ShapeIntersects(const BoundingShape* first, const BoundingShape* second);
    // -1 none, 0 soldier, 1 vehicle, 2 projectile, 3 thrown or placed
    // charge, 4 crew-served weapon mount.
    virtual std::int32_t Kind();
    // bounds centre = position + boundsOffset turned by the orientation.
    virtual void UpdateBounds();
    // true: stretch the bounds over the last move for this step's collision
    // tests; false: restore them.
    virtual void SweepBounds(bool sweep);
    // Brings the model pose up to date before points are located or drawn.
    virtual void UpdatePose();
    virtual void Draw(float opacity);
    // The player picked this object in the 3D view.
    virtual void OnClick();
    // A named model point of a tree hung on a posed figure: its position
    // and its local +x in world space. A missing point answers false; with
    // identityWhenMissing the outputs are the identity's ((0, 0, 0) and
    // (1, 0, 0)).
    virtual bool LocateModelPointWithDirection(const std::string& name, AnimatedModel* model,
                                               ModelNode* tree, Vector3& position,
                                               Vector3& direction, bool identityWhenMissing);
    virtual bool LocateModelPoint(const std::string& name, AnimatedModel* model, ModelNode* tree,
                                  Vector3& position, bool identityWhenMissing);
    // Attribute query by key (WorldObjectQuery.h); false for keys the
    // object does not answer.
    virtual bool Query(std::int32_t key, std::int32_t* out);
    virtual void SetTimestamp(std::int32_t ms);

    // ---- placement ----

    // The camera drawing code tests against: the shadow renderer's light
    // camera during its depth pass, else the environment's current camera
    // (null when there is none).
    static Camera* ActiveCamera();
    // Heading of the forward axis (local +x) in 0 .. 2 pi. verticalOnly
    // reads it straight from w and z, valid for a pure turn about z (the
    // orientation of heading h is (cos h/2, 0, 0, -sin h/2)).
    float Heading(bool verticalOnly) const;

    // ---- state record ----

    void WriteState(Stream& stream) const;
    // False on a short record or a value that is not finite; nothing is
    // changed then.
    bool ReadState(Stream& stream);

    // ---- fields ----

    Vector3 velocity{0.0f, 0.0f, 0.0f};       // metres per second
    Quaternion spin = Quaternion::Identity();  // applied once per 100 ms of motion
    WorldObject* carrier = nullptr;            // the object carrying this one
    bool refreshBoundsEveryStep = false;
    // Set by a subclass's draw when the object was drawn (not in the depth
    // pass), cleared by its own update; picking skips undrawn objects.
    bool drawn = false;
    Vector3 position{0.0f, 0.0f, 0.0f};
    Vector3 previousPosition{0.0f, 0.0f, 0.0f};  // at the start of the step
    Quaternion orientation = Quaternion::Identity();
    Sphere bounds{Vector3{0.0f, 0.0f, 0.0f}, kUnsizedRadius};
    Vector3 boundsOffset{0.0f, 0.0f, 0.0f};  // object space
    std::int32_t createdTime = 0;            // game ms
    // The object's life is over (the "settled" flag): the battle takes it
    // out of its list after the step.
    bool finished = false;

protected:
    ~WorldObject() = default;
};

// Rate-limited turning: turns angle toward the remaining turn by at most
// rate (radians per second) over ms, takes the step off remaining, wraps
// angle into 0 .. 2 pi (wrap) or -pi .. pi, and writes the step when asked.
// True when the remaining turn fitted into this step.
bool StepAngleToward(std::uint32_t ms, float rate, float& remaining, float& angle, bool wrap,
                     float* step);

#pragma once
// What the map reads of a tree standing on one of its locations. The tree
// itself is a scene object (scene/Tree.h); a location only points at it.
class Capsule;
class Sphere;

class LocationTree {
public:
    // The concealment the tree adds, 0 to 1; 0 once it has fallen.
    virtual float CoverValue() const = 0;
    // What a sight line asks: the sphere around the whole tree, the trunk
    // capsule a line must touch to pass through the tree, the share of
    // sight the standing tree lets through, and how far it has fallen (0
    // standing, 1 lying down).
    virtual const Sphere& SightBounds() const = 0;
    virtual const Capsule& TrunkCapsule() const = 0;
    virtual float SightFactor() const = 0;
    virtual float FallProgress() const = 0;
    // The share of fire (and of a soldier's signature) the tree lets
    // through; 1 once it has fallen.
    virtual float FireTransmission() const { return 1.0f; }
    // Where the trunk meets the ground.
    virtual float BaseX() const = 0;
    virtual float BaseY() const = 0;
    // The fall starts again from standing and advances by amount (a blast
    // pushed it, or the log replays that push).
    virtual void StartFall(float amount) = 0;
    // A blast pushes the fall on by amount x the tree's fall rate, held to
    // 1: true when this push completed the fall; crossedHalf tells whether
    // the progress passed 0.5 in it. A fallen tree stays as it is (false,
    // not crossed).
    virtual bool AdvanceFall(float amount, bool& crossedHalf) = 0;
    // The height held to the trunk's vertical extent (where a blast at that
    // height meets the trunk).
    virtual float ClampToTrunkHeight(float z) const = 0;

protected:
    ~LocationTree() = default;
};

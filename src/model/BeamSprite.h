#pragma once
// A sprite stretched between two points and drawn as a flat strip that turns
// toward the eye, with pointed ends: unit paths and target lines, the
// battle's line pool and the tracer streaks of projectiles. position is the
// midpoint, axis half the vector from the tail to the head (tail = position -
// axis, head = position + axis) and halfWidth half the strip's width. For hit
// tests and culling it is a capsule along that segment with radius halfWidth,
// so long thin beams are neither culled early nor picked by their sphere.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Capsule.h"
#include "model/Sprite.h"

class BeamSprite : public Sprite {
public:
    static constexpr float kMostTaper = 0.49999991f;

    // Facing mode 1, 1 m wide, the texture always at full size; taper held to
    // 0 .. kMostTaper; axis (1, 0, 0).
    BeamSprite(const std::string& textureName, float taperFraction, bool additive);

    // A null end stays where it is. The bounds enclose the segment and the
    // width; an axis shorter than about 3 mm gets x 0.0001, so it never
    // vanishes.
    void SetEndpoints(const Vector3* tail, const Vector3* head);
    // Makes the beam a streak behind its position: to the tail point, or
    // without one along this step's move (the velocity when it did not move)
    // shortened by the half width at each end; an object that neither moved
    // nor has a velocity keeps its axis.
    void StretchToTail(const Vector3* tail);
    // The tail end of a streak: position - 2 axis.
    Vector3 StreakTail() const;
    // Draws a streak that ends at the position, no longer than speed x
    // streakTime when streakTime > 0; axis and position are restored.
    void DrawStreak(float opacity);

    // The six strip vertices for the eye: at each end a side and an across
    // vector of halfWidth perpendicular to the view (tail's point, tail's
    // sides, head's sides, head's point); the normal is the view at the head.
    void StripVertices(const Vector3& eye, Vector3 vertices[6], Vector3& normal) const;
    void StripTextureCoordinates(float coordinates[6][2]) const;
    Capsule Shape() const;

    bool IsInView(Camera& camera) override;
    bool IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) override;
    bool HitsSegment(const Segment& segment) override;
    void Draw(float opacity) override;
    bool AllowsTextureReduction() override { return false; }

    float taper = 0.0f;       // each pointed end's share of the texture's length
    float streakTime = 0.0f;  // seconds; 0 or less: no limit

protected:
    // The strip as it stands: what Draw draws, and what DrawStreak draws
    // displaced (so that a class whose Draw draws a streak does not recurse).
    virtual void DrawStrip(float opacity);
};

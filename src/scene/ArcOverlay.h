#pragma once
// The ground overlay that shows a unit's cover arc in the 3D view (and, drawn
// as a full circle, a target area): a filled sector lying on the terrain
// between two directions, whose radius changes linearly from the start edge
// to the end edge. It is a world object that only draws itself, in untextured
// immediate mode, 1.1 m above the ground.
//
// The sector is one triangle fan out to the first ring and a quad strip per
// further ring of about 2.5 m, each vertex on the terrain at its own point,
// so that the overlay follows the ground's slopes.
//
// Directions and radii come from unit orders that other players' files and
// messages carry: a direction or radius that is not finite makes an overlay
// that draws nothing, the step count is clamped before it becomes an integer
// and the ring count is capped.
#include <array>
#include <cstdint>
#include <vector>

#include "model/WorldObject.h"
#include "platform/Vector3.h"

class ArcOverlay : public WorldObject {
public:
    using Colour = std::array<float, 3>;
    // Height above the terrain, the angle of one step (pi / 32), the step
    // counts, the width of a ring and the most rings drawn.
    static constexpr float kLift = 1.1f;
    static constexpr float kStepAngle = 0.09817477f;
    static constexpr std::int32_t kFewestSegments = 2;
    static constexpr std::int32_t kMostSegments = 64;
    static constexpr float kRingWidth = 2.5f;
    static constexpr std::int32_t kMostRings = 100;

    // An overlay centred at (x, y) on the terrain (lifted by kLift), in the
    // colour, between the two edges (SetArc).
    ArcOverlay(float x, float y, float directionA, float radiusA, float directionB, float radiusB,
               const Colour& overlayColour);

    // The edge with the larger direction becomes the end edge with its
    // radius (of equal directions the larger radius), the other the start
    // edge; the steps are (end - start) / (pi / 32) rounded, 2 to 64; the
    // bounds are a sphere of the larger radius about the centre.
    void SetArc(float directionA, float radiusA, float directionB, float radiusB);

    // Rings of the sector: the larger radius over kRingWidth rounded up, at
    // most kMostRings; 0 when nothing is to be drawn (both radii 0, or a
    // direction or radius that is not finite).
    std::int32_t RingCount() const;

    // What Draw sends: the fan's vertices (the centre first, then one per
    // step edge) and one vertex list per quad strip (inner and outer point
    // of each step edge in turn); both empty when nothing is drawn.
    struct Shape {
        std::vector<Vector3> fan;
        std::vector<std::vector<Vector3>> strips;
    };
    Shape BuildShape() const;

    // The sector in the colour with the opacity: texturing off for it (back
    // on after when it was on), the vertex array client state off (back on
    // after), blending on for an opacity below 1 (off again after); the
    // colour is white after.
    void Draw(float opacity) override;

    float startDirection = 0.0f;
    float endDirection = 0.0f;
    float startRadius = 0.0f;
    float endRadius = 0.0f;
    std::int32_t segments = kFewestSegments;
    Colour colour{1.0f, 1.0f, 1.0f};

private:
    // The point at distance along the direction (cos, sin) from the centre,
    // on the terrain lifted by kLift.
    Vector3 GroundPoint(float c, float s, float distance) const;
};

#pragma once
// The collision volumes of one rigid model part, as stored in the mesh files:
// a kind (which volume the part uses; the model code interprets it) and all
// four volumes, which are always present.
#include <cstdint>

#include "gfx/AxisBox.h"
#include "gfx/Capsule.h"
#include "gfx/OrientedBox.h"
#include "gfx/Sphere.h"

class Stream;

struct BoundingVolumeSet {
    static constexpr std::uint32_t kRecordBytes = 177;

    std::int32_t kind = 0;
    Sphere sphere;
    Capsule capsule;
    OrientedBox orientedBox;
    AxisBox axisBox;

    // Reads the 177-byte record: the kind as a signed byte, the sphere's
    // radius and centre, the capsule's radius, axis start and delta, the
    // oriented box's six faces (d, nx, ny, nz) and three sides (as stored),
    // the axis box's six bounds. A record cut short leaves the missing fields
    // 0; the answer is whether all 177 bytes were there.
    bool Read(Stream& stream);
    // The same 177 bytes (the kind as one byte).
    void Write(Stream& stream) const;

    // All four volumes around the points: the sphere enclosing them, the
    // oriented box on their principal axes, the capsule along that box's
    // longest axis with the radius that holds every point, and the axis box.
    // The kind is left as it is. No points: every volume at the origin with
    // no extent.
    void FitPoints(const Vector3* points, int count);
};

#pragma once
// One hit of a segment with a model: which instance, where along the
// segment (t, 0 at its start and 1 at its end), the world hit point, normal
// and segment direction, and the same three in the mesh's own space as the
// mesh's segment test fills them. Model instances place the model-space
// values into the world and keep hit lists sorted by t when asked.
#include <vector>

#include "gfx/OrientedBox.h"
#include "gfx/Segment.h"
#include "platform/Vector3.h"

class ModelInstance;

struct ModelHit {
    ModelInstance* instance = nullptr;
    float t = 0.0f;
    Vector3 point{};
    Vector3 normal{};
    Vector3 direction{};
    Vector3 modelPoint{};
    Vector3 modelNormal{};
    Vector3 modelDelta{};
};

// Where the segment enters the box, appended as a hit (no instance, the
// entry point, t along the segment and its direction); false when it does
// not enter. Objects tested by a box alone (walls, whole buildings) answer
// their segment tests with it.
inline bool AppendBoxEntryHit(const OrientedBox& box, const Segment& segment, std::vector<ModelHit>& hits) {
    Vector3 entry;
    if (!box.SegmentEntry(segment, entry)) return false;
    ModelHit hit;
    const float length2 = segment.delta.LengthSquared();
    hit.t = length2 > 0.0f ? (entry - segment.start).Dot(segment.delta) / length2 : 0.0f;
    hit.point = entry;
    hit.direction = segment.delta;
    hits.push_back(hit);
    return true;
}

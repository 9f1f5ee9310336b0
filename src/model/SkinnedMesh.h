#pragma once
// A mesh of an ".mds" file, deformed by a skeleton. An empty one (empty
// name) is also what the resource manager caches for a missing ".mds" file.
// Reading covers the common part of the record; the skinning data that
// follows is read by the skinned-mesh code.
#include "model/MeshResource.h"

class SkinnedMesh : public MeshResource {
public:
    SkinnedMesh() = default;
    ~SkinnedMesh() override = default;

    // No deformed pose exists yet to test against: no hit.
    bool IntersectSegment(const Segment&, bool, ModelHit*) override { return false; }
};

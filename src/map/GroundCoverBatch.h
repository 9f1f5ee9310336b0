#pragma once
// What the terrain's ground-cover pass hands to the cover hook and draws
// afterwards: one 4 m square of the near ground (GroundCoverSquare), and the
// collection of camera-facing quads the hook gathers for a patch, one batch
// per texture slot, drawn in slot order.
#include <cstdint>
#include <map>
#include <vector>

#include "gfx/QuadBatch.h"
#include "gfx/TextureRef.h"
#include "platform/Vector3.h"

struct GroundCoverRecord;

// A square of 8 x 8 cover spots half a metre apart.
struct GroundCoverSquare {
    float x0 = 0.0f;  // south-west corner, metres
    float y0 = 0.0f;
    float step = 0.5f;
    std::int32_t count = 8;  // spots per side
    // The square's first column and row in the half-metre lattice.
    std::int32_t i0 = 0;
    std::int32_t j0 = 0;
    Vector3 eye;
    // From the eye to the square's centre, less half its diagonal.
    float distance = 0.0f;
    // The terrain's table of 239 x 239 records, row-major.
    const GroundCoverRecord* coverTable = nullptr;
};

// One quad: bottom-left, bottom-right, top-right, top-left.
struct GroundCoverQuad {
    BatchVertex corners[4];
};

// The quads of one texture slot.
struct GroundCoverBatch {
    TextureRef texture;
    std::vector<GroundCoverQuad> quads;
};

class GroundCoverCollection {
public:
    // Appends the quad to the slot's batch, which is made with the texture
    // on the slot's first quad.
    void Add(std::int32_t slot, const TextureRef& texture, const GroundCoverQuad& quad);
    void Clear() { batches_.clear(); }
    bool Empty() const { return batches_.empty(); }
    // Every quad of every batch.
    std::size_t QuadCount() const;
    // Keyed by slot, so the batches draw in the same order on every run.
    const std::map<std::int32_t, GroundCoverBatch>& Batches() const { return batches_; }

private:
    std::map<std::int32_t, GroundCoverBatch> batches_;
};

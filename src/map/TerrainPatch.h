#pragma once
// One block of the map's terrain: the unit of drawing, level of detail,
// texture layering and decals (see TerrainNode.h for the tree).
//
// Level L draws the block with a vertex every 2^(4 - L) samples: level 4
// every sample (17 x 17 vertices), 3 every 2, 2 every 4, 1 every 8, 0 the four
// corners. errors[L] is the square of the largest vertical distance between
// a sample and the surface drawn at level L, so the detail choice compares it
// with a squared screen measure without a root.
#include <cstdint>
#include <vector>

#include "map/TerrainNode.h"

class TerrainPatch : public TerrainBlock {
public:
    static constexpr std::int32_t kLevels = 5;
    static constexpr std::int32_t kFinestLevel = 4;

    // Errors computed, level 2, stored in the terrain's patches table.
    TerrainPatch(Terrain& owner, std::int32_t col, std::int32_t row);

    // The 17 x 17 vertices of its samples.
    void UpdateBounds() override;
    bool IsTerrainPatch() const override { return true; }

    void CollectSegmentCandidates(const Segment& s, std::vector<SegmentCandidate>& list,
                                  bool includeBorder) override;
    void CollectPatchesOnSegment(const Segment& s, std::vector<TerrainPatch*>& list) override;
    // Tests the cells row by row and answers at the first hit.
    bool HitsSegment(const Segment& s) override;
    // The nearest hit among the cells under the part of the segment over
    // the block; none without testing a triangle when the segment stays
    // above every sample there.
    bool IntersectSegment(const Segment& s, Vector3& out) override;

    // errors[] from the grid. Samples on the block's last row and column are
    // measured in the next block's cells (the edges are shared); on the
    // map's last block along an axis that row or column is left out, so
    // every height read lies inside the grid.
    void ComputeErrors();

    float errors[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::uint8_t drawn = 0;
    std::uint8_t beyondShadowRange = 0;
    std::uint8_t near = 0;
    std::uint8_t midRange = 0;
    std::uint32_t markedLevel = 0;  // minimum level set by Terrain::MarkBlockDetail
    std::uint32_t decalLevel = 0;   // minimum level its decals ask of the neighbours
    std::uint32_t quadList = 0;     // display list of the single-quad form, 0 until needed
    std::vector<std::uint32_t> layers;  // layer indices with weight in the patch
};

#pragma once
// One block of the map's terrain: the unit of drawing, level of detail,
// texture layering and decals (see TerrainNode.h for the tree).
//
// Level L draws the block with a vertex every 2^(4 - L) samples: level 4
// every sample (17 x 17 vertices), 3 every 2, 2 every 4, 1 every 8, 0 the four
// corners. errors[L] is the square of the largest vertical distance between
// a sample and the surface drawn at level L, so the detail choice compares it
// with a squared screen measure without a root.
//
// Decals: every record whose box touches the block is kept by the patch
// (decalRecords) and cut into its triangles once per level (decalLists), so
// that the marks follow the surface at whatever level the patch is drawn.
// Records and their decals stay for the battle's life: a change of the
// ground supersedes them (their decals hide from that game time on) and cuts
// fresh copies, so a replay of the turn shows the ground as it was. A
// record costs about 160 bytes and its five cuts a few kilobytes, per patch
// it touches.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "map/DecalRecord.h"
#include "map/TerrainNode.h"
#include "map/TerrainSection.h"
#include "model/OverlayMesh.h"

class Stream;

class TerrainPatch : public TerrainBlock {
public:
    static constexpr std::int32_t kLevels = 5;
    static constexpr std::int32_t kFinestLevel = 4;

    // Errors computed, level 2, stored in the terrain's patches table.
    TerrainPatch(Terrain& owner, std::int32_t col, std::int32_t row);
    // Deletes its blend textures.
    ~TerrainPatch() override;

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

    // ---- level of detail ----
    // Chooses the level and how the patch is drawn, from the squared distance
    // d2 between the eye and the nearest point of its box (at least 1) and
    // view = d2 x tan^2(half the vertical field of view), against the process
    // detail factor f (gTerrainDetailFactor) and the terrain's lodFactor:
    // - overview (drawn with the whole-map picture) when view > 18,000; below
    //   that it is kept between the thresholds: set above err = view x
    //   lodFactor > f, cleared below 0.83 f;
    // - the level is the lowest from markedLevel up whose error is within
    //   err (x 1.4 while decals ask a level of the neighbours);
    // - an overview patch at level 0 is a single quad (nothing more is
    //   decided); a patch with decals joins the terrain's decal-level set;
    // - midRange is set above view 600 f and cleared below 500 f; in mid
    //   range a patch with more layers than one pass blends (2 with four
    //   texture units, else 1) is drawn from the overview picture as well.
    void Cull(const TerrainView& view) override;
    // Marks the patch drawn this frame and draws it at its level: its layer
    // passes for the terrain's texture units; within the shadow range, in
    // the shadowed pass, its triangles join the frame's darkening, which
    // the terrain pass draws after the patches. Runs inside the terrain pass
    // (Terrain::Draw), which sets up the arrays and units.
    void Draw() override;

    // ---- drawing (TerrainDrawing.cpp) ----
    // Blending on or off for the draw, every unit from firstUnitOff up off,
    // the geometry drawn, blending off again when it was switched on here.
    void DrawPasses(bool blend, std::int32_t firstUnitOff);
    // The prepared geometry drawn once (PrepareGeometry made it).
    void DrawGeometry();
    // The geometry of the patch's level against its neighbours' levels,
    // written into the terrain's shared arrays.
    void PrepareGeometry();
    // The levels of the neighbours west, north, east and south;
    // kNoNeighbourLevel beyond the map.
    void NeighbourLevels(std::int32_t out[4]) const;

    // ---- texture layers ----
    // The layers with weight on the patch's 17 x 17 samples, ascending, base
    // first when it shows; [0] when the terrain has fewer than two layers.
    void ListLayers();
    // For two or more listed layers: unless loaded (the planes already hold
    // the factors of a saved terrain), turns the weights over the patch's
    // 16 x 16 samples into per-pass factors; then makes one 16 x 16 texture
    // per list entry after the first (8-bit alpha or luminance, clamped, no
    // mipmaps). Needs the GL context.
    void BuildBlendTextures(bool loaded);

    // ---- decals (TerrainDecals.cpp) ----
    using DecalList = std::vector<std::unique_ptr<TerrainDecal>>;
    // Cuts the record into the block's triangles at each level 4 .. 0 (at
    // level 1 the south-east and north-west cells split along the other
    // diagonal, as the level-1 fan draws them), clipped to its box; each level
    // that kept a polygon gets a decal. index -1 is a record new to the
    // patch, which is appended when some level cut anything; otherwise the
    // position of the stored record the decals belong to. Also raises
    // decalLevel by how close the record comes to an edge shared with a
    // neighbour (gap 0 asks 4, 1 asks 3, 2-3 ask 2, 4-7 ask 1). True when some
    // level cut.
    bool ApplyDecal(const DecalRecord& record, std::int32_t index);
    // For the records showing now whose box meets the sample rectangle: they
    // are superseded now and their decals hidden from now on; each is cut
    // again as a new record created now, unless dropEnclosed is set and the
    // rectangle holds its whole box (a decal dug away).
    void RecutDecals(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, bool dropEnclosed);
    // The decals cut at a level (0 .. 4); empty when the patch has none.
    const DecalList& DecalsAt(std::int32_t level) const;

    // ---- stored form (TerrainSection.cpp) ----
    // The layer list and every record, superseded ones included.
    void WriteDecals(Stream& stream) const;
    // One patch record of a file of the given version, checked against the
    // bytes left and the terrain's layer count; nothing is applied.
    static TerrainSectionResult ReadDecals(Stream& stream, std::int32_t version, std::int32_t layerCount,
                                           StoredPatch& out);
    // Takes the stored layer list, and cuts again every record that is
    // current or was superseded no more than 60,000 ms before now; the
    // others are dropped (no replay of the turn can show them).
    void RestoreDecals(const StoredPatch& stored, std::uint32_t now);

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
    std::vector<std::uint32_t> layers;  // layer indices with weight in the patch
    // GL textures of list entries 1 .. n - 1, owned.
    std::vector<std::uint32_t> blendTextures;
    // Null until the first decal, then one list per level 0 .. 4.
    std::unique_ptr<std::array<DecalList, kLevels>> decalLists;
    std::vector<DecalRecord> decalRecords;

private:
    void DeleteBlendTextures();
};
